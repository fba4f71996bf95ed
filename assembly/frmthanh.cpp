// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembly/frmthanh.h"

#include "assets/forms.h"
#include "common/appfolder.h"
#include "common/failure.h"
#include "common/twips.h"
#include "common/vni.h"
#include "store/letters.h"
#include "ui/accessiblerole.h"
#include "ui/application.h"
#include "ui/cursorfile.h"
#include "ui/fonts.h"
#include "ui/host.h"
#include "ui/picture.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QRegion>
#include <algorithm>

namespace tucngu {
namespace {

constexpr quint32 Red = 0x000000FF;
constexpr quint32 Orange = 0x000080FF;
constexpr quint32 Blue = 0x00FF0000;
constexpr quint32 LightGreen = 0x0080FF80;
constexpr quint32 Cyan = 0x00FFFF00;
constexpr double TileFontPoints = 14.25;

// LbKQua as designed, and the box it grows to for a proverb that does not fit there: to the left
// up to Image1 and down to the window's lower edge, where nothing lies.
constexpr int ResultLeft = 6360, ResultTop = 3000, ResultWidth = 1695, ResultHeight = 3135;
constexpr int GrownLeft = 5940, GrownWidth = 2160, GrownHeight = 3270;
constexpr double SmallestResultPoints = 8;
// The meaning, over the band where the tiles stood, from the left of Image2 to the right of LbKQua.
// It stands in the middle of that band, as tall as it needs up to the band's height.
constexpr int MeaningLeft = 120, MeaningTop = 240, MeaningWidth = 7935, MeaningMaxHeight = 2640;
constexpr double MeaningPoints = 13.5;

// The keyboard's ring in the result line's blue: it shows on the tiles' green, the white ground
// and the red glyph alike.
constexpr quint32 MarkBlue = 0x00D04020;

// A word as its tile shows it, without the space that ends it.
QString shownWord(const std::string& caption)
{
    const QString word = vni::toUnicode(caption).trimmed();
    return word.isEmpty() ? QStringLiteral("khoảng trống") : word;
}

QString tileName(const QWidget& tile)
{
    return shownWord(static_cast<const VniLabel&>(tile).caption());
}

// The tiles and the Next glyph are labels that act on a click: a screen reader is to know them
// as buttons, which it can press. The tiles keep no focus policy of their own, which would cost
// every tile of a round at its start: the window gives them the focus itself.
std::optional<AccessibleRole> assemblyRole(const QString& className, const QWidget& widget)
{
    const QWidget* parent = widget.parentWidget();
    if (!parent)
        return std::nullopt;
    // A tile is named by its word, whatever the round has put on it.
    if (className == QLatin1String("tucngu::VniLabel") && parent->objectName() == QLatin1String("TileLayer"))
        return AccessibleRole{.focusable = true, .name = tileName};
    if (className == QLatin1String("tucngu::GlyphLabel") && widget.objectName() == QLatin1String("LbNext") &&
        parent->objectName() == QLatin1String("FrmTHanh"))
        return AccessibleRole{.focusable = true};
    // The meaning after a round is text to read, not a pane to look into.
    if (className == QLatin1String("QScrollArea") && widget.objectName() == QLatin1String("KhungNghia"))
        return AccessibleRole{.role = QAccessible::StaticText, .pressable = false};
    return std::nullopt;
}

// Whether a label's text, laid out as the label draws it, needs more room than the label has.
bool cutOff(const QLabel& label, const QString& text)
{
    const QRect box = label.contentsRect();
    const QRect needed = QFontMetrics(label.font())
                             .boundingRect(box, static_cast<int>(label.alignment()) | Qt::TextWordWrap, text);
    return needed.width() > box.width() || needed.height() > box.height();
}

// The layer that Label(1) or LbTam(1) lies on, as large as the window: it carries their font and
// background colour, so that the elements loaded for a round take them as they are made instead
// of each being set and resolved anew.
QWidget* makeWordLayer(QWidget* window, const char* name, quint32 background)
{
    auto* layer = new QWidget(window);
    layer->setObjectName(QString::fromLatin1(name));
    layer->setGeometry(window->rect());
    layer->setFont(textFont(TileFontPoints, true));
    QPalette palette = layer->palette();
    palette.setColor(QPalette::Window, vbColor(background));
    layer->setPalette(palette);
    layer->hide();
    return layer;
}

// Label(1) and LbTam(1): hidden labels that size themselves to their captions, filled with the
// background colour of their layer.
VniLabel* makeWordLabel(QWidget* layer, const char* caption, int left, int top, int width, int height)
{
    auto* label = new VniLabel(layer, QString());
    label->setTwips(left, top, width, height);
    label->setAutoFillBackground(true);
    label->setCaption(caption);
    label->setAutoSize(true);
    label->hide();
    return label;
}

}  // namespace

FrmTHanh::FrmTHanh(Host& host, RandomSource& random, Sound& sound)
    : Window(host,
             {.name = "FrmTHanh",
              .title = QStringLiteral("  RAP CAU TUC NGU - THANH NGU VIET NAM"),
              .widthTwips = WidthTwips,
              .heightTwips = HeightTwips,
              .offsetTwips = 100,
              // A fixed-size tool window with a close box only; tool windows get no task-bar button.
              .flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint,
              .fill = vbColor(0x00FFFFFF)}),
      round_(*this, random), MediaPlayer1(sound.player(-600))
{
    initResources();
    addAccessibleRule(assemblyRole);

    // Its design name is taken by Label(1), whose object name follows the control arrays' rule.
    Label1 = new Control(this, QStringLiteral("LoneLabel1"));
    Label1->setTwips(5865, 7560, 90, 375);
    // The word list is never shown: its layer stays hidden.
    LbTam.adopt(1, makeWordLabel(makeWordLayer(this, "WordList", Cyan), "LbTam", 600, 2400, 1290, 495));

    LbKQua = new VniLabel(this, QStringLiteral("LbKQua"));
    LbKQua->setTwips(ResultLeft, ResultTop, ResultWidth, ResultHeight);
    LbKQua->setFont(textFont(TileFontPoints, true));
    LbKQua->setTextColor(vbColor(Blue));
    LbKQua->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LbKQua->setWordWrap(true);

    KhungNghia = new QScrollArea(this);
    KhungNghia->setObjectName(QStringLiteral("KhungNghia"));
    KhungNghia->setGeometry(twipsRect(MeaningLeft, MeaningTop, MeaningWidth, MeaningMaxHeight));
    KhungNghia->setFrameShape(QFrame::NoFrame);
    KhungNghia->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    KhungNghia->setWidgetResizable(true);
    // Reached by Tab, so that keys scroll a long meaning.
    KhungNghia->setFocusPolicy(Qt::TabFocus);
    KhungNghia->setAccessibleName(QStringLiteral("Nghĩa"));
    KhungNghia->setProperty(FocusMark::CornerProperty, 10);
    // Its style sheet sets colours on top of a palette: the designed one, whatever the desktop's.
    KhungNghia->setPalette(designedPalette());
    KhungNghia->setStyleSheet(QStringLiteral("#KhungNghia { background: #FFF8E6; border: 1px solid #E2CFA0;"
                                             " border-radius: 10px; }"
                                             "#KhungNghia > QWidget { background: transparent; }"));
    LbNghia = new QLabel(KhungNghia);
    LbNghia->setObjectName(QStringLiteral("LbNghia"));
    QFont meaningFont = textFont(MeaningPoints, false);
    meaningFont.setItalic(true);
    LbNghia->setFont(meaningFont);
    LbNghia->setWordWrap(true);
    LbNghia->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    LbNghia->setContentsMargins(16, 10, 16, 10);
    LbNghia->setPalette(designedPalette());
    LbNghia->setStyleSheet(QStringLiteral("color: #5B3A17; background: transparent;"));
    KhungNghia->setWidget(LbNghia);
    for (QWidget* part : KhungNghia->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (part != KhungNghia->viewport())
            part->setPalette(designedPalette());
    // It lies on the window's bare surface: the mouse over it is over the window.
    for (QWidget* w :
         {static_cast<QWidget*>(KhungNghia), KhungNghia->viewport(), static_cast<QWidget*>(LbNghia)}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    KhungNghia->hide();

    Image1 = makePicture(this, "Image1", 1440, 3000, 4440, 3225, ":/forms/FrmTHanh-Image1.jpg");
    Image2 = makePicture(this, "Image2", 120, 3120, 2400, 3015, ":/forms/FrmTHanh-Image2.gif");
    AnimatedGIF = new AnimatedPicture(this, QStringLiteral("AnimatedGIF"));
    AnimatedGIF->setTwips(2400, 3720, 480, 480);
    AnimatedGIF->setMovieFile(QStringLiteral(":/forms/FrmTHanh-AnimatedGIF.gif"));

    // The tiles lie on a layer of their own, above the pictures and the result line: the rows
    // from the sixth on reach down over them, and a tile under a picture could not be clicked.
    // A round's tiles are shown on the hidden layer and the layer is shown once, so that only
    // they are drawn anew: on X11 every control shown under the mouse asks the display where
    // the pointer is. The layer's mask is its standing tiles, so the mouse anywhere else reaches
    // the controls and the window beneath.
    tileLayer = makeWordLayer(this, "TileLayer", LightGreen);
    tileLayer->setMouseTracking(true);
    Label.adopt(1, makeWordLabel(tileLayer, "Label", 600, 480, 720, 375));

    LbNext =
        new GlyphLabel(this, QStringLiteral("LbNext"), SymbolFont::Wingdings, 'F', 27.75, true, vbColor(Red));
    LbNext->setTwips(3480, 3000, 495, 495);
    // The hand of the glyph font is wider than the box that the design font's hand fitted: the
    // box grows from its corner, so that the pointing finger is not cut off.
    LbNext->sizeToCaption();
    LbNext->setToolTip(QStringLiteral("Tiep tuc"));
    LbNext->setFocusPolicy(Qt::TabFocus);
    LbNext->setAccessibleName(QStringLiteral("Câu tiếp theo"));
    LbNext->hide();

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(120, 1920, 3015, 495));
    Text1->setFont(textFont(18, true));
    Text1->hide();

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(twipsRect(2640, 3120, 615, 390));
    Combo1->setFont(textFont(9.75, true));
    QPalette red = Combo1->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        red.setColor(role, vbColor(Red));
    Combo1->setPalette(red);
    // The list shows its letters in the box's colour too; its popup is a window of its own.
    Combo1->view()->setPalette(red);
    Combo1->setToolTip(QStringLiteral("Chon ky tu dau"));
    // On Linux a screen reader names a combo box by its current entry and reads the
    // description after it.
    Combo1->setAccessibleName(QStringLiteral("Chọn chữ cái"));
    Combo1->setAccessibleDescription(QStringLiteral("Chọn chữ cái"));

    // Above every control, made last.
    focusMark_ = new FocusMark(this, FocusMark::Shows::FromWindowsFirstKey, {.colour = vbColor(MarkBlue)});

    // Keys choose a letter as well as the mouse; once the list is hidden, no key may.
    connect(Combo1, &QComboBox::activated, this, [this] {
        if (Combo1->isVisible())
            Combo1_Click();
    });
    connect(LbNext, &Control::clicked, this, [this] { LbNext_Click(); });
    connect(LbNext, &Control::mouseMoved, this, [this] { LbNext_MouseMove(); });
    connect(Image1, &Control::mouseMoved, this, [this] { Image1_MouseMove(); });
    // Every round loads and unloads a tile and a word label per word.
    Label.keepUnloaded();
    LbTam.keepUnloaded();
    Label.onClick([this](int index) { Label_Click(index); });
    Label.onMouseMove([this](int index) { Label_MouseMove(index); });
    // What a tile said belongs to the moment it was said: another tile, or the same one later,
    // starts silent.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        if (tileIndex(old))
            old->setAccessibleDescription(QString());
    });
}

