// SPDX-License-Identifier: GPL-3.0-or-later
#include "memory/frmtxanh.h"

#include "assets/forms.h"
#include "common/appfolder.h"
#include "common/twips.h"
#include "common/vni.h"
#include "memory/answer.h"
#include "memory/picture.h"
#include "ui/accessiblerole.h"
#include "ui/fonts.h"
#include "ui/host.h"
#include "ui/keyboard.h"
#include "ui/vietnamesetyping.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <array>
#include <cmath>

namespace tucngu {
namespace {

constexpr quint32 GlyphRed = 0x000000C0;
constexpr quint32 ClockColour = 0x00FF0000;
constexpr int EscKey = 27;
// The board's area: where the grid of tiles spans.
constexpr int BoardLeft = 1080;
constexpr int BoardTop = 1200;
constexpr int EnterKey = 13;
// The focus mark: the glyphs' red, with a white line inside it for the dark pictures.
constexpr quint32 MarkColour = 0x000000C0;

constexpr std::string_view MusicFile = "sound\\NhacNen.mid";
constexpr std::string_view SpeakerOn = "image\\loaphat.jpg";
constexpr std::string_view SpeakerOff = "image\\loatat.jpg";

struct Place {
    int left;
    int top;
};
// HINH(1..10): never shown, so their places only follow the design.
constexpr Place holderPlaces[memory::PairCount] = {{9000, 3000}, {8760, 1080}, {8760, 1440}, {8760, 3960},
                                                   {8760, 1800}, {8760, 4680}, {8760, 5160}, {9000, 3600},
                                                   {8730, 3150}, {8820, 2385}};

Control* makeClockLabel(QWidget* parent, const char* name, const char* caption, bool bold, int left, int top,
                        int width, int height, Qt::Alignment alignment)
{
    auto* label = new Control(parent, QString::fromLatin1(name));
    label->setTwips(left, top, width, height);
    label->setFont(textFont(12, bold));
    label->setTextColor(vbColor(ClockColour));
    label->setAlignment(alignment | Qt::AlignTop);
    label->setText(QString::fromLatin1(caption));
    return label;
}

// Selected without becoming the current entry: a list's current entry tells screen readers it has
// the focus, and the hidden lists hold the answer.
void selectRow(ListBox* list, int row)
{
    list->selectionModel()->clearCurrentIndex();
    list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

}  // namespace

FrmTXanh::FrmTXanh(Host& host, Sound& sound, RandomSource& random)
    : Window(host, {.name = "FrmTXanh",
                    .title = QStringLiteral("Luyen Tri  Nho"),
                    .widthTwips = WidthTwips,
                    .heightTwips = HeightTwips,
                    .offsetTwips = -200,
                    .flags = Qt::Tool | Qt::FramelessWindowHint}),
      random_(random), board_(*this, random), answer_("Label1"), MP(sound.player(0)), MP2(sound.player(0))
{
    initResources();

    Image1 = makePicture(this, "Image1", 0, 0, 9255, 7215, true);
    Image1->setPictureResource(QStringLiteral(":/forms/FrmTXanh-Image1.jpg"));
    // The tiles and the hidden picture beneath them, placed in the window's twips.
    boardArea = new QWidget(this);
    boardArea->setObjectName(QStringLiteral("BoardArea"));
    boardArea->setGeometry(twipsRect(BoardLeft, BoardTop, 8295 - BoardLeft, 6015 - BoardTop));
    // The area only groups the tiles: where none of them lies, the mouse is over the background.
    boardArea->setMouseTracking(true);
    boardArea->installEventFilter(this);
    ImgHinhnen = makePicture(boardArea, "ImgHinhnen", 1080 - BoardLeft, 1215 - BoardTop, 7215, 4800, true);
    for (int k = 1; k <= memory::TileCount; ++k) {
        const QRect place = memory::tileTwips(k);
        auto* tile = makePicture(boardArea, "OHinh", place.x() - BoardLeft, place.y() - BoardTop,
                                 place.width(), place.height(), true, Picture::Border::FixedSingle);
        OHinh.adopt(k, tile);
    }
    for (int n = 1; n <= memory::PairCount; ++n) {
        const Place& at = holderPlaces[n - 1];
        auto* holder = makePicture(this, "HINH", at.left, at.top, 975, 855, true);
        holder->setPictureResource(QStringLiteral(":/forms/FrmTXanh-HINH.gif"));
        holder->hide();
        HINH.adopt(n, holder);
    }

    Lbphut = makeClockLabel(this, "Lbphut", "0", true, 8160, 6270, 495, 315, Qt::AlignRight);
    Lbgiay = makeClockLabel(this, "Lbgiay", "0", true, 8805, 6270, 735, 435, Qt::AlignLeft);
    Label2 = makeClockLabel(this, "Label2", ":", false, 8640, 6270, 135, 435, Qt::AlignRight);
    LBThoat = makeGlyph(this, "LBThoat", SymbolFont::Webdings, 'r', 14.25, false, GlyphRed, 8760, 6720, 285,
                        360, "Thoat ...", Qt::AlignRight, AutoSize::On);
    ImgLoa = makePicture(this, "ImgLoa", 8400, 720, 465, 465, false);
    ImgLoa->setPictureResource(QStringLiteral(":/forms/FrmTXanh-ImgLoa.jpg"));
    ImgLoa->setToolTip(QStringLiteral("Bat/Tat nhac nen ..."));
    LbChoiLai = makeGlyph(this, "LbChoiLai", SymbolFont::Webdings, 'q', 14.25, false, GlyphRed, 8400, 6720,
                          285, 360, "Choi lai ...", Qt::AlignRight, AutoSize::On);
    LbChiaKhoa = makeGlyph(this, "LbChiaKhoa", SymbolFont::Webdings, static_cast<char>(0xD1), 30, false,
                           GlyphRed, 7440, 6555, 600, 630, "Xem dap an ...", Qt::AlignLeft, AutoSize::On);

    LbDapan = new Control(this, QStringLiteral("LbDapan"));
    LbDapan->setTwips(3240, 120, 480, 195);
    LbDapan->setAutoFillBackground(true);
    QPalette caption = LbDapan->palette();
    caption.setColor(QPalette::Window, vbColor(0x80000009));
    LbDapan->setPalette(caption);
    LbDapan->setText(QStringLiteral("Label1"));
    LbDapan->hide();

    Imgchucmung = makePicture(this, "Imgchucmung", 3240, 2040, 2100, 3450, false);
    Imgchucmung->setPictureResource(QStringLiteral(":/forms/FrmTXanh-Imgchucmung.jpg"));
    LbTraloitruoc = makeGlyph(this, "LbTraloitruoc", SymbolFont::Webdings, 's', 14.25, false, GlyphRed, 8040,
                              6705, 285, 360, "Bat / Tat hop thoai Tra loi...", Qt::AlignRight, AutoSize::On);

    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setParent(this);
    Timer1.setInterval(memory::EvaluationDelayMs);
    Timer1.setSingleShot(true);
    Timer2.setObjectName(QStringLiteral("Timer2"));
    Timer2.setParent(this);
    Timer2.setInterval(1000);

    lstNen = new ListBox(this, QStringLiteral("lstNen"));
    lstNen->setTwips(120, 120, 1425, 450);
    lstNen->hide();
    LstDapan = new ListBox(this, QStringLiteral("LstDapan"));
    LstDapan->setTwips(1560, 120, 1575, 450);
    LstDapan->hide();

    TxtTraloi = new LineEdit(this, QStringLiteral("TxtTraloi"));
    TxtTraloi->setTwips(120, 6550, 6735, 600);
    TxtTraloi->setAlignment(Qt::AlignCenter);
    TxtTraloi->setFont(textFont(14.25, false));
    TxtTraloi->setColors(vbColor(0x00C0FFC0), vbColor(0x00FF0000));
    // Telex and VNI keys make the answer's letters; the switch's state follows the box's own tooltip.
    // Answers are written without spaces, so syllables run together.
    new VietnameseTyping(TxtTraloi,
                         QStringLiteral("Nhap dap an vao day va ket thuc bang phim Enter, dung Font VNI"),
                         typing::Mode::RunTogether);
    TxtTraloi->hide();

    OHinh.onClick([this](int k) { OHinh_Click(k); });
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(&Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
    connect(&clock_, &memory::GameClock::minutesChanged, Lbphut,
            [this](int minutes) { Lbphut->setText(QString::number(minutes)); });
    connect(&clock_, &memory::GameClock::secondsChanged, Lbgiay,
            [this](int seconds) { Lbgiay->setText(QString::number(seconds)); });
    connect(TxtTraloi, &QLineEdit::textChanged, this, [this] { TxtTraloi_Change(); });
    connect(TxtTraloi, &LineEdit::keyDown, this, [this](int code) { TxtTraloi_KeyDown(code); });
    connect(LbChiaKhoa, &Control::clicked, this, [this] { LbChiaKhoa_Click(); });
    connect(LbTraloitruoc, &Control::clicked, this, [this] { LbTraloitruoc_Click(); });
    connect(LbChoiLai, &Control::clicked, this, [this] { LbChoiLai_Click(); });
    connect(LBThoat, &Control::clicked, this, [this] { LBThoat_Click(); });
    connect(ImgLoa, &Control::clicked, this, [this] { ImgLoa_Click(); });
    connect(Image1, &Control::mouseMoved, this,
            [this](Qt::MouseButtons, QPoint position) { Image1_MouseMove(position); });

    // The keyboard and screen readers. Tiles and glyphs take the focus from keys only: a click
    // leaves the keyboard focus where it was, as the design's labels and pictures did.
    setAccessibleRole(boardArea, QAccessible::Grouping);
    boardArea->setAccessibleName(QStringLiteral("Bàn chơi"));
    for (int k = 1; k <= memory::TileCount; ++k) {
        Picture& tile = OHinh(k);
        tile.setFocusPolicy(Qt::TabFocus);
        setAccessibleRole(&tile, QAccessible::Cell);
        tile.installEventFilter(this);
        nameTile(k, QStringLiteral("úp"));
    }
    const struct {
        Control* control;
        QString name;
        QString description;
    } buttons[] = {
        {ImgLoa, QStringLiteral("Tắt nhạc"), QStringLiteral("Bật hoặc tắt nhạc nền")},
        {LbChiaKhoa, QStringLiteral("Xem đáp án"), QStringLiteral("Viết đáp án vào ô trả lời")},
        {LbTraloitruoc, QStringLiteral("Mở ô trả lời"), QStringLiteral("Mở hoặc đóng ô trả lời")},
        {LbChoiLai, QStringLiteral("Chơi lại"), QStringLiteral("Ván mới, hình ẩn mới")},
        {LBThoat, QStringLiteral("Thoát"), QStringLiteral("Về màn hình chính")},
    };
    for (const auto& button : buttons) {
        button.control->setFocusPolicy(Qt::TabFocus);
        setAccessibleRole(button.control, QAccessible::Button);
        button.control->setAccessibleName(button.name);
        button.control->setAccessibleDescription(button.description);
        button.control->installEventFilter(this);
    }
    TxtTraloi->setAccessibleName(QStringLiteral("Câu trả lời"));
    TxtTraloi->setAccessibleDescription(QStringLiteral("Gõ tên hình ẩn rồi nhấn Enter"));
    // The hidden lists hold the answer: nothing may read them out.
    lstNen->setFocusPolicy(Qt::NoFocus);
    LstDapan->setFocusPolicy(Qt::NoFocus);
    focusMark =
        new FocusMark(this, FocusMark::Shows::WhileKeysAreUsed,
                      {.colour = vbColor(MarkColour), .pen = 3, .reach = 4, .radius = 5, .inner = Qt::white});

    // The clock counts from the window's creation to its unload.
    Timer2.start();
}

void FrmTXanh::Form_Load()
{
    loadSequence();
}

// Also play again: every board starts here.
void FrmTXanh::loadSequence()
{
    loading_ = true;
    appFolder_ = AppFolder::root();
    place();
    MP2->setFileName(AppFolder::resolve(appFolder_, memory::ClickSound));
    MP->setFileName(AppFolder::resolve(appFolder_, MusicFile));
    MP->play();
    board_.loadPairPictures();
    // The board comes back whole: tiles shown inside a hidden area each spare the desktop a
    // question about where the mouse is.
    boardArea->hide();
    board_.showFaces();
    Imgchucmung->move(toPixels(std::nearbyint((WidthTwips - 2100) / 2.0)),
                      toPixels(std::nearbyint((HeightTwips - 3450) / 2.0)));
    Imgchucmung->hide();
    ImgHinhnen->show();
    boardArea->show();
    LbChiaKhoa->setEnabled(false);
    // The old board's answer is no answer to the new one, even an empty one.
    TxtTraloi->setText(QString());
    TxtTraloi->hide();
    board_.resetPairsFound();
    clock_.reset();
    musicOn = True16;
    // The music starts again, so the loudspeaker says so.
    ImgLoa->loadPicture(AppFolder::resolve(appFolder_, SpeakerOn));
    showPictureChoice();
    board_.ShuffleTiles();
    nameAnswerGlyph();
    ImgLoa->setAccessibleName(QStringLiteral("Tắt nhạc"));
    // Every board starts on the grid, never on the hidden lists.
    focusGrid(1);
    loading_ = false;
}

void FrmTXanh::showPictureChoice()
{
    memory::PictureChoice choice = memory::PickPicture(appFolder_, random_);
    const int a = choice.index;
    lstNen->setItems(std::move(choice.lstNen));
    selectRow(lstNen, a);
    ImgHinhnen->loadPicture(choice.picture);
    LstDapan->setItems(std::move(choice.LstDapan));
    selectRow(LstDapan, a);
    answer_ = std::move(choice.answer);
    LbDapan->setText(vni::toUnicode(answer_));
    LbDapan->adjustSize();
}

void FrmTXanh::OHinh_Click(int k)
{
    board_.pickTile(k);
}

void FrmTXanh::Timer1_Timer()
{
    if (!board_.evaluationPending()) {
        board_.evaluate();
        return;
    }
    const QString first = QString::fromUtf8(memory::pairName(board_.firstImage()));
    const QString second = QString::fromUtf8(memory::pairName(board_.tileImage(board_.secondTile())));
    const int found = board_.pairsFound();
    board_.evaluate();
    if (board_.pairsFound() == found)
        sayThroughFocus(this, QStringLiteral("Không phải một cặp: %1 và %2.").arg(first, second));
    else if (board_.complete())
        sayThroughFocus(
            this, QStringLiteral(
                      "Tìm được cặp %1. Đã tìm hết %2 cặp! Hình ẩn là gì? Gõ câu trả lời rồi nhấn Enter.")
                      .arg(first)
                      .arg(memory::PairCount));
    else
        sayThroughFocus(this, QStringLiteral("Tìm được cặp %1. Còn %2 cặp.")
                                  .arg(first)
                                  .arg(memory::PairCount - board_.pairsFound()));
}

void FrmTXanh::Timer2_Timer()
{
    clock_.tick();
}

void FrmTXanh::TxtTraloi_Change()
{
    if (loading_)
        return;
    if (memory::checkTypedAnswer(TxtTraloi->text(), answer_))
        correctAnswer();
}

void FrmTXanh::correctAnswer()
{
    MP2->setFileName(AppFolder::resolve(appFolder_, memory::Applause));
    MP2->play();
    LbChiaKhoa->setEnabled(false);
    ImgHinhnen->hide();
    Imgchucmung->show();
    board_.removeAllTiles();
    sayThroughFocus(this, QStringLiteral("Đúng rồi! Chúc mừng bạn."));
}

void FrmTXanh::TxtTraloi_KeyDown(int keyCode)
{
    if (keyCode != EnterKey)
        return;
    TxtTraloi->setText(memory::normalizeBoxText(TxtTraloi->text()));
    TxtTraloi->setSelStart(static_cast<int>(TxtTraloi->text().size()));
}

void FrmTXanh::LbChiaKhoa_Click()
{
    // The key goes out of reach: the focus goes where the answer is written.
    if (focusWidget() == LbChiaKhoa && TxtTraloi->isVisible())
        TxtTraloi->setFocus(Qt::OtherFocusReason);
    LbChiaKhoa->setEnabled(false);
    TxtTraloi->setText(LbDapan->text());
}

void FrmTXanh::LbTraloitruoc_Click()
{
    // A box hidden with the focus gives it back to the grid, or to this glyph once no tile is left.
    if (TxtTraloi->isVisible() && window()->focusWidget() == TxtTraloi) {
        if (const int k = gridEntry())
            OHinh(k).setFocus(Qt::OtherFocusReason);
        else
            LbTraloitruoc->setFocus(Qt::OtherFocusReason);
    }
    TxtTraloi->setVisible(TxtTraloi->isHidden());
    nameAnswerGlyph();
}

void FrmTXanh::LbChoiLai_Click()
{
    loadSequence();
}

void FrmTXanh::LBThoat_Click()
{
    host().showMainMenu();
    unload();
}

void FrmTXanh::ImgLoa_Click()
{
    musicOn = musicOn == True16 ? False16 : True16;
    if (musicOn == True16) {
        MP->play();
        ImgLoa->loadPicture(AppFolder::resolve(appFolder_, SpeakerOn));
        ImgLoa->setAccessibleName(QStringLiteral("Tắt nhạc"));
    } else {
        MP->stop();
        ImgLoa->loadPicture(AppFolder::resolve(appFolder_, SpeakerOff));
        ImgLoa->setAccessibleName(QStringLiteral("Bật nhạc"));
    }
}

void FrmTXanh::Form_Unload()
{
    MP->stop();
    MP2->stop();
}

void FrmTXanh::keyPressEvent(QKeyEvent* event)
{
    // The window previews no keys: what the answer box types stays the box's. The tiles and glyphs
    // take only their own keys, so the rest comes here as when nothing held the focus.
    if (QApplication::focusWidget() == TxtTraloi) {
        event->ignore();
        return;
    }
    event->accept();
    const QString text = event->text();
    if (!text.isEmpty())
        Form_KeyPress(text.front().unicode());
    else if (event->key() == Qt::Key_Escape)
        Form_KeyPress(EscKey);
}

void FrmTXanh::Form_KeyPress(int keyAscii)
{
    // The whole program ends at once, without any window's unload handling.
    if (keyAscii == EscKey)
        QApplication::exit(0);
}

bool FrmTXanh::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier)
            if (controlKey(static_cast<QWidget*>(watched), key->key()))
                return true;
    }
    if (watched == boardArea && event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        Image1_MouseMove(Image1->mapFromParent(boardArea->mapToParent(at)));
    }
    return Window::eventFilter(watched, event);
}

