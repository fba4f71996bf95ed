// SPDX-License-Identifier: GPL-3.0-or-later
#define QTEST_QPA_MOUSE_HANDLING  // events go through the window, which finds the control under the mouse
#include "assembly/frmthanh.h"
#include "common/appfolder.h"
#include "common/failure.h"
#include "common/twips.h"
#include "common/vni.h"
#include "store/connection.h"
#include "store/recordset.h"
#include "tests/store/storetest.h"
#include "tests/support/fixedrandom.h"
#include "tests/support/recordingsound.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowtest.h"
#include "ui/host.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QMovie>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace fs = std::filesystem;
using namespace tucngu;
using test::Records;
using test::vniText;

namespace {

const std::string Worked = "co cong mai sat co ngay nen kim";
const char* const WorkedMeaning = "Kiên trì, bền bỉ thì việc khó mấy cũng làm được.";
const std::vector<std::string> WorkedWords = {"CO ", "CONG ", "MAI ", "SAT ", "CO ", "NGAY ", "NEN ", "KIM"};
// Long enough to need a second row of tiles.
const char* const LongProverb = "Lời nói chẳng mất tiền mua lựa lời mà nói cho vừa lòng nhau";

// Random values that draw the given tile numbers, one after the other, for n tiles.
std::vector<double> drawing(const std::vector<int>& numbers)
{
    std::vector<double> values;
    values.reserve(numbers.size());
    for (int number : numbers)
        values.push_back((number - 0.5) / static_cast<double>(numbers.size()));
    return values;
}

// Values spread evenly over [0, 1): any count of tiles gets numbered, roughly in order.
std::vector<double> evenly()
{
    std::vector<double> values(1024);
    for (int i = 0; i < 1024; ++i)
        values[i] = (i + 0.5) / 1024.0;
    return values;
}

class Assembly : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir / "Data");
        fs::copy(test::appDir() / "sound", dir / "sound");
        fs::copy(test::appDir() / "image", dir / "image", fs::copy_options::recursive);
        test::makeDatabase(dir / "Data" / "db1.sqlite", tables());
        alterDatabase(dir / "Data" / "db1.sqlite");
        AppFolder::setRoot(dir.path());
        menu = std::make_unique<test::StubMenu>(host);
        host.setMainMenu(menu.get());
        host.registerActivity(Activity::Assembly,
                              [this](Host& h) { return std::make_unique<FrmTHanh>(h, random, sound); });
        open();
    }
    void TearDown() override
    {
        test::closeWindow(host, window());
        AppFolder::setRoot(test::appDir());
    }
    virtual std::map<char, Records> tables()
    {
        return {{'C', {{Worked, vniText(WorkedMeaning)}, {"an an", "x"}, {"abc", ""}}},
                {'D', {{"abc", "x"}}},
                {'L', {{vniText(LongProverb), "x"}, {"la", "x"}}}};
    }

    // Records another program may leave, which the store itself never writes.
    virtual void alterDatabase(const fs::path&) {}

    void open()
    {
        host.show(Activity::Assembly);
        ASSERT_TRUE(window());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    }
    FrmTHanh* window() const { return static_cast<FrmTHanh*>(host.window(Activity::Assembly)); }
    template <typename T = QWidget> T* control(const QString& name) const
    {
        return window()->findChild<T*>(name);
    }
    template <typename T = QWidget> T* control(const char* name) const
    {
        T* c = control<T>(QString::fromLatin1(name));
        if (!c)
            ADD_FAILURE() << "no control " << name;
        return c;
    }
    // The meaning after a round: shown whole, or scrolled when it is longer than its box.
    QString meaning() const
    {
        auto* box = control<QScrollArea>("KhungNghia");
        return box->isVisible() ? control<QLabel>("LbNghia")->text() : QString();
    }
    VniLabel* tile(int k) const { return control<VniLabel>(QStringLiteral("Label%1").arg(k)); }
    VniLabel* word(int i) const { return control<VniLabel>(QStringLiteral("LbTam%1").arg(i)); }
    bool shown(const char* name) const { return control(name)->isVisible(); }
    std::string result() const { return control<VniLabel>("LbKQua")->caption(); }
    // The window's one player: the last one made, so the one of the window now open.
    int plays() const { return static_cast<int>(sound.players.back()->plays.size()); }
    fs::path cue() const { return sound.players.back()->fileName(); }

    // The tiles that stand on the window, by index.
    std::map<int, std::string> tiles() const
    {
        std::map<int, std::string> out;
        for (int k = 1; k <= 300; ++k)
            if (VniLabel* t = tile(k); t && t->isVisible())
                out[k] = t->caption();
        return out;
    }
    // Every word label and tile that exists, shown or not.
    std::vector<QString> wordLabels() const
    {
        std::vector<QString> names;
        for (VniLabel* label : window()->findChildren<VniLabel*>())
            if (label->objectName().startsWith(QStringLiteral("Label")) ||
                label->objectName().startsWith(QStringLiteral("LbTam")))
                names.push_back(label->objectName());
        std::sort(names.begin(), names.end());
        return names;
    }

    void numbering(const std::vector<int>& numbers) { random = test::FixedRandom(drawing(numbers)); }
    void chooseLetter(char letter)
    {
        auto* combo = control<QComboBox>("Combo1");
        ASSERT_TRUE(combo->isVisible()) << "the letter list is hidden";
        const int index = combo->findText(QString(QLatin1Char(letter)));
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
    void click(QWidget* target)
    {
        ASSERT_TRUE(target && target->isVisible());
        QTest::mouseClick(window(), Qt::LeftButton, {}, target->mapTo(window(), target->rect().center()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void clickTile(int k) { click(tile(k)); }
    void pressNext() { click(control("LbNext")); }
    // The number of the word due in a round in play: the word list's last label goes with the
    // last word, and each correct click takes one tile.
    int wordDue() const
    {
        int n = 1;
        for (int i = 2; i <= 300; ++i)
            if (word(i))
                n = i;
        return n - static_cast<int>(tiles().size()) + 1;
    }
    // Row breaks at the start of a round: every row holds a tile.
    int rowBreaks() const
    {
        std::set<int> tops;
        for (const auto& [k, caption] : tiles())
            tops.insert(tile(k)->y());
        return static_cast<int>(tops.size()) - 1;
    }
    // Clicks, for each word still due, the first tile that shows it; then calls afterClick with
    // that tile's number and the centre of the place it had.
    void finishRound(const std::function<void(int, QPoint)>& afterClick = {})
    {
        for (int guard = 0; guard < 300 && !shown("LbNext"); ++guard) {
            const std::string due = word(wordDue())->caption();
            const auto standing = tiles();
            const auto it = std::find_if(standing.begin(), standing.end(),
                                         [&](const auto& t) { return t.second == due; });
            ASSERT_NE(it, standing.end()) << "no tile shows " << due;
            const QPoint centre = tile(it->first)->geometry().center();
            clickTile(it->first);
            if (afterClick)
                afterClick(it->first, centre);
        }
    }
    void moveTo(QPoint p) { QTest::mouseMove(window(), p); }
    void moveOnto(QWidget* target) { moveTo(target->mapTo(window(), target->rect().center())); }
    bool handPointer() const
    {
        return window()->cursor().shape() == Qt::BitmapCursor && window()->cursor().hotSpot() == QPoint(9, 0);
    }

    const QPoint bareSurface{460, 120};
    test::TempDir dir;
    test::FixedRandom random{evenly()};
    test::RecordingSound sound;
    Host host;
    std::unique_ptr<test::StubMenu> menu;
    test::Messages messages;
};

QColor backgroundOf(QWidget* w)
{
    return w->palette().color(QPalette::Window);
}

}  // namespace

TEST_F(Assembly, OpensAsAFixedToolWindowWithItsControlsAtTheirPlaces)
{
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("  RAP CAU TUC NGU - THANH NGU VIET NAM"));
    const Qt::WindowFlags flags = window()->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window()->minimumSize(), QSize(543, 420));
    EXPECT_EQ(window()->maximumSize(), QSize(543, 420));
    // The 800 x 800 offscreen screen: Top (12000 - 6300) / 2 + 100 = 2950 twips, Left 1927.5
    // rounded to even, 1928 twips.
    ASSERT_EQ(window()->screen()->geometry(), QRect(0, 0, 800, 800));
    EXPECT_EQ(window()->pos(), QPoint(129, 197));

    const struct {
        const char* name;
        QRect geometry;
        bool visible;
        QString tip;
    } table[] = {
        {"Combo1", {176, 208, 41, 26}, true, QStringLiteral("Chon ky tu dau")},
        {"Text1", {8, 128, 201, 33}, false, {}},
        {"LbNext", {232, 200, 39, 38}, false, QStringLiteral("Tiep tuc")},
        {"AnimatedGIF", {160, 248, 32, 32}, true, {}},
        {"Image2", {8, 208, 160, 201}, true, {}},
        {"Image1", {96, 200, 296, 215}, true, {}},
        {"LbKQua", {424, 200, 113, 209}, true, {}},
        {"LoneLabel1", {391, 504, 6, 25}, true, {}},
    };
    for (const auto& row : table) {
        QWidget* c = control(row.name);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->geometry(), row.geometry) << row.name;
        EXPECT_EQ(c->isVisible(), row.visible) << row.name;
        EXPECT_EQ(c->toolTip(), row.tip) << row.name;
    }
    // The word labels size themselves to their captions from their design corners.
    const QFontMetrics tileFont(tile(1)->font());
    EXPECT_EQ(tile(1)->geometry(),
              QRect(40, 32, tileFont.horizontalAdvance(QStringLiteral("Label")), tileFont.height()));
    EXPECT_EQ(word(1)->geometry().topLeft(), QPoint(40, 160));
    EXPECT_EQ(word(1)->caption(), "LbTam");
    EXPECT_FALSE(tile(1)->isVisible());
    EXPECT_FALSE(word(1)->isVisible());

    // Top of the drawing order first; the tiles lie on their layer above the pictures and the
    // result line, which their lowest rows reach down over.
    const QStringList order = {"FocusMark", "Combo1", "Text1",      "LbNext", "TileLayer", "AnimatedGIF",
                               "Image2",    "Image1", "KhungNghia", "LbKQua", "WordList",  "LoneLabel1"};
    QStringList drawn;
    for (QObject* child : window()->children())
        if (child->isWidgetType())
            drawn.prepend(child->objectName());
    EXPECT_EQ(drawn, order);
    EXPECT_EQ(tile(1)->parent(), control("TileLayer"));
    EXPECT_EQ(word(1)->parent(), control("WordList"));  // the word list, never shown

    const struct {
        const char* name;
        int pixels;
    } fonts[] = {{"Combo1", 13}, {"Text1", 24}, {"LbKQua", 19}, {"Label1", 19}, {"LbTam1", 19}};
    for (const auto& row : fonts) {
        const QFont font = control(row.name)->font();
        EXPECT_EQ(font.family(), QStringLiteral("Liberation Serif")) << row.name;
        EXPECT_EQ(font.pixelSize(), row.pixels) << row.name;
        EXPECT_TRUE(font.bold()) << row.name;
    }
    EXPECT_EQ(backgroundOf(tile(1)), QColor(0x80, 0xFF, 0x80));
    EXPECT_TRUE(tile(1)->autoFillBackground());
    EXPECT_EQ(backgroundOf(word(1)), QColor(0x00, 0xFF, 0xFF));
    EXPECT_EQ(control<Control>("LbKQua")->textColor(), QColor(0, 0, 255));
    EXPECT_FALSE(control("LbKQua")->autoFillBackground());
    EXPECT_EQ(control<QLabel>("LbKQua")->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    EXPECT_TRUE(control<QLabel>("LbKQua")->wordWrap());
    EXPECT_EQ(control<GlyphLabel>("LbNext")->textColor(), QColor(255, 0, 0));
    EXPECT_EQ(control<GlyphLabel>("LbNext")->glyph(), glyphFor(SymbolFont::Wingdings, 'F'));
    EXPECT_EQ(control("Combo1")->palette().color(QPalette::ButtonText), QColor(255, 0, 0));

    // White where no control stands; the pictures at their own sizes; the notes move.
    EXPECT_EQ(window()->grab().toImage().pixelColor(bareSurface), QColor(Qt::white));
    EXPECT_EQ(control<QLabel>("Image1")->pixmap().size(), QSize(296, 215));
    const QImage figure = control<QLabel>("Image2")->pixmap().toImage();
    EXPECT_EQ(figure.size(), QSize(160, 201));
    EXPECT_EQ(figure.pixelColor(0, 0).alpha(), 0);
    QMovie* notes = control<AnimatedPicture>("AnimatedGIF")->animation();
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->state(), QMovie::Running);
    EXPECT_GT(notes->frameCount(), 1);
    EXPECT_EQ(notes->currentPixmap().size(), QSize(32, 32));

    auto* combo = control<QComboBox>("Combo1");
    ASSERT_EQ(combo->count(), 22);
    EXPECT_EQ(combo->currentText(), QStringLiteral("A"));
    EXPECT_EQ(combo->itemText(21), QStringLiteral("Y"));
    EXPECT_TRUE(result().empty());
    EXPECT_TRUE(tiles().empty());
    EXPECT_EQ(window()->cursor().shape(), Qt::ArrowCursor);  // the default pointer
    ASSERT_EQ(sound.players.size(), 1u);
    EXPECT_EQ(sound[0].volume, -600);
}

