// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/frmcadao.h"

#include "assets/forms.h"
#include "common/appfolder.h"
#include "common/twips.h"
#include "common/vni.h"
#include "store/letters.h"
#include "ui/application.h"
#include "ui/fonts.h"
#include "ui/host.h"
#include "ui/messages.h"
#include "ui/vietnamesetyping.h"

#include <QApplication>
#include <QPainter>
#include <QShortcut>

namespace tucngu {
namespace {

constexpr quint32 GlyphOrange = 0x000040C0;

// A focused glyph gets a rounded frame of its own dark orange, round its caption.
void paintGlyphMark(QPainter& painter, const QRect& label, const GlyphLabel& glyph)
{
    const QRectF caption(label.topLeft(), glyph.sizeHint());
    painter.setPen(QPen(vbColor(GlyphOrange), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(caption.adjusted(-4, -3, 4, 3), 5, 5);
}

// A focused box or list gets a soft frame in the sky's blue, inside the white panel round it.
void paintBoxMark(QPainter& painter, const QRect& box)
{
    painter.setPen(QPen(QColor(70, 140, 210, 200), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(box).adjusted(-3, -3, 3, 3), 4, 4);
}

}  // namespace

FrmCadao::FrmCadao(Host& host, Sound& sound)
    : Window(host, {.name = "FrmCadao",
                    // Told apart from the main menu by a screen reader and a task switcher.
                    .title = QStringLiteral("Tục Ngữ"),
                    .widthTwips = 12000,
                    .heightTwips = 9000,
                    .offsetTwips = 0,
                    .flags = Qt::Tool | Qt::FramelessWindowHint,
                    .maximized = true,
                    .background = QStringLiteral(":/forms/FrmCadao.png")}),
      MediaPlayer1(sound.player(-600))
{
    initResources();

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(twipsRect(1080, 2400, 3735, 390));
    Combo1->setFont(textFont(9.75, true));
    QPalette red = Combo1->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        red.setColor(role, vbColor(0x000000FF));
    Combo1->setPalette(red);

    List1 = new ListBox(this, QStringLiteral("List1"));
    List1->setTwips(1080, 3000, 3735, 4260);
    List1->setFont(textFont(15.75, true));
    List1->setWholeEntryTips();
    List2 = new ListBox(this, QStringLiteral("List2"));
    List2->setTwips(11640, 3480, 2295, 3375);
    List2->hide();

    Text1 = new TextBox(this, QStringLiteral("Text1"));
    Text1->setTwips(5400, 2400, 4455, 2175);
    Text1->setFont(textFont(18, true));
    Text2 = new TextBox(this, QStringLiteral("Text2"));
    Text2->setTwips(5400, 5040, 4455, 2175);
    Text2->setFont(textFont(18, true));
    new VietnameseTyping(Text1);
    new VietnameseTyping(Text2);

    LbNew = makeGlyph(this, "LbNew", SymbolFont::Wingdings, '2', 24, true, GlyphOrange, 10700, 3720, 375, 495,
                      "Tao Moi ...");
    LbSave = makeGlyph(this, "LbSave", SymbolFont::Wingdings, '<', 24, true, GlyphOrange, 10650, 4320, 495,
                       615, "Luu...");
    LbDelete = makeGlyph(this, "LbDelete", SymbolFont::Wingdings, 'M', 24, true, GlyphOrange, 10695, 4920,
                         615, 615, "Xoa...");
    LbExit = makeGlyph(this, "LbExit", SymbolFont::Webdings, 'r', 15.75, false, GlyphOrange, 10730, 6120, 375,
                       375, "Thoat ...");
    for (GlyphLabel* glyph : {LbNew, LbSave, LbDelete})
        glyph->setEnabled(false);

    Text1->setAccessibleName(QStringLiteral("Câu tục ngữ"));
    Text2->setAccessibleName(QStringLiteral("Nghĩa"));
    // A screen reader names a drop-down list by its chosen letter; this says what it chooses.
    Combo1->setAccessibleDescription(QStringLiteral("Chữ cái đầu"));
    List1->setAccessibleName(QStringLiteral("Các câu tục ngữ"));
    makeKeyButton(LbNew, QStringLiteral("Tạo mới"));
    makeKeyButton(LbSave, QStringLiteral("Lưu"));
    makeKeyButton(LbDelete, QStringLiteral("Xoá"));
    makeKeyButton(LbExit, QStringLiteral("Thoát"));
    List2->setFocusPolicy(Qt::NoFocus);
    // The design's order, then the glyphs from the top; a disabled glyph is passed over.
    const std::initializer_list<QWidget*> tabOrder{Text1, Text2,  Combo1,   List1,
                                                   LbNew, LbSave, LbDelete, LbExit};
    for (auto from = tabOrder.begin(); from + 1 != tabOrder.end(); ++from)
        setTabOrder(*from, *(from + 1));

    focusMarks = new FocusMark(this, FocusMark::Shows::FromProgramsFirstKey);
    for (GlyphLabel* glyph : {LbNew, LbSave, LbDelete, LbExit})
        focusMarks->add(
            glyph, [glyph](QPainter& painter, const QRect& rect) { paintGlyphMark(painter, rect, *glyph); });
    for (QWidget* box : std::initializer_list<QWidget*>{Text1, Text2, Combo1, List1})
        focusMarks->add(box, paintBoxMark);

    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this, [this] {
        if (LbNew->isEnabled())
            LbNew_Click();
    });
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this, [this] {
        if (LbSave->isEnabled())
            LbSave_Click();
    });
    new QShortcut(
        QKeySequence(Qt::Key_Delete), List1,
        [this] {
            if (LbDelete->isEnabled())
                LbDelete_Click();
        },
        Qt::WidgetShortcut);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { LbExit_Click(); });

