// SPDX-License-Identifier: GPL-3.0-or-later
#define QTEST_QPA_MOUSE_HANDLING  // events go through the window, which finds the control under the mouse
#include "common/appfolder.h"
#include "common/failure.h"
#include "common/vni.h"
#include "memory/frmtxanh.h"
#include "tests/support/fifo.h"
#include "tests/support/fixedrandom.h"
#include "tests/support/recordingsound.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowtest.h"
#include "ui/host.h"
#include "ui/vietnamesetyping.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

namespace fs = std::filesystem;
using namespace tucngu;

namespace {

// A random value that draws d from 1 to 20.
double drawing(int d)
{
    return (d - 0.5) / 20.0;
}

// Two boards: the first hides pair k behind tiles k and k + 10 and picks the first hidden
// picture; the second deals from the other end (tiles k and k + 10 hide pair 11 - k) and picks
// the last picture. Then the sequence starts over.
std::vector<double> twoBoards()
{
    std::vector<double> values{0.0};
    for (int d = 1; d <= 20; ++d)
        values.push_back(drawing(d));
    values.push_back(0.999);
    for (int d = 20; d >= 1; --d)
        values.push_back(drawing(d));
    return values;
}

void writeFile(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string vniText(const char* utf8)
{
    return vni::fromUnicode(QString::fromUtf8(utf8));
}

QImage pixels(const QImage& picture)
{
    return picture.convertToFormat(QImage::Format_RGB32);
}

QImage pixels(const fs::path& file)
{
    return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
}

class Memory : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::copy(test::appDir() / "sound", dir / "sound", fs::copy_options::recursive);
        fs::copy(test::appDir() / "image", dir / "image", fs::copy_options::recursive);
        fs::remove_all(dir / "image" / "Nen");
        fs::create_directory(dir / "image" / "Nen");
        fs::copy(test::appDir() / "image" / "Nen" / "ga.jpg", dir / "image" / "Nen" / "a.jpg");
        fs::copy(test::appDir() / "image" / "Nen" / "voi.jpg", dir / "image" / "Nen" / "b.jpg");
        writeAnswers(vniText("Con gà\r\nCon voi\r\n"));
        AppFolder::setRoot(dir.path());
        TypingSwitch::instance().setOn(true);  // one switch for the program: a test may leave it off
        menu = std::make_unique<test::StubMenu>(host);
        host.setMainMenu(menu.get());
        host.registerActivity(Activity::Memory,
                              [this](Host& h) { return std::make_unique<FrmTXanh>(h, sound, random); });
    }
    void TearDown() override
    {
        test::closeWindow(host, window());
        AppFolder::setRoot(test::appDir());
    }

    void writeAnswers(const std::string& vni) { writeFile(dir / "image" / "Nen" / "TL.txt", vni); }
    void open()
    {
        host.show(Activity::Memory);
        ASSERT_TRUE(window());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    }
    void activate()
    {
        QApplication::setActiveWindow(window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    }
    FrmTXanh* window() const { return static_cast<FrmTXanh*>(host.window(Activity::Memory)); }
    template <typename T = QWidget> T* control(const QString& name) const
    {
        T* c = window()->findChild<T*>(name);
        if (!c)
            ADD_FAILURE() << "no control " << name.toStdString();
        return c;
    }
    template <typename T = QWidget> T* control(const char* name) const
    {
        return control<T>(QString::fromLatin1(name));
    }
    Picture* tile(int k) const { return control<Picture>(QStringLiteral("OHinh%1").arg(k)); }
    LineEdit* box() const { return control<LineEdit>("TxtTraloi"); }
    QString caption(const char* name) const { return control<QLabel>(name)->text(); }

    // Where a control lies in the window, and its middle.
    QRect place(const QWidget* c) const { return {c->mapTo(window(), QPoint()), c->size()}; }
    QPoint middle(const QWidget* c) const { return place(c).center(); }
    // Clicks where the control lies, as the mouse would: what takes the click is whatever lies there.
    void click(const char* name) { QTest::mouseClick(window(), Qt::LeftButton, {}, middle(control(name))); }
    void clickTile(int k) { QTest::mouseClick(window(), Qt::LeftButton, {}, middle(tile(k))); }
    // A timer's event, as the event loop delivers it when the interval is up; nothing when the
    // timer is not running.
    void fire(const char* name)
    {
        auto* timer = control<QTimer>(name);
        if (!timer->isActive())
            return;
        QTimerEvent event(timer->timerId());
        QCoreApplication::sendEvent(timer, &event);
    }
    void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            fire("Timer2");
    }
    void pick(int a, int b)
    {
        clickTile(a);
        clickTile(b);
        fire("Timer1");
    }
    // The first board's pairs, all of them.
    void completeBoard()
    {
        for (int k = 1; k <= memory::PairCount; ++k)
            pick(k, k + 10);
    }
    // Each character as a key press carrying it, as a keyboard layout or input method sends it.
    void type(const QString& text)
    {
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void press(Qt::Key key) { QTest::keyClick(window()->windowHandle(), key); }
    bool won() const
    {
        return control("Imgchucmung")->isVisible() && !control("ImgHinhnen")->isVisible() &&
               !tile(1)->isVisible();
    }
    QImage face(int k) const { return pixels(dir / "image" / ("so" + std::to_string(k) + ".jpg")); }
    QImage pairPicture(int n) const { return pixels(dir / "image" / (std::to_string(n) + ".gif")); }
    QImage imageFile(const char* name) const { return pixels(dir / "image" / name); }
    // The players of the window open last: it makes the music's first, then the effects'.
    test::RecordingPlayer& music() { return *sound.players.at(sound.players.size() - 2); }
    test::RecordingPlayer& effectsPlayer() { return *sound.players.back(); }
    int effects() { return static_cast<int>(effectsPlayer().plays.size()); }
    std::string effectFile() { return effectsPlayer().fileName().filename().string(); }
    // The pairs taken off the board: a correct answer takes every tile at once.
    int pairsRemoved() const
    {
        int hidden = 0;
        for (int k = 1; k <= memory::TileCount; ++k)
            hidden += tile(k)->isHidden() ? 1 : 0;
        return hidden / 2;
    }
    // The pair number that tile k shows while turned: the holder's own picture, not a copy.
    int shownPair(int k) const
    {
        for (int n = 1; n <= memory::PairCount; ++n)
            if (control<Picture>(QStringLiteral("HINH%1").arg(n))->picture().cacheKey() ==
                tile(k)->picture().cacheKey())
                return n;
        return 0;
    }
    void playAgain() { click("LbChoiLai"); }

    // Keys by their names, pressed in order on the window as the keyboard sends them; "wait" is the
    // evaluation's 400 ms passing.
    void keys(const QString& names)
    {
        static const std::map<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> named{
            {"Left", {Qt::Key_Left, {}}},     {"Right", {Qt::Key_Right, {}}},
            {"Up", {Qt::Key_Up, {}}},         {"Down", {Qt::Key_Down, {}}},
            {"Return", {Qt::Key_Return, {}}}, {"space", {Qt::Key_Space, {}}},
            {"Tab", {Qt::Key_Tab, {}}},       {"shift+Tab", {Qt::Key_Backtab, Qt::ShiftModifier}},
        };
        for (const QString& name : names.split(' ', Qt::SkipEmptyParts)) {
            if (name == "wait") {
                fire("Timer1");
                continue;
            }
            const auto key = named.find(name);
            ASSERT_NE(key, named.end()) << name.toStdString();
            QTest::keyClick(window()->windowHandle(), key->second.first, key->second.second);
        }
    }
    QString focusName() const
    {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QStringLiteral("(none)");
    }
    // What a screen reader is told of the focused control.
    struct Heard {
        QAccessible::Role role = QAccessible::NoRole;
        QString name;
        QString description;
    };
    static Heard heard(QWidget* widget)
    {
        QAccessibleInterface* a = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
        if (!a)
            return {};
        return {a->role(), a->text(QAccessible::Name), a->text(QAccessible::Description)};
    }
    // The keys of a table row, then the focused control, its role and name, and what it says.
    struct KeyRow {
        const char* keys;
        const char* focus;  // objectName
        QAccessible::Role role;
        const char* name;
        const char* said;  // in the name or the description; nullptr: nothing asked
    };
    void play(const std::vector<KeyRow>& rows)
    {
        for (const KeyRow& row : rows) {
            keys(QString::fromUtf8(row.keys));
            const Heard now = heard(QApplication::focusWidget());
            EXPECT_EQ(focusName().toStdString(), row.focus) << row.keys;
            EXPECT_EQ(now.role, row.role) << row.keys;
            EXPECT_EQ(now.name.toStdString(), row.name) << row.keys;
            if (row.said) {
                EXPECT_TRUE(now.name.contains(QString::fromUtf8(row.said)) ||
                            now.description.contains(QString::fromUtf8(row.said)))
                    << row.keys << ": " << now.name.toStdString() << " / " << now.description.toStdString();
            }
        }
    }

    test::TempDir dir;
    test::FixedRandom random{twoBoards()};
    test::RecordingSound sound;
    Host host;
    std::unique_ptr<test::StubMenu> menu;
};

}  // namespace

