// SPDX-License-Identifier: GPL-3.0-or-later
#define QTEST_QPA_MOUSE_HANDLING  // events go through the window, which finds the control under the mouse
#include "browser/frmcadao.h"
#include "common/appfolder.h"
#include "common/vni.h"
#include "store/letters.h"
#include "tests/store/childprocess.h"
#include "tests/store/storetest.h"
#include "tests/support/recordingsound.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowtest.h"
#include "ui/focusmark.h"
#include "ui/host.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace fs = std::filesystem;
using namespace tucngu;
using test::Records;
using test::vniText;

namespace {

class Browser : public ::testing::Test {
protected:
    void SetUp() override
    {
        FocusMark::forgetKeys();
        fs::create_directories(dir / "Data");
        fs::copy(test::appDir() / "sound", dir / "sound");
        test::makeDatabase(database(), tables());
        AppFolder::setRoot(dir.path());
        menu = std::make_unique<test::StubMenu>(host);
        host.setMainMenu(menu.get());
        host.registerActivity(Activity::Browser,
                              [this](Host& h) { return std::make_unique<FrmCadao>(h, sound); });
        open();
    }
    void TearDown() override
    {
        test::closeWindow(host, window());
        AppFolder::setRoot(test::appDir());
    }
    virtual std::map<char, Records> tables()
    {
        return {{'B',
                 {{vniText("Ba chìm bảy nổi"), vniText("Long đong vất vả")},
                  {vniText("  bán anh em xa  "), vniText("  mua láng giềng gần")},
                  {vniText("Bụt chùa nhà không thiêng"), vniText("Coi thường cái gần mình")}}},
                {'C', {{vniText("Có công mài sắt"), vniText("Kiên trì thì thành")}}}};
    }

    fs::path database() const { return dir / "Data" / "db1.sqlite"; }
    void open()
    {
        host.show(Activity::Browser);
        ASSERT_TRUE(window());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    }
    FrmCadao* window() const { return static_cast<FrmCadao*>(host.window(Activity::Browser)); }
    template <typename T = QWidget> T* control(const char* name) const
    {
        T* c = window()->findChild<T*>(QString::fromLatin1(name));
        if (!c)
            ADD_FAILURE() << "no control " << name;
        return c;
    }
    ListBox* list1() const { return control<ListBox>("List1"); }
    ListBox* list2() const { return control<ListBox>("List2"); }
    TextBox* text1() const { return control<TextBox>("Text1"); }
    TextBox* text2() const { return control<TextBox>("Text2"); }
    // The bubble player of the window now open.
    test::RecordingPlayer& bubble() { return *sound.players.back(); }
    int plays() { return static_cast<int>(bubble().plays.size()); }

    void chooseLetter(char letter)
    {
        auto* combo = control<QComboBox>("Combo1");
        const int index = combo->findText(QString(QLatin1Char(letter)));
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
    void clickEntry(int row)
    {
        const QRect r = list1()->visualRect(list1()->model()->index(row, 0));
        QTest::mouseClick(list1()->viewport(), Qt::LeftButton, {}, r.center());
    }
    void clickGlyph(const char* name)
    {
        auto* glyph = control<Control>(name);
        QTest::mouseClick(window(), Qt::LeftButton, {}, glyph->geometry().center());
    }
    void moveToBackground() { QTest::mouseMove(window(), QPoint(20, 700)); }
    void moveOnto(const char* name) { QTest::mouseMove(window(), control(name)->geometry().center()); }
    bool enabled(const char* name) { return control(name)->isEnabled(); }
    std::vector<std::string> items(ListBox* list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list->listCount(); ++i)
            out.push_back(list->item(i));
        return out;
    }
    // Types each character as a key press carrying it, as a keyboard layout or input method would.
    void type(TextBox* box, const QString& text)
    {
        box->setFocus();
        box->moveCursor(QTextCursor::End);
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // A failure's message: the program's plain ASCII Vietnamese, with the database's path once.
    void expectPlainNamingTheFileOnce(const QString& text)
    {
        for (QChar c : text)
            ASSERT_LT(c.unicode(), 0x80) << text.toStdString();
        EXPECT_EQ(text.count(QString::fromStdString(database().string())), 1) << text.toStdString();
        EXPECT_TRUE(text.startsWith(QStringLiteral("Khong "))) << text.toStdString();
    }

    test::TempDir dir;
    test::RecordingSound sound;
    Host host;
    std::unique_ptr<test::StubMenu> menu;
    test::Messages messages;
};

}  // namespace

TEST_F(Browser, OpensMaximizedWithItsControlsAtTheirPlaces)
{
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Tục Ngữ"));
    EXPECT_TRUE(window()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window()->windowFlags() & Qt::Tool);
    EXPECT_TRUE(window()->windowState() & Qt::WindowMaximized);
    const struct {
        const char* name;
        QRect geometry;
        bool visible;
        bool enabled;
        QString tip;
    } table[] = {
        {"Combo1", {72, 160, 249, 26}, true, true, {}},
        {"List1", {72, 200, 249, 284}, true, true, {}},
        {"List2", {776, 232, 153, 225}, false, true, {}},
        {"Text1", {360, 160, 297, 145}, true, true, QStringLiteral("go Telex/VNI: bat (F9)")},
        {"Text2", {360, 336, 297, 145}, true, true, QStringLiteral("go Telex/VNI: bat (F9)")},
        {"LbNew", {713, 248, 25, 33}, true, false, QStringLiteral("Tao Moi ...")},
        {"LbSave", {710, 288, 33, 41}, true, false, QStringLiteral("Luu...")},
        {"LbDelete", {713, 328, 41, 41}, true, false, QStringLiteral("Xoa...")},
        {"LbExit", {715, 408, 25, 25}, true, true, QStringLiteral("Thoat ...")},
    };
    for (const auto& row : table) {
        QWidget* c = control(row.name);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->geometry(), row.geometry) << row.name;
        EXPECT_EQ(c->isVisible(), row.visible) << row.name;
        EXPECT_EQ(c->isEnabled(), row.enabled) << row.name;
        EXPECT_EQ(c->toolTip(), row.tip) << row.name;
    }
    const struct {
        const char* name;
        int pixels;
    } fonts[] = {{"Combo1", 13}, {"List1", 21}, {"Text1", 24}, {"Text2", 24}};
    for (const auto& row : fonts) {
        EXPECT_EQ(control(row.name)->font().family(), QStringLiteral("Liberation Serif")) << row.name;
        EXPECT_EQ(control(row.name)->font().pixelSize(), row.pixels) << row.name;
        EXPECT_TRUE(control(row.name)->font().bold()) << row.name;
    }
    for (const char* glyph : {"LbNew", "LbSave", "LbDelete", "LbExit"})
        EXPECT_EQ(control<GlyphLabel>(glyph)->normalColor(), QColor(0xC0, 0x40, 0x00)) << glyph;
    auto* combo = control<QComboBox>("Combo1");
    EXPECT_EQ(combo->currentText(), QStringLiteral("A"));
    ASSERT_EQ(combo->count(), 22);
    EXPECT_EQ(combo->itemText(21), QStringLiteral("Y"));
    EXPECT_EQ(list1()->listCount(), 0);  // no table is opened at load
    ASSERT_EQ(sound.players.size(), 1u);
    EXPECT_EQ(bubble().fileName(), dir.path() / "sound" / "Bubble.wav");
    EXPECT_EQ(bubble().volume, -600);
}

