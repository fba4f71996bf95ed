// SPDX-License-Identifier: GPL-3.0-or-later
#define QTEST_QPA_MOUSE_HANDLING  // events go through the window, which finds the control under the mouse
#include "common/failure.h"
#include "common/twips.h"
#include "ui/controlarray.h"
#include "ui/controls.h"
#include "ui/glyph.h"
#include "ui/host.h"
#include "ui/picture.h"
#include "ui/window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace tucngu;

namespace {

class TestWindow : public Window {
public:
    explicit TestWindow(Host& host, QString background = {})
        : Window(host, {.name = "TestWindow",
                        .title = QStringLiteral("Form1"),
                        .widthTwips = 6000,
                        .heightTwips = 4500,
                        .offsetTwips = -200,
                        .flags = Qt::Tool | Qt::FramelessWindowHint,
                        .background = std::move(background),
                        .fill = Qt::black})
    {
    }
    int backgroundMoves = 0;

protected:
    void Form_MouseMove() override
    {
        ++backgroundMoves;
        restoreGlyphColours();
    }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<TestWindow>(host);
        a = new Control(window.get(), QStringLiteral("A"));
        a->setTwips(150, 150, 1500, 1500);  // 10,10 100x100
        b = new Control(window.get(), QStringLiteral("B"));
        b->setTwips(2250, 150, 1500, 1500);  // 150,10 100x100
        for (Control* c : {a, b}) {
            QObject::connect(c, &Control::clicked,
                             [this, c] { clicks.push_back(c->objectName() + "-click"); });
            QObject::connect(c, &Control::doubleClicked,
                             [this, c] { clicks.push_back(c->objectName() + "-dbl"); });
        }
        window->load();
        window->present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override { QTest::mouseMove(window.get(), QPoint(-50, -50)); }

    void press(QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(window.get(), button, {}, p);
    }
    void release(QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(window.get(), button, {}, p);
    }
    QStringList got() const { return QStringList(clicks.begin(), clicks.end()); }
    // Element 1 of tiles, adopted and shown at 10,200.
    Control& adoptShown(ControlArray<Control>& tiles)
    {
        auto* first = new Control(window.get(), QString());
        first->setTwips(150, 3000, 600, 600);
        tiles.adopt(1, first);
        first->show();
        return *first;
    }
    // Element index of tiles, loaded and shown at 100,200.
    static Control& loadShown(ControlArray<Control>& tiles, int index)
    {
        Control& element = tiles.load(index);
        element.move(100, 200);
        element.show();
        return element;
    }

    Host host;
    std::unique_ptr<TestWindow> window;
    Control* a = nullptr;
    Control* b = nullptr;
    std::vector<QString> clicks;
    const QPoint inA{50, 50};
    const QPoint inB{200, 50};
    const QPoint bare{300, 200};
};

}  // namespace

// A click is the left button pressed and released inside the same enabled, visible control.
TEST_F(WindowTest, ClickIsPressAndReleaseInsideTheSameControl)
{
    press(inA);
    release(inA);
    EXPECT_EQ(got(), QStringList{"A-click"});
}

TEST_F(WindowTest, NoClickWithoutPressAndReleaseInOneControl)
{
    const struct {
        const char* what;
        QPoint pressAt;
        QPoint releaseAt;
        Qt::MouseButton button;
    } table[] = {
        {"released outside the control", inA, bare, Qt::LeftButton},
        {"pressed on one control, released on another", inA, inB, Qt::LeftButton},
        {"pressed on the window, released on a control", bare, inA, Qt::LeftButton},
        {"the right button", inA, inA, Qt::RightButton},
    };
    for (const auto& row : table) {
        clicks.clear();
        press(row.pressAt, row.button);
        release(row.releaseAt, row.button);
        EXPECT_TRUE(clicks.empty()) << row.what;
    }
}

TEST_F(WindowTest, AControlHiddenOrDisabledAfterThePressGivesNoClick)
{
    press(inA);
    a->hide();
    release(inA);
    a->show();

    press(inA);
    a->setEnabled(false);
    release(inA);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(WindowTest, DoubleClickRaisesOneClickAndOneDoubleClick)
{
    // Two clicks on Save in quick succession must store once.
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, inA);
    EXPECT_EQ(got(), (QStringList{"A-click", "A-dbl"}));
}