void FrmTHanh::Form_Load()
{
    handPointer_ = loadCursorFile(AppFolder::resolve("image\\hand.cur"));
    unsetCursor();
    // Placed by the window base before this handler runs.
    dbConnection.emplace();
    for (char letter : initialLetters)
        Combo1->addItem(QString(QLatin1Char(letter)));
    Combo1->setFocus();
}

void FrmTHanh::Form_Unload()
{
    host().showMainMenu();
}

void FrmTHanh::closeEvent(QCloseEvent* event)
{
    event->ignore();
    unload();
}

void FrmTHanh::Combo1_Click()
{
    round_.chooseLetter(Combo1->currentText().toStdString());
}

void FrmTHanh::Label_Click(int index)
{
    const int due = round_.nextWord().value();
    const QString word = shownWord(Label(index).caption());
    round_.clickTile(index);
    if (!LbNext->isHidden())
        return;  // the end of the round, said by Next
    QWidget* focused = focusWidget();
    if (!tileIndex(focused))
        return;
    if (round_.nextWord().value() == due) {
        say(focused, QStringLiteral("Chưa đúng: “%1” không phải từ tiếp theo").arg(word));
        return;
    }
    const int left = round_.spaceCount().value() + 2 - round_.nextWord().value();
    say(focused, QStringLiteral("Đã ghép “%1”, còn %2 từ").arg(word).arg(left));
}