// A key pressed where the focus is, then the control that has it, as a screen reader hears it.
struct KeyRow {
    QKeyCombination key;
    const char* focused;  // objectName
    QAccessible::Role role;
    const char* name;  // accessible name; null: not checked
    bool disabled = false;
};

void expectFocus(const KeyRow& row, int number)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus) << "row " << number;
    EXPECT_EQ(focus->objectName().toStdString(), row.focused) << "row " << number;
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(focus);
    ASSERT_TRUE(heard) << "row " << number;
    EXPECT_EQ(heard->role(), row.role) << "row " << number << " " << row.focused;
    if (row.name) {
        EXPECT_EQ(heard->text(QAccessible::Name).toStdString(), row.name) << "row " << number;
    }
    EXPECT_EQ(heard->state().disabled, row.disabled) << "row " << number;
}

void runKeys(std::initializer_list<KeyRow> rows)
{
    int number = 0;
    for (const KeyRow& row : rows) {
        ++number;
        if (row.key.key() != Qt::Key_unknown)
            QTest::keyClick(QApplication::focusWidget(), row.key.key(), row.key.keyboardModifiers());
        expectFocus(row, number);
    }
}

constexpr QKeyCombination NoKey{Qt::Key_unknown};

TEST_F(Browser, FocusStartsInTheProverbBoxAndTabFollowsTheFixedOrderPassingDisabledGlyphs)
{
    QApplication::setActiveWindow(window());
    runKeys({
        {NoKey, "Text1", QAccessible::EditableText, "Câu tục ngữ"},
        {Qt::Key_Tab, "Text2", QAccessible::EditableText, "Nghĩa"},
        {Qt::Key_Tab, "Combo1", QAccessible::ComboBox, nullptr},
        {Qt::Key_Tab, "List1", QAccessible::List, "Các câu tục ngữ"},
        {Qt::Key_Tab, "LbExit", QAccessible::Button, "Thoát"},
        {Qt::Key_Tab, "Text1", QAccessible::EditableText, "Câu tục ngữ"},
        {Qt::Key_Backtab, "LbExit", QAccessible::Button, "Thoát"},
        {Qt::Key_Backtab, "List1", QAccessible::List, nullptr},
        {Qt::Key_Backtab, "Combo1", QAccessible::ComboBox, nullptr},
    });
    // Down in the letter box chooses the next letter, as a click on it does.
    QTest::keyClick(control("Combo1"), Qt::Key_Down);
    EXPECT_EQ(list1()->listCount(), 3);
    runKeys({
        {Qt::Key_Tab, "List1", QAccessible::List, nullptr},
        {Qt::Key_Tab, "LbNew", QAccessible::Button, "Tạo mới"},
        {Qt::Key_Tab, "LbExit", QAccessible::Button, "Thoát"},
        {Qt::Key_Backtab, "LbNew", QAccessible::Button, "Tạo mới"},
        // New disables itself; the focus goes where the new proverb is typed.
        {Qt::Key_Space, "Text1", QAccessible::EditableText, "Câu tục ngữ"},
        {Qt::Key_Backtab, "LbExit", QAccessible::Button, "Thoát"},
        {Qt::Key_Backtab, "LbSave", QAccessible::Button, "Lưu"},
    });
    EXPECT_FALSE(enabled("LbNew"));
    EXPECT_TRUE(enabled("LbSave"));
}

TEST_F(Browser, TheGlyphsAreButtonsThatSayWhenTheyAreDisabled)
{
    const struct {
        const char* glyph;
        const char* name;
        bool disabledAtOpen;
    } glyphs[] = {{"LbNew", "Tạo mới", true},
                  {"LbSave", "Lưu", true},
                  {"LbDelete", "Xoá", true},
                  {"LbExit", "Thoát", false}};
    for (const auto& g : glyphs) {
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(control(g.glyph));
        EXPECT_EQ(heard->role(), QAccessible::Button) << g.glyph;
        EXPECT_EQ(heard->text(QAccessible::Name).toStdString(), g.name);
        EXPECT_EQ(heard->state().disabled, g.disabledAtOpen) << g.glyph;
        EXPECT_TRUE(heard->state().focusable) << g.glyph;
    }
    chooseLetter('B');
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(control("LbNew"))->state().disabled);
    EXPECT_EQ(control("List2")->focusPolicy(), Qt::NoFocus);
}