    writeRetry.setSingleShot(true);
    connect(&writeRetry, &QTimer::timeout, this, [this] { browser.retryWrite(); });
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(List1, &ListBox::listClicked, this, [this] { List1_Click(); });
    connect(LbNew, &Control::clicked, this, [this] { LbNew_Click(); });
    connect(LbSave, &Control::clicked, this, [this] { LbSave_Click(); });
    connect(LbDelete, &Control::clicked, this, [this] { LbDelete_Click(); });
    connect(LbExit, &Control::clicked, this, [this] { LbExit_Click(); });
    for (GlyphLabel* glyph : {LbNew, LbSave, LbDelete, LbExit})
        connect(glyph, &Control::mouseMoved, this, [this] { Glyph_MouseMove(); });
}

void FrmCadao::Form_Load()
{
    MediaPlayer1->setFileName(AppFolder::resolve("Sound\\Bubble.wav"));
    browser.load(Connection());
    for (char letter : initialLetters)
        Combo1->addItem(QString(QLatin1Char(letter)));
    Text1->setFocus();
}

void FrmCadao::Combo1_Click()
{
    // While a write waits the letter stays: show it again.
    if (!browser.chooseLetter(Combo1->currentText().toStdString()))
        Combo1->setCurrentText(QString::fromStdString(browser.letterTable()));
}

void FrmCadao::List1_Click()
{
    browser.clickEntry();
}

void FrmCadao::LbNew_Click()
{
    // New disables itself: from the keyboard the focus goes where the new entry is typed.
    const bool fromGlyph = LbNew->hasFocus();
    browser.newEntry();
    if (fromGlyph)
        Text1->setFocus(Qt::OtherFocusReason);
}

void FrmCadao::LbSave_Click()
{
    saveFromGlyph = LbSave->hasFocus();
    browser.save();
}

void FrmCadao::LbDelete_Click()
{
    browser.deleteEntry();
}

void FrmCadao::LbExit_Click()
{
    browser.leave();
    unload();
    host().showMainMenu();
}

void FrmCadao::Form_MouseMove()
{
    restoreGlyphColours();
    browser.backgroundMoved();
}

void FrmCadao::Glyph_MouseMove()
{
    browser.glyphHovered();
}

void FrmCadao::setProverbs(std::vector<std::string> items)
{
    List1->setItems(std::move(items));
}

void FrmCadao::setMeanings(std::vector<std::string> items)
{
    List2->setItems(std::move(items));
}

void FrmCadao::addEntry(const std::string& proverb, const std::string& meaning)
{
    List1->addItem(proverb);
    List2->addItem(meaning);
}

int FrmCadao::selectedEntry() const
{
    return List1->listIndex();
}

void FrmCadao::showEntry(const std::string& proverb, const std::string& meaning)
{
    Text1->setText(vni::toUnicode(proverb));
    Text2->setText(vni::toUnicode(meaning));
}

void FrmCadao::clearEntry()
{
    Text1->clear();
    Text2->clear();
}

QString FrmCadao::proverbText() const
{
    return Text1->text();
}

QString FrmCadao::meaningText() const
{
    return Text2->text();
}

void FrmCadao::enableNew(bool enabled)
{
    LbNew->setEnabled(enabled);
}

void FrmCadao::enableSave(bool enabled)
{
    LbSave->setEnabled(enabled);
}

void FrmCadao::enableDelete(bool enabled)
{
    LbDelete->setEnabled(enabled);
}

void FrmCadao::playCue()
{
    MediaPlayer1->play();
}

void FrmCadao::showMessage(const QString& text)
{
    tucngu::showMessage(this, text);
}

void FrmCadao::showRefusal(const QString& text, const Failure& cause)
{
    tucngu::showMessage(this, text + u'\n' + messageText(cause));
}

void FrmCadao::armRetry(int milliseconds)
{
    writeRetry.start(milliseconds);
}

void FrmCadao::changed(browser::Change change)
{
    // A stored entry disables Save: from the keyboard the focus goes on to New, for the next one.
    if (change == browser::Change::saved && saveFromGlyph && LbNew->isEnabled())
        LbNew->setFocus(Qt::OtherFocusReason);
    saveFromGlyph = false;
    switch (change) {
    case browser::Change::saved:
        sayThroughFocus(this, QStringLiteral("Đã lưu câu tục ngữ."));
        break;
    case browser::Change::notSaved:
        sayThroughFocus(this, QStringLiteral("Chưa lưu được."));
        break;
    case browser::Change::deleted:
        sayThroughFocus(this, QStringLiteral("Đã xoá câu tục ngữ."));
        break;
    case browser::Change::notDeleted:
        sayThroughFocus(this, QStringLiteral("Chưa xoá được."));
        break;
    }
}

void FrmCadao::showWaiting(bool waiting)
{
    if (waiting == busyCursor)
        return;
    busyCursor = waiting;
    if (waiting)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace tucngu
