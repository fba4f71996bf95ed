#pragma once
// The main menu: three oval icon areas leading to the activities, hover previews with a bubble
// cue, and the exit glyph. Created once at start; only hidden while an activity is open.

#include "shell/activities.h"
#include "sound/mediaplayer.h"
#include "ui/controls.h"
#include "ui/glyph.h"

#include <QPixmap>
#include <QWidget>
#include <cstdint>

namespace tucngu {

class FrmChinh : public QWidget {
    Q_OBJECT
public:
    explicit FrmChinh(QWidget* parent = nullptr);

    static constexpr int WidthTwips = 8010;
    static constexpr int HeightTwips = 6765;

    std::int16_t soundArmed = 0;  // -1 true, 0 false
    MediaPlayer MediaPlayer1{-600};

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Form_Load();
    void Form_MouseMove();
    void iconAreaMouseMove(Activity activity);
    void iconAreaClick(Activity activity);
    void LbExit_Click();

    struct Entry {
        Control* area;
        Control* preview;
        Control* caption;
    };
    Entry& entry(Activity activity);

    QPixmap background_;
    // Created bottom of the drawing order first, so each later one covers the earlier ones.
    Control* ImgTXanh;
    Control* LbTXanh;
    Control* ImgRCau;
    Control* ImgCdao;
    Control* Image1;
    Control* Image2;
    Control* Image3;
    GlyphLabel* LbExit;
    Control* LbRCau;
    Control* LbCdao;
    GlyphLabel* LbTraloitruoc;
    Entry entries_[3];
};

}  // namespace tucngu