TEST_F(Browser, ReturnAndSpaceActOnEnabledGlyphsOnly)
{
    QApplication::setActiveWindow(window());
    control("LbNew")->setFocus();  // as a screen reader may, though Tab passes it while disabled
    QTest::keyClick(control("LbNew"), Qt::Key_Space);
    EXPECT_FALSE(enabled("LbSave"));
    chooseLetter('B');
    control("LbNew")->setFocus();
    QTest::keyClick(control("LbNew"), Qt::Key_Return);
    EXPECT_TRUE(enabled("LbSave"));
    type(text1(), QStringLiteral("Bé"));
    type(text2(), QStringLiteral("Nhỏ"));
    control("LbSave")->setFocus();
    QTest::keyClick(control("LbSave"), Qt::Key_Space);
    ASSERT_EQ(list1()->listCount(), 4);
    EXPECT_EQ(list1()->item(3), vniText("Bé"));
    // Save disabled itself: the focus goes on to New, which says what happened.
    EXPECT_EQ(QApplication::focusWidget(), control("LbNew"));
    EXPECT_EQ(control("LbNew")->accessibleDescription(), QStringLiteral("Đã lưu câu tục ngữ."));
    EXPECT_TRUE(messages.texts.empty());
}

// A screen reader's press does what a click does on an enabled glyph; a disabled one offers none.
TEST_F(Browser, AScreenReadersPressActsOnEnabledGlyphsOnly)
{
    const auto offersPress = [this](const char* glyph) {
        QAccessibleActionInterface* actions =
            QAccessible::queryAccessibleInterface(control(glyph))->actionInterface();
        return actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
    };
    const auto press = [this](const char* glyph) {
        QAccessible::queryAccessibleInterface(control(glyph))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
    };
    EXPECT_FALSE(offersPress("LbNew"));
    press("LbNew");
    EXPECT_FALSE(enabled("LbSave"));
    chooseLetter('B');
    ASSERT_TRUE(offersPress("LbNew"));
    press("LbNew");
    EXPECT_TRUE(enabled("LbSave"));
    ASSERT_TRUE(offersPress("LbExit"));
    press("LbExit");
    EXPECT_FALSE(window());
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(Browser, ShortcutsActWhereTheirGlyphsAreEnabled)
{
    QApplication::setActiveWindow(window());
    QTest::keyClick(text1(), Qt::Key_N, Qt::ControlModifier);  // New is disabled
    EXPECT_FALSE(enabled("LbSave"));
    chooseLetter('B');
    type(text1(), QStringLiteral("x"));
    QTest::keyClick(text1(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(enabled("LbSave"));
    EXPECT_TRUE(text1()->text().isEmpty());

    QTest::keyClick(text1(), Qt::Key_S, Qt::ControlModifier);  // both boxes empty: refused
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.texts.empty(); }));
    EXPECT_EQ(messages.texts[0], QStringLiteral(" Chua nhap du lieu day du !"));
    EXPECT_EQ(text1()->accessibleDescription(), QStringLiteral("Chưa lưu được."));
    EXPECT_EQ(list1()->listCount(), 3);

    QApplication::setActiveWindow(window());  // the message box has gone
    type(text1(), QStringLiteral("Bé"));
    type(text2(), QStringLiteral("Nhỏ"));
    QTest::keyClick(text2(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(list1()->listCount(), 4);
    EXPECT_EQ(text2()->accessibleDescription(), QStringLiteral("Đã lưu câu tục ngữ."));
    // The refusal said in Text1 went when the focus left it.
    EXPECT_NE(text1()->accessibleDescription(), QStringLiteral("Chưa lưu được."));

    // Delete deletes from the list, but in a box it deletes a letter.
    list1()->setFocus();
    QTest::keyClick(list1(), Qt::Key_End);
    EXPECT_TRUE(enabled("LbDelete"));
    QTest::keyClick(text2(), Qt::Key_Delete);
    EXPECT_EQ(list1()->listCount(), 4);
    list1()->setFocus();
    QTest::keyClick(list1(), Qt::Key_Delete);
    EXPECT_EQ(list1()->listCount(), 3);
    EXPECT_EQ(list1()->accessibleDescription(), QStringLiteral("Đã xoá câu tục ngữ."));
    EXPECT_EQ(test::storedRecords(database(), 'B').size(), 3u);

    QTest::keyClick(list1(), Qt::Key_Escape);
    EXPECT_FALSE(window());
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(Browser, FocusMarksShowOnceAKeyIsUsed)
{
    QApplication::setActiveWindow(window());
    auto* marks = window()->findChild<FocusMark*>();
    ASSERT_TRUE(marks);
    EXPECT_EQ(marks->marked(), nullptr);  // a mouse user sees the window as designed
    clickEntry(0);
    EXPECT_EQ(marks->marked(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(marks->marked(), QApplication::focusWidget());
    EXPECT_TRUE(marks->geometry().contains(control("LbExit")->geometry()));
    // Opened again by a keyboard user: the mark shows at once.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    open();
    QApplication::setActiveWindow(window());
    EXPECT_EQ(window()->findChild<FocusMark*>()->marked(), text1());
}

TEST_F(Browser, ALetterListsItsProverbsCapitalisedAndTheirMeaningsThenSoundsOnce)
{
    chooseLetter('B');
    EXPECT_EQ(items(list1()), (std::vector<std::string>{vniText("Ba chìm bảy nổi"), vniText("Bán anh em xa"),
                                                        vniText("Bụt chùa nhà không thiêng")}));
    EXPECT_EQ(items(list2()),
              (std::vector<std::string>{vniText("Long đong vất vả"), vniText("Mua láng giềng gần"),
                                        vniText("Coi thường cái gần mình")}));
    EXPECT_EQ(list1()->model()->index(1, 0).data().toString(), QStringLiteral("Bán anh em xa"));
    EXPECT_EQ(plays(), 1);
    chooseLetter('C');  // not armed: silent
    EXPECT_EQ(plays(), 1);
    EXPECT_EQ(items(list1()), (std::vector<std::string>{vniText("Có công mài sắt")}));
}

TEST_F(Browser, AnEmptyTableListsNothingAndEndsQuietlyKeepingTheCue)
{
    chooseLetter('A');
    EXPECT_EQ(list1()->listCount(), 0);
    EXPECT_EQ(list2()->listCount(), 0);
    EXPECT_TRUE(text1()->text().isEmpty());
    EXPECT_TRUE(enabled("LbNew"));
    EXPECT_FALSE(enabled("LbDelete"));
    EXPECT_EQ(plays(), 0);
    moveOnto("LbExit");  // still armed
    EXPECT_EQ(plays(), 1);
}

TEST_F(Browser, AnEntryShowsItsProverbAndMeaningAndSoundsOnEveryClick)
{
    chooseLetter('B');
    clickEntry(1);
    EXPECT_EQ(text1()->text(), QStringLiteral("Bán anh em xa"));
    EXPECT_EQ(text2()->text(), QStringLiteral("Mua láng giềng gần"));
    EXPECT_TRUE(enabled("LbDelete"));
    clickEntry(1);
    clickEntry(2);
    EXPECT_EQ(text1()->text(), QStringLiteral("Bụt chùa nhà không thiêng"));
    EXPECT_EQ(plays(), 4);  // the letter's cue and three clicks
    moveOnto("LbExit");     // not armed again by the clicks
    EXPECT_EQ(plays(), 4);
}

TEST_F(Browser, ASavedEntryGoesToTheEndExactlyAsTypedAndIsFoundThere)
{
    chooseLetter('B');
    clickGlyph("LbNew");
    type(text1(), QStringLiteral(" bầu ơi thương lấy bí cùng"));
    type(text2(), QStringLiteral("Người một nước thương nhau"));
    clickGlyph("LbSave");
    EXPECT_TRUE(messages.texts.empty());
    const std::string proverb = vniText(" bầu ơi thương lấy bí cùng");
    EXPECT_EQ(list1()->item(3), proverb);
    EXPECT_EQ(list2()->item(3), vniText("Người một nước thương nhau"));
    const Records stored = test::storedRecords(database(), 'B');
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[3].first, proverb);
    EXPECT_FALSE(enabled("LbSave"));
    EXPECT_TRUE(enabled("LbNew"));
    EXPECT_EQ(text1()->text(), QStringLiteral(" bầu ơi thương lấy bí cùng"));  // the boxes keep it
    clickEntry(3);
    EXPECT_EQ(text1()->text(), QStringLiteral("Bầu ơi thương lấy bí cùng"));
}

TEST_F(Browser, DecomposedInputIsStoredInItsComposedForm)
{
    chooseLetter('C');
    clickGlyph("LbNew");
    const QString composed = QStringLiteral("Cơm chín tới, cải vồng non");
    type(text1(), composed.normalized(QString::NormalizationForm_D));
    type(text2(), QStringLiteral("Món ngon đúng độ"));
    clickGlyph("LbSave");
    EXPECT_EQ(test::storedRecords(database(), 'C').back().first, vniText("Cơm chín tới, cải vồng non"));
}

TEST_F(Browser, WhatCannotBeStoredIsRefusedWithAMessageAndNothingIsLost)
{
    const struct {
        const char* what;
        QString proverb;
        QString meaning;
        QString message;
    } table[] = {
        {"a box left empty", QStringLiteral("Ăn quả"), QString(),
         QStringLiteral(" Chua nhap du lieu day du !")},
        {"a character VNI cannot hold", QStringLiteral("Giá 5ñ"), QStringLiteral("tiền"),
         QStringLiteral("ky tu \"ñ\" (U+00F1)")},
        {"a control character (pasted)", QStringLiteral("a\x1b[2Jb"), QStringLiteral("x"),
         QStringLiteral("U+001B")},
        {"a proverb longer than 254 codes", QString(255, u'a'), QStringLiteral("x"), QStringLiteral("254")},
    };
    chooseLetter('C');
    clickGlyph("LbNew");
    for (const auto& row : table) {
        messages.texts.clear();
        text1()->setText(row.proverb);
        text2()->setText(row.meaning);
        clickGlyph("LbSave");
        ASSERT_EQ(messages.texts.size(), 1u) << row.what;
        EXPECT_TRUE(messages.texts[0].contains(row.message))
            << row.what << ": " << messages.texts[0].toStdString();
        EXPECT_EQ(text1()->text(), row.proverb) << row.what;
        EXPECT_EQ(list1()->listCount(), 1) << row.what;
        EXPECT_TRUE(enabled("LbSave")) << row.what;
        EXPECT_FALSE(enabled("LbNew")) << row.what;
        EXPECT_EQ(test::storedRecords(database(), 'C').size(), 1u) << row.what;
    }
}

TEST_F(Browser, SaveCountsAsFilledWhenABoxHoldsOnlySpaces)
{
    chooseLetter('C');
    clickGlyph("LbNew");
    type(text1(), QStringLiteral("Nước chảy đá mòn"));
    type(text2(), QStringLiteral(" "));
    clickGlyph("LbSave");
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(test::storedRecords(database(), 'C').back().second, " ");
}

TEST_F(Browser, NewThenAnotherLetterSavesIntoThatLetter)
{
    chooseLetter('B');
    clickGlyph("LbNew");
    chooseLetter('C');
    EXPECT_TRUE(enabled("LbSave"));
    EXPECT_TRUE(enabled("LbNew"));
    type(text1(), QStringLiteral("Cá không ăn muối cá ươn"));
    type(text2(), QStringLiteral("Con cãi cha mẹ trăm đường con hư"));
    clickGlyph("LbSave");
    EXPECT_EQ(test::storedRecords(database(), 'C').size(), 2u);
    EXPECT_EQ(test::storedRecords(database(), 'B').size(), 3u);
}

TEST_F(Browser, NewThenAnEntryClickSavesTheShownTextAsAFurtherRecord)
{
    chooseLetter('C');
    clickGlyph("LbNew");
    clickEntry(0);
    EXPECT_TRUE(enabled("LbSave"));
    type(text1(), QStringLiteral(" có ngày nên kim"));
    clickGlyph("LbSave");
    const Records stored = test::storedRecords(database(), 'C');
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].first, vniText("Có công mài sắt có ngày nên kim"));
    EXPECT_EQ(stored[0].first, vniText("Có công mài sắt"));
}

// Text pasted from a web page: curly quotes, dashes and the euro sign, which VNI files hold as the
// Windows-1252 codes they are shown as.
class CopiedText : public Browser {
protected:
    std::map<char, Records> tables() override
    {
        return {
            {'N', {{std::string("No\xF9i \x93hay\x94 \x96 5\x80"), std::string("\x84Tie\xE0n\x93 \x85")}}}};
    }
};

TEST_F(CopiedText, NewThenTheEntryThenSaveStoresTheSameCodes)
{
    chooseLetter('N');
    clickGlyph("LbNew");
    clickEntry(0);
    EXPECT_EQ(text1()->text(), QString::fromUtf8("Nói “hay” – 5€"));
    clickGlyph("LbSave");
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front().toStdString();
    const Records stored = test::storedRecords(database(), 'N');
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1], stored[0]);
}