TEST_F(Memory, OpensAsDesignedAboveTheCentreOfTheScreen)
{
    open();
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Luyen Tri  Nho"));
    EXPECT_TRUE(window()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window()->windowFlags() & Qt::Tool);  // no task-bar button
    EXPECT_EQ(window()->size(), QSize(619, 482));
    // Centred across, 200 twips (13.3 pixels) above the centre: on 800 x 800 pixels, Left 1358 and
    // Top 2185 twips.
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 800));
    EXPECT_EQ(window()->pos(), QPoint(91, 146));
}

TEST_F(Memory, EveryControlHasItsPlaceStateTooltipAndStackingOrder)
{
    open();
    const struct {
        const char* name;
        QRect geometry;
        bool visible;
        bool enabled;
        const char* tip;
    } table[] = {
        // top of the drawing order first
        {"TxtTraloi",
         {8, 437, 449, 40},
         false,
         true,
         "Nhap dap an vao day va ket thuc bang phim Enter, dung Font VNI - go Telex/VNI: bat (F9)"},
        {"LstDapan", {104, 8, 105, 30}, false, true, ""},
        {"lstNen", {8, 8, 95, 30}, false, true, ""},
        {"LbTraloitruoc", {536, 447, 0, 0}, true, true, "Bat / Tat hop thoai Tra loi..."},
        {"Imgchucmung", {239, 126, 140, 230}, false, true, ""},
        {"LbDapan", {216, 8, 0, 0}, false, true, ""},
        {"LbChiaKhoa", {496, 437, 0, 0}, true, false, "Xem dap an ..."},
        {"LbChoiLai", {560, 448, 0, 0}, true, true, "Choi lai ..."},
        {"ImgLoa", {560, 48, 31, 31}, true, true, "Bat/Tat nhac nen ..."},
        {"LBThoat", {584, 448, 0, 0}, true, true, "Thoat ..."},
        {"Label2", {576, 418, 9, 29}, true, true, ""},
        {"Lbgiay", {587, 418, 49, 29}, true, true, ""},
        {"Lbphut", {544, 418, 33, 21}, true, true, ""},
        {"HINH10", {588, 159, 65, 57}, false, true, ""},
        {"HINH1", {600, 200, 65, 57}, false, true, ""},
        {"OHinh20", {456, 320, 97, 81}, true, true, ""},
        {"OHinh1", {72, 80, 97, 81}, true, true, ""},
        {"ImgHinhnen", {72, 81, 481, 320}, true, true, ""},
        {"Image1", {0, 0, 617, 481}, true, true, ""},
    };
    // The drawing order: each control above those before it, a control's children above it.
    QWidgetList order;
    const std::function<void(QWidget*)> flatten = [&](QWidget* parent) {
        for (QObject* child : parent->children())
            if (auto* widget = qobject_cast<QWidget*>(child)) {
                order.push_back(widget);
                flatten(widget);
            }
    };
    flatten(window());
    qsizetype above = order.size();
    for (const auto& row : table) {
        QWidget* c = control(row.name);
        ASSERT_TRUE(c) << row.name;
        // Glyphs and the answer label size themselves to their captions: only their corner is fixed.
        if (row.geometry.width() == 0)
            EXPECT_EQ(place(c).topLeft(), row.geometry.topLeft()) << row.name;
        else
            EXPECT_EQ(place(c), row.geometry) << row.name;
        EXPECT_EQ(c->isVisible(), row.visible) << row.name;
        EXPECT_EQ(c->isEnabled(), row.enabled) << row.name;
        EXPECT_EQ(c->toolTip(), QString::fromUtf8(row.tip)) << row.name;
        const qsizetype at = order.indexOf(c);
        EXPECT_LT(at, above) << row.name << " is not below the control before it";
        above = at;
    }
    for (int k = 1; k <= 20; ++k) {
        const QRect expected(72 + 96 * ((k - 1) % 5), 80 + 80 * ((k - 1) / 5), 97, 81);
        EXPECT_EQ(place(tile(k)), expected) << k;  // neighbours share their border line
        EXPECT_TRUE(tile(k)->stretches());
        EXPECT_EQ(tile(k)->border(), Picture::Border::FixedSingle);
        EXPECT_EQ(tile(k)->contentsRect(), QRect(1, 1, 95, 79));
    }
    for (const char* stretched : {"Image1", "ImgHinhnen", "HINH1"})
        EXPECT_TRUE(control<Picture>(stretched)->stretches()) << stretched;
    for (const char* natural : {"ImgLoa", "Imgchucmung"})
        EXPECT_FALSE(control<Picture>(natural)->stretches()) << natural;
}

TEST_F(Memory, FontsColoursAndCaptionsAtCreation)
{
    open();
    EXPECT_EQ(box()->font().family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(box()->font().pixelSize(), 19);
    EXPECT_EQ(box()->alignment(), Qt::AlignCenter);
    EXPECT_FALSE(box()->hasFrame());
    EXPECT_EQ(box()->palette().color(QPalette::Base), QColor(0xC0, 0xFF, 0xC0));
    EXPECT_EQ(box()->palette().color(QPalette::Text), QColor(0x00, 0x00, 0xFF));
    const struct {
        const char* name;
        const char* caption;
        bool bold;
        Qt::Alignment alignment;
    } clock[] = {{"Lbphut", "0", true, Qt::AlignRight},
                 {"Label2", ":", false, Qt::AlignRight},
                 {"Lbgiay", "0", true, Qt::AlignLeft}};
    for (const auto& row : clock) {
        auto* label = control<Control>(row.name);
        EXPECT_EQ(label->text(), QString::fromLatin1(row.caption)) << row.name;
        EXPECT_EQ(label->font().pixelSize(), 16) << row.name;
        EXPECT_EQ(label->font().bold(), row.bold) << row.name;
        EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, row.alignment) << row.name;
        EXPECT_EQ(label->textColor(), QColor(0, 0, 0xFF)) << row.name;
    }
    const struct {
        const char* name;
        char caption;
        int pixels;
    } glyphs[] = {
        {"LbTraloitruoc", 's', 19}, {"LbChiaKhoa", '\xD1', 40}, {"LbChoiLai", 'q', 19}, {"LBThoat", 'r', 19}};
    for (const auto& row : glyphs) {
        auto* glyph = control<GlyphLabel>(row.name);
        EXPECT_EQ(glyph->caption(), row.caption) << row.name;
        EXPECT_EQ(glyph->pixelSize(), row.pixels) << row.name;
        EXPECT_EQ(glyph->normalColor(), QColor(0xC0, 0, 0)) << row.name;
        EXPECT_EQ(glyph->textColor(), QColor(0xC0, 0, 0)) << row.name;
    }
    auto* timer1 = control<QTimer>("Timer1");
    auto* timer2 = control<QTimer>("Timer2");
    EXPECT_EQ(timer1->interval(), 400);
    EXPECT_FALSE(timer1->isActive());
    EXPECT_EQ(timer2->interval(), 1000);
    EXPECT_TRUE(timer2->isActive());
}