void FrmTXanh::Image1_MouseMove(QPoint position)
{
    // The mouse over a disabled control reaches the window, not the picture beneath the control.
    for (Control* control : findChildren<Control*>(Qt::FindDirectChildrenOnly))
        if (control != Image1 && !control->isHidden() && !control->isEnabled() &&
            control->geometry().contains(Image1->mapToParent(position)))
            return;
    restoreGlyphColours();
}

bool FrmTXanh::controlKey(QWidget* control, int key)
{
    const bool act = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    for (int k = 1; k <= memory::TileCount; ++k) {
        if (control != &OHinh(k))
            continue;
        if (act) {
            OHinh_Click(k);
            return true;
        }
        if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down)
            return false;
        if (const int to = remainingTile(k, key))
            OHinh(to).setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (!act || !control->isVisible() || !control->isEnabled())
        return false;
    if (control == ImgLoa)
        ImgLoa_Click();
    else if (control == LbChiaKhoa)
        LbChiaKhoa_Click();
    else if (control == LbTraloitruoc)
        LbTraloitruoc_Click();
    else if (control == LbChoiLai)
        LbChoiLai_Click();
    else if (control == LBThoat)
        LBThoat_Click();
    else
        return false;
    return true;
}

// Right and Left go in reading order, Down and Up down the columns, each round the whole grid,
// so every tile still on the board can be reached from any other.
int FrmTXanh::remainingTile(int from, int key) const
{
    constexpr int Rows = memory::TileCount / 5;
    const bool down = key == Qt::Key_Down || key == Qt::Key_Up;
    const int step = key == Qt::Key_Left || key == Qt::Key_Up ? -1 : 1;
    const auto position = [&](int k) { return down ? ((k - 1) % 5) * Rows + (k - 1) / 5 : k - 1; };
    const auto tileAt = [&](int p) { return down ? (p % Rows) * 5 + p / Rows + 1 : p + 1; };
    int p = from == 0 ? (step > 0 ? memory::TileCount - 1 : 0) : position(from);
    for (int i = 0; i < memory::TileCount; ++i) {
        p = (p + step + memory::TileCount) % memory::TileCount;
        const int k = tileAt(p);
        if (k != from && !OHinh(k).isHidden())
            return k;
    }
    return 0;
}