void FrmTHanh::say(QWidget* control, const QString& text)
{
    // Set anew even when it is the same: the same word refused twice is heard twice.
    control->setAccessibleDescription(QString());
    control->setAccessibleDescription(text);
}

void FrmTHanh::keyPressEvent(QKeyEvent* event)
{
    QWidget* focused = focusWidget();
    switch (event->key()) {
    case Qt::Key_Escape:
        unload();
        return;
    case Qt::Key_Left:
        moveFocus(false);
        return;
    case Qt::Key_Right:
        moveFocus(true);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (const int k = tileIndex(focused); k && focused->isVisible()) {
            Label_Click(k);
            return;
        }
        if (focused == LbNext && LbNext->isVisible()) {
            LbNext_Click();
            return;
        }
        // Space opens the letter list; Return takes the letter it shows.
        if (focused == Combo1 && Combo1->isVisible() && event->key() != Qt::Key_Space) {
            Combo1_Click();
            return;
        }
        break;
    default:
        break;
    }
    Window::keyPressEvent(event);
}

bool FrmTHanh::focusNextPrevChild(bool next)
{
    moveFocus(next);
    return true;
}

std::vector<QWidget*> FrmTHanh::focusOrder() const
{
    // The meaning stands in the band of the tiles, above the letter list and Next, which stand
    // side by side; a round shows either the tiles or those.
    std::vector<QWidget*> order;
    if (KhungNghia->isVisible())
        order.push_back(KhungNghia);
    for (int k = 1; k <= Label.ubound(); ++k)
        if (Label.loaded(k) && Label(k).isVisible())
            order.push_back(&Label(k));
    for (QWidget* control : {static_cast<QWidget*>(Combo1), static_cast<QWidget*>(LbNext)})
        if (control->isVisible())
            order.push_back(control);
    return order;
}