TEST_F(Assembly, TheWorkedProverbLiesOnTilesInTheirNumberingInOneRowWhereItFits)
{
    numbering({3, 8, 1, 6, 2, 7, 4, 5});
    chooseLetter('C');
    EXPECT_FALSE(shown("Combo1"));
    EXPECT_FALSE(shown("LbNext"));
    EXPECT_EQ(tiles(), (std::map<int, std::string>{{1, "MAI "},
                                                   {2, "KIM"},
                                                   {3, "CO "},
                                                   {4, "NGAY "},
                                                   {5, "CONG "},
                                                   {6, "NEN "},
                                                   {7, "SAT "},
                                                   {8, "CO "}}));
    const std::vector<std::string> tags = {"3", "8", "1", "6", "2", "7", "4", "5"};
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(tile(k)->tag(), tags[k - 1]) << k;
        EXPECT_EQ(word(k)->caption(), WorkedWords[k - 1]) << k;
        EXPECT_FALSE(word(k)->isVisible()) << k;
    }
    EXPECT_TRUE(control<QLineEdit>("Text1")->text().isEmpty());  // the split consumed it

    // Each tile as wide as its caption in the tile font, 100 twips after the one before; the row
    // ends left of W - 200 (at 6625 twips), so nothing breaks.
    const QFontMetrics font(tile(1)->font());
    double left = 600;
    for (int k = 1; k <= 8; ++k) {
        const int width = font.horizontalAdvance(QString::fromStdString(tile(k)->caption()));
        EXPECT_EQ(tile(k)->geometry(), QRect(toPixels(left), 32, width, font.height())) << k;
        left += width * 15 + 100;
    }
    EXPECT_LT(left - 100, 8145 - 200);
    EXPECT_EQ(rowBreaks(), 0);
}

