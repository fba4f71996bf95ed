// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/forms.h"
#include "common/vni.h"
#include "ui/animatedpicture.h"
#include "ui/fonts.h"
#include "ui/vnilabel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMovie>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tucngu;

TEST(VniLabel, KeepsTheCodesAndShowsTheLettersOnceShown)
{
    QWidget window;
    VniLabel label(&window, QStringLiteral("Label1"));
    const std::string caption = vni::fromUnicode(QStringLiteral("CƯỜI"));
    ASSERT_EQ(caption.size(), 5u);  // the letter with its tone mark takes two codes
    label.setCaption(caption);
    EXPECT_EQ(label.caption(), caption);
    EXPECT_TRUE(label.text().isEmpty());  // a hidden label lays out no text
    window.show();
    EXPECT_EQ(label.text(), vni::toUnicode(caption));
    label.setCaption("MAI ");
    EXPECT_EQ(label.text(), QStringLiteral("MAI "));  // at once while shown
    label.setCaption("<b>a</b>");
    EXPECT_EQ(label.textFormat(), Qt::PlainText);  // a caption is never markup
}

TEST(VniLabel, SizesItselfToItsCaptionFromItsCorner)
{
    QWidget window;
    VniLabel label(&window, QStringLiteral("Label1"));
    label.setFont(textFont(14.25, true));
    label.setGeometry(40, 32, 48, 25);
    label.setCaption("CO ");
    EXPECT_EQ(label.geometry(), QRect(40, 32, 48, 25));  // not until it sizes itself
    label.setAutoSize(true);
    const QFontMetrics metrics(label.font());
    EXPECT_EQ(label.geometry(),
              QRect(40, 32, metrics.horizontalAdvance(QStringLiteral("CO ")), metrics.height()));
    label.setCaption("NGAY ");
    EXPECT_EQ(label.size(), QSize(metrics.horizontalAdvance(QStringLiteral("NGAY ")), metrics.height()));
    EXPECT_EQ(label.captionSize("KIM").width(), metrics.horizontalAdvance(QStringLiteral("KIM")));
    // An empty caption keeps the width of a space, where the mouse can still find it.
    label.setCaption("");
    EXPECT_EQ(label.width(), metrics.horizontalAdvance(QLatin1Char(' ')));
    EXPECT_GT(label.width(), 0);
}

// A designed self-sizing tile label, element 1 of its array, in a window of its own.
struct DesignedTileLabel {
    QWidget window;
    VniLabel label{&window, QStringLiteral("Label1")};
    DesignedTileLabel()
    {
        label.setFont(textFont(14.25, true));
        label.setAutoSize(true);
        label.setCaption("MAI ");
        label.setTag("3");
    }
    VniLabel* copy() { return static_cast<VniLabel*>(label.clone(&window, QStringLiteral("Label2"))); }
    // copy holds the design: the caption, the tag, the self-sizing and the place.
    void expectDesignIn(const VniLabel& copy) const
    {
        EXPECT_EQ(copy.caption(), "MAI ");
        EXPECT_EQ(copy.tag(), "3");
        EXPECT_TRUE(copy.autoSize());
        EXPECT_EQ(copy.geometry(), label.geometry());
    }
};

TEST(VniLabel, ACopyTakesItsCaptionAndSelfSizingButStartsHidden)
{
    DesignedTileLabel designed;
    designed.label.show();
    VniLabel* copy = designed.copy();
    designed.expectDesignIn(*copy);
    EXPECT_EQ(copy->textFormat(), Qt::PlainText);
    EXPECT_TRUE(copy->isHidden());
    copy->setCaption("KIM");
    EXPECT_EQ(copy->width(), QFontMetrics(copy->font()).horizontalAdvance(QStringLiteral("KIM")));
}

// A label copied onto one that served before takes its caption and self-sizing again, and shows
// the caption once shown.
TEST(VniLabel, ACopyMadeAgainTakesItsCaptionAndSelfSizing)
{
    DesignedTileLabel designed;
    designed.window.show();
    VniLabel* copy = designed.copy();
    copy->setAutoSize(false);
    copy->setCaption("KIM");
    copy->setTag("5");
    copy->show();
    ASSERT_EQ(copy->text(), QStringLiteral("KIM"));
    designed.label.copyTo(*copy);
    EXPECT_TRUE(copy->isHidden());
    designed.expectDesignIn(*copy);
    copy->show();
    EXPECT_EQ(copy->text(), QStringLiteral("MAI "));
    copy->setCaption("NGAY ");
    EXPECT_EQ(copy->width(), QFontMetrics(copy->font()).horizontalAdvance(QStringLiteral("NGAY ")));
}

