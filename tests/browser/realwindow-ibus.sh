#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser's boxes beside a system input method: ibus with its Vietnamese (Unikey, Telex) engine
# composes the letters, and the program's own keys must leave what it commits alone. In Text1 both
# are on: the proverb must come out once, not composed twice. In Text2 the program's keys are off
# (F9), so the meaning's marks show the input method really composed them.
# Usage: realwindow-ibus.sh APP_DIR SOURCE_DIR   (run under tests/support/xvfb.sh, a 1024x768 screen)
set -euo pipefail
app=$1
src=$2
# shellcheck source=../support/realwindow.sh
source "$src/tests/support/realwindow.sh"
extra_cleanup() {
    ibus exit >/dev/null 2>&1 || true
    kill "${DBUS_SESSION_BUS_PID:-}" 2>/dev/null || true
}
need xdotool xwininfo import convert sqlite3 python3 ibus ibus-daemon dbus-launch

cp -r "$app" "$work/app"
db="$work/app/Data/db1.sqlite"
# The input method's settings and socket stay in the work folder.
export HOME=$work/home XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
eval "$(dbus-launch --sh-syntax)"
ibus-daemon --daemonize --replace --panel=disable --xim 2>"$work/ibus.log"
# Setting the engine reports a failure when it cannot load a keyboard map for it; none is needed.
useunikey() { ibus engine Unikey 2>/dev/null || true; [ "$(ibus engine 2>/dev/null)" = Unikey ]; }
for _ in $(seq 100); do useunikey && break; sleep 0.1; done
useunikey || fail "ibus did not start with its Unikey engine: $(cat "$work/ibus.log")"

export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy QT_IM_MODULE=ibus
start_program "$work/app/tucngu"

# The press follows the move in the X server's order, so the control under it takes it.
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-0.5}"; }
open_from_menu browser
browser=$win
read -r _ _ w _ < <(geometry "$browser")
[ "$w" = 1024 ] || fail "the browser is $w pixels wide, not the screen's 1024"
useunikey || fail "ibus left its Unikey engine"

# Letter R in Combo1's popup (the 16th of 22 letters), then New and the two boxes.
choose_letter 15 "$browser" "$menu"
count=$(sqlite3 "$db" 'SELECT count(*) FROM "R"')
click $((713 + 12)) $((248 + 16))
click $((360 + 148)) $((160 + 72)) 0.3
# The last space commits the input method's last word.
xdotool key --delay 60 shift+e e s c h space n g o o f i space d d a s y space g i e e n g s space
click $((360 + 148)) $((336 + 72)) 0.3
xdotool key F9
xdotool key --delay 60 shift+t a a f m space n h i n f space h e j p space
xdotool key F9
sleep 0.3
click $((710 + 16)) $((288 + 20))
[ "$(sqlite3 "$db" 'SELECT count(*) FROM "R"')" -eq $((count + 1)) ] || fail "Save stored no record"
last() { sqlite3 "$db" "SELECT hex($1) FROM \"R\" ORDER BY rowid DESC LIMIT 1"; }
want=$(python3 "$src/tests/browser/vnitext.py" stored "Ếch ngồi đáy giếng ")
[ "$(last proverb)" = "$want" ] || fail "with both composing, the proverb is stored as $(last proverb), expected $want"
want=$(python3 "$src/tests/browser/vnitext.py" stored "Tầm nhìn hẹp ")
[ "$(last meaning)" = "$want" ] || fail "the input method alone stored the meaning as $(last meaning), expected $want"
echo "stored as VNI: $(sqlite3 "$db" 'SELECT proverb, meaning FROM "R" ORDER BY rowid DESC LIMIT 1')"
echo "PASS"