void FrmTHanh::moveFocus(bool forward)
{
    const std::vector<QWidget*> order = focusOrder();
    QWidget* current = focusWidget();
    if (order.empty()) {
        if (current && current != this && !current->isVisible())
            current->clearFocus();
        return;
    }
    QWidget* target = nullptr;
    if (const auto at = std::find(order.begin(), order.end(), current); at != order.end()) {
        const auto i = at - order.begin();
        const auto size = static_cast<std::ptrdiff_t>(order.size());
        target = order[static_cast<std::size_t>((i + (forward ? 1 : size - 1)) % size)];
    } else if (current && current->parentWidget() == tileLayer) {
        // A tile that has just gone, already out of its array: the tile after its place in
        // reading order, or before it going back.
        const auto place = [](const QWidget* w) { return std::pair(w->y(), w->x()); };
        for (QWidget* w : order) {
            if (!tileIndex(w))
                continue;
            if (forward && place(w) > place(current)) {
                target = w;
                break;
            }
            if (!forward && place(w) < place(current))
                target = w;
        }
    }
    if (!target)
        target = forward ? order.front() : order.back();
    target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

int FrmTHanh::tileIndex(const QWidget* widget) const
{
    if (!widget || widget->parentWidget() != tileLayer)
        return 0;
    for (int k = 1; k <= Label.ubound(); ++k)
        if (Label.loaded(k) && &Label(k) == widget)
            return k;
    return 0;
}

void FrmTHanh::LbNext_Click()
{
    round_.next();
}

void FrmTHanh::Label_MouseMove(int)
{
    setCursor(handPointer_);
}

void FrmTHanh::Form_MouseMove()
{
    unsetCursor();
    LbNext->setTextColor(vbColor(Orange));
}

void FrmTHanh::Image1_MouseMove()
{
    LbNext->setTextColor(vbColor(Orange));
}

void FrmTHanh::LbNext_MouseMove()
{
    LbNext->setTextColor(vbColor(Red));
}

void FrmTHanh::openRecords(const std::string& letter)
{
    letterRecords.reset();
    letterRecords.emplace(RecordSet::open(letter, *dbConnection));
}

bool FrmTHanh::bof() const
{
    return letterRecords->bof();
}

bool FrmTHanh::eof() const
{
    return letterRecords->eof();
}

void FrmTHanh::moveFirst()
{
    letterRecords->moveFirst();
}

void FrmTHanh::moveNext()
{
    letterRecords->moveNext();
}

std::optional<std::string> FrmTHanh::field(int column) const
{
    if (!letterRecords)
        throw Failure("No letter table is open");
    if (letterRecords->isNull(column))
        return std::nullopt;
    return letterRecords->field(column);
}

void FrmTHanh::showLetterList()
{
    Combo1->show();
    Combo1->setFocus();
}

void FrmTHanh::hideLetterList()
{
    // A hidden control that kept the focus would still take the keys. Let go first, so that the
    // focus does not pass on to a control that the round is about to hide too.
    Combo1->clearFocus();
    Combo1->hide();
}

void FrmTHanh::showNext()
{
    LbNext->show();
    LbNext->setFocus();
}

void FrmTHanh::hideNext()
{
    LbNext->clearFocus();
    LbNext->hide();
    LbNext->setAccessibleDescription(QString());
}

void FrmTHanh::showResult(const std::string& line)
{
    LbKQua->setCaption(line);
    fitResultLine();
}

void FrmTHanh::fitResultLine()
{
    const QString text = vni::toUnicode(LbKQua->caption());
    // Set only where they change: most clicks leave both as they are.
    const auto place = [this](const QRect& box, double points) {
        if (LbKQua->geometry() != box)
            LbKQua->setGeometry(box);
        if (const QFont font = textFont(points, true); LbKQua->font() != font)
            LbKQua->setFont(font);
    };
    double points = TileFontPoints;
    place(twipsRect(ResultLeft, ResultTop, ResultWidth, ResultHeight), points);
    if (!cutOff(*LbKQua, text))
        return;
    const QRect grown = twipsRect(GrownLeft, ResultTop, GrownWidth, GrownHeight);
    place(grown, points);
    while (cutOff(*LbKQua, text) && points > SmallestResultPoints) {
        points -= 0.75;
        place(grown, points);
    }
}

void FrmTHanh::showMeaning(const std::string& meaning)
{
    // Hidden, it keeps its text until the next meaning replaces it.
    if (meaning.empty()) {
        KhungNghia->hide();
        if (!LbNext->isHidden())
            say(LbNext, QStringLiteral("Hoàn thành: %1").arg(vni::toUnicode(round_.result())));
        return;
    }
    LbNghia->setText(vni::toUnicode(meaning));
    // A meaning taller than the band scrolls.
    const QRect band = twipsRect(MeaningLeft, MeaningTop, MeaningWidth, MeaningMaxHeight);
    KhungNghia->setGeometry(band);
    const QRect inside = KhungNghia->contentsRect();
    const int needed = LbNghia->heightForWidth(inside.width());
    const int height = std::min(band.height(), needed + band.height() - inside.height());
    KhungNghia->setGeometry(band.x(), band.y() + (band.height() - height) / 2, band.width(), height);
    if (height < band.height())
        LbNghia->resize(inside.width(), needed);
    KhungNghia->setAccessibleDescription(LbNghia->text());
    KhungNghia->show();
    // The end of the round, heard where the focus now is.
    say(LbNext,
        QStringLiteral("Hoàn thành: %1. Nghĩa: %2").arg(vni::toUnicode(round_.result()), LbNghia->text()));
}

bool FrmTHanh::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove)
        Form_MouseMove();
    return Window::eventFilter(watched, event);
}

