#include "ui/controls.h"

#include "common/twips.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPalette>

namespace tucngu {

QColor vbColor(quint32 value)
{
    if (value & 0x80000000u) {
        const QPalette palette = QApplication::palette();
        switch (value & 0xFFu) {
        case 5:
            return palette.color(QPalette::Base);
        case 9:  // title-bar text: the desktop's light text on a dark ground, as highlighted text
        case 14:
            return palette.color(QPalette::HighlightedText);
        default:
            return palette.color(QPalette::WindowText);
        }
    }
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

Control::Control(QWidget* parent, const QString& name) : QLabel(parent)
{
    setObjectName(name);
    setMouseTracking(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_Hover, false);
}

void Control::setTwips(int left, int top, int width, int height)
{
    setGeometry(twipsRect(left, top, width, height));
}

void Control::setTextColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

QColor Control::textColor() const
{
    return palette().color(QPalette::WindowText);
}

void Control::setPictureFile(const QString& file)
{
    pictureFile_ = file;
    if (isVisible())
        applyDeferred();
}

void Control::setTextWhenShown(const QString& text)
{
    pendingText_ = text;
    textPending_ = true;
    if (isVisible())
        applyDeferred();
}

void Control::applyDeferred()
{
    if (!pictureFile_.isEmpty()) {
        setPixmap(QPixmap(pictureFile_));
        pictureFile_.clear();
    }
    if (textPending_) {
        textPending_ = false;
        setText(pendingText_);
        pendingText_.clear();
    }
}

void Control::showEvent(QShowEvent*)
{
    applyDeferred();
}

void Control::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    Q_EMIT mouseMoved(event->buttons(), event->position().toPoint());
}

void Control::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
}

void Control::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        Q_EMIT clicked();
}

void Control::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A quick second click is a click too.
    mousePressEvent(event);
}

}  // namespace tucngu
