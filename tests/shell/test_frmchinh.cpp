// SPDX-License-Identifier: GPL-3.0-or-later
#define QTEST_QPA_MOUSE_HANDLING  // events go through the window, which finds the control under the mouse
#include "common/appfolder.h"
#include "shell/frmchinh.h"
#include "tests/support/recordingsound.h"
#include "tests/support/testsupport.h"
#include "ui/focusmark.h"
#include "ui/host.h"
#include "ui/window.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace tucngu;

namespace {

template <typename T = Control> T* control(QWidget& window, const char* name)
{
    T* c = window.findChild<T*>(QString::fromLatin1(name));
    if (!c)
        ADD_FAILURE() << "no control " << name;
    return c;
}

// An activity window that only records its load and unload handling.
class FakeActivity : public Window {
public:
    FakeActivity(Host& host, int& loads, int& unloads)
        : Window(host, {.name = "FakeActivity",
                        .title = QStringLiteral("Fake"),
                        .widthTwips = 3000,
                        .heightTwips = 3000,
                        .offsetTwips = 0,
                        .flags = Qt::Tool}),
          loads_(loads), unloads_(unloads)
    {
    }

protected:
    void Form_Load() override { ++loads_; }
    void Form_Unload() override { ++unloads_; }

private:
    int& loads_;
    int& unloads_;
};

class MainMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppFolder::setRoot(test::appDir());
        FocusMark::forgetKeys();
        menu = std::make_unique<FrmChinh>(host, sound);
        host.setMainMenu(menu.get());
        menu->load();
        menu->present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    }
    void TearDown() override
    {
        // The mouse stays where a test left it: park it away from every window.
        QTest::mouseMove(menu.get(), QPoint(-50, -50));
        for (Activity a : allActivities)
            if (Window* w = host.window(a))
                host.unload(*w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void registerFake(Activity activity)
    {
        host.registerActivity(activity, [this](Host& h) {
            ++made;
            return std::make_unique<FakeActivity>(h, loads, unloads);
        });
    }

    void moveTo(QPoint p) { QTest::mouseMove(menu.get(), p); }
    void moveToBackground() { moveTo(background); }
    bool shown(const char* name) { return control(*menu, name)->isVisible(); }
    int plays() { return static_cast<int>(sound[0].plays.size()); }
    test::RecordingPlayer& bubble() { return sound[0]; }

    // Spots of the window: bare background, the middle of each icon area, a preview beside its area.
    const QPoint background{60, 60};
    const QPoint browserArea{356, 72};
    const QPoint assemblyArea{356, 216};
    const QPoint memoryArea{356, 368};
    const QPoint assemblyPreviewOnly{270, 160};
    Host host;
    test::RecordingSound sound;
    std::unique_ptr<FrmChinh> menu;
    int made = 0;
    int loads = 0;
    int unloads = 0;
};

}  // namespace