TEST_F(Memory, TheLoadSequenceStartsTheMusicDealsAndPicksTheHiddenPicture)
{
    open();
    ASSERT_EQ(sound.players.size(), 2u);  // MP and MP2, at full volume
    EXPECT_EQ(sound[0].volume, 0);
    EXPECT_EQ(sound[1].volume, 0);
    EXPECT_EQ(music().fileName(), dir.path() / "sound" / "NhacNen.mid");
    EXPECT_EQ(music().plays.size(), 1u);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(effectFile(), "chon.wav");  // "sound\Chon.wav", whatever the case on the disk
    EXPECT_EQ(effects(), 0);
    EXPECT_EQ(pixels(control<Picture>("ImgLoa")->picture()), imageFile("loaphat.jpg"));
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(pixels(control<Picture>(QStringLiteral("HINH%1").arg(n))->picture()), pairPicture(n)) << n;
    for (int k = 1; k <= 20; ++k) {
        EXPECT_EQ(pixels(tile(k)->picture()), face(k)) << k;
    }
    auto* names = control<ListBox>("lstNen");
    auto* answers = control<ListBox>("LstDapan");
    ASSERT_EQ(names->listCount(), 2);
    EXPECT_EQ(names->item(0), "a.jpg");
    EXPECT_EQ(names->listIndex(), 0);
    EXPECT_EQ(answers->listCount(), 2);
    EXPECT_EQ(answers->item(0), vniText("Con gà"));
    EXPECT_EQ(answers->listIndex(), 0);
    EXPECT_EQ(caption("LbDapan"), QStringLiteral("Congà"));
    EXPECT_EQ(pixels(control<Picture>("ImgHinhnen")->picture()), pixels(dir / "image" / "Nen" / "a.jpg"));
    // The deal: pair k behind tiles k and k + 10.
    for (int k = 1; k <= 10; ++k) {
        clickTile(k);
        clickTile(k + 10);
        EXPECT_EQ(shownPair(k), k) << k;
        EXPECT_EQ(shownPair(k + 10), k) << k + 10;
        fire("Timer1");
    }
    EXPECT_EQ(pairsRemoved(), 10);
}

TEST_F(Memory, AMatchGoesWithTheClickCueAndAMismatchTurnsBack400MsAfterTheSecondPick)
{
    open();
    clickTile(1);
    clickTile(2);
    EXPECT_EQ(pixels(tile(1)->picture()), pairPicture(1));
    EXPECT_EQ(pixels(tile(2)->picture()), pairPicture(2));
    EXPECT_TRUE(control<QTimer>("Timer1")->isActive());
    fire("Timer1");
    EXPECT_FALSE(control<QTimer>("Timer1")->isActive());
    EXPECT_EQ(pixels(tile(1)->picture()), face(1));
    EXPECT_EQ(pixels(tile(2)->picture()), face(2));
    EXPECT_EQ(pairsRemoved(), 0);
    EXPECT_EQ(effects(), 0);

    pick(1, 11);
    EXPECT_FALSE(tile(1)->isVisible());
    EXPECT_FALSE(tile(11)->isVisible());
    EXPECT_EQ(pairsRemoved(), 1);
    EXPECT_EQ(effects(), 1);
    EXPECT_EQ(effectFile(), "chon.wav");
    // The hidden picture shows where the pair was, and clicks there do nothing.
    EXPECT_EQ(window()->childAt(middle(tile(1))), control("ImgHinhnen"));
    clickTile(1);
    clickTile(2);
    EXPECT_FALSE(control<QTimer>("Timer1")->isActive()) << "tile 2 is a first pick";
}

TEST_F(Memory, TheSameTileTwiceEvaluatesNothingAndTheNextTileIsTheSecondPick)
{
    open();
    clickTile(3);
    clickTile(3);
    EXPECT_FALSE(control<QTimer>("Timer1")->isActive());
    EXPECT_EQ(pixels(tile(3)->picture()), pairPicture(3));
    clickTile(13);
    EXPECT_TRUE(control<QTimer>("Timer1")->isActive());
    fire("Timer1");
    EXPECT_EQ(pairsRemoved(), 1);
    EXPECT_FALSE(tile(3)->isVisible());
}

TEST_F(Memory, AClickWhileAnEvaluationIsPendingIsIgnored)
{
    open();
    clickTile(1);
    clickTile(2);
    clickTile(11);  // would make 1 and 11 a pair if it overwrote the turn
    EXPECT_EQ(pixels(tile(11)->picture()), face(11));
    fire("Timer1");
    EXPECT_EQ(pairsRemoved(), 0);
    for (int k : {1, 2, 11})
        EXPECT_EQ(pixels(tile(k)->picture()), face(k)) << k;
    pick(1, 11);
    EXPECT_EQ(pairsRemoved(), 1);
}

TEST_F(Memory, FacesStayWithTheirPlacesWhateverTheyHide)
{
    open();
    pick(7, 8);
    EXPECT_EQ(pixels(tile(7)->picture()), face(7));
    playAgain();  // tile 7 now hides pair 4
    EXPECT_EQ(pixels(tile(7)->picture()), face(7));
    clickTile(7);
    EXPECT_EQ(shownPair(7), 4);
    EXPECT_EQ(pixels(tile(7)->picture()), pairPicture(4));
    clickTile(1);
    fire("Timer1");
    EXPECT_EQ(pixels(tile(7)->picture()), face(7));
}

TEST_F(Memory, TheTenthPairApplaudsOpensTheAnswerBoxWithTheFocusAndEnablesTheKey)
{
    open();
    activate();
    completeBoard();
    EXPECT_EQ(pairsRemoved(), 10);
    EXPECT_EQ(effects(), 11);  // ten click cues, then the applause
    EXPECT_EQ(effectFile(), "votay.wav");
    EXPECT_TRUE(box()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), box());
    EXPECT_TRUE(control("LbChiaKhoa")->isEnabled());
    EXPECT_FALSE(control<QTimer>("Timer1")->isActive());
    EXPECT_FALSE(won());  // the hidden picture is still to be named
    EXPECT_TRUE(control("ImgHinhnen")->isVisible());
    tick(3);
    EXPECT_EQ(caption("Lbgiay"), QStringLiteral("3"));
}