// The click rule, for numberings that put tile 1 on the first, a middle and the last word.
TEST_F(Assembly, EachWordDueMovesToTheResultLineWithTheClickCueAndItsTileGoes)
{
    const std::vector<std::vector<int>> numberings = {
        {1, 2, 3, 4, 5, 6, 7, 8}, {3, 8, 1, 6, 2, 7, 4, 5}, {8, 1, 2, 3, 4, 5, 6, 7}};
    int roundsBefore = 0;
    for (const auto& numbers : numberings) {
        SCOPED_TRACE(::testing::Message() << "tile 1 shows word " << numbers[0]);
        numbering(numbers);
        chooseLetter('C');
        std::map<int, QRect> places;
        for (const auto& [k, caption] : tiles())
            places[k] = tile(k)->geometry();
        std::string line;
        for (int i = 1; i <= 8; ++i) {
            // The tile whose number is i shows word i.
            const int k =
                static_cast<int>(std::find(numbers.begin(), numbers.end(), i) - numbers.begin()) + 1;
            clickTile(k);
            line += WorkedWords[i - 1];
            EXPECT_EQ(result(), line) << i;
            EXPECT_EQ(plays(), roundsBefore + i + (i == 8 ? 1 : 0)) << i;
            if (i < 8) {
                EXPECT_EQ(cue(), dir.path() / "sound" / "chon.wav") << i;
            }
            // Tile 1 and word label 1 are hidden; every other one is destroyed.
            if (k == 1) {
                EXPECT_TRUE(tile(1) && !tile(1)->isVisible()) << i;
            } else {
                EXPECT_FALSE(tile(k)) << i;
            }
            if (i == 1) {
                EXPECT_TRUE(word(1) && !word(1)->isVisible());
            } else {
                EXPECT_FALSE(word(i)) << i;
            }
            // The others keep their places.
            for (const auto& [other, caption] : tiles())
                EXPECT_EQ(tile(other)->geometry(), places[other]) << i << " tile " << other;
            EXPECT_EQ(shown("Combo1"), i == 8) << i;
            EXPECT_EQ(shown("LbNext"), i == 8) << i;
        }
        EXPECT_EQ(result(), "CO CONG MAI SAT CO NGAY NEN KIM");
        EXPECT_EQ(cue(), dir.path() / "sound" / "votay.wav");  // the applause, after the last click cue
        EXPECT_EQ(wordLabels(), (std::vector<QString>{QStringLiteral("Label1"), QStringLiteral("LbTam1")}));
        roundsBefore += 9;
    }
}

TEST_F(Assembly, ATileWhoseWordIsNotDueChangesNothing)
{
    numbering({3, 8, 1, 6, 2, 7, 4, 5});
    chooseLetter('C');
    const auto before = tiles();
    clickTile(2);  // KIM, the last word
    clickTile(1);  // MAI, the third
    EXPECT_EQ(plays(), 0);
    EXPECT_TRUE(result().empty());
    EXPECT_EQ(tiles(), before);
    clickTile(8);  // CO
    clickTile(3);  // the other CO, while CONG is due
    EXPECT_EQ(plays(), 1);
    EXPECT_EQ(result(), "CO ");
    EXPECT_EQ(tiles().size(), 7u);
    clickTile(3);  // CONG is still due
    EXPECT_EQ(plays(), 1);
    clickTile(5);
    EXPECT_EQ(result(), "CO CONG ");
}