void FrmTXanh::focusGrid(int k)
{
    if (OHinh(k).isHidden())
        k = remainingTile(k, Qt::Key_Right);
    if (k)
        OHinh(k).setFocus(Qt::OtherFocusReason);
}

// The grid is entered where the focus last was in it, or at the next tile still on the board.
int FrmTXanh::gridEntry() const
{
    QWidget* last = boardArea->focusWidget();
    int k = 1;
    for (int j = 1; j <= memory::TileCount; ++j)
        if (last == &OHinh(j))
            k = j;
    return OHinh(k).isHidden() ? remainingTile(k, Qt::Key_Right) : k;
}

bool FrmTXanh::focusNextPrevChild(bool next)
{
    QWidget* const grid = boardArea;
    const std::array<QWidget*, 7> order{ImgLoa,        grid,      TxtTraloi, LbChiaKhoa,
                                        LbTraloitruoc, LbChoiLai, LBThoat};
    QWidget* focus = focusWidget();
    if (focus && boardArea->isAncestorOf(focus))
        focus = grid;
    const auto at = std::find(order.begin(), order.end(), focus);
    int i = at == order.end() ? (next ? -1 : 0) : static_cast<int>(at - order.begin());
    const int n = static_cast<int>(order.size());
    for (int step = 0; step < n; ++step) {
        i = (i + (next ? 1 : -1) + n) % n;
        if (order[i] == grid) {
            const int k = gridEntry();
            if (k && boardArea->isVisible()) {
                OHinh(k).setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
            continue;
        }
        if (order[i]->isVisible() && order[i]->isEnabled()) {
            order[i]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void FrmTXanh::nameTile(int k, const QString& state)
{
    OHinh(k).setAccessibleName(QStringLiteral("Ô %1, %2").arg(k).arg(state));
}

void FrmTXanh::nameAnswerGlyph()
{
    LbTraloitruoc->setAccessibleName(TxtTraloi->isHidden() ? QStringLiteral("Mở ô trả lời")
                                                           : QStringLiteral("Đóng ô trả lời"));
}

void FrmTXanh::loadPairPicture(int n)
{
    HINH(n).loadPicture(AppFolder::resolve(appFolder_, memory::pairPictureFile(n)));
}

void FrmTXanh::showTile(int k)
{
    OHinh(k).show();
}

void FrmTXanh::showFace(int k)
{
    OHinh(k).loadPicture(AppFolder::resolve(appFolder_, memory::faceFile(k)));
    nameTile(k, QStringLiteral("úp"));
}

void FrmTXanh::showPairPicture(int k, int n)
{
    OHinh(k).setPicture(HINH(n).picture());
    nameTile(k, QString::fromUtf8(memory::pairName(n)));
}

void FrmTXanh::removeTile(int k)
{
    // A found tile hands the focus on to the next tile still on the board.
    if (focusWidget() == &OHinh(k))
        if (const int next = remainingTile(k, Qt::Key_Right))
            OHinh(next).setFocus(Qt::OtherFocusReason);
    nameTile(k, QStringLiteral("đã tìm"));
    OHinh(k).hide();
}

void FrmTXanh::selectEffect(std::string_view file)
{
    MP2->setFileName(AppFolder::resolve(appFolder_, file));
}

void FrmTXanh::playEffect()
{
    MP2->play();
}

void FrmTXanh::armEvaluation()
{
    Timer1.start();
}

void FrmTXanh::disarmEvaluation()
{
    Timer1.stop();
}

void FrmTXanh::showAnswerBox()
{
    TxtTraloi->show();
    TxtTraloi->setFocus();
    nameAnswerGlyph();
}

void FrmTXanh::enableKey()
{
    LbChiaKhoa->setEnabled(true);
}

}  // namespace tucngu