TEST_F(MainMenu, ControlsStandAtTheirPlacesWithTheirLooks)
{
    const struct {
        const char* name;
        QRect geometry;
        bool visible;
        QString text;
    } table[] = {
        {"LbCdao", {456, 56, 41, 57}, false, QStringLiteral("Tục Ngữ")},
        {"LbRCau", {456, 200, 65, 57}, false, QStringLiteral("Ráp Câu")},
        {"LbTXanh", {456, 336, 65, 57}, false, QStringLiteral("Trúc Xanh")},
        {"LbExit", {496, 416, 25, 25}, true, QString()},
        {"Image3", {312, 40, 89, 65}, true, QString()},
        {"Image2", {312, 176, 89, 81}, true, QString()},
        {"Image1", {312, 328, 89, 81}, true, QString()},
        {"ImgCdao", {256, 8, 195, 146}, false, QString()},
        {"ImgRCau", {256, 144, 195, 146}, false, QString()},
        {"ImgTXanh", {256, 288, 195, 146}, false, QString()},
    };
    for (const auto& row : table) {
        Control* c = control(*menu, row.name);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->geometry(), row.geometry) << row.name;
        EXPECT_EQ(c->isVisible(), row.visible) << row.name;
        c->show();
        EXPECT_EQ(c->text(), row.text) << row.name;
        EXPECT_FALSE(c->autoFillBackground()) << row.name;
    }
    EXPECT_EQ(menu->size(), QSize(534, 451));
    EXPECT_TRUE(menu->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(menu->windowFlags() & Qt::Tool);  // no task bar button
    EXPECT_FALSE(menu->windowIcon().isNull());
    EXPECT_EQ(menu->windowTitle(), QStringLiteral("Form1"));
    EXPECT_TRUE(QGuiApplication::applicationDisplayName() == QGuiApplication::applicationName());
    EXPECT_TRUE(menu->testAttribute(Qt::WA_AlwaysShowToolTips));

    for (const char* caption : {"LbCdao", "LbRCau", "LbTXanh"}) {
        Control* c = control(*menu, caption);
        EXPECT_EQ(c->font().family(), QStringLiteral("Liberation Serif"));
        EXPECT_EQ(c->font().pixelSize(), 19);
        EXPECT_TRUE(c->font().bold());
        EXPECT_TRUE(c->wordWrap());
        EXPECT_EQ(c->textColor(), QApplication::palette().color(QPalette::HighlightedText));
    }
    auto* exit = control<GlyphLabel>(*menu, "LbExit");
    EXPECT_EQ(exit->toolTip(), QStringLiteral("Thoat ..."));
    EXPECT_EQ(exit->glyph(), u'\uF00D');
    EXPECT_EQ(exit->pixelSize(), 21);
    EXPECT_EQ(exit->textColor(), QColor(Qt::white));
    auto* contact = control<GlyphLabel>(*menu, "LbTraloitruoc");
    EXPECT_EQ(contact->caption(), 's');
    EXPECT_EQ(contact->pos(), QPoint(472, 416));
    EXPECT_TRUE(contact->isVisible());
    EXPECT_TRUE(contact->toolTip().contains('@'));
    for (const char* preview : {"ImgCdao", "ImgRCau", "ImgTXanh"})
        EXPECT_EQ(control(*menu, preview)->pixmap().size(), QSize(195, 146)) << preview;
}

TEST_F(MainMenu, HiddenPreviewsAndCaptionsGetReadyRightAfterTheFirstFrame)
{
    for (int i = 0; i < 50 && control(*menu, "ImgTXanh")->pixmap().isNull(); ++i)
        QTest::qWait(10);
    for (const char* name : {"ImgCdao", "ImgRCau", "ImgTXanh"}) {
        EXPECT_FALSE(shown(name)) << name;
        EXPECT_EQ(control(*menu, name)->pixmap().size(), QSize(195, 146)) << name;
    }
    for (const char* name : {"LbCdao", "LbRCau", "LbTXanh"}) {
        EXPECT_FALSE(shown(name)) << name;
        EXPECT_FALSE(control(*menu, name)->text().isEmpty()) << name;
    }
}

TEST_F(MainMenu, IconAreasLieAboveTheirPreviews)
{
    for (const char* name : {"ImgCdao", "ImgRCau", "ImgTXanh"})
        control(*menu, name)->show();
    EXPECT_EQ(menu->childAt(browserArea)->objectName(), QStringLiteral("Image3"));
    EXPECT_EQ(menu->childAt(assemblyArea)->objectName(), QStringLiteral("Image2"));
    EXPECT_EQ(menu->childAt(memoryArea)->objectName(), QStringLiteral("Image1"));
    EXPECT_EQ(menu->childAt(assemblyPreviewOnly)->objectName(), QStringLiteral("ImgRCau"));
    EXPECT_EQ(menu->childAt(background), nullptr);
}