TEST_F(Memory, TheClockShowsSecondsOneTo59ThenZeroWithTheNextMinute)
{
    open();
    EXPECT_EQ(caption("Lbphut"), QStringLiteral("0"));
    EXPECT_EQ(caption("Lbgiay"), QStringLiteral("0"));
    const struct {
        int ticks;
        const char* minutes;
        const char* seconds;
    } table[] = {{1, "0", "1"}, {58, "0", "59"}, {1, "1", "0"}, {1, "1", "1"}, {59, "2", "0"}};
    for (const auto& row : table) {
        tick(row.ticks);
        EXPECT_EQ(caption("Lbphut"), QString::fromLatin1(row.minutes)) << row.seconds;
        EXPECT_EQ(caption("Lbgiay"), QString::fromLatin1(row.seconds)) << row.seconds;
    }
    // It counts on after the board and after the answer, until play again sets it back.
    completeBoard();
    click("LbChiaKhoa");
    ASSERT_TRUE(won());
    tick(2);
    EXPECT_EQ(caption("Lbgiay"), QStringLiteral("2"));
    playAgain();
    EXPECT_EQ(caption("Lbphut"), QStringLiteral("0"));
    EXPECT_EQ(caption("Lbgiay"), QStringLiteral("0"));
    EXPECT_TRUE(control<QTimer>("Timer2")->isActive());
    tick();
    EXPECT_EQ(caption("Lbgiay"), QStringLiteral("1"));
}

TEST_F(Memory, TypedAnswersAreCheckedAtEveryChangeAndEnterNormalisesThem)
{
    const struct {
        const char* answerLine;  // UTF-8, written to the answer file in VNI
        QString typed;
        bool wonWhileTyping;
        bool wonAfterEnter;
        QString boxAfterEnter;
    } table[] = {
        {"Con gà", QStringLiteral("CONGÀ"), true, true, QStringLiteral("CONGÀ")},
        {"Con gà", QStringLiteral("con gà"), false, true, QStringLiteral("congà")},
        {"Con gà", QStringLiteral("Con  gà."), false, true, QStringLiteral("Congà")},
        {"Con gà", QStringLiteral("con gá"), false, false, QStringLiteral("congá")},
        {"Hòa bình", QStringLiteral("hoà bình"), false, true, QStringLiteral("hoàbình")},
        {"Thúy", QStringLiteral("THUÝ"), true, true, QStringLiteral("THUÝ")},
        {"Con gà", QStringLiteral("conga\u0300"), true, true, QStringLiteral("conga\u0300")},  // decomposed
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.typed.toStdString());
        writeAnswers(vniText(row.answerLine) + "\r\n" + vniText("Con voi") + "\r\n");
        open();
        activate();
        click("LbTraloitruoc");  // before any pair
        ASSERT_TRUE(box()->isVisible());
        box()->setFocus();
        const QString typed = row.typed;
        type(typed.left(typed.size() - 1));
        EXPECT_FALSE(won()) << "before the last keystroke";
        type(typed.right(1));
        EXPECT_EQ(won(), row.wonWhileTyping);
        box()->setSelStart(0);
        QTest::keyClick(box(), Qt::Key_Return);
        EXPECT_EQ(box()->text(), row.boxAfterEnter);
        EXPECT_EQ(box()->selStart(), box()->text().size());
        EXPECT_EQ(won(), row.wonAfterEnter);
        if (row.wonAfterEnter) {
            EXPECT_EQ(effectFile(), "votay.wav");
            EXPECT_EQ(effects(), 1);
            EXPECT_FALSE(control("LbChiaKhoa")->isEnabled());
            EXPECT_TRUE(box()->isVisible());  // the box keeps its text and stays
            for (int k = 1; k <= 20; ++k)
                EXPECT_FALSE(tile(k)->isVisible()) << k;
        }
        host.unload(*window());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        random = test::FixedRandom(twoBoards());
    }
}

TEST_F(Memory, TheKeyGlyphWritesTheAnswerOnceTheBoardIsComplete)
{
    open();
    click("LbChiaKhoa");  // disabled: the click reaches the window
    EXPECT_TRUE(box()->text().isEmpty());
    completeBoard();
    click("LbChiaKhoa");
    EXPECT_EQ(box()->text(), QStringLiteral("Congà"));
    EXPECT_TRUE(won());
    EXPECT_FALSE(control("LbChiaKhoa")->isEnabled());
    EXPECT_EQ(effects(), 12);  // ten clicks, the board's applause and the answer's
}

// A teacher's editor saved the answer file as UTF-8: its lines read as they were written, so the key
// glyph shows the answer and typing it wins.
TEST_F(Memory, AnAnswerFileSavedAsUtf8IsReadAsUtf8)
{
    writeAnswers("Con ch\xC3\xB3\nCon voi\n");
    open();
    completeBoard();
    click("LbChiaKhoa");
    EXPECT_EQ(box()->text(), QStringLiteral("Conchó"));
    EXPECT_TRUE(won());

    host.unload(*window());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    random = test::FixedRandom(twoBoards());
    open();
    activate();
    click("LbTraloitruoc");
    box()->setFocus();
    QTest::keyClicks(box(), QStringLiteral("Conchos"));
    EXPECT_TRUE(won());
}

TEST_F(Memory, TheAnswerBoxGlyphOpensAndClosesTheBoxWithoutMovingTheFocus)
{
    open();
    activate();
    ASSERT_EQ(QApplication::focusWidget(), tile(1));
    click("LbTraloitruoc");
    EXPECT_TRUE(box()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), tile(1));
    click("LbTraloitruoc");
    EXPECT_FALSE(box()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), tile(1));
}

TEST_F(Memory, AnAnswerOfOnlySpacesAndPunctuationIsMetByAnEmptiedBox)
{
    writeAnswers(" , . ;\r\n" + vniText("Con voi") + "\r\n");
    open();
    EXPECT_EQ(caption("LbDapan"), QString());
    click("LbTraloitruoc");
    type(QStringLiteral("x"));
    EXPECT_FALSE(won());
    QTest::keyClick(box(), Qt::Key_Backspace);
    EXPECT_TRUE(won());
}

TEST_F(Memory, PlayAgainEmptyingTheBoxIsNoAnswerToTheNewBoard)
{
    // The old board's answer was empty; the board start's emptying of the box must not win the new one.
    writeAnswers(" .\r\n" + vniText("Con voi") + "\r\n");
    open();
    click("LbTraloitruoc");
    type(QStringLiteral("ab"));
    playAgain();
    EXPECT_FALSE(control("Imgchucmung")->isVisible());
    EXPECT_TRUE(control("ImgHinhnen")->isVisible());
    for (int k = 1; k <= 20; ++k)
        EXPECT_TRUE(tile(k)->isVisible()) << k;
    EXPECT_EQ(effectFile(), "chon.wav");
    EXPECT_EQ(effects(), 0);
}

