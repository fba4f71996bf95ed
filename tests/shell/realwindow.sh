#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program in a real X window: its place, the preview drawn on hover, the bubble heard
# once, and the exit glyph ending it with status 0.
# Usage: realwindow.sh APP_DIR SOURCE_DIR   (run under tests/support/xvfb.sh, a 1024x768 screen)
set -euo pipefail
app=$1
src=$2
# shellcheck source=../support/realwindow.sh
source "$src/tests/support/realwindow.sh"

export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
# The cue is heard here with the sound device open; realwindow_firstframe.sh hovers before.
start_program "$app/tucngu"
win=$menu
# The title is the design's own, with nothing appended by the desktop.
title=$(xprop -id "$win" _NET_WM_NAME | sed -E 's/^[^"]*"(.*)"$/\1/')
[ "$title" = "Form1" ] || fail "window title '$title', expected 'Form1'"
read -r x y w h < <(geometry "$win")
echo "window at $x,$y size ${w}x$h"
# 1024x768 screen: centred across, 100 twips below the centre.
[ "$x,$y,$w,$h" = "245,165,534,451" ] || fail "window at $x,$y ${w}x$h, expected 245,165 534x451"

shot() { import -window root -crop 195x146+$((x + 256))+$((y + 144)) +repage "$1"; }
preview="$src/assets/forms/ImgRCau.jpg"

# Two moves over the background arm the cue.
xdotool mousemove $((x + 60)) $((y + 60)) mousemove $((x + 62)) $((y + 61))
shot "$work/before.png"
# Three moves into the middle icon area, each its own event: the cue only at the first. The pauses
# keep a cue started again apart from the first, so that the capture would show it.
xdotool mousemove $((x + 356)) $((y + 216)); sleep 0.2
xdotool mousemove $((x + 360)) $((y + 220)); sleep 0.2
xdotool mousemove $((x + 366)) $((y + 226))
last_move=$(captured)
preview_drawn() {
    shot "$work/after.png"
    match=$(rmse "$work/after.png" "$preview")
    differs=$(rmse "$work/after.png" "$work/before.png")
    below "$match" 0.03 && below 0.05 "$differs"
}
poll 5 preview_drawn || true
echo "preview region: RMSE to the preview $match, to the picture before $differs"
below "$match" 0.03 && below 0.05 "$differs" || fail "the preview is not drawn"

# Every cue the moves may have started is in the capture before the program ends: the bubble's
# length and the silence that ends a sound, after the last move.
poll 5 recorded "$(awk -v t="$last_move" -v l="$(cue_length "$app/sound/Bubble.wav")" 'BEGIN { print t + l + 0.3 }')" ||
    fail "the sound capture does not reach the cue's end"
exit_by_glyph "$x" "$y"

python3 "$src/tests/support/count_cues.py" "$work/audio.raw" "$app/sound/Bubble.wav=1" || fail "bubble not heard exactly once"
cat "$work/out.log"
echo "PASS"