TEST_F(WindowTest, MouseOverADisabledControlReachesTheWindow)
{
    a->setEnabled(false);
    QTest::mouseMove(window.get(), inA);
    EXPECT_GE(window->backgroundMoves, 1);
}

TEST_F(WindowTest, WindowKeepsItsDesignedTitleSizeAndPlace)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Form1"));
    EXPECT_EQ(window->objectName(), QStringLiteral("TestWindow"));
    EXPECT_EQ(window->size(), QSize(400, 300));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window->pos(), windowPlacement(screen, {6000, 4500}, -200));
    EXPECT_TRUE(window->testAttribute(Qt::WA_AlwaysShowToolTips));
}

TEST(Window, BackgroundIsDrawnAtItsNaturalSizeOverTheFill)
{
    Host host;
    QPixmap picture(100, 50);
    picture.fill(Qt::red);
    const QString file = QDir::temp().filePath(QStringLiteral("tucngu-window-background.png"));
    ASSERT_TRUE(picture.save(file));
    TestWindow window(host, file);
    const QImage shot = window.grab().toImage();
    QFile::remove(file);
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(99, 49), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(150, 10), QColor(Qt::black));  // the fill beside the picture
    EXPECT_EQ(shot.pixelColor(10, 80), QColor(Qt::black));
}

// Under the mouse a glyph button turns red; the window's background move gives back its colour.
TEST_F(WindowTest, GlyphButtonTurnsRedUntilTheBackgroundRestoresIt)
{
    auto* save = new GlyphLabel(window.get(), QStringLiteral("LbSave"), SymbolFont::Wingdings, '<', 24, false,
                                vbColor(0x000040C0));
    save->setTurnsRedUnderMouse(true);
    save->setTwips(150, 2400, 600, 600);
    auto* exit = new GlyphLabel(window.get(), QStringLiteral("LbExit"), SymbolFont::Webdings, 'r', 15.75,
                                false, vbColor(0x00FFFFFF));
    exit->setTwips(1500, 2400, 600, 600);
    save->show();
    exit->show();
    QTest::mouseMove(window.get(), save->geometry().center());
    QTest::mouseMove(window.get(), exit->geometry().center());
    EXPECT_EQ(save->textColor(), QColor(Qt::red));  // leaving a glyph does not restore it
    EXPECT_EQ(exit->textColor(), QColor(Qt::white));
    QTest::mouseMove(window.get(), bare);
    EXPECT_EQ(save->textColor(), QColor(0xC0, 0x40, 0x00));
}

// Control arrays: element 1 is designed; loaded elements copy it but start hidden.
TEST_F(WindowTest, LoadedElementCopiesElementOneButStartsHidden)
{
    ControlArray<Control> tiles(QStringLiteral("Label"));
    auto* first = new Control(window.get(), QString());
    first->setTwips(600, 480, 720, 375);
    first->setText(QStringLiteral("Label"));
    first->setFont(QFont(QStringLiteral("Liberation Serif"), 14, QFont::Bold));
    first->setTextColor(Qt::darkGreen);
    first->setAutoFillBackground(true);
    first->setToolTip(QStringLiteral("tip"));
    first->setTag("3");
    first->setCursor(Qt::PointingHandCursor);
    first->setAlignment(Qt::AlignCenter);
    tiles.adopt(1, first);
    first->show();

    Control& second = tiles.load(2);
    EXPECT_EQ(first->objectName(), QStringLiteral("Label1"));
    EXPECT_EQ(second.objectName(), QStringLiteral("Label2"));
    EXPECT_FALSE(second.isVisible());
    EXPECT_EQ(second.parentWidget(), window.get());
    EXPECT_EQ(second.geometry(), first->geometry());
    EXPECT_EQ(second.text(), QStringLiteral("Label"));
    EXPECT_EQ(second.font(), first->font());
    EXPECT_EQ(second.textColor(), QColor(Qt::darkGreen));
    EXPECT_TRUE(second.autoFillBackground());
    EXPECT_EQ(second.toolTip(), QStringLiteral("tip"));
    EXPECT_EQ(second.tag(), "3");
    EXPECT_EQ(second.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(second.alignment(), Qt::AlignCenter);
    EXPECT_EQ(tiles.ubound(), 2);
    EXPECT_THROW(tiles.load(2), Failure);
}

TEST_F(WindowTest, ElementsShareOneHandlerThatReceivesTheIndex)
{
    ControlArray<Control> tiles(QStringLiteral("Label"));
    Control& first = adoptShown(tiles);
    Control& second = loadShown(tiles, 2);
    std::vector<int> clicked;
    tiles.onClick([&](int index) { clicked.push_back(index); });
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, second.geometry().center());
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, first.geometry().center());
    EXPECT_EQ(clicked, (std::vector<int>{2, 1}));
}