TEST_F(Memory, PlayAgainStartsANewBoardPictureClockAndMusic)
{
    open();
    pick(1, 11);
    clickTile(2);  // a half-made turn
    completeBoard();
    click("LbChiaKhoa");
    ASSERT_TRUE(won());
    click("ImgLoa");  // music off
    tick(5);
    clickTile(3);

    playAgain();
    EXPECT_EQ(pixels(control<Picture>("ImgHinhnen")->picture()), pixels(dir / "image" / "Nen" / "b.jpg"));
    EXPECT_EQ(caption("LbDapan"), QStringLiteral("Convoi"));
    for (int k = 1; k <= 20; ++k) {
        EXPECT_TRUE(tile(k)->isVisible()) << k;
        EXPECT_EQ(pixels(tile(k)->picture()), face(k)) << k;
    }
    EXPECT_TRUE(control("ImgHinhnen")->isVisible());
    EXPECT_FALSE(control("Imgchucmung")->isVisible());
    EXPECT_FALSE(box()->isVisible());
    EXPECT_TRUE(box()->text().isEmpty());
    EXPECT_FALSE(control("LbChiaKhoa")->isEnabled());
    EXPECT_EQ(caption("Lbgiay"), QStringLiteral("0"));
    EXPECT_EQ(pairsRemoved(), 0);
    EXPECT_EQ(music().plays.size(), 2u);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(pixels(control<Picture>("ImgLoa")->picture()), imageFile("loaphat.jpg"));
    EXPECT_EQ(effectFile(), "chon.wav");
    // The new deal: tiles 1 and 11 hide pair 10.
    clickTile(1);
    clickTile(11);
    EXPECT_EQ(shownPair(1), 10);
    EXPECT_EQ(shownPair(11), 10);
    // musicOn is true again: the next click on the loudspeaker stops the music.
    const int stops = music().stops;
    click("ImgLoa");
    EXPECT_FALSE(music().isPlaying());
    EXPECT_EQ(music().stops, stops + 1);
}

TEST_F(Memory, ANewBoardDropsAHalfMadeTurnAndAPendingEvaluation)
{
    open();
    clickTile(1);
    playAgain();
    clickTile(1);  // pair 10 now, a first pick again
    EXPECT_FALSE(control<QTimer>("Timer1")->isActive());
    clickTile(11);
    fire("Timer1");
    EXPECT_EQ(pairsRemoved(), 1);

    clickTile(2);
    clickTile(12);
    ASSERT_TRUE(control<QTimer>("Timer1")->isActive());
    playAgain();
    EXPECT_FALSE(control<QTimer>("Timer1")->isActive());
    EXPECT_EQ(pairsRemoved(), 0);
    EXPECT_TRUE(tile(2)->isVisible());
    EXPECT_EQ(pixels(tile(2)->picture()), face(2));
}

TEST_F(Memory, TheLoudspeakerStopsAndRestartsTheMusicAndSwitchesItsPicture)
{
    open();
    test::RecordingPlayer& MP = music();
    click("ImgLoa");
    EXPECT_FALSE(MP.isPlaying());
    EXPECT_EQ(MP.stops, 1);
    EXPECT_EQ(pixels(control<Picture>("ImgLoa")->picture()), imageFile("loatat.jpg"));
    EXPECT_EQ(MP.plays.size(), 1u);
    click("ImgLoa");
    EXPECT_TRUE(MP.isPlaying());
    EXPECT_EQ(pixels(control<Picture>("ImgLoa")->picture()), imageFile("loaphat.jpg"));
    EXPECT_EQ(MP.plays.size(), 2u);
    EXPECT_EQ(MP.plays.back(), dir.path() / "sound" / "NhacNen.mid");
    EXPECT_EQ(MP.stops, 1);
    EXPECT_EQ(effects(), 0);  // the effects player is left alone
}

// The tiles and glyphs that take the focus now pass Esc on, as the window got it when nothing held
// the focus; the answer box keeps it.
TEST_F(Memory, EscEndsTheProgramUnlessTheAnswerBoxHoldsTheFocus)
{
    open();
    activate();
    // The program's event loop ends with 0 on Esc; 7 means it ran on for half a second, time
    // enough for the end to come on a busy machine. The timers go with the call that set them.
    const auto escThenExitCode = [this] {
        QObject call;
        QTimer::singleShot(0, &call, [this, &call] {
            press(Qt::Key_Escape);
            QTimer::singleShot(500, &call, [] { QApplication::exit(7); });
        });
        return QApplication::exec();
    };
    ASSERT_EQ(QApplication::focusWidget(), tile(1));
    EXPECT_EQ(escThenExitCode(), 0);
    completeBoard();  // the answer box takes the focus
    ASSERT_EQ(QApplication::focusWidget(), box());
    EXPECT_EQ(escThenExitCode(), 7);
    EXPECT_TRUE(window()->isVisible());
    click("LbTraloitruoc");  // hiding the box takes the focus away from it, to the glyph: no tile is left
    ASSERT_EQ(QApplication::focusWidget(), control("LbTraloitruoc"));
    EXPECT_EQ(escThenExitCode(), 0);
    EXPECT_TRUE(window());  // ended, not unloaded
}