TEST_F(Browser, DeleteRemovesTheSelectedRecordAndListsTheRestAsStored)
{
    chooseLetter('B');
    clickEntry(0);
    clickGlyph("LbDelete");
    EXPECT_EQ(items(list1()),
              (std::vector<std::string>{vniText("  bán anh em xa  "), vniText("Bụt chùa nhà không thiêng")}));
    EXPECT_EQ(items(list2()), (std::vector<std::string>{vniText("  mua láng giềng gần"),
                                                        vniText("Coi thường cái gần mình")}));
    EXPECT_TRUE(text1()->text().isEmpty());
    EXPECT_TRUE(enabled("LbDelete"));  // still enabled, with nothing selected
    EXPECT_EQ(test::storedRecords(database(), 'B').size(), 2u);

    // With no entry selected, Delete deletes nothing.
    clickGlyph("LbDelete");
    EXPECT_EQ(test::storedRecords(database(), 'B').size(), 2u);
    EXPECT_EQ(list1()->listCount(), 2);

    // Positions still match the records after the rebuild.
    clickEntry(1);
    clickGlyph("LbDelete");
    EXPECT_EQ(test::storedRecords(database(), 'B'),
              (Records{{vniText("  bán anh em xa  "), vniText("  mua láng giềng gần")}}));
}