void FrmTHanh::showWorkingText(const std::string& text)
{
    Text1->setText(vni::toUnicode(text));
}

void FrmTHanh::tellEmptyTable()
{
    showMessage(this, QStringLiteral("Khong co du lieu , vui long chon lai !"));
}

void FrmTHanh::tellUnreadable()
{
    showMessage(this, QStringLiteral("Khong choi duoc cau nay: ban ghi trong bang %1 khong co cau tuc ngu.\n"
                                     "Bam Tiep tuc de sang cau sau, hoac chon chu khac.\n%2")
                          .arg(QString::fromStdString(round_.letterTable()),
                               QString::fromStdString(dbConnection->file().string())));
}

void FrmTHanh::playCue(std::string_view file)
{
    MediaPlayer1->setFileName(AppFolder::resolve(std::string(file)));
    MediaPlayer1->play();
}

void FrmTHanh::loadWordLabels(int n)
{
    // A round's tiles are shown on the hidden layer, which is shown once they stand.
    tileLayer->hide();
    fitted_.clear();
    Label(1).show();
    LbTam(1).hide();
    for (int i = 2; i <= n; ++i) {
        Label.load(i);
        LbTam.load(i);
    }
}

const FittedCaption& FrmTHanh::fitted(std::string_view caption)
{
    std::string key(caption);
    auto it = fitted_.find(key);
    if (it == fitted_.end())
        it = fitted_.emplace(key, Label(1).fitCaption(key)).first;
    return it->second;
}