TEST_F(MainMenu, EntryFromTheBackgroundShowsOnePreviewAndSoundsOnce)
{
    moveToBackground();
    EXPECT_EQ(bubble().fileName(), AppFolder::resolve("sound\\Bubble.wav"));
    EXPECT_EQ(bubble().volume, -600);
    moveTo(assemblyArea);
    EXPECT_TRUE(shown("ImgRCau"));
    EXPECT_TRUE(shown("LbRCau"));
    for (const char* other : {"ImgCdao", "LbCdao", "ImgTXanh", "LbTXanh"})
        EXPECT_FALSE(shown(other)) << other;
    EXPECT_EQ(plays(), 1);
    for (int dx = 1; dx < 20; dx += 3)
        moveTo(assemblyArea + QPoint(dx, dx));
    EXPECT_EQ(plays(), 1);
}

TEST_F(MainMenu, PreviewStaysWhileTheMouseStaysOffTheBackground)
{
    moveToBackground();
    moveTo(assemblyArea);
    moveTo(assemblyPreviewOnly);
    EXPECT_TRUE(shown("ImgRCau"));
    moveTo(assemblyArea);
    EXPECT_EQ(plays(), 1);
    EXPECT_TRUE(shown("ImgRCau"));
    // Captions and glyphs are not background either.
    moveTo({470, 210});
    moveTo({500, 425});
    EXPECT_TRUE(shown("ImgRCau"));
    moveToBackground();
    EXPECT_FALSE(shown("ImgRCau"));
    EXPECT_FALSE(shown("LbRCau"));
}

TEST_F(MainMenu, FirstMoveAfterStartShowsThePreviewSilently)
{
    moveTo(memoryArea);
    EXPECT_TRUE(shown("ImgTXanh"));
    EXPECT_TRUE(shown("LbTXanh"));
    EXPECT_EQ(plays(), 0);
    EXPECT_TRUE(bubble().fileName().empty());
}

TEST_F(MainMenu, EachEntryAcrossTheBackgroundSoundsOnce)
{
    moveToBackground();
    moveTo(browserArea);
    moveToBackground();
    moveTo(assemblyArea);
    moveToBackground();
    moveTo(memoryArea);
    EXPECT_EQ(plays(), 3);
    EXPECT_TRUE(shown("ImgTXanh"));
    EXPECT_FALSE(shown("ImgCdao"));
    EXPECT_FALSE(shown("ImgRCau"));
}