TEST_F(Browser, DeletingTheLastRecordLeavesBothListsEmpty)
{
    chooseLetter('C');
    clickEntry(0);
    clickGlyph("LbDelete");
    EXPECT_EQ(list1()->listCount(), 0);
    EXPECT_EQ(list2()->listCount(), 0);
    EXPECT_TRUE(test::storedRecords(database(), 'C').empty());
    EXPECT_TRUE(messages.texts.empty());
}

// The glyphs' states, event by event.
TEST_F(Browser, GlyphStatesFollowTheirTable)
{
    struct Step {
        const char* event;
        bool lbNew, lbSave, lbDelete;
    };
    const auto check = [this](const Step& s) {
        EXPECT_EQ(enabled("LbNew"), s.lbNew) << s.event;
        EXPECT_EQ(enabled("LbSave"), s.lbSave) << s.event;
        EXPECT_EQ(enabled("LbDelete"), s.lbDelete) << s.event;
        EXPECT_TRUE(enabled("LbExit")) << s.event;
    };
    check({"loaded", false, false, false});
    chooseLetter('B');
    check({"letter chosen", true, false, false});
    clickEntry(0);
    check({"entry clicked", true, false, true});
    clickGlyph("LbNew");
    check({"new", false, true, false});
    clickGlyph("LbSave");
    check({"save refused", false, true, false});
    clickEntry(0);
    check({"entry clicked after new", false, true, true});
    clickGlyph("LbSave");
    check({"saved", true, false, true});
    chooseLetter('C');
    check({"letter chosen again", true, false, false});
    clickEntry(0);
    clickGlyph("LbDelete");
    check({"deleted", true, false, true});
}

// When the bubble sounds; each step's arming shows in the next one's plays.
TEST_F(Browser, BubbleCueFollowsItsTable)
{
    struct Step {
        const char* event;
        std::function<void()> act;
        int plays;
    };
    const std::vector<Step> steps = {
        {"load", [] {}, 0},
        {"over an enabled glyph", [this] { moveOnto("LbExit"); }, 1},
        {"more moves over it",
         [this] { QTest::mouseMove(window(), control("LbExit")->geometry().center() + QPoint(2, 2)); }, 1},
        {"background", [this] { moveToBackground(); }, 1},
        {"over a disabled glyph: the background", [this] { moveOnto("LbSave"); }, 1},
        {"letter chosen", [this] { chooseLetter('B'); }, 2},
        {"entry clicked", [this] { clickEntry(0); }, 3},
        {"new", [this] { clickGlyph("LbNew"); }, 3},
        {"background again", [this] { moveToBackground(); }, 3},
        {"save refused", [this] { clickGlyph("LbSave"); }, 4},
        {"delete",
         [this] {
             clickEntry(0);
             clickGlyph("LbDelete");
         },
         5},
        {"over a glyph after the delete: disarmed", [this] { moveOnto("LbExit"); }, 5},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(plays(), s.plays) << s.event;
    }
}

