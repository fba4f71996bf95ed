#!/usr/bin/env bash
# The built program in a real X window: its place, the preview drawn on hover, the bubble heard
# once, and the exit glyph ending it with status 0.
# Usage: realwindow.sh APP_DIR SOURCE_DIR   (run under xvfb-run with a 1024x768 screen)
set -euo pipefail
app=$1
src=$2
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
"$app/tucngu" >"$work/out.log" 2>&1 &
pid=$!

win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1) || fail "no window"
sleep 0.5
# The title is the design's own, with nothing appended by the desktop.
title=$(xprop -id "$win" _NET_WM_NAME | sed -E 's/^[^"]*"(.*)"$/\1/')
[ "$title" = "Form1" ] || fail "window title '$title', expected 'Form1'"
read -r x y w h < <(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
echo "window at $x,$y size ${w}x$h"
# 1024x768 screen: centred across, 100 twips below the centre.
[ "$x,$y,$w,$h" = "245,165,534,451" ] || fail "window at $x,$y ${w}x$h, expected 245,165 534x451"

shot() { import -window root -crop 195x146+$((x + 256))+$((y + 144)) +repage "$1"; }
# compare exits 1 when the pictures differ at all; only its figure matters here.
rmse() { { compare -metric RMSE "$1" "$2" null: 2>&1 || true; } | sed -E 's/.*\((.*)\).*/\1/'; }

xdotool mousemove $((x + 60)) $((y + 60)); sleep 0.3
xdotool mousemove $((x + 62)) $((y + 61)); sleep 0.3
shot "$work/before.png"
# Wait until the sound device is open and the file selected, then enter the middle icon area.
sleep 0.5
xdotool mousemove $((x + 356)) $((y + 216)); sleep 0.2
xdotool mousemove $((x + 360)) $((y + 220)); sleep 0.2
xdotool mousemove $((x + 366)) $((y + 226)); sleep 0.6
shot "$work/after.png"

preview="$src/assets/forms/ImgRCau.jpg"
match=$(rmse "$work/after.png" "$preview")
differs=$(rmse "$work/after.png" "$work/before.png")
echo "preview region: RMSE to the preview $match, to the picture before $differs"
awk -v m="$match" -v d="$differs" 'BEGIN { exit !(m < 0.03 && d > 0.05) }' || fail "the preview is not drawn"

sleep 1.0
xdotool mousemove $((x + 508)) $((y + 428)); sleep 0.2
xdotool click 1
status=0
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after the exit glyph"
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status"

python3 "$src/tests/shell/count_sounds.py" "$work/audio.raw" "$app/sound/Bubble.wav" || fail "bubble not heard exactly once"
cat "$work/out.log"
echo "PASS"
