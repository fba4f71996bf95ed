#pragma once
// The main menu: three oval icon areas leading to the activities, hover previews with a bubble
// cue, and the exit glyph. Created once at start; only hidden while an activity is open.

#include "sound/mediaplayer.h"
#include "ui/controls.h"
#include "ui/glyph.h"
#include "ui/host.h"
#include "ui/window.h"

#include <cstdint>

namespace tucngu {

class FrmChinh : public Window {
    Q_OBJECT
public:
    explicit FrmChinh(Host& host);

    static constexpr int WidthTwips = 8010;
    static constexpr int HeightTwips = 6765;

    // What the menu's state reads as from outside, for tests and measurements.
    std::int16_t armed() const { return soundArmed; }
    const MediaPlayer& bubblePlayer() const { return MediaPlayer1; }

protected:
    void Form_MouseMove() override;
    // Closed by the desktop: the program ends, as through the exit glyph.
    void closeEvent(QCloseEvent* event) override;

private:
    struct Entry {
        Control* area;
        Control* preview;
        Control* caption;
    };
    Entry& entry(Activity activity) { return entries[static_cast<std::size_t>(activity)]; }

    void IconArea_MouseMove(Activity activity);
    void IconArea_Click(Activity activity);
    void LbExit_Click();

    std::int16_t soundArmed = 0;  // -1 true, 0 false
    MediaPlayer MediaPlayer1{-600};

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
    std::array<Entry, allActivities.size()> entries{};
};

}  // namespace tucngu