TEST_F(Browser, GlyphsTurnRedUnderTheMouseUntilTheBackground)
{
    chooseLetter('B');
    moveOnto("LbNew");
    moveOnto("LbExit");
    EXPECT_EQ(control<GlyphLabel>("LbNew")->textColor(), QColor(Qt::red));
    EXPECT_EQ(control<GlyphLabel>("LbExit")->textColor(), QColor(Qt::red));
    moveToBackground();
    for (const char* glyph : {"LbNew", "LbSave", "LbDelete", "LbExit"})
        EXPECT_EQ(control<GlyphLabel>(glyph)->textColor(), QColor(0xC0, 0x40, 0x00)) << glyph;
}

TEST_F(Browser, ExitUnloadsAndShowsTheMenuAndTheNextVisitStartsFresh)
{
    chooseLetter('B');
    clickEntry(0);
    QPointer<FrmCadao> first = window();
    clickGlyph("LbExit");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    EXPECT_TRUE(menu->isVisible());
    open();
    EXPECT_EQ(list1()->listCount(), 0);
    EXPECT_TRUE(text1()->text().isEmpty());
    EXPECT_FALSE(enabled("LbDelete"));
}

// Another program holding the write lock: the window waits from its event loop with a busy cursor,
// answers the mouse meanwhile, gives up with a message after a few seconds and changes nothing until
// a write goes through.
TEST_F(Browser, AWriteWaitingForAnotherProgramsLockKeepsTheWindowAnsweringAndChangesNothing)
{
    chooseLetter('B');
    clickEntry(0);
    clickGlyph("LbNew");
    type(text1(), QStringLiteral("Bán bà con xa mua láng giềng gần"));
    type(text2(), QStringLiteral("Hàng xóm giúp nhau"));
    const Records before = test::storedRecords(database(), 'B');

    test::Child holder({"hold", database().string(), "C", "60000"});
    ASSERT_EQ(holder.readLine(), "locked");
    for (const char* glyph : {"LbSave", "LbDelete"}) {
        if (std::string(glyph) == "LbDelete")
            clickEntry(1);
        const int messagesBefore = static_cast<int>(messages.texts.size());
        // While the write waits, the mouse moves about and the event loop is timed between its turns.
        QElapsedTimer sinceTurn;
        qint64 longestGap = 0;
        bool busySeen = false;
        int moves = 0;
        QTimer mover;
        QObject::connect(&mover, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, sinceTurn.restart());
            if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor)
                busySeen = true;
            if (++moves % 2)
                moveOnto("LbExit");
            else
                moveToBackground();
        });
        // A write that held the loop would show the whole wait, over 2 s, in both figures below; their
        // bound leaves room for a machine busy with other work.
        QElapsedTimer waited;
        waited.start();
        sinceTurn.start();
        mover.start(20);
        clickGlyph(glyph);
        EXPECT_LT(waited.elapsed(), 1000) << glyph << ": the click returned only after the wait";
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return static_cast<int>(messages.texts.size()) > messagesBefore; }, 10'000))
            << glyph;
        mover.stop();
        EXPECT_GE(waited.elapsed(), 2000) << glyph;
        EXPECT_LT(longestGap, 1000) << glyph;
        EXPECT_TRUE(busySeen) << glyph;
        EXPECT_FALSE(QApplication::overrideCursor()) << glyph;
        expectPlainNamingTheFileOnce(messages.texts.back());
        EXPECT_EQ(list1()->listCount(), 3) << glyph;
        EXPECT_EQ(test::storedRecords(database(), 'B'), before) << glyph;
    }
    EXPECT_TRUE(enabled("LbSave"));
    EXPECT_FALSE(enabled("LbNew"));
    EXPECT_EQ(text1()->text(), QStringLiteral("Bán anh em xa"));

    // Once the other program lets go, the same Save goes through.
    holder.kill();
    holder.wait();
    const int messagesBefore = static_cast<int>(messages.texts.size());
    clickGlyph("LbSave");
    EXPECT_EQ(static_cast<int>(messages.texts.size()), messagesBefore);
    EXPECT_EQ(test::storedRecords(database(), 'B').size(), 4u);
    EXPECT_EQ(list1()->listCount(), 4);
    EXPECT_FALSE(enabled("LbSave"));
}

// While a write waits, the window takes no other command (the combo box keeps its letter), and
// leaving gives the write up with the normal cursor back.
TEST_F(Browser, DuringAWaitOtherCommandsAreIgnoredAndExitGivesTheWriteUp)
{
    chooseLetter('B');
    clickGlyph("LbNew");
    type(text1(), QStringLiteral("Bói ra ma"));
    type(text2(), QStringLiteral("Quét nhà ra rác"));
    test::Child holder({"hold", database().string(), "C", "60000"});
    ASSERT_EQ(holder.readLine(), "locked");
    clickGlyph("LbSave");
    ASSERT_TRUE(QApplication::overrideCursor());
    chooseLetter('C');
    EXPECT_EQ(control<QComboBox>("Combo1")->currentText(), QStringLiteral("B"));
    EXPECT_EQ(list1()->listCount(), 3);
    clickEntry(0);
    EXPECT_EQ(text1()->text(), QStringLiteral("Bói ra ma"));
    clickGlyph("LbExit");
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_TRUE(menu->isVisible());
    QTest::qWait(300);  // a retry that was armed finds no window
    holder.kill();
    holder.wait();
    EXPECT_EQ(test::storedRecords(database(), 'B').size(), 3u);
    EXPECT_TRUE(messages.texts.empty());
}