TEST_F(MainMenu, ActivityWindowIsMadeOnFirstShowAndDiscardedOnUnload)
{
    registerFake(Activity::Assembly);
    moveToBackground();
    moveTo(assemblyArea);
    QTest::mouseClick(menu.get(), Qt::LeftButton, {}, assemblyArea);
    EXPECT_FALSE(menu->isVisible());
    QPointer<Window> first = host.window(Activity::Assembly);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(loads, 1);

    // Showing again while loaded keeps the one instance and does not load it again.
    host.show(Activity::Assembly);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(loads, 1);

    // The activity ends: it unloads itself and shows the menu as it was left.
    host.unload(*first);
    host.showMainMenu();
    EXPECT_EQ(unloads, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    EXPECT_EQ(host.window(Activity::Assembly), nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(shown("ImgRCau"));
    // The cue is still disarmed, and the background arms it again.
    const int before = plays();
    moveTo(assemblyArea + QPoint(3, 3));
    EXPECT_EQ(plays(), before);
    moveToBackground();
    EXPECT_FALSE(shown("ImgRCau"));
    moveTo(assemblyArea);
    EXPECT_EQ(plays(), before + 1);

    moveTo(assemblyArea);
    QTest::mouseClick(menu.get(), Qt::LeftButton, {}, assemblyArea);
    EXPECT_EQ(made, 2);  // a fresh window for the next visit
    EXPECT_EQ(loads, 2);
}

TEST_F(MainMenu, EachIconAreaOpensItsOwnActivity)
{
    const struct {
        QPoint area;
        Activity activity;
    } table[] = {
        {browserArea, Activity::Browser}, {assemblyArea, Activity::Assembly}, {memoryArea, Activity::Memory}};
    for (Activity a : allActivities)
        registerFake(a);
    for (const auto& row : table) {
        moveTo(row.area);
        QTest::mouseClick(menu.get(), Qt::LeftButton, {}, row.area);
        Window* w = host.window(row.activity);
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible());
        for (Activity other : allActivities) {
            if (other != row.activity) {
                EXPECT_EQ(host.window(other), nullptr);
            }
        }
        host.unload(*w);
        host.showMainMenu();
    }
    EXPECT_EQ(made, 3);
}

TEST_F(MainMenu, ClosingAnActivityWindowFromTheDesktopUnloadsItAndBringsBackTheMenu)
{
    registerFake(Activity::Memory);
    moveTo(memoryArea);
    QTest::mouseClick(menu.get(), Qt::LeftButton, {}, memoryArea);
    QPointer<Window> window = host.window(Activity::Memory);
    ASSERT_TRUE(window);
    QTimer::singleShot(0, window, [window] { window->close(); });
    QTimer::singleShot(300, [] { QCoreApplication::exit(5); });
    EXPECT_EQ(QApplication::exec(), 5);  // the program goes on
    EXPECT_EQ(unloads, 1);
    EXPECT_FALSE(window);
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(MainMenu, ClosingTheMenuFromTheDesktopEndsTheProgram)
{
    QTimer::singleShot(0, [&] { menu->close(); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QApplication::exec(), 0);
}

TEST_F(MainMenu, ClicksOutsideTheIconAreasDoNothing)
{
    for (Activity a : allActivities)
        registerFake(a);
    moveToBackground();
    moveTo(assemblyArea);
    for (QPoint p : {assemblyPreviewOnly, QPoint(470, 210), background, QPoint(480, 425)})
        QTest::mouseClick(menu.get(), Qt::LeftButton, {}, p);
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(MainMenu, AnActivityWithoutItsWindowOnlyPreviews)
{
    moveTo(browserArea);
    QTest::mouseClick(menu.get(), Qt::LeftButton, {}, browserArea);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(shown("ImgCdao"));
    EXPECT_EQ(host.window(Activity::Browser), nullptr);
}

TEST_F(MainMenu, ExitGlyphKeepsItsColourAndEndsTheProgram)
{
    auto* exit = control<GlyphLabel>(*menu, "LbExit");
    moveTo(exit->geometry().center());
    EXPECT_EQ(exit->textColor(), QColor(Qt::white));
    QTimer::singleShot(0, [&] { QTest::mouseClick(exit, Qt::LeftButton); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QApplication::exec(), 0);
}

// A key pressed where the focus is, then the control that has it, as a screen reader hears it.
TEST_F(MainMenu, KeysMoveOverTheActivitiesAndTheExitGlyphInAFixedOrder)
{
    QApplication::setActiveWindow(menu.get());
    const struct {
        Qt::Key key;
        const char* focused;
        const char* name;
    } rows[] = {
        {Qt::Key_unknown, "Image3", "Tục Ngữ"}, {Qt::Key_Down, "Image2", "Ráp Câu"},
        {Qt::Key_Down, "Image1", "Trúc Xanh"},  {Qt::Key_Down, "LbExit", "Thoát"},
        {Qt::Key_Down, "Image3", "Tục Ngữ"},    {Qt::Key_Up, "LbExit", "Thoát"},
        {Qt::Key_Up, "Image1", "Trúc Xanh"},    {Qt::Key_Tab, "LbExit", "Thoát"},
        {Qt::Key_Tab, "Image3", "Tục Ngữ"},     {Qt::Key_Tab, "Image2", "Ráp Câu"},
        {Qt::Key_Backtab, "Image3", "Tục Ngữ"},
    };
    int number = 0;
    for (const auto& row : rows) {
        ++number;
        if (row.key != Qt::Key_unknown)
            QTest::keyClick(QApplication::focusWidget(), row.key);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus) << "row " << number;
        EXPECT_EQ(focus->objectName().toStdString(), row.focused) << "row " << number;
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(focus);
        EXPECT_EQ(heard->role(), QAccessible::Button) << "row " << number;
        EXPECT_EQ(heard->text(QAccessible::Name).toStdString(), row.name) << "row " << number;
    }
    // Nothing a screen reader finds is nameless.
    for (Control* c : menu->findChildren<Control*>())
        if (c->isVisible()) {
            EXPECT_FALSE(QAccessible::queryAccessibleInterface(c)->text(QAccessible::Name).isEmpty())
                << c->objectName().toStdString();
        }
    // Nothing hidden, and nothing else, takes the focus.
    for (QWidget* w : menu->findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus) {
            const std::string name = w->objectName().toStdString();
            EXPECT_TRUE(name == "Image1" || name == "Image2" || name == "Image3" || name == "LbExit") << name;
        }
}

TEST_F(MainMenu, AFocusedActivityPreviewsAsHoverDoesWithTheCueOncePerEntry)
{
    QApplication::setActiveWindow(menu.get());
    auto* marks = menu->findChild<FocusMark*>();
    ASSERT_TRUE(marks);
    EXPECT_EQ(marks->marked(), nullptr);  // a mouse user sees the menu as designed
    EXPECT_FALSE(shown("ImgCdao"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(marks->marked(), control(*menu, "Image2"));
    EXPECT_TRUE(shown("ImgRCau"));
    EXPECT_TRUE(shown("LbRCau"));
    EXPECT_FALSE(shown("ImgCdao"));
    EXPECT_EQ(plays(), 1);
    EXPECT_EQ(bubble().fileName(), AppFolder::resolve("sound\\Bubble.wav"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(shown("ImgTXanh"));
    EXPECT_FALSE(shown("ImgRCau"));
    EXPECT_EQ(plays(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // the exit glyph: the preview stays
    EXPECT_TRUE(shown("ImgTXanh"));
    EXPECT_EQ(plays(), 2);
    // The mouse moving on inside the focused oval plays nothing more.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(plays(), 3);
    moveTo(memoryArea);
    moveTo(memoryArea + QPoint(3, 3));
    EXPECT_EQ(plays(), 3);
}

TEST_F(MainMenu, AFirstKeyThatMovesNothingPreviewsTheTopActivityOnce)
{
    QApplication::setActiveWindow(menu.get());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Shift);
    QTest::qWait(20);
    EXPECT_TRUE(shown("ImgCdao"));
    EXPECT_TRUE(shown("LbCdao"));
    EXPECT_EQ(plays(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Shift);
    QTest::qWait(20);
    EXPECT_EQ(plays(), 1);
}

TEST_F(MainMenu, ReturnAndSpaceOpenTheFocusedActivity)
{
    for (Activity a : allActivities)
        registerFake(a);
    const struct {
        Qt::Key move;
        Qt::Key act;
        Activity opened;
    } rows[] = {{Qt::Key_unknown, Qt::Key_Return, Activity::Browser},
                {Qt::Key_Down, Qt::Key_Space, Activity::Assembly},
                {Qt::Key_Down, Qt::Key_Enter, Activity::Memory}};
    for (const auto& row : rows) {
        QApplication::setActiveWindow(menu.get());
        if (row.move != Qt::Key_unknown)
            QTest::keyClick(QApplication::focusWidget(), row.move);
        QTest::keyClick(QApplication::focusWidget(), row.act);
        EXPECT_FALSE(menu->isVisible());
        Window* w = host.window(row.opened);
        ASSERT_TRUE(w);
        host.unload(*w);
        host.showMainMenu();
    }
    EXPECT_EQ(made, 3);
}

TEST_F(MainMenu, CtrlQEndsTheProgramAndReturnOnTheExitGlyphToo)
{
    for (Qt::Key key : {Qt::Key_Q, Qt::Key_Return}) {
        QApplication::setActiveWindow(menu.get());
        QTimer::singleShot(0, [&] {
            if (key == Qt::Key_Q) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
            } else {
                control(*menu, "LbExit")->setFocus();
                QTest::keyClick(control(*menu, "LbExit"), Qt::Key_Return);
            }
        });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(7); });
        EXPECT_EQ(QApplication::exec(), 0) << key;
    }
}