// A copy of a label on screen is a hidden label too: it lays out its letters once it is shown.
TEST(VniLabel, ACopyOfAShownLabelShowsItsCaptionOnceShown)
{
    QWidget window;
    VniLabel label(&window, QStringLiteral("Label1"));
    label.setCaption("MAI ");
    window.show();
    ASSERT_EQ(label.text(), QStringLiteral("MAI "));
    auto* copy = static_cast<VniLabel*>(label.clone(&window, QStringLiteral("Label2")));
    EXPECT_TRUE(copy->text().isEmpty());
    copy->show();
    EXPECT_EQ(copy->text(), QStringLiteral("MAI "));
    auto* hidden = static_cast<VniLabel*>(label.clone(&window, QStringLiteral("Label3")));
    hidden->setCaption("KIM");  // a caption given before it is shown is the one it shows
    hidden->show();
    EXPECT_EQ(hidden->text(), QStringLiteral("KIM"));
}

// A word label draws its caption pixel for pixel as a plain label of its font, colours, size and
// alignment draws the same text: tiles sized to their captions, and the wrapped result line.
TEST(VniLabel, DrawsItsCaptionAsAPlainLabelWould)
{
    const struct {
        const char* caption;  // UTF-8
        bool wrapped;
    } cases[] = {
        {"MAI ", false},  {"KIM", false}, {"CƯỜI", false},
        {"NGÀY ", false}, {"Ừ", false},   {"CÓ CÔNG MÀI SẮT CÓ NGÀY NÊN KIM", true},
    };
    QWidget window;
    window.resize(300, 300);
    QPalette green = window.palette();
    green.setColor(QPalette::Window, QColor(0x80, 0xFF, 0x80));
    window.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const QString text = QString::fromUtf8(c.caption);
        VniLabel label(&window, QStringLiteral("Label1"));
        QLabel plain(&window);
        for (QLabel* l : {static_cast<QLabel*>(&label), &plain}) {
            l->setFont(textFont(14.25, true));
            l->setPalette(green);
            l->setAutoFillBackground(!c.wrapped);
            l->setTextFormat(Qt::PlainText);
            l->setAlignment(c.wrapped ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
            l->setWordWrap(c.wrapped);
        }
        label.setCaption(vni::fromUnicode(text));
        if (c.wrapped)
            label.setGeometry(0, 0, 113, 209);
        else
            label.setAutoSize(true);
        label.show();
        plain.setText(text);
        plain.setGeometry(label.geometry());
        plain.show();
        ASSERT_EQ(label.text(), text);
        EXPECT_EQ(label.grab().toImage(), plain.grab().toImage());
    }
}

// A caption takes the focus as a label that makes nothing for it: no text control and document of
// its own, which would cost the first tile of every round their making and a layout of its text.
// The keys it is given still reach the window around it.
TEST(VniLabel, TakesTheFocusWithoutATextControlAndPassesTheKeysOn)
{
    struct KeyWindow : QWidget {
        void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
        std::vector<int> keys;
    } window;
    VniLabel label(&window, QStringLiteral("Label1"));
    label.setCaption("MAI ");
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    label.setFocus();
    ASSERT_TRUE(label.hasFocus());
    EXPECT_TRUE(label.findChildren<QObject*>().isEmpty());
    label.setCaption("KIM");
    label.clearFocus();
    label.setFocus();
    ASSERT_TRUE(label.hasFocus());
    EXPECT_TRUE(label.findChildren<QObject*>().isEmpty());
    QTest::keyClick(&label, Qt::Key_Return);
    QTest::keyClick(&label, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(window.keys, (std::vector<int>{Qt::Key_Return, Qt::Key_Control, Qt::Key_C}));
}

TEST(AnimatedPicture, ReadsItsFileWhenFirstShownAndRunsOnlyWhileShown)
{
    initResources();
    QWidget window;
    AnimatedPicture notes(&window, QStringLiteral("AnimatedGIF"));
    notes.setMovieFile(QStringLiteral(":/forms/FrmTHanh-AnimatedGIF.gif"));
    EXPECT_FALSE(notes.animation());
    window.show();
    ASSERT_TRUE(notes.animation());
    EXPECT_EQ(notes.animation()->state(), QMovie::Running);
    EXPECT_EQ(notes.movie(), notes.animation());
    notes.hide();
    EXPECT_EQ(notes.animation()->state(), QMovie::Paused);
    notes.show();
    EXPECT_EQ(notes.animation()->state(), QMovie::Running);
}
