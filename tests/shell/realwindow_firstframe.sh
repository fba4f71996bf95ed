#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The mouse comes onto the middle oval the moment the main menu is on screen: the cue must be
# heard once all the same, however long the sound device then takes to open.
# Usage: realwindow_firstframe.sh APP_DIR SOURCE_DIR   (run under tests/support/xvfb.sh, a 1024x768 screen)
set -euo pipefail
app=$1
src=$2
# shellcheck source=../support/realwindow.sh
source "$src/tests/support/realwindow.sh"

export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
"$app/tucngu" >"$work/out.log" 2>&1 &
pid=$!

# As fast as xdotool can look: its own --sync waits half a second between looks.
win=
for _ in $(seq 5000); do
    win=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n 1) && [ -n "$win" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$work/out.log")"
done
[ -n "$win" ] || fail "no window"
# The background arms the cue, the oval plays it: each move its own event.
xdotool mousemove --window "$win" 60 60
xdotool mousemove --window "$win" 356 216
# However late the device opens, the cue is then heard whole: its length and the silence that ends
# a sound, from the capture's start.
whole=$(awk -v l="$(cue_length "$app/sound/Bubble.wav")" 'BEGIN { print l + 0.3 }')
heard() {
    [ -s "$SDL_DISKAUDIOFILE" ] && recorded "$whole" &&
        python3 "$src/tests/support/count_cues.py" "$SDL_DISKAUDIOFILE" "$app/sound/Bubble.wav=1" >/dev/null
}
poll 10 heard || true

read -r x y _ _ < <(geometry "$win")
exit_by_glyph "$x" "$y"

cat "$work/out.log"
python3 "$src/tests/support/count_cues.py" "$work/audio.raw" "$app/sound/Bubble.wav=1" ||
    fail "bubble not heard exactly once"
echo "PASS"