// The rule compares captions: equal words are interchangeable, but the last word has no space.
TEST_F(Assembly, RepeatedWordsTakeEitherTileUnlessOneIsTheLastWord)
{
    const struct {
        std::vector<int> numbering;
        char letter;
        std::vector<int> clicks;  // tiles, in order
        std::string line;
    } table[] = {
        {{3, 8, 1, 6, 2, 7, 4, 5}, 'C', {3, 5, 1, 7, 8, 4, 6, 2}, "CO CONG MAI SAT CO NGAY NEN KIM"},
        {{3, 8, 1, 6, 2, 7, 4, 5}, 'C', {8, 5, 1, 7, 3, 4, 6, 2}, "CO CONG MAI SAT CO NGAY NEN KIM"},
    };
    for (const auto& row : table) {
        numbering(row.numbering);
        chooseLetter(row.letter);
        for (int k : row.clicks)
            clickTile(k);
        EXPECT_EQ(result(), row.line);
        EXPECT_TRUE(shown("LbNext"));
    }

    // 'an an': the last word has no trailing space, so its tile is not the first word's.
    numbering({2, 1});
    pressNext();
    EXPECT_EQ(tiles(), (std::map<int, std::string>{{1, "AN"}, {2, "AN "}}));
    clickTile(1);
    EXPECT_EQ(plays(), 18);  // two rounds before
    EXPECT_TRUE(result().empty());
    clickTile(2);
    clickTile(1);
    EXPECT_EQ(result(), "AN AN");
}

TEST_F(Assembly, AOneWordProverbIsOneTileWhoseClickEndsTheRound)
{
    chooseLetter('D');
    EXPECT_EQ(tiles(), (std::map<int, std::string>{{1, "ABC"}}));
    EXPECT_EQ(tile(1)->pos(), QPoint(40, 32));
    EXPECT_EQ(rowBreaks(), 0);
    clickTile(1);
    EXPECT_EQ(plays(), 2);  // the click cue, then the applause
    EXPECT_EQ(cue(), dir.path() / "sound" / "votay.wav");
    EXPECT_EQ(result(), "ABC");
    EXPECT_TRUE(shown("Combo1"));
    EXPECT_TRUE(shown("LbNext"));
    EXPECT_TRUE(tiles().empty());
}

TEST_F(Assembly, NextWalksTheTableAndStartsAgainAfterItsLastRecord)
{
    chooseLetter('C');
    const std::vector<std::set<std::string>> rounds = {
        {"CO ", "CONG ", "MAI ", "SAT ", "NGAY ", "NEN ", "KIM"},
        {"AN ", "AN"},
        {"ABC"},
        {"CO ", "CONG ", "MAI ", "SAT ", "NGAY ", "NEN ", "KIM"}};
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        std::set<std::string> captions;
        for (const auto& [k, caption] : tiles())
            captions.insert(caption);
        EXPECT_EQ(captions, rounds[r]) << r;
        EXPECT_TRUE(result().empty()) << r;
        finishRound();
        pressNext();
        EXPECT_FALSE(shown("LbNext")) << r;
        EXPECT_FALSE(shown("Combo1")) << r;
    }

    // A table of one record repeats it.
    finishRound();
    chooseLetter('D');
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(tiles(), (std::map<int, std::string>{{1, "ABC"}})) << r;
        finishRound();
        EXPECT_EQ(result(), "ABC");
        pressNext();
    }
}

TEST_F(Assembly, ALetterChosenAfterACompleteRoundStartsAtItsFirstRecord)
{
    chooseLetter('C');
    finishRound();
    pressNext();
    finishRound();
    EXPECT_EQ(result(), "AN AN");
    chooseLetter('C');  // the same letter again
    EXPECT_EQ(tiles().size(), 8u);
    EXPECT_TRUE(result().empty());
    finishRound();
    chooseLetter('D');
    finishRound();
    chooseLetter('C');
    finishRound();
    EXPECT_EQ(result(), "CO CONG MAI SAT CO NGAY NEN KIM");
}

