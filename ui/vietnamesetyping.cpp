#include "ui/vietnamesetyping.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace tucngu {
namespace {

// The engine reads composed letters; after decomposed text (pasted, or from an input method) the
// key is the box's own.
bool composed(const QString& before)
{
    const QString word = before.right(16);
    return word.normalized(QString::NormalizationForm_C) == word;
}

}  // namespace

TypingSwitch& TypingSwitch::instance()
{
    static TypingSwitch state;
    return state;
}

void TypingSwitch::setOn(bool on)
{
    if (on == on_)
        return;
    on_ = on;
    Q_EMIT changed(on_);
}

QString TypingSwitch::stateText() const
{
    return on_ ? QStringLiteral("gõ Telex/VNI: bật (F9)") : QStringLiteral("gõ Telex/VNI: tắt (F9)");
}

VietnameseTyping::VietnameseTyping(QWidget* box, QString tooltip)
    : QObject(box), box_(box), tooltip_(std::move(tooltip))
{
    box->installEventFilter(this);
    connect(&TypingSwitch::instance(), &TypingSwitch::changed, this, [this] { showState(); });
    showState();
}

void VietnameseTyping::showState()
{
    if (box_)
        box_->setToolTip(tooltip_.isEmpty()
                             ? TypingSwitch::instance().stateText()
                             : tooltip_ + QStringLiteral(" — ") + TypingSwitch::instance().stateText());
}

bool VietnameseTyping::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != box_ || event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F9 && key->modifiers() == Qt::NoModifier) {
        TypingSwitch::instance().toggle();
        return true;
    }
    if (!TypingSwitch::instance().on())
        return false;
    // Only a plain character: shortcuts, navigation and an input method's keys go their own way.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // The keys of both styles are plain ASCII; any other character is typed by the box itself.
    const QString text = key->text();
    if (text.size() != 1 || text[0].unicode() < 0x20 || text[0].unicode() >= 0x7F)
        return false;
    return typeKey(text[0].unicode());
}

bool VietnameseTyping::typeKey(char32_t key)
{
    if (auto* edit = qobject_cast<QPlainTextEdit*>(box_.data())) {
        QTextCursor cursor = edit->textCursor();
        if (cursor.hasSelection() || edit->isReadOnly())
            return false;  // typing over a selection replaces it, as usual
        // The engine looks at the line before the caret.
        const QString before = cursor.block().text().left(cursor.positionInBlock());
        if (!composed(before))
            return false;
        const typing::Change change = engine_.type(before, key);
        cursor.beginEditBlock();
        cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor,
                            static_cast<int>(change.removed));
        cursor.insertText(change.inserted);
        cursor.endEditBlock();
        edit->setTextCursor(cursor);
        edit->ensureCursorVisible();
        return true;
    }
    if (auto* line = qobject_cast<QLineEdit*>(box_.data())) {
        if (line->hasSelectedText() || line->isReadOnly())
            return false;
        const int caret = line->cursorPosition();
        const QString before = line->text().left(caret);
        if (!composed(before))
            return false;
        const typing::Change change = engine_.type(before, key);
        const QString after = line->text().mid(caret);
        const QString now = typing::applied(before, change);
        if (line->maxLength() < now.size() + after.size())
            return true;  // the box is full: the key is dropped, as the box would drop it
        // One edit: the removed letters selected, then replaced.
        line->setSelection(caret - static_cast<int>(change.removed), static_cast<int>(change.removed));
        line->insert(change.inserted);
        return true;
    }
    return false;
}

}  // namespace tucngu
