#!/usr/bin/env bash
# The mouse comes onto the middle oval the moment the main menu is on screen: the cue must be
# heard once all the same, however long the sound device then takes to open.
# Usage: realwindow_firstframe.sh APP_DIR SOURCE_DIR   (run under xvfb-run with a 1024x768 screen)
set -euo pipefail
app=$1
src=$2
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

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
sleep 1.5

xdotool mousemove --window "$win" 508 428
sleep 0.2
xdotool click 1
status=0
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after the exit glyph"
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status"

cat "$work/out.log"
python3 "$src/tests/shell/count_sounds.py" "$work/audio.raw" "$app/sound/Bubble.wav" ||
    fail "bubble not heard exactly once"
echo "PASS"