// The letter list answers keys as well as the mouse: hidden, it must hold no focus, or a key
// during a round or after Next would start a letter choice over the tiles still standing. The
// keys here are those that a tile does not take.
TEST_F(Assembly, KeysDuringARoundOrAfterNextStartNoLetterChoice)
{
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    auto* combo = control<QComboBox>("Combo1");
    combo->setFocus(Qt::MouseFocusReason);  // where the mouse that opens its list leaves it
    chooseLetter('C');
    const auto pressKeys = [this] {
        for (char key : {'b', 'l'})
            QTest::keyClick(window()->windowHandle(), key);
        for (Qt::Key key :
             {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_F4})
            QTest::keyClick(window()->windowHandle(), key);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const auto roundGoesOn = [&](const char* when, const std::string& line) {
        SCOPED_TRACE(when);
        const auto before = tiles();
        pressKeys();
        EXPECT_EQ(tiles(), before);
        EXPECT_FALSE(shown("Combo1"));
        EXPECT_EQ(combo->currentText(), QStringLiteral("C"));
        EXPECT_TRUE(messages.texts.empty());
        finishRound();
        EXPECT_EQ(result(), line);
    };
    roundGoesOn("during the first round", "CO CONG MAI SAT CO NGAY NEN KIM");
    pressNext();
    roundGoesOn("after Next", "AN AN");
    // Nothing hidden keeps the focus for the keys to reach.
    QWidget* focused = QApplication::focusWidget();
    EXPECT_TRUE(!focused || focused->isVisible()) << focused->objectName().toStdString();
}

// Where the meaning shows: over the band the tiles leave empty, clear of every control that a
// complete round shows, whole or with a scroll bar to reach the rest.
void expectReadable(QWidget* window)
{
    auto* box = window->findChild<QScrollArea*>(QStringLiteral("KhungNghia"));
    auto* text = window->findChild<QLabel*>(QStringLiteral("LbNghia"));
    ASSERT_TRUE(box->isVisible());
    EXPECT_TRUE(window->rect().contains(box->geometry()));
    for (const char* name : {"Combo1", "LbNext", "LbKQua", "Image1", "Image2", "AnimatedGIF"})
        EXPECT_FALSE(
            box->geometry().intersects(window->findChild<QWidget*>(QString::fromLatin1(name))->geometry()))
            << name;
    const bool scrolls = text->height() > box->viewport()->height();
    EXPECT_EQ(box->verticalScrollBar()->isVisible(), scrolls);
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
    EXPECT_LE(text->width(), box->viewport()->width());
    EXPECT_GE(QFontMetrics(text->font()).height(), 16);  // the diacritics above and below need that much
}

TEST_F(Assembly, TheMeaningShowsAfterTheRoundUntilNextOrALetterChoice)
{
    chooseLetter('C');
    EXPECT_TRUE(meaning().isEmpty());
    clickTile(tiles().begin()->first);
    EXPECT_TRUE(meaning().isEmpty());
    finishRound();
    EXPECT_EQ(meaning(), QString::fromUtf8(WorkedMeaning));
    expectReadable(window());
    // It lies on the bare surface: the mouse over it is over the window.
    moveTo(control("LbNext")->geometry().center());
    moveTo(control("KhungNghia")->geometry().center());
    EXPECT_EQ(control<GlyphLabel>("LbNext")->textColor(), QColor(255, 0x80, 0));
    EXPECT_EQ(window()->cursor().shape(), Qt::ArrowCursor);

    pressNext();
    EXPECT_TRUE(meaning().isEmpty());
    finishRound();
    EXPECT_EQ(meaning(), QStringLiteral("x"));
    chooseLetter('D');
    EXPECT_TRUE(meaning().isEmpty());
    finishRound();
    chooseLetter('C');
    for (int r = 0; r < 2; ++r) {
        finishRound();
        pressNext();
    }
    finishRound();
    EXPECT_EQ(result(), "ABC");
    EXPECT_TRUE(meaning().isEmpty());  // an empty meaning shows no box
    chooseLetter('A');
    EXPECT_TRUE(meaning().isEmpty());
}

// The longest meaning the store takes scrolls inside its box.
class LongMeaning : public Assembly {
protected:
    std::map<char, Records> tables() override
    {
        std::string meaning;
        while (meaning.size() < 1000)
            meaning += vniText("Thương người như thể thương thân. ");
        return {{'T', {{"a b", meaning}}}};
    }
};

TEST_F(LongMeaning, ScrollsInItsBox)
{
    chooseLetter('T');
    finishRound();
    expectReadable(window());
    EXPECT_TRUE(control<QScrollArea>("KhungNghia")->verticalScrollBar()->isVisible());
    pressNext();
    EXPECT_TRUE(meaning().isEmpty());
}

TEST_F(Assembly, AnEmptyTableShowsItsMessageAndTheLetterListAgain)
{
    chooseLetter('A');
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Khong co du lieu , vui long chon lai !"));
    EXPECT_TRUE(shown("Combo1"));
    EXPECT_FALSE(shown("LbNext"));
    EXPECT_TRUE(tiles().empty());
    EXPECT_EQ(wordLabels(), (std::vector<QString>{QStringLiteral("Label1"), QStringLiteral("LbTam1")}));

    // After a complete round too: the result line is emptied and Next goes.
    chooseLetter('D');
    finishRound();
    chooseLetter('A');
    EXPECT_EQ(messages.texts.size(), 2u);
    EXPECT_TRUE(result().empty());
    EXPECT_FALSE(shown("LbNext"));
    EXPECT_TRUE(shown("Combo1"));
    chooseLetter('D');
    EXPECT_EQ(tiles().size(), 1u);
}

TEST_F(Assembly, EveryRoundBreaksItsFirstRowFromTheTopAgain)
{
    const auto firstOnRowTwo = [this] {
        for (const auto& [k, caption] : tiles())
            if (tile(k)->y() > 32)
                return tile(k)->pos();
        return QPoint();
    };
    chooseLetter('L');
    const int breaks = rowBreaks();
    ASSERT_GE(breaks, 1);
    EXPECT_EQ(firstOnRowTwo(), QPoint(40, 65));  // Left 600, Top 980
    finishRound();
    chooseLetter('L');
    EXPECT_EQ(rowBreaks(), breaks);
    EXPECT_EQ(firstOnRowTwo(), QPoint(40, 65));
    finishRound();
    pressNext();  // 'la': no break
    EXPECT_EQ(rowBreaks(), 0);
    finishRound();
    pressNext();
    EXPECT_EQ(rowBreaks(), breaks);
    EXPECT_EQ(firstOnRowTwo(), QPoint(40, 65));
}

TEST_F(Assembly, TheHandPointerStaysUntilTheMouseReachesBareWindowSurface)
{
    GlyphLabel* next = control<GlyphLabel>("LbNext");
    const QColor red(255, 0, 0), orange(255, 0x80, 0);
    chooseLetter('D');
    EXPECT_EQ(window()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(next->textColor(), red);  // its design colour until the first move over the window

    struct Step {
        const char* over;
        QPoint at;
        bool hand;
        QColor next;
    };
    const std::vector<Step> steps = {
        {"a tile", tile(1)->geometry().center(), true, red},
        {"Image1", control("Image1")->geometry().center(), true, orange},
        {"Image2", control("Image2")->geometry().center(), true, orange},
        {"the result line", control("LbKQua")->geometry().center(), true, orange},
        {"bare surface", bareSurface, false, orange},
        {"the tile again", tile(1)->geometry().center() + QPoint(3, 0), true, orange},
        {"beside the tile, on its row", tile(1)->geometry().topRight() + QPoint(20, 5), false, orange},
        {"the tile once more", tile(1)->geometry().center(), true, orange},
        {"the notes", control("AnimatedGIF")->geometry().center(), true, orange},
        {"bare surface again", bareSurface + QPoint(5, 5), false, orange},
    };
    for (const Step& s : steps) {
        moveTo(s.at);
        EXPECT_EQ(handPointer(), s.hand) << s.over;
        if (s.hand) {
            EXPECT_EQ(window()->cursor().pixmap().size(), QSize(32, 32)) << s.over;
        }
        EXPECT_EQ(window()->cursor().shape() == Qt::ArrowCursor, !s.hand) << s.over;
        EXPECT_EQ(next->textColor(), s.next) << s.over;
    }

    finishRound();
    moveOnto(next);
    EXPECT_EQ(next->textColor(), red);
    moveOnto(control("Image1"));
    EXPECT_EQ(next->textColor(), orange);
    moveOnto(next);
    moveTo(bareSurface);
    EXPECT_EQ(next->textColor(), orange);
}

TEST_F(Assembly, TheCloseBoxShowsTheMenuAndTheNextVisitStartsFresh)
{
    chooseLetter('C');
    clickTile(tiles().begin()->first);
    QPointer<FrmTHanh> first = window();
    menu->hide();
    window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    EXPECT_FALSE(window());
    EXPECT_TRUE(menu->isVisible());
    open();
    EXPECT_TRUE(tiles().empty());
    EXPECT_TRUE(result().empty());
    EXPECT_TRUE(shown("Combo1"));
    EXPECT_EQ(plays(), 0);
}

TEST_F(Assembly, AMissingHandPointerFileIsAFailureNamingIt)
{
    host.unload(*window());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fs::remove(dir / "image" / "hand.cur");
    try {
        host.show(Activity::Assembly);
        ADD_FAILURE() << "the window loaded without its pointer";
    } catch (const Failure& failure) {
        EXPECT_NE(std::string(failure.what()).find("hand.cur"), std::string::npos) << failure.what();
    }
    EXPECT_FALSE(window());
}

// Proverbs that the splitting handles in its own ways still give rounds that can be played to
// their end.
class OddProverbs : public Assembly {
protected:
    std::map<char, Records> tables() override
    {
        std::string tooLong;
        while (tooLong.size() < 300)
            tooLong += "ab ";
        return {{'E', {{"", "x"}, {"a b ", "x"}, {"a  b", "x"}, {tooLong, "x"}}},
                {'S', {{std::string(254, ' '), "x"}}}};
    }
};

TEST_F(OddProverbs, EmptyWordsGetTilesThatCanBeClicked)
{
    const QFontMetrics font(tile(1)->font());
    const struct {
        std::size_t tiles;
        std::string line;
    } rounds[] = {
        {1, ""},      // no proverb: one empty word
        {3, "A B "},  // a trailing space: the last word is empty
        {3, "A  B"},  // two spaces: a word of one space
        {1, "AB"},    // more than 254 codes: the text up to its first space
    };
    chooseLetter('E');
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.line);
        ASSERT_EQ(tiles().size(), round.tiles);
        for (const auto& [k, caption] : tiles())
            if (caption.empty()) {
                EXPECT_EQ(tile(k)->width(), font.horizontalAdvance(QLatin1Char(' ')));
            }
        finishRound();
        EXPECT_EQ(result(), round.line);
        EXPECT_EQ(cue().filename(), "votay.wav");
        pressNext();
    }
}