TEST_F(Memory, ExitShowsTheMenuUnloadsTheGameAndTheNextVisitStartsAfresh)
{
    open();
    pick(1, 11);
    tick(4);
    QPointer<FrmTXanh> game = window();
    click("LBThoat");
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(host.window(Activity::Memory), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(game);

    EXPECT_FALSE(sound[0].isPlaying());
    EXPECT_EQ(sound[1].stops, 1);

    open();
    ASSERT_EQ(sound.players.size(), 4u);  // the new window's own players
    EXPECT_EQ(caption("Lbgiay"), QStringLiteral("0"));
    EXPECT_EQ(pairsRemoved(), 0);
    EXPECT_TRUE(tile(1)->isVisible());
    EXPECT_EQ(music().plays.size(), 1u);
    clickTile(1);
    EXPECT_EQ(shownPair(1), 10);  // the next deal of the sequence
}

TEST_F(Memory, UnloadingStopsBothPlayers)
{
    open();
    completeBoard();  // the applause sounds on
    ASSERT_TRUE(music().isPlaying());
    ASSERT_TRUE(effectsPlayer().isPlaying());
    ASSERT_EQ(music().stops, 0);
    host.unload(*window());
    EXPECT_FALSE(sound[0].isPlaying());
    EXPECT_FALSE(sound[1].isPlaying());
    EXPECT_EQ(sound[0].stops, 1);
    EXPECT_EQ(sound[1].stops, 1);
}

TEST_F(Memory, GlyphsTurnRedUnderTheMouseUntilItCrossesTheBackground)
{
    open();
    const QColor red(0xFF, 0, 0), normal(0xC0, 0, 0);
    const auto colour = [this](const char* name) { return control<GlyphLabel>(name)->textColor(); };
    const QPoint background(20, 300), onTile = middle(tile(1));
    for (const char* name : {"LbTraloitruoc", "LbChoiLai", "LBThoat"}) {
        QTest::mouseMove(window(), middle(control(name)));
        EXPECT_EQ(colour(name), red) << name;
        QTest::mouseMove(window(), onTile);
        EXPECT_EQ(colour(name), red) << name << " after a tile";
        // Over the disabled key the mouse reaches the window, not the background beneath it.
        QTest::mouseMove(window(), middle(control("LbChiaKhoa")));
        EXPECT_EQ(colour(name), red) << name << " after the disabled key";
        QTest::mouseMove(window(), background);
        EXPECT_EQ(colour(name), normal) << name;
    }
    completeBoard();
    QTest::mouseMove(window(), middle(control("LbChiaKhoa")));
    EXPECT_EQ(colour("LbChiaKhoa"), red);
    QTest::mouseMove(window(), background);
    EXPECT_EQ(colour("LbChiaKhoa"), normal);
    // Once answered, the board's place is bare background: the mouse there is over the background.
    click("LbChiaKhoa");
    ASSERT_TRUE(won());
    const QPoint bareBoard = middle(tile(1));
    ASSERT_FALSE(control("Imgchucmung")->geometry().contains(bareBoard));
    QTest::mouseMove(window(), middle(control("LBThoat")));
    EXPECT_EQ(colour("LBThoat"), red);
    QTest::mouseMove(window(), bareBoard);
    EXPECT_EQ(colour("LBThoat"), normal) << "over the bare board";
}

TEST_F(Memory, NamesAreMatchedWithoutRegardToCase)
{
    fs::rename(dir / "image", dir / "IMAGE");
    fs::rename(dir / "IMAGE" / "Nen", dir / "IMAGE" / "nen");
    fs::rename(dir / "IMAGE" / "so7.jpg", dir / "IMAGE" / "SO7.JPG");
    fs::rename(dir / "IMAGE" / "nen" / "a.jpg", dir / "IMAGE" / "nen" / "B.JPG");
    fs::rename(dir / "IMAGE" / "nen" / "b.jpg", dir / "IMAGE" / "nen" / "a.jpg");
    fs::copy(dir / "IMAGE" / "nen" / "a.jpg", dir / "IMAGE" / "nen" / "c.jpgx");
    fs::rename(dir / "sound", dir / "Sound");
    open();
    auto* names = control<ListBox>("lstNen");
    ASSERT_EQ(names->listCount(), 2);
    EXPECT_EQ(names->item(0), "B.JPG");
    EXPECT_EQ(names->item(1), "a.jpg");
    EXPECT_EQ(pixels(tile(7)->picture()), pixels(dir / "IMAGE" / "SO7.JPG"));
    EXPECT_EQ(music().fileName(), dir.path() / "Sound" / "NhacNen.mid");
}

TEST_F(Memory, AMissingOrUnreadableFileIsAFailureNamingIt)
{
    const char* const pipe = "pipe";
    const struct {
        const char* file;     // relative to the application folder
        const char* content;  // nullptr: removed; pipe: a named pipe in its place
        const char* message;  // part of the failure's text
    } table[] = {
        {"image/so7.jpg", nullptr, "so7.jpg\" is missing"},
        {"image/3.gif", "not a picture", "3.gif\" cannot be read as a picture"},
        {"image/Nen/a.jpg", "not a picture", "a.jpg\" cannot be read as a picture"},
        {"image/Nen/TL.txt", nullptr, "TL.txt\" is missing"},
        {"image/Nen/TL.txt", "Con ga\r\n", "holds 1 lines, but the picture folder holds 2 pictures"},
        {"image/loaphat.jpg", nullptr, "loaphat.jpg\" is missing"},
        // A pipe would hold the reader until some program wrote to it: refused before any window shows.
        {"image/so7.jpg", pipe, "so7.jpg\" is not a regular file"},
        {"image/Nen/a.jpg", pipe, "a.jpg\" is not a regular file"},
        {"image/Nen/TL.txt", pipe, "TL.txt\" is not a regular file"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.file);
        test::TempDir copy;
        fs::copy(dir.path(), copy.path(), fs::copy_options::recursive);
        std::unique_ptr<test::Fifo> fifo;
        if (row.content == pipe) {
            fs::remove(copy / row.file);
            fifo = std::make_unique<test::Fifo>(copy / row.file);
        } else if (row.content) {
            writeFile(copy / row.file, row.content);
        } else {
            fs::remove(copy / row.file);
        }
        AppFolder::setRoot(copy.path());
        try {
            host.show(Activity::Memory);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_NE(std::string(failure.what()).find(row.message), std::string::npos) << failure.what();
            EXPECT_NE(std::string(failure.what()).find(copy.path().string()), std::string::npos)
                << failure.what();
        }
        EXPECT_EQ(host.window(Activity::Memory), nullptr);
        if (fifo) {
            EXPECT_FALSE(fifo->readerWaited());
        }
    }
    // A face is read again when a turn does not match.
    AppFolder::setRoot(dir.path());
    open();
    clickTile(1);
    clickTile(2);
    fs::remove(dir / "image" / "so2.jpg");
    try {
        fire("Timer1");
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_NE(std::string(failure.what()).find("so2.jpg\" is missing"), std::string::npos)
            << failure.what();
    }
}

TEST_F(Memory, TelexAndVniAnswersAreCheckedAtEveryKeyAndRecognisedAfterEnter)
{
    const struct {
        const char* answerLine;  // UTF-8, written to the answer file in VNI
        const char* keys;
        bool wonWhileTyping;
        bool wonAfterEnter;
        QString boxAfterEnter;
    } table[] = {
        {"Con gà", "con gaf", false, true, QStringLiteral("congà")},
        {"Con gà", "con ga2", false, true, QStringLiteral("congà")},
        // The tone key's change is checked like a typed letter.
        {"Gà", "GAF", true, true, QStringLiteral("GÀ")},
        {"Gà", "ga2", true, true, QStringLiteral("gà")},
        {"Con gà", "Con gas", false, false, QStringLiteral("Congá")},
        {"Con gà", "con gaff", false, false,
         QStringLiteral("congaf")},  // the second tone key undoes the first
        // Written together, a letter the syllable cannot take begins the next: won at the last key.
        {"Con chó", "conchos", true, true, QStringLiteral("conchó")},
        {"Hòa bình", "hoafbinhf", true, true, QStringLiteral("hòabình")},
        {"Hoà bình", "hoa2binh2", true, true, QStringLiteral("hòabình")},
        {"Mặt trời", "Mawjttrowif", true, true, QStringLiteral("Mặttrời")},
        // A word that is no syllable goes back to its keys at Enter.
        {"Con chó", "user", false, false, QStringLiteral("user")},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.keys);
        writeAnswers(vniText(row.answerLine) + "\r\n" + vniText("Con voi") + "\r\n");
        open();
        activate();
        click("LbTraloitruoc");
        box()->setFocus();
        int changes = 0;
        QObject::connect(box(), &QLineEdit::textChanged, [&] { ++changes; });
        const QString keys = QString::fromLatin1(row.keys);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            ASSERT_FALSE(won()) << "before key " << i;
            const int before = changes;
            QTest::keyClicks(box(), keys.mid(i, 1));
            EXPECT_EQ(changes, before + 1) << "key " << i;
        }
        EXPECT_EQ(won(), row.wonWhileTyping);
        QTest::keyClick(box(), Qt::Key_Return);
        EXPECT_EQ(box()->text(), row.boxAfterEnter);
        EXPECT_EQ(won(), row.wonAfterEnter);
        host.unload(*window());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        random = test::FixedRandom(twoBoards());
    }
}

TEST_F(Memory, F9SwitchesTypingOffAndOnInTheAnswerBox)
{
    open();
    activate();
    completeBoard();  // the answer box opens with the focus
    ASSERT_EQ(QApplication::focusWidget(), box());
    const QString tip = QStringLiteral("Nhap dap an vao day va ket thuc bang phim Enter, dung Font VNI - ");
    QTest::keyClick(box(), Qt::Key_F9);
    EXPECT_EQ(box()->toolTip(), tip + QStringLiteral("go Telex/VNI: tat (F9)"));
    EXPECT_TRUE(box()->text().isEmpty());  // the switch key types nothing
    QTest::keyClicks(box(), QStringLiteral("con gaf"));
    QTest::keyClick(box(), Qt::Key_Return);
    EXPECT_EQ(box()->text(), QStringLiteral("congaf"));
    EXPECT_FALSE(won());
    QTest::keyClick(box(), Qt::Key_F9);
    EXPECT_EQ(box()->toolTip(), tip + QStringLiteral("go Telex/VNI: bat (F9)"));
    box()->clear();
    QTest::keyClicks(box(), QStringLiteral("con gaf"));
    EXPECT_EQ(box()->text(), QStringLiteral("con gà"));
    EXPECT_FALSE(won());
    QTest::keyClick(box(), Qt::Key_Return);
    EXPECT_TRUE(won());
}