// Long entries are readable whole in every table alike, wherever the longest stands and after a
// Save: no row reaches past the list, which never shows a horizontal scroll bar, and every row's
// tooltip is its whole entry.
class LongEntries : public Browser {
protected:
    static constexpr const char* longest =
        "Gần mực thì đen, gần đèn thì rạng, ở bầu thì tròn, ở ống thì dài, chơi với người xấu thì xấu lây";
    std::map<char, Records> tables() override
    {
        const Records shortOnes = {{vniText("Gà cùng một mẹ"), vniText("x")},
                                   {vniText("  gió chiều nào"), vniText("y")}};
        Records first = shortOnes, middle = shortOnes, last = shortOnes;
        first.insert(first.begin(), {vniText(longest), vniText("z")});
        middle.insert(middle.begin() + 1, {vniText(longest), vniText("z")});
        last.push_back({vniText(longest), vniText("z")});
        return {{'G', first}, {'H', middle}, {'K', last}, {'L', shortOnes}};
    }
    void expectWholeEntries(const std::string& when)
    {
        list1()->doItemsLayout();
        QCoreApplication::processEvents();
        for (int row = 0; row < list1()->listCount(); ++row) {
            const QModelIndex index = list1()->model()->index(row, 0);
            EXPECT_LE(list1()->visualRect(index).width(), list1()->viewport()->width())
                << when << ", row " << row;
            const QString tip = index.data(Qt::ToolTipRole).toString();
            EXPECT_TRUE(Qt::mightBeRichText(tip)) << when;  // wrapped on screen
            QTextDocument shown;
            shown.setHtml(tip);
            EXPECT_EQ(shown.toPlainText(), index.data().toString()) << when << ", row " << row;
        }
        EXPECT_FALSE(list1()->horizontalScrollBar()->isVisible()) << when;
    }
};

TEST_F(LongEntries, EveryEntryIsReadableWholeWhereverTheLongestStandsAndAfterASave)
{
    for (char letter : {'G', 'H', 'K', 'L'}) {
        chooseLetter(letter);
        expectWholeEntries(std::string(1, letter));
        clickGlyph("LbNew");
        type(text1(), QString::fromUtf8(longest) + QStringLiteral(", ai ơi <b>&"));
        type(text2(), QStringLiteral("Bạn bè"));
        clickGlyph("LbSave");
        expectWholeEntries(std::string(1, letter) + " after a Save");
    }
}

// The two ways to read an entry whole: the mouse resting on it shows its tooltip, and the keyboard
// reaching it shows it whole in the proverb box.
TEST_F(LongEntries, TheMouseReadsALongEntryInItsTooltipAndTheKeyboardInTheBox)
{
    chooseLetter('H');
    const QModelIndex row = list1()->model()->index(1, 0);
    const QPoint at = list1()->visualRect(row).center();
    QHelpEvent hover(QEvent::ToolTip, at, list1()->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list1()->viewport(), &hover);
    ASSERT_TRUE(QToolTip::isVisible());
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    EXPECT_EQ(shown.toPlainText(), QString::fromUtf8(longest));
    QToolTip::hideText();

    list1()->setFocus();  // the first entry becomes current, unselected
    QTest::keyClick(list1(), Qt::Key_Down);
    ASSERT_EQ(list1()->listIndex(), 1);
    EXPECT_EQ(text1()->text(), QString::fromUtf8(longest));
}

// A table already holding as many records as the windows can count refuses Save like a failed write.
class FullTable : public Browser {
protected:
    std::map<char, Records> tables() override
    {
        Records many(maxRecordsPerTable, {std::string("x"), std::string("y")});
        return {{'Y', many}};
    }
};

TEST_F(FullTable, SaveIsRefusedWithAMessageNamingTheDatabaseAndNothingChanges)
{
    chooseLetter('Y');
    ASSERT_EQ(list1()->listCount(), maxRecordsPerTable);
    clickGlyph("LbNew");
    type(text1(), QStringLiteral("Yêu nhau chín bỏ làm mười"));
    type(text2(), QStringLiteral("Thương nhau thì bỏ qua lỗi nhỏ"));
    clickGlyph("LbSave");
    ASSERT_EQ(messages.texts.size(), 1u);
    expectPlainNamingTheFileOnce(messages.texts[0]);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("Bang \"Y\" da day")))
        << messages.texts[0].toStdString();
    EXPECT_EQ(list1()->listCount(), maxRecordsPerTable);
    EXPECT_EQ(text1()->text(), QStringLiteral("Yêu nhau chín bỏ làm mười"));
    EXPECT_TRUE(enabled("LbSave"));
    EXPECT_EQ(test::storedRecords(database(), 'Y').size(), static_cast<std::size_t>(maxRecordsPerTable));
}

// A missing (NULL) or blank value put there by another tool is shown empty and never ends the program.
class OddValues : public Browser {
protected:
    void SetUp() override
    {
        Browser::SetUp();
        // Another tool's table, without the store's NOT NULL columns.
        test::rawSql(database(), "DROP TABLE \"D\"; CREATE TABLE \"D\" (proverb TEXT, meaning TEXT);"
                                 "INSERT INTO \"D\" VALUES (NULL, '   '), ('x', NULL)");
    }
};