TEST_F(OddProverbs, TwoHundredFiftyFourSpacesMakeTwoHundredFiftyFiveTiles)
{
    chooseLetter('S');
    EXPECT_EQ(tiles().size(), 255u);
    EXPECT_TRUE(word(255));
    EXPECT_FALSE(word(256));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_GE(rowBreaks(), 1);
}

// A record whose proverb column holds no value, as another program may leave it: no round, a
// message that says why, and the letter list and Next to go on.
class NullProverb : public Assembly {
protected:
    void alterDatabase(const fs::path& file) override
    {
        test::rawSql(file, "DROP TABLE \"N\"; CREATE TABLE \"N\" (proverb, meaning);"
                           "INSERT INTO \"N\" VALUES (NULL, 'x'), ('abc', 'x'), ('', 'x')");
    }
};

TEST_F(NullProverb, StartsNoRoundAndSaysWhy)
{
    chooseLetter('N');
    ASSERT_EQ(messages.texts.size(), 1u);
    const QString text = messages.texts[0];
    EXPECT_TRUE(text.contains(QStringLiteral("khong co cau tuc ngu"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("bang N"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString((dir / "Data" / "db1.sqlite").string())))
        << text.toStdString();
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; }));
    EXPECT_TRUE(tiles().empty());
    EXPECT_EQ(wordLabels(), (std::vector<QString>{QStringLiteral("Label1"), QStringLiteral("LbTam1")}));
    EXPECT_TRUE(result().empty());
    EXPECT_EQ(plays(), 0);
    EXPECT_TRUE(shown("Combo1"));
    EXPECT_TRUE(shown("LbNext"));

    // Next goes on to the following record; an empty proverb is a value, and gives its one tile.
    pressNext();
    EXPECT_EQ(tiles(), (std::map<int, std::string>{{1, "ABC"}}));
    finishRound();
    pressNext();
    EXPECT_EQ(tiles().size(), 1u);
    EXPECT_EQ(messages.texts.size(), 1u);
    finishRound();
    pressNext();  // round the table to the record without a proverb again
    EXPECT_EQ(messages.texts.size(), 2u);
    EXPECT_TRUE(tiles().empty());
    chooseLetter('N');
    EXPECT_EQ(messages.texts.size(), 3u);
}

// Proverbs of the longest length the store takes, whose rows reach down over the pictures and the
// result line.
class LowRows : public Assembly {
protected:
    std::map<char, Records> tables() override
    {
        std::string letters = "a";  // 127 words of one letter, the last one of two
        while (letters.size() < 253)
            letters += " a";
        letters += "a";
        std::string words;  // real words, cut where 254 codes run out
        for (const char* line : {"Một cây làm chẳng nên non ba cây chụm lại nên hòn núi cao",
                                 "Bầu ơi thương lấy bí cùng tuy rằng khác giống nhưng chung một giàn",
                                 "Thương người như thể thương thân", "Ăn quả nhớ kẻ trồng cây",
                                 "Gần mực thì đen gần đèn thì sáng", "Uống nước nhớ nguồn"}) {
            if (!words.empty())
                words += ' ';
            words += vniText(line);
        }
        words.resize(254);
        return {{'A', {{letters, "x"}}}, {'B', {{words, "x"}}}};
    }
    std::string proverb(char letter) { return tables().at(letter).front().first; }
};

// Every tile stands above the pictures and the result line, inside the window, and a click at its
// centre reaches it; where a tile has gone the mouse reaches what lies beneath again.
TEST_F(LowRows, EveryTileCanBeClickedAndTheRoundFinished)
{
    for (char letter : {'A', 'B'}) {
        SCOPED_TRACE(letter);
        chooseLetter(letter);
        ASSERT_GE(rowBreaks(), 5);  // six rows or more: Top 2980 and lower
        bool overPicture = false;
        for (const auto& [k, caption] : tiles()) {
            const QRect place = tile(k)->geometry();
            overPicture |= place.intersects(control("Image1")->geometry());
            EXPECT_LE(place.bottom() + 1, window()->height()) << "tile " << k;
            EXPECT_EQ(window()->childAt(place.center()), tile(k)) << "tile " << k;
        }
        EXPECT_TRUE(overPicture);

        finishRound([this](int k, QPoint centre) {
            QWidget* beneath = window()->childAt(centre);
            EXPECT_TRUE(!beneath || (beneath->objectName() != QStringLiteral("TileLayer") &&
                                     !beneath->objectName().startsWith(QStringLiteral("Label"))))
                << "tile " << k << " leaves " << beneath->objectName().toStdString();
        });
        EXPECT_EQ(result(), vni::toUpper(proverb(letter)));
    }
}

// The shipped collection, every proverb played to the end of its round.
class ShippedCollection : public Assembly {
protected:
    void alterDatabase(const fs::path& file) override
    {
        fs::copy_file(test::appDir() / "Data" / "db1.sqlite", file, fs::copy_options::overwrite_existing);
    }
    std::map<char, Records> tables() override { return {}; }

