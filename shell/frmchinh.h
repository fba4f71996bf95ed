// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main menu: three oval icon areas leading to the activities, hover previews with a bubble
// cue, and the exit glyph. Created once at start; only hidden while an activity is open.

#include "sound/cueplayer.h"
#include "ui/controls.h"
#include "ui/focusmark.h"
#include "ui/glyph.h"
#include "ui/host.h"
#include "ui/keyboard.h"
#include "ui/window.h"

#include <cstdint>
#include <memory>

namespace tucngu {

class FrmChinh : public Window {
    Q_OBJECT
public:
    FrmChinh(Host& host, Sound& sound);

    static constexpr int WidthTwips = 8010;
    static constexpr int HeightTwips = 6765;

protected:
    void Form_MouseMove() override;
    // Closed by the desktop: the program ends, as through the exit glyph.
    void closeEvent(QCloseEvent* event) override;
    // Up and Down move over the activities and the exit glyph, as Tab does.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    // The keyboard's hover: the focus came onto an activity by a key.
    void IconArea_KeyFocus(Activity activity);

    std::int16_t soundArmed = 0;  // -1 true, 0 false
    std::unique_ptr<CuePlayer> MediaPlayer1;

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
    FocusMark* focusMarks;
};

}  // namespace tucngu
