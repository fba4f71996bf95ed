// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frmchinh.h"

#include "assets/forms.h"
#include "common/appfolder.h"
#include "common/checked.h"
#include "common/vni.h"
#include "shell/firstframe.h"
#include "ui/fonts.h"
#include "ui/picture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QTimer>

namespace tucngu {
namespace {

constexpr quint32 White = 0x00FFFFFF;
constexpr quint32 HighlightedText = 0x8000000E;
const char* const ContactAddress = TUCNGU_CONTACT;  // the build's setting

Control* makeCaption(QWidget* parent, const char* name, int left, int width, int top, const char* vniText)
{
    auto* caption = new Control(parent, QString::fromLatin1(name));
    caption->setTwips(left, top, width, 855);
    caption->setFont(textFont(14.25, true));
    caption->setTextColor(vbColor(HighlightedText));
    caption->setWordWrap(true);
    caption->setTextWhenShown(vni::toUnicode(vniText));
    caption->hide();
    return caption;
}

// The focused oval gets a halo like the previews' own glow: thin white rings fading outwards,
// around the enlarged preview that the focus shows. The oval lies within the preview's picture,
// which has a margin of glow on each side.
void paintOvalMark(QPainter& painter, const QRect& preview)
{
    const QRectF oval = QRectF(preview).adjusted(10, 9, -10, -9);
    for (int ring = 0; ring < 4; ++ring) {
        painter.setPen(QPen(QColor(255, 255, 255, 200 - 50 * ring), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(oval.adjusted(-1.5 * ring, -1.5 * ring, 1.5 * ring, 1.5 * ring));
    }
}

// The exit cross gets a thin white circle, the same white as the cross, round the caption's box.
void paintExitMark(QPainter& painter, const QRect& label, QSize caption)
{
    const QPointF centre = QRectF(label.topLeft(), caption).center();
    const qreal radius = std::max(caption.width(), caption.height()) / 2.0 + 2;
    painter.setPen(QPen(QColor(255, 255, 255, 220), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
}

// Names as a screen reader says them.
QString activityName(Activity activity)
{
    switch (activity) {
    case Activity::Browser:
        return QStringLiteral("Tục Ngữ");
    case Activity::Assembly:
        return QStringLiteral("Ráp Câu");
    case Activity::Memory:
        return QStringLiteral("Trúc Xanh");
    }
    return {};
}

}  // namespace

FrmChinh::FrmChinh(Host& host, Sound& sound)
    : Window(host, {.name = "FrmChinh",
                    .title = QStringLiteral("Form1"),
                    .widthTwips = WidthTwips,
                    .heightTwips = HeightTwips,
                    .offsetTwips = 100,
                    .flags = Qt::Tool | Qt::FramelessWindowHint,
                    .background = QStringLiteral(":/forms/FrmChinh.jpg"),
                    // the strip the picture leaves uncovered
                    .fill = Qt::black}),
      MediaPlayer1(sound.player(-600))
{
    initResources();
    setWindowIcon(QIcon(QStringLiteral(":/forms/FrmChinh.ico")));

    ImgTXanh = makePicture(this, "ImgTXanh", 3840, 4320, 2925, 2190, ":/forms/ImgTXanh.jpg");
    LbTXanh = makeCaption(this, "LbTXanh", 6840, 975, 5040,
                          "Tru\xF9"
                          "c Xanh");
    ImgRCau = makePicture(this, "ImgRCau", 3840, 2160, 2925, 2190, ":/forms/ImgRCau.jpg");
    ImgCdao = makePicture(this, "ImgCdao", 3840, 120, 2925, 2190, ":/forms/ImgCdao.jpg");
    for (Control* preview : {ImgTXanh, ImgRCau, ImgCdao})
        preview->hide();
    Image1 = makePicture(this, "Image1", 4680, 4920, 1335, 1215, nullptr);
    Image2 = makePicture(this, "Image2", 4680, 2640, 1335, 1215, nullptr);
    Image3 = makePicture(this, "Image3", 4680, 600, 1335, 975, nullptr);

    LbExit = new GlyphLabel(this, QStringLiteral("LbExit"), SymbolFont::Webdings, 'r', 15.75, false,
                            vbColor(White));
    LbExit->setTwips(7440, 6240, 375, 375);
    LbExit->setToolTip(QStringLiteral("Thoat ..."));

    LbRCau = makeCaption(this, "LbRCau", 6840, 975, 3000, "Ra\xF9p Ca\xE2u");
    LbCdao = makeCaption(this, "LbCdao", 6840, 615, 840,
                         "Tu\xEF"
                         "c Ng\xF6\xF5");

    LbTraloitruoc = new GlyphLabel(this, QStringLiteral("LbTraloitruoc"), SymbolFont::Webdings, 's', 14.25,
                                   false, vbColor(White));
    LbTraloitruoc->setTwips(7080, 6240, 285, 360);
    LbTraloitruoc->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LbTraloitruoc->sizeToCaption();
    LbTraloitruoc->setToolTip(QString::fromLatin1(ContactAddress));
    // Read out by a screen reader going over the window, with the address as its description.
    LbTraloitruoc->setAccessibleName(QStringLiteral("Liên hệ"));

    entry(Activity::Browser) = {Image3, ImgCdao, LbCdao};
    entry(Activity::Assembly) = {Image2, ImgRCau, LbRCau};
    entry(Activity::Memory) = {Image1, ImgTXanh, LbTXanh};
    for (Activity activity : allActivities) {
        Control* area = entry(activity).area;
        connect(area, &Control::mouseMoved, this, [this, activity] { IconArea_MouseMove(activity); });
        connect(area, &Control::clicked, this, [this, activity] { IconArea_Click(activity); });
    }
    connect(LbExit, &Control::clicked, this, [this] { LbExit_Click(); });

    // The keyboard's way through the menu: the ovals from the top, then the exit glyph.
    focusMarks = new FocusMark(this, FocusMark::Shows::FromProgramsFirstKey);
    for (Activity activity : {Activity::Browser, Activity::Assembly, Activity::Memory}) {
        Entry& e = entry(activity);
        makeKeyButton(e.area, activityName(activity));
        e.preview->setAccessibleName(QStringLiteral("Hình ") + activityName(activity));
        e.area->installEventFilter(this);
        focusMarks->add(e.area, [preview = e.preview](QPainter& painter, const QRect&) {
            paintOvalMark(painter, preview->geometry());
        });
    }
    makeKeyButton(LbExit, QStringLiteral("Thoát"));
    focusMarks->add(LbExit, [this](QPainter& painter, const QRect& rect) {
        paintExitMark(painter, rect, LbExit->sizeHint());
    });
    setTabOrder(Image3, Image2);
    setTabOrder(Image2, Image1);
    setTabOrder(Image1, LbExit);
    Image3->setFocus();
    // The first key shows the focused oval as a hover would, unless it moved the focus, which
    // shows the oval it moved to.
    connect(focusMarks, &FocusMark::firstKey, this, [this] {
        QTimer::singleShot(0, this, [this, before = QPointer<QWidget>(focusWidget())] {
            if (!isVisible() || focusWidget() != before)
                return;
            for (Activity activity : allActivities)
                if (entry(activity).area == before)
                    IconArea_KeyFocus(activity);
        });
    });
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this, this, [this] { LbExit_Click(); });
    // The hidden previews and captions get ready while the user first looks at the menu, so
    // that the first hover shows them at once.
    afterFirstFrame(this, [this] {
        for (Entry& e : entries) {
            e.preview->applyDeferred();
            e.caption->applyDeferred();
            e.caption->heightForWidth(e.caption->width());
        }
    });
}

void FrmChinh::Form_MouseMove()
{
    for (Entry& e : entries) {
        e.preview->hide();
        e.caption->hide();
    }
    soundArmed = True16;
    MediaPlayer1->setFileName(AppFolder::resolve("sound\\Bubble.wav"));
}

void FrmChinh::IconArea_MouseMove(Activity activity)
{
    for (Activity other : allActivities) {
        const bool shown = other == activity;
        entry(other).preview->setVisible(shown);
        entry(other).caption->setVisible(shown);
    }
    if (soundArmed == True16)
        MediaPlayer1->play();
    soundArmed = False16;
}

void FrmChinh::IconArea_KeyFocus(Activity activity)
{
    // A keyboard user may never move the mouse over the background, which selects the cue.
    MediaPlayer1->setFileName(AppFolder::resolve("sound\\Bubble.wav"));
    soundArmed = True16;
    IconArea_MouseMove(activity);
}

bool FrmChinh::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && focusMarks->keyUsed()) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Coming back to the menu gives the focus back, which is no new entry.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::OtherFocusReason)
            for (Activity activity : allActivities)
                if (entry(activity).area == watched)
                    IconArea_KeyFocus(activity);
    }
    return Window::eventFilter(watched, event);
}

void FrmChinh::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
        QWidget* const order[] = {Image3, Image2, Image1, LbExit};
        const auto* at = std::find(std::begin(order), std::end(order), focusWidget());
        const int from = at == std::end(order) ? -1 : static_cast<int>(at - std::begin(order));
        const bool down = event->key() == Qt::Key_Down;
        const int next = from < 0 ? (down ? 0 : 3) : (from + (down ? 1 : 3)) % 4;
        order[next]->setFocus(Qt::OtherFocusReason);
        return;
    }
    Window::keyPressEvent(event);
}

void FrmChinh::IconArea_Click(Activity activity)
{
    // Until an activity's window exists its oval only previews.
    if (!host().available(activity))
        return;
    hide();
    host().show(activity);
}

void FrmChinh::LbExit_Click()
{
    QApplication::exit(0);
}

void FrmChinh::closeEvent(QCloseEvent* event)
{
    event->ignore();
    LbExit_Click();
}

}  // namespace tucngu