    // Plays the round to its end by the word list, which is whole at its start.
    void playRound()
    {
        std::vector<std::string> words;
        for (int i = 1; VniLabel* w = word(i); ++i)
            words.push_back(w->caption());
        std::vector<QPointer<VniLabel>> standing;
        for (int k = 1; k <= static_cast<int>(words.size()); ++k)
            standing.emplace_back(tile(k));
        for (const std::string& due : words)
            for (QPointer<VniLabel>& t : standing)
                if (t && t->isVisible() && t->caption() == due) {
                    Q_EMIT t->clicked();
                    break;
                }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Where the text of a label, laid out as it draws it, does not fit in it: what it needs beyond its
// size, or an empty size.
QSize overflow(const QLabel* label)
{
    const QRect box = label->contentsRect();
    int flags = static_cast<int>(label->alignment());
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    const QRect needed = QFontMetrics(label->font()).boundingRect(box, flags, label->text());
    return {std::max(0, needed.width() - box.width()), std::max(0, needed.height() - box.height())};
}

TEST_F(ShippedCollection, EveryProverbShowsWholeInTheResultLineAtTheEndOfItsRound)
{
    auto* line = control<VniLabel>("LbKQua");
    const Connection connection(dir / "Data" / "db1.sqlite");
    int proverbs = 0, cut = 0;
    for (char letter : std::string("ABCDEGHIKLMNOPQRSTUVXY")) {
        RecordSet records = RecordSet::open(std::string(1, letter), connection);
        if (records.recordCount() == 0)
            continue;
        chooseLetter(letter);
        for (int r = 0; r < records.recordCount(); ++r) {
            playRound();
            ASSERT_TRUE(shown("LbNext")) << letter << r;
            ++proverbs;
            const QSize beyond = overflow(line);
            if (beyond.width() > 0 || beyond.height() > 0) {
                ++cut;
                ADD_FAILURE() << line->text().toStdString() << ": " << beyond.width() << " x "
                              << beyond.height() << " px beyond " << line->width() << " x " << line->height();
            }
            EXPECT_TRUE(window()->rect().contains(line->geometry())) << line->text().toStdString();
            expectReadable(window());
            if (r + 1 < records.recordCount())
                pressNext();
        }
    }
    EXPECT_GT(proverbs, 900);
    EXPECT_EQ(cut, 0);
}

// The keyboard and what a screen reader hears: each row presses its keys on the window, then
// names the control that has the focus, its accessible role and name, and a text its name or
// description says (the change heard, since Qt 6.4 has no announcement event).
class Keys : public Assembly {
protected:
    void SetUp() override
    {
        Assembly::SetUp();
        window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    }
    // Keys by their xdotool names, separated by spaces: "Right", "shift+Tab", "Return", "c".
    void press(const QString& keys)
    {
        static const std::map<QString, Qt::Key> named = {
            {"Left", Qt::Key_Left},      {"Right", Qt::Key_Right}, {"Up", Qt::Key_Up},
            {"Down", Qt::Key_Down},      {"Tab", Qt::Key_Tab},     {"Return", Qt::Key_Return},
            {"KP_Enter", Qt::Key_Enter}, {"space", Qt::Key_Space}, {"Escape", Qt::Key_Escape},
            {"F4", Qt::Key_F4}};
        for (QString key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            Qt::KeyboardModifiers modifiers;
            if (key.startsWith(QLatin1String("shift+"))) {
                modifiers = Qt::ShiftModifier;
                key = key.mid(6);
            }
            ASSERT_TRUE(window()) << "the window went before " << key.toStdString();
            if (key == QLatin1String("Tab") && modifiers == Qt::ShiftModifier)
                QTest::keyClick(window()->windowHandle(), Qt::Key_Backtab, modifiers);
            else if (named.count(key))
                QTest::keyClick(window()->windowHandle(), named.at(key), modifiers);
            else
                QTest::keyClick(window()->windowHandle(), key.at(0).toLatin1(), modifiers);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    struct Row {
        const char* keys;
        const char* focused;  // objectName
        QAccessible::Role role;
        const char* name;  // none: unchecked
        const char* said;  // none: unchecked
    };
    void play(const std::vector<Row>& rows)
    {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.keys);
            press(QString::fromUtf8(row.keys));
            QWidget* focused = QApplication::focusWidget();
            ASSERT_TRUE(focused);
            EXPECT_EQ(focused->objectName().toStdString(), row.focused);
            // Nothing hidden holds the focus.
            EXPECT_TRUE(focused->isVisible());
            QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(focused);
            ASSERT_TRUE(heard);
            EXPECT_EQ(heard->role(), row.role);
            if (row.name) {
                EXPECT_EQ(heard->text(QAccessible::Name).toStdString(), row.name);
            }
            if (row.said) {
                const QString both =
                    heard->text(QAccessible::Name) + QLatin1Char(' ') + heard->text(QAccessible::Description);
                EXPECT_TRUE(both.contains(QString::fromUtf8(row.said))) << both.toStdString();
            }
            // The mark stands round the focused control once a key is used.
            auto* mark = control<FocusMark>("FocusMark");
            if (!mark->keyUsed())
                continue;
            EXPECT_EQ(mark->marked(), focused);
            EXPECT_TRUE(mark->ringBox().contains(QRect(focused->mapTo(window(), QPoint()), focused->size())));
        }
    }
};

TEST_F(Keys, AWholeRoundIsPlayedAndNextTakenWithKeysAlone)
{
    // Tiles 1 to 8: MAI, KIM, CO, NGAY, CONG, NEN, SAT, CO, in one row.
    numbering({3, 8, 1, 6, 2, 7, 4, 5});
    const auto B = QAccessible::Button;
    play({
        {"", "Combo1", QAccessible::ComboBox, "A", "Chọn chữ cái"},
        {"c", "Label1", B, "MAI", nullptr},
        {"Return", "Label1", B, "MAI", "Chưa đúng: “MAI” không phải từ tiếp theo"},
        {"space", "Label1", B, "MAI", "không phải từ tiếp theo"},
        {"Right", "Label2", B, "KIM", nullptr},
        {"Left Left", "Label8", B, "CO", nullptr},  // round the row
        {"Tab", "Label1", B, "MAI", nullptr},
        {"shift+Tab", "Label8", B, "CO", nullptr},
        {"space", "Label1", B, "MAI", "Đã ghép “CO”, còn 7 từ"},
        {"Right Right Right Right", "Label5", B, "CONG", nullptr},
        {"Return", "Label6", B, "NEN", "Đã ghép “CONG”, còn 6 từ"},
        {"Left Left Left Left", "Label1", B, "MAI", nullptr},
        {"Return", "Label2", B, "KIM", "Đã ghép “MAI”"},
        {"shift+Tab", "Label7", B, "SAT", nullptr},
        {"Return", "Label2", B, "KIM", "Đã ghép “SAT”"},
        {"Right Return", "Label4", B, "NGAY", "Đã ghép “CO”, còn 3 từ"},
        {"Return Return", "Label2", B, "KIM", "Đã ghép “NEN”, còn 1 từ"},
        {"Return", "LbNext", B, "Câu tiếp theo",
         "Hoàn thành: CO CONG MAI SAT CO NGAY NEN KIM. Nghĩa: Kiên trì, bền bỉ"},
        {"Tab", "KhungNghia", QAccessible::StaticText, "Nghĩa",
         "Kiên trì, bền bỉ thì việc khó mấy cũng làm được."},
        {"Tab", "Combo1", QAccessible::ComboBox, "C", "Chọn chữ cái"},
        {"Tab", "LbNext", B, "Câu tiếp theo", "Hoàn thành"},
        {"Return", "Label1", B, "AN", nullptr},
    });
    EXPECT_EQ(result(), "");
    EXPECT_EQ(plays(), 9);  // eight click cues and the applause
    press(QStringLiteral("Return Right Return"));
    EXPECT_EQ(result(), "AN AN");
    EXPECT_EQ(QApplication::focusWidget(), control("LbNext"));
}

// Escape leaves the game for the main menu wherever the focus is, as the close box does.
TEST_F(Keys, EscapeLeavesForTheMainMenuFromEveryState)
{
    const struct {
        const char* before;  // keys that lead to the state
        const char* focused;
    } table[] = {
        {"", "Combo1"},          // waiting for a letter
        {"d", "Label1"},         // a round in play
        {"d Return", "LbNext"},  // the round complete
        {"c Return Return Return Return Return Return Return Return Tab", "KhungNghia"},  // its meaning
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.before);
        if (!window()) {
            open();
            window()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        }
        press(QString::fromLatin1(row.before));
        ASSERT_EQ(QApplication::focusWidget()->objectName().toStdString(), row.focused);
        press(QStringLiteral("Escape"));
        EXPECT_FALSE(window());
        EXPECT_TRUE(menu->isVisible());
    }
}

// Return on the letter list takes the letter it shows; an empty table gives the list the focus back.
TEST_F(Keys, ReturnOnTheLetterListTakesItsLetter)
{
    press(QStringLiteral("Return"));
    ASSERT_EQ(messages.texts.size(), 1u);  // table A is empty
    // The window's own focus, which it takes up again once the message has gone.
    EXPECT_EQ(window()->focusWidget(), control("Combo1"));
    EXPECT_TRUE(tiles().empty());
    press(QStringLiteral("c"));
    EXPECT_EQ(tiles().size(), 8u);
    EXPECT_FALSE(shown("Combo1"));
    EXPECT_EQ(window()->focusWidget(), tile(1));
}

// What a tile said belongs to its round: a tile that had the focus when it was taken, still
// saying its last change, leaves nothing to hear on the tiles of the next round.
TEST_F(Keys, TheTilesOfTheNextRoundStartSilent)
{
    numbering({3, 8, 1, 6, 2, 7, 4, 5});
    chooseLetter('C');
    tile(2)->setFocus();
    clickTile(2);  // KIM, not due
    ASSERT_EQ(tile(2)->accessibleDescription(), QStringLiteral("Chưa đúng: “KIM” không phải từ tiếp theo"));
    finishRound();  // KIM last, from the tile with the focus
    pressNext();
    ASSERT_GE(tiles().size(), 2u);
    for (const auto& [k, caption] : tiles())
        EXPECT_TRUE(tile(k)->accessibleDescription().isEmpty()) << k;
}

// The mouse alone shows no focus ring; the focus still follows the round, so that a screen
// reader hears a click's change on the focused tile, and the end of the round on Next.
TEST_F(Keys, TheMouseAloneShowsNoRingAndItsClicksAreSaidToo)
{
    numbering({3, 8, 1, 6, 2, 7, 4, 5});
    auto* mark = control<FocusMark>("FocusMark");
    chooseLetter('C');
    ASSERT_EQ(QApplication::focusWidget(), tile(1));
    clickTile(2);  // KIM, not due
    EXPECT_EQ(tile(1)->accessibleDescription(), QStringLiteral("Chưa đúng: “KIM” không phải từ tiếp theo"));
    clickTile(3);
    EXPECT_EQ(tile(1)->accessibleDescription(), QStringLiteral("Đã ghép “CO”, còn 7 từ"));
    finishRound();
    EXPECT_EQ(QApplication::focusWidget(), control("LbNext"));
    EXPECT_TRUE(control("LbNext")->accessibleDescription().startsWith(
        QStringLiteral("Hoàn thành: CO CONG MAI SAT CO NGAY NEN KIM. Nghĩa: ")));
    EXPECT_FALSE(mark->keyUsed());
    EXPECT_FALSE(mark->marked());
    pressNext();
    EXPECT_TRUE(control("LbNext")->accessibleDescription().isEmpty());
    // The first key shows it, round the tile that has the focus.
    press(QStringLiteral("Down"));
    EXPECT_EQ(mark->marked(), tile(1));
    EXPECT_EQ(mark->ringBox(), tile(1)->geometry().adjusted(-3, -3, 3, 3));
}

// A meaning longer than its box is reached by Tab and scrolled with the arrows.
class LongMeaningKeys : public Keys {
protected:
    std::map<char, Records> tables() override
    {
        std::string meaning;
        while (meaning.size() < 1000)
            meaning += vniText("Thương người như thể thương thân. ");
        return {{'T', {{"a b", meaning}}}};
    }
};

TEST_F(LongMeaningKeys, ScrollsWithTheArrows)
{
    chooseLetter('T');
    press(QStringLiteral("Return Return"));
    ASSERT_EQ(QApplication::focusWidget(), control("LbNext"));
    press(QStringLiteral("shift+Tab shift+Tab"));
    auto* box = control<QScrollArea>("KhungNghia");
    ASSERT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->verticalScrollBar()->value(), 0);
    press(QStringLiteral("Down Down"));
    EXPECT_GT(box->verticalScrollBar()->value(), 0);
    EXPECT_EQ(QApplication::focusWidget(), box);
}