TEST_F(OddValues, MissingAndBlankValuesAreShownEmpty)
{
    chooseLetter('D');
    EXPECT_EQ(items(list1()), (std::vector<std::string>{"", "X"}));
    EXPECT_EQ(items(list2()), (std::vector<std::string>{"", ""}));
    clickEntry(0);
    EXPECT_TRUE(text1()->text().isEmpty());
    EXPECT_TRUE(text2()->text().isEmpty());
    EXPECT_EQ(plays(), 2);  // the letter's cue: the meanings pass went through
}

// Vietnamese typed without an input method, in both keystroke styles, is stored with its exact letters.
TEST_F(Browser, TelexAndVniKeysTypeVietnameseThatIsStoredExactly)
{
    const struct {
        const char* style;
        const char* keys;
    } table[] = {{"Telex", "Eesch ngoofi ddasy gieengs"}, {"VNI", "E61ch ngo62i d9a1y gie61ng"}};
    chooseLetter('E');
    for (const auto& row : table) {
        clickGlyph("LbNew");
        text1()->setFocus();
        QTest::keyClicks(text1(), QString::fromLatin1(row.keys));
        text2()->setFocus();
        QTest::keyClicks(text2(), QStringLiteral("Taamf nhinf hejp"));
        EXPECT_EQ(text1()->text(), QStringLiteral("Ếch ngồi đáy giếng")) << row.style;
        EXPECT_EQ(text2()->text(), QStringLiteral("Tầm nhìn hẹp")) << row.style;
        clickGlyph("LbSave");
        EXPECT_EQ(test::storedRecords(database(), 'E').back().first, vniText("Ếch ngồi đáy giếng"))
            << row.style;
    }
}

TEST_F(Browser, EachKeyIsOneChangeOfTheBox)
{
    int changes = 0;
    QObject::connect(text1(), &QPlainTextEdit::textChanged, [&] { ++changes; });
    text1()->setFocus();
    QTest::keyClicks(text1(), QStringLiteral("hoaf"));
    EXPECT_EQ(text1()->text(), QStringLiteral("hòa"));
    EXPECT_EQ(changes, 4);
}

// The typing keeps its memory only while the box is as it left it: after any other edit or a caret
// move, keys of letters that are gone never come back into the box.
TEST_F(Browser, KeysOfErasedLettersNeverComeBack)
{
    const struct {
        const char* what;
        std::function<void(TextBox*)> between;
        QString expected;
    } table[] = {
        {"erased, then ê from an input method",
         [](TextBox* box) {
             QTest::keyClick(box, Qt::Key_Backspace);
             QInputMethodEvent commit;
             commit.setCommitString(QStringLiteral("ê"));
             QCoreApplication::sendEvent(box, &commit);
         },
         QStringLiteral("êw")},
        {"erased, then ê pasted",
         [](TextBox* box) {
             QTest::keyClick(box, Qt::Key_Backspace);
             box->insertPlainText(QStringLiteral("ê"));
         },
         QStringLiteral("êw")},
        {"the caret moved away and back",
         [](TextBox* box) {
             QTest::keyClick(box, Qt::Key_Left);
             QTest::keyClick(box, Qt::Key_Right);
         },
         QStringLiteral("êw")},
        {"the text replaced by the program",
         [](TextBox* box) {
             box->setText(QStringLiteral("ê"));
             box->moveCursor(QTextCursor::End);
         },
         QStringLiteral("êw")},
    };
    text1()->setFocus();
    for (const auto& row : table) {
        text1()->clear();
        QTest::keyClicks(text1(), QStringLiteral("e6"));
        ASSERT_EQ(text1()->text(), QStringLiteral("ê"));
        row.between(text1());
        QTest::keyClicks(text1(), QStringLiteral("w"));
        EXPECT_EQ(text1()->text(), row.expected) << row.what;
    }
}

// "user" is no Vietnamese syllable: when the word ends it goes back to the keys typed, while a word
// that is a syllable stays Vietnamese.
TEST_F(Browser, AWordThatIsNoSyllableGoesBackToItsKeysWhenItEnds)
{
    text1()->setFocus();
    QTest::keyClicks(text1(), QStringLiteral("the user queue, as "));
    EXPECT_EQ(text1()->text(), QStringLiteral("the user queue, á "));
    QTest::keyClicks(text1(), QStringLiteral("user"));
    QTest::keyClick(text1(), Qt::Key_Return);
    EXPECT_EQ(text1()->text(), QStringLiteral("the user queue, á user\n"));
    QTest::keyClicks(text1(), QStringLiteral("user"));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(text1(), &out);
    EXPECT_EQ(text1()->text(), QStringLiteral("the user queue, á user\nuser"));
}

TEST_F(Browser, F9SwitchesTypingOffAndOnForEveryBox)
{
    text1()->setFocus();
    QTest::keyClick(text1(), Qt::Key_F9);
    EXPECT_EQ(text2()->toolTip(), QStringLiteral("go Telex/VNI: tat (F9)"));
    QTest::keyClicks(text1(), QStringLiteral("aa"));
    EXPECT_EQ(text1()->text(), QStringLiteral("aa"));
    text2()->setFocus();
    QTest::keyClick(text2(), Qt::Key_F9);
    EXPECT_EQ(text1()->toolTip(), QStringLiteral("go Telex/VNI: bat (F9)"));
    QTest::keyClicks(text2(), QStringLiteral("aa"));
    EXPECT_EQ(text2()->text(), QStringLiteral("â"));
}

TEST_F(Browser, TextAnInputMethodCommitsIsLeftAsItSendsIt)
{
    text1()->setFocus();
    QInputMethodEvent preedit(QStringLiteral("aa"), {});
    QCoreApplication::sendEvent(text1(), &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("aas"));
    QCoreApplication::sendEvent(text1(), &commit);
    EXPECT_EQ(text1()->text(), QStringLiteral("aas"));
}