float FrmTHanh::tileWidth(std::string_view caption)
{
    return static_cast<float>(fitted(caption).size.width() * TwipsPerPixel);
}

float FrmTHanh::windowWidth() const
{
    return static_cast<float>(width() * TwipsPerPixel);
}

void FrmTHanh::layOutTiles(const assembly::Placement& placement)
{
    for (std::size_t i = 0; i < placement.words.size(); ++i)
        LbTam(static_cast<int>(i) + 1).setCaption(fitted(placement.words[i]));
    for (std::size_t k = 0; k < placement.rows.tiles.size(); ++k) {
        const assembly::Tile& place = placement.rows.tiles[k];
        VniLabel& tile = Label(static_cast<int>(k) + 1);
        tile.setTag(place.tag);
        tile.setCaption(fitted(place.caption));
        tile.move(toPixels(place.left), toPixels(place.top));
        tile.setVisible(place.visible);
    }
    maskTileLayer();
    // The round begins at its first tile in reading order.
    for (int k = 1; k <= Label.ubound(); ++k)
        if (Label.loaded(k) && Label(k).isVisible()) {
            Label(k).setFocus();
            break;
        }
}

void FrmTHanh::removeTile(int k)
{
    if (k == 1)
        Label(1).hide();
    else
        Label.unload(k);
    maskTileLayer();
}

void FrmTHanh::removeWord(int i)
{
    if (i == 1)
        LbTam(1).hide();
    else
        LbTam.unload(i);
}

void FrmTHanh::maskTileLayer()
{
    QRegion standing;
    for (int k = 1; k <= Label.ubound(); ++k)
        if (Label.loaded(k) && !Label(k).isHidden())
            standing += Label(k).geometry();
    // An empty mask is no mask at all: with no tile standing the layer goes.
    if (standing.isEmpty()) {
        tileLayer->hide();
        return;
    }
    tileLayer->setMask(standing);
    tileLayer->show();
}

}  // namespace tucngu