TEST_F(Memory, TheAnswerBoxLeavesAnInputMethodsTextAsItSendsIt)
{
    open();
    click("LbTraloitruoc");
    box()->setFocus();
    QInputMethodEvent preedit(QStringLiteral("ga"), {});
    QCoreApplication::sendEvent(box(), &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("gaf"));
    QCoreApplication::sendEvent(box(), &commit);
    EXPECT_EQ(box()->text(), QStringLiteral("gaf"));
}

// The background has a framed slot where the answer box opens: empty and plain while the box is
// hidden, and a dark frame round the box on every side once it shows.
TEST_F(Memory, TheAnswerBoxOpensInTheBackgroundsSlot)
{
    open();
    const QRect r = place(box());
    const QImage closed = window()->grab().toImage();
    for (int y = r.top() + 2; y <= r.bottom() - 2; ++y)
        for (int x = r.left() + 2; x <= r.right() - 2; ++x)
            ASSERT_GT(qGray(closed.pixel(x, y)), 200) << "drawn inside the empty slot at " << x << "," << y;

    click("LbTraloitruoc");
    ASSERT_TRUE(box()->isVisible());
    const QImage opened = window()->grab().toImage();
    std::vector<QPoint> ring;
    for (int x = r.left(); x <= r.right(); ++x)
        ring.insert(ring.end(), {{x, r.top() - 2}, {x, std::min(r.bottom() + 2, opened.height() - 1)}});
    for (int y = r.top(); y <= r.bottom(); ++y)
        ring.insert(ring.end(), {{r.left() - 2, y}, {r.right() + 2, y}});
    for (const QPoint& p : ring)
        ASSERT_LT(qGray(opened.pixel(p)), 120) << "no frame beside the box at " << p.x() << "," << p.y();
}

// --- the keyboard and screen readers ---

constexpr auto Cell = QAccessible::Cell;
constexpr auto Button = QAccessible::Button;

// The arrows go round the grid: Right and Left in reading order, Down and Up down the columns,
// passing over found tiles; Return and Space turn a tile as a click does, 400 ms evaluation included.
// The first deal hides pair k behind tiles k and k + 10.
TEST_F(Memory, ArrowsGoRoundTheGridPassingFoundTilesAndReturnOrSpaceTurnsATile)
{
    open();
    activate();
    play({
        {"", "OHinh1", Cell, "Ô 1, úp", nullptr},
        {"Right", "OHinh2", Cell, "Ô 2, úp", nullptr},
        {"Left Left", "OHinh20", Cell, "Ô 20, úp", nullptr},
        {"Right", "OHinh1", Cell, "Ô 1, úp", nullptr},
        {"Up", "OHinh20", Cell, "Ô 20, úp", nullptr},
        {"Down", "OHinh1", Cell, "Ô 1, úp", nullptr},
        {"Down", "OHinh6", Cell, "Ô 6, úp", nullptr},
        {"Down Down Down", "OHinh2", Cell, "Ô 2, úp", nullptr},  // the top of the next column
        {"Up Up", "OHinh11", Cell, "Ô 11, úp", nullptr},
        {"Return", "OHinh11", Cell, "Ô 11, con trâu", nullptr},
        {"Return", "OHinh11", Cell, "Ô 11, con trâu", nullptr},  // the same tile again: still one pick
        {"Up Up", "OHinh1", Cell, "Ô 1, úp", nullptr},
        {"space", "OHinh1", Cell, "Ô 1, con trâu", nullptr},
        // The pair goes: the focus moves on to the next tile left, which says what happened.
        {"wait", "OHinh2", Cell, "Ô 2, úp", "Tìm được cặp con trâu. Còn 9 cặp."},
        {"Right", "OHinh3", Cell, "Ô 3, úp", nullptr},
        {"Left Left", "OHinh20", Cell, "Ô 20, úp", nullptr},  // past the found tile 1
        {"Down", "OHinh6", Cell, "Ô 6, úp", nullptr},         // round to the first column, past 1
        {"Down", "OHinh16", Cell, "Ô 16, úp", nullptr},       // past 11
        {"Down Up", "OHinh16", Cell, "Ô 16, úp", nullptr},
        {"Up Up", "OHinh20", Cell, "Ô 20, úp", nullptr},
        // Two pictures that differ turn back to their faces.
        {"Return Left Return", "OHinh19", Cell, "Ô 19, con cá", nullptr},
        {"Left Return", "OHinh18", Cell, "Ô 18, úp", nullptr},  // a third pick waits for the evaluation
        {"Right", "OHinh19", Cell, "Ô 19, con cá", nullptr},
        {"wait", "OHinh19", Cell, "Ô 19, úp", "Không phải một cặp: măng tre và con cá."},
        {"Right", "OHinh20", Cell, "Ô 20, úp", nullptr},
    });
}

// Tab and Shift+Tab go round in one order: the loudspeaker, the grid, the answer box, the key, the
// answer-box glyph, play again, exit; the hidden box and the disabled key are passed over, and the
// grid is entered where the focus left it. Return and Space act as a click does.
TEST_F(Memory, TabGoesRoundTheGlyphsAndTheAnswerBoxInOneOrder)
{
    open();
    activate();
    const auto Text = QAccessible::EditableText;
    play({
        {"Tab", "LbTraloitruoc", Button, "Mở ô trả lời", nullptr},
        {"Tab", "LbChoiLai", Button, "Chơi lại", nullptr},
        {"Tab", "LBThoat", Button, "Thoát", nullptr},
        {"Tab", "ImgLoa", Button, "Tắt nhạc", nullptr},
        {"Tab", "OHinh1", Cell, "Ô 1, úp", nullptr},
        {"Right Right Tab shift+Tab", "OHinh3", Cell, "Ô 3, úp", nullptr},
        {"shift+Tab", "ImgLoa", Button, "Tắt nhạc", nullptr},
        {"space", "ImgLoa", Button, "Bật nhạc", nullptr},
        {"shift+Tab shift+Tab shift+Tab", "LbTraloitruoc", Button, "Mở ô trả lời", nullptr},
        {"Return", "LbTraloitruoc", Button, "Đóng ô trả lời", nullptr},
        {"shift+Tab", "TxtTraloi", Text, "Câu trả lời", "Gõ tên hình ẩn rồi nhấn Enter"},
        {"shift+Tab", "OHinh3", Cell, "Ô 3, úp", nullptr},
        {"Tab Tab", "LbTraloitruoc", Button, "Đóng ô trả lời", nullptr},
        {"space", "LbTraloitruoc", Button, "Mở ô trả lời", nullptr},
        {"shift+Tab", "OHinh3", Cell, "Ô 3, úp", nullptr},
    });
    EXPECT_FALSE(music().isPlaying());
    EXPECT_FALSE(box()->isVisible());
    keys("shift+Tab Return");
    EXPECT_TRUE(music().isPlaying());

    // Play again by keys: a new board, and the focus back on the grid.
    keys("Tab Right Return");
    ASSERT_EQ(shownPair(4), 4);
    keys("Tab Tab");
    ASSERT_EQ(focusName(), QStringLiteral("LbChoiLai"));
    keys("Return");
    EXPECT_EQ(focusName(), QStringLiteral("OHinh1"));
    EXPECT_EQ(shownPair(4), 0);
    EXPECT_EQ(heard(tile(4)).name, QStringLiteral("Ô 4, úp"));
    // Exit by keys.
    keys("shift+Tab shift+Tab");
    ASSERT_EQ(focusName(), QStringLiteral("LBThoat"));
    keys("space");
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(host.window(Activity::Memory), nullptr);
}