// A handler reaches the elements loaded before and after it is given; a new one takes its place.
TEST_F(WindowTest, AHandlerGivenAnyTimeReachesEveryElement)
{
    ControlArray<Control> tiles(QStringLiteral("Label"));
    Control& first = adoptShown(tiles);
    std::vector<int> clicked, moved;
    tiles.onClick([&](int index) { clicked.push_back(index); });
    Control& second = loadShown(tiles, 2);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, second.geometry().center());
    tiles.onMouseMove([&](int index) { moved.push_back(index); });
    QTest::mouseMove(window.get(), first.geometry().center());
    tiles.onClick([&](int index) { clicked.push_back(-index); });
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, first.geometry().center());
    EXPECT_EQ(clicked, (std::vector<int>{2, -1}));
    EXPECT_EQ(moved, (std::vector<int>{1}));
}

TEST_F(WindowTest, UnloadedElementIsDestroyedAndElementOneStays)
{
    ControlArray<Control> tiles(QStringLiteral("LbTam"));
    tiles.adopt(1, new Control(window.get(), QString()));
    QPointer<Control> second = &tiles.load(2);
    tiles.load(3);
    tiles.unload(2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(second);
    EXPECT_FALSE(tiles.loaded(2));
    EXPECT_TRUE(tiles.loaded(3));
    EXPECT_THROW(tiles(2), Failure);
    EXPECT_THROW(tiles.unload(1), Failure);
    tiles.load(2);  // and can be loaded again
    EXPECT_TRUE(tiles.loaded(2));
}

// An array that keeps what it unloads: the element is gone from the array, its name and its
// handler, and a later load makes it a copy of element 1 again, whatever had been done to it.
TEST_F(WindowTest, AKeptElementIsLoadedAgainAsACopyOfElementOne)
{
    ControlArray<Control> tiles(QStringLiteral("Label"));
    Control& first = adoptShown(tiles);
    first.setText(QStringLiteral("Label"));
    first.setTag("3");
    tiles.keepUnloaded();
    std::vector<int> clicked;
    tiles.onClick([&](int index) { clicked.push_back(index); });
    QPointer<Control> kept = &loadShown(tiles, 2);
    kept->setText(QStringLiteral("MAI"));
    kept->setTag("7");
    kept->setTextColor(Qt::red);
    kept->setFont(QFont(QStringLiteral("Liberation Serif"), 30));
    kept->setToolTip(QStringLiteral("tip"));
    kept->setCursor(Qt::PointingHandCursor);
    kept->setEnabled(false);
    kept->setPixmap(QPixmap(8, 8));
    kept->setAccessibleDescription(QStringLiteral("Đã ghép"));

    tiles.unload(2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->isHidden());
    EXPECT_FALSE(tiles.loaded(2));
    EXPECT_FALSE(window->findChild<Control*>(QStringLiteral("Label2")));
    EXPECT_TRUE(kept->objectName().isEmpty());
    EXPECT_TRUE(kept->accessibleDescription().isEmpty());
    Q_EMIT kept->clicked();
    EXPECT_TRUE(clicked.empty());

    Control& third = tiles.load(3);
    EXPECT_EQ(&third, kept.data());
    EXPECT_EQ(third.objectName(), QStringLiteral("Label3"));
    EXPECT_TRUE(third.isHidden());
    EXPECT_EQ(third.geometry(), first.geometry());
    EXPECT_EQ(third.tag(), "3");
    EXPECT_EQ(third.textColor(), first.textColor());
    EXPECT_EQ(third.font(), first.font());
    EXPECT_TRUE(third.toolTip().isEmpty());
    EXPECT_FALSE(third.testAttribute(Qt::WA_SetCursor));
    EXPECT_TRUE(third.isEnabled());
    third.show();
    EXPECT_TRUE(third.pixmap().isNull());
    EXPECT_EQ(third.text(), QStringLiteral("Label"));
    Q_EMIT third.clicked();
    EXPECT_EQ(clicked, (std::vector<int>{3}));
    tiles.unload(3);
    EXPECT_EQ(&tiles.load(2), kept.data());
}

TEST_F(WindowTest, LoadedElementsStayWhereTheArrayStandsInTheDrawingOrder)
{
    // Designed bottom to top: element 1, then a picture that covers it.
    ControlArray<Control> tiles(QStringLiteral("Label"));
    auto* first = new Control(window.get(), QString());
    first->setTwips(3000, 3000, 900, 900);
    tiles.adopt(1, first);
    auto* cover = new Control(window.get(), QStringLiteral("Image1"));
    cover->setTwips(3000, 3000, 900, 900);
    cover->show();
    Control& second = tiles.load(2);
    second.show();
    const QPoint spot = cover->geometry().center();
    EXPECT_EQ(window->childAt(spot), cover);
    first->show();
    second.hide();
    EXPECT_EQ(window->childAt(spot), cover);
    // Among themselves a later element covers an earlier one.
    cover->hide();
    second.show();
    EXPECT_EQ(window->childAt(spot), &second);
}

TEST_F(WindowTest, GlyphElementsAreGlyphsToo)
{
    ControlArray<GlyphLabel> glyphs(QStringLiteral("LbG"));
    auto* first =
        new GlyphLabel(window.get(), QString(), SymbolFont::Wingdings, 'M', 20, true, vbColor(0x000000C0));
    first->setTurnsRedUnderMouse(true);
    glyphs.adopt(1, first);
    GlyphLabel& second = glyphs.load(2);
    EXPECT_EQ(second.glyph(), first->glyph());
    EXPECT_EQ(second.normalColor(), first->normalColor());
    EXPECT_TRUE(second.turnsRedUnderMouse());
}

// What a picture or a glyph holds of its own comes back from element 1 too when a kept element is
// loaded again.
TEST_F(WindowTest, AKeptPictureOrGlyphTakesElementOnesOwnStateAgain)
{
    QImage red(8, 8, QImage::Format_RGB32), blue(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    ControlArray<Picture> pictures(QStringLiteral("Image"));
    auto* picture = new Picture(window.get(), QString(), false);
    picture->setTwips(150, 3000, 120, 120);
    picture->setPicture(red);
    pictures.adopt(1, picture);
    pictures.keepUnloaded();
    Picture& keptPicture = pictures.load(2);
    keptPicture.setPicture(blue);
    pictures.unload(2);
    ASSERT_EQ(&pictures.load(3), &keptPicture);
    EXPECT_EQ(keptPicture.picture().pixel(0, 0), red.pixel(0, 0));

    ControlArray<GlyphLabel> glyphs(QStringLiteral("LbG"));
    auto* glyph =
        new GlyphLabel(window.get(), QString(), SymbolFont::Wingdings, 'M', 20, true, vbColor(0x000000C0));
    glyph->setTurnsRedUnderMouse(true);
    glyphs.adopt(1, glyph);
    glyphs.keepUnloaded();
    GlyphLabel& keptGlyph = glyphs.load(2);
    keptGlyph.setTurnsRedUnderMouse(false);
    glyphs.unload(2);
    ASSERT_EQ(&glyphs.load(3), &keptGlyph);
    EXPECT_TRUE(keptGlyph.turnsRedUnderMouse());
}
