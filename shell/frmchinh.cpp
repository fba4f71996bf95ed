#include "shell/frmchinh.h"

#include "assets/forms.h"
#include "common/appfolder.h"
#include "common/checked.h"
#include "common/twips.h"
#include "common/vni.h"
#include "shell/firstframe.h"
#include "ui/fonts.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace tucngu {
namespace {

constexpr quint32 White = 0x00FFFFFF;
constexpr quint32 HighlightedText = 0x8000000E;
const char* const ContactAddress = "tucngu@example.org";

Control* makePicture(QWidget* parent, const char* name, int left, int top, int width, int height,
                     const char* resource)
{
    auto* picture = new Control(parent, QString::fromLatin1(name));
    picture->setTwips(left, top, width, height);
    if (resource)
        picture->setPictureFile(QString::fromLatin1(resource));
    return picture;
}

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

}  // namespace

FrmChinh::FrmChinh(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    initResources();
    setObjectName(QStringLiteral("FrmChinh"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowIcon(QIcon(QStringLiteral(":/forms/FrmChinh.ico")));
    setFixedSize(twipsSize(WidthTwips, HeightTwips));
    setMouseTracking(true);
    background_ = QPixmap(QStringLiteral(":/forms/FrmChinh.jpg"));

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

    entries_[static_cast<int>(Activity::Browser)] = {Image3, ImgCdao, LbCdao};
    entries_[static_cast<int>(Activity::Assembly)] = {Image2, ImgRCau, LbRCau};
    entries_[static_cast<int>(Activity::Memory)] = {Image1, ImgTXanh, LbTXanh};
    for (Activity activity : {Activity::Browser, Activity::Assembly, Activity::Memory}) {
        Control* area = entry(activity).area;
        connect(area, &Control::mouseMoved, this, [this, activity] { iconAreaMouseMove(activity); });
        connect(area, &Control::clicked, this, [this, activity] { iconAreaClick(activity); });
    }
    connect(LbExit, &Control::clicked, this, [this] { LbExit_Click(); });
    // The hidden previews and captions get ready while the user first looks at the menu, so
    // that the first hover shows them at once.
    afterFirstFrame(this, [this] {
        for (Entry& e : entries_) {
            e.preview->applyDeferred();
            e.caption->applyDeferred();
            e.caption->heightForWidth(e.caption->width());
        }
    });

    Form_Load();
}

FrmChinh::Entry& FrmChinh::entry(Activity activity)
{
    return entries_[static_cast<int>(activity)];
}

void FrmChinh::Form_Load()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    move(windowPlacement(area, {WidthTwips, HeightTwips}, 100));
}

void FrmChinh::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    Form_MouseMove();
}

void FrmChinh::Form_MouseMove()
{
    for (Entry& e : entries_) {
        e.preview->hide();
        e.caption->hide();
    }
    soundArmed = True16;
    MediaPlayer1.setFileName(AppFolder::resolve("sound\\Bubble.wav"));
}

void FrmChinh::iconAreaMouseMove(Activity activity)
{
    for (Activity other : {Activity::Browser, Activity::Assembly, Activity::Memory}) {
        const bool shown = other == activity;
        entry(other).preview->setVisible(shown);
        entry(other).caption->setVisible(shown);
    }
    if (soundArmed == True16)
        MediaPlayer1.play();
    soundArmed = False16;
}

void FrmChinh::iconAreaClick(Activity activity)
{
    // Until an activity's window exists its oval only previews.
    if (!Activities::available(activity))
        return;
    hide();
    Activities::show(activity);
}

void FrmChinh::LbExit_Click()
{
    QApplication::exit(0);
}

void FrmChinh::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawPixmap(0, 0, background_);
}

}  // namespace tucngu