// Nothing hidden and nothing that only shows, the clock included, ever holds the focus: the hidden
// lists hold the answer, which a screen reader would read out. Every board starts on the grid.
TEST_F(Memory, OnlyTheTilesGlyphsAndAShownAnswerBoxHoldTheFocus)
{
    open();
    activate();
    EXPECT_EQ(focusName(), QStringLiteral("OHinh1"));
    EXPECT_EQ(control("lstNen")->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(control("LstDapan")->focusPolicy(), Qt::NoFocus);
    std::set<QString> held;
    for (int i = 0; i < 24; ++i) {
        keys(i < 12 ? "Tab" : "shift+Tab");
        held.insert(focusName());
    }
    for (const QString& name : held)
        EXPECT_TRUE(name.startsWith(QStringLiteral("OHinh")) || name == "ImgLoa" || name == "LbTraloitruoc" ||
                    name == "LbChoiLai" || name == "LBThoat")
            << name.toStdString();
    EXPECT_TRUE(held.count(QStringLiteral("LBThoat")));
    // Only the focused control says it has the focus: no entry of a hidden list does.
    std::vector<std::string> focused;
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* a) {
        if (a->state().focused)
            focused.push_back((a->object() ? a->object()->objectName() : QString()).toStdString() + " " +
                              a->text(QAccessible::Name).toStdString());
        for (int i = 0; i < a->childCount(); ++i)
            if (QAccessibleInterface* child = a->child(i))
                walk(child);
    };
    walk(QAccessible::queryAccessibleInterface(window()));
    EXPECT_EQ(focused, std::vector<std::string>{focusName().toStdString() + " " +
                                                heard(QApplication::focusWidget()).name.toStdString()});
    for (const char* display : {"Lbphut", "Lbgiay", "Label2", "LbDapan", "Imgchucmung", "HINH1"})
        EXPECT_EQ(control(display)->focusPolicy(), Qt::NoFocus) << display;

    // A found tile hands the focus on; a board start takes it back to the grid from the glyphs.
    clickTile(1);
    clickTile(11);
    fire("Timer1");
    keys("Tab");
    playAgain();  // the mouse: the keyboard focus goes to the new board's grid all the same
    EXPECT_EQ(focusName(), QStringLiteral("OHinh1"));
}

// The whole board and its answer by keys alone: every pair said as it is found, the board's end
// said in the answer box that takes the focus, the key reached by Tab and the answer said.
TEST_F(Memory, AWholeBoardAndItsAnswerByKeys)
{
    open();
    activate();
    for (int n = 1; n <= memory::PairCount; ++n) {
        SCOPED_TRACE(n);
        const QString at = focusName();
        const int k = at.mid(5).toInt();
        ASSERT_TRUE(at.startsWith(QStringLiteral("OHinh")) && (k == n || k == n + 10)) << at.toStdString();
        const int partner = k == n ? n + 10 : n;
        keys("Return");
        for (int i = 0; i < 20 && focusName() != QStringLiteral("OHinh%1").arg(partner); ++i)
            keys("Right");
        keys("Return wait");
        if (n < memory::PairCount) {
            EXPECT_EQ(heard(QApplication::focusWidget()).description,
                      QStringLiteral("Tìm được cặp %1. Còn %2 cặp.")
                          .arg(QString::fromUtf8(memory::pairName(n)))
                          .arg(memory::PairCount - n));
        }
    }
    EXPECT_EQ(pairsRemoved(), 10);
    play({
        {"", "TxtTraloi", QAccessible::EditableText, "Câu trả lời", "Đã tìm hết 10 cặp! Hình ẩn là gì?"},
        {"Tab", "LbChiaKhoa", Button, "Xem đáp án", nullptr},
        {"Return", "TxtTraloi", QAccessible::EditableText, "Câu trả lời", "Đúng rồi! Chúc mừng bạn."},
    });
    EXPECT_TRUE(won());
    EXPECT_EQ(box()->text(), QStringLiteral("Congà"));
    EXPECT_FALSE(control("LbChiaKhoa")->isEnabled());
    // Moving on leaves the news behind: the box says its own description again.
    keys("Tab shift+Tab");
    EXPECT_EQ(heard(box()).description, QStringLiteral("Gõ tên hình ẩn rồi nhấn Enter"));
}

// The focus mark: none while only the mouse is used, a frame around the focused control from the
// first key on, following the focus, and gone again at a mouse press.
TEST_F(Memory, TheFocusMarkShowsAroundTheFocusOnceAKeyIsUsed)
{
    open();
    activate();
    auto* mark = control<FocusMark>("FocusMark");
    EXPECT_FALSE(mark->marked());
    QTest::keyClick(window()->windowHandle(), Qt::Key_Shift);  // a modifier alone is no key used yet
    EXPECT_FALSE(mark->marked());
    const auto framed = [&](QWidget* c) {
        return mark->marked() == c && mark->ringBox().contains(place(c)) &&
               !place(c).contains(mark->ringBox());
    };
    keys("Right");
    EXPECT_TRUE(framed(tile(2)));
    // Drawn in the glyphs' red over the art, a white line inside it.
    const QImage shot = window()->grab().toImage();
    const QRect at = place(tile(2));
    EXPECT_EQ(QColor(shot.pixel(at.left() - 3, at.center().y())), QColor(0xC0, 0, 0));
    EXPECT_EQ(QColor(shot.pixel(at.center().x(), at.top() - 3)), QColor(0xC0, 0, 0));
    keys("Tab");
    EXPECT_TRUE(framed(control("LbTraloitruoc")));
    QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(20, 300));
    EXPECT_FALSE(mark->marked());
    keys("shift+Tab");
    EXPECT_TRUE(framed(tile(2)));
    // A found tile's mark moves on with the focus.
    keys("Return Down Down Return wait");
    ASSERT_TRUE(tile(2)->isHidden());
    EXPECT_TRUE(framed(tile(13)));
}

// A screen reader's press action does what a click does, and a disabled glyph offers none.
TEST_F(Memory, AScreenReadersPressActsAsAClick)
{
    open();
    const auto press = [](QWidget* c) {
        QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(c)->actionInterface();
        if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
            return false;
        actions->doAction(QAccessibleActionInterface::pressAction());
        return true;
    };
    EXPECT_TRUE(press(control("ImgLoa")));
    EXPECT_FALSE(music().isPlaying());
    EXPECT_EQ(heard(control("ImgLoa")).name, QStringLiteral("Bật nhạc"));
    EXPECT_TRUE(press(tile(4)));
    EXPECT_EQ(shownPair(4), 4);
    EXPECT_EQ(heard(tile(4)).name, QStringLiteral("Ô 4, quả xoài"));
    EXPECT_FALSE(press(control("LbChiaKhoa")));
    EXPECT_TRUE(press(control("LbTraloitruoc")));
    EXPECT_TRUE(box()->isVisible());
    EXPECT_EQ(heard(control("LbTraloitruoc")).name, QStringLiteral("Đóng ô trả lời"));
}

// The box hidden while it holds the focus gives it back to the grid, at the tile it came from.
TEST_F(Memory, TheAnswerBoxHiddenWithTheFocusGivesItBackToTheGrid)
{
    open();
    activate();
    keys("Right Right");
    click("LbTraloitruoc");
    keys("Tab");
    ASSERT_EQ(focusName(), QStringLiteral("TxtTraloi"));
    click("LbTraloitruoc");
    EXPECT_FALSE(box()->isVisible());
    EXPECT_EQ(focusName(), QStringLiteral("OHinh3"));
}
