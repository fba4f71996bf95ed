#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A class's collection on a server, in real X windows: a teacher's program saves a proverb through the
# browser; a pupil's program, started next, lists it after choosing the letter (its copy of the table
# read from the server holds it) and is refused, in a message box, when it tries to save one itself;
# the server then still holds only the teacher's entry.
# Usage: realwindow-server.sh APP_DIR PGSERVE   (run under xvfb-run with a 1024x768 screen)
set -euo pipefail
app=$1
pgserve=$2
src=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../support/realwindow.sh
source "$src/tests/support/realwindow.sh"
need xdotool xwininfo import convert

coproc PG { "$pgserve" "$app/Data/db1.sqlite"; }
pg_pid=$PG_PID
extra_cleanup() { exec {PG[1]}>&- 2>/dev/null || true; wait "$pg_pid" 2>/dev/null || true; }
read -r teacher <&"${PG[0]}" || { wait "$pg_pid" && status=0 || status=$?; [ "$status" = 77 ] && { echo "SKIP: no server"; exit 0; }; fail "no server"; }
read -r pupil <&"${PG[0]}"
tool() { "$app/tucngu-proverbs" --database "$teacher" "$@"; }
letter=R
proverb="Hoc mot biet muoi"
meaning="Thong minh, hieu nhanh"
count() { tool export "$letter" | grep -c "	$proverb	" || true; }
[ "$(count)" = 0 ] || fail "the test proverb is in the collection already"

export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
letters=(A B C D E G H I K L M N O P Q R S T U V X Y)
index=15
# The press follows the move in the X server's order, so the control under it takes it.
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-0.5}"; }
# Starts the program for one user, opens the browser from the menu and chooses the letter.
open_browser() {
    local who=$1 conninfo=$2 browser
    mkdir -p "$work/$who"
    start_program env HOME="$work/$who" XDG_CONFIG_HOME="$work/$who/config" XDG_CACHE_HOME="$work/$who/cache" \
        XDG_DATA_HOME="$work/$who/data" TUCNGU_DATABASE="$conninfo" "$app/tucngu"
    open_from_menu browser
    browser=$win
    choose_letter "$index" "$browser" "$menu"
}
# New, the two boxes typed, Save; what follows waits for its outcome.
save_entry() {
    click $((713 + 12)) $((248 + 16))
    click $((360 + 148)) $((160 + 72)) 0.3
    xdotool type --delay 20 "$proverb"
    click $((360 + 148)) $((336 + 72)) 0.3
    xdotool type --delay 20 "$meaning"
    click $((710 + 16)) $((288 + 20)) 0
}
stop_program() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; pid=; }

[ "${letters[$index]}" = "$letter" ] || fail "letter table of the script is wrong"
open_browser teacher "$teacher"
save_entry
for _ in $(seq 50); do [ "$(count)" = 1 ] && break; sleep 0.1; done
[ "$(count)" = 1 ] || fail "the teacher's Save did not reach the server"
stop_program

open_browser pupil "$pupil"
copy=$(ls "$work"/pupil/cache/tucngu/server-*.sqlite 2>/dev/null | head -n 1)
[ -n "$copy" ] || fail "the pupil's program kept no copy of what it read from the server"
command -v sqlite3 >/dev/null && {
    sqlite3 "$copy" "SELECT count(*) FROM \"$letter\" WHERE proverb = '$proverb'" | grep -qx 1 ||
        fail "the pupil's program did not read the teacher's entry"
}
proverb="Hoc thay khong tay hoc ban"
save_entry
await_window '^TucNgu$' "the pupil's Save was not refused with a message"
box=$win
xdotool windowfocus --sync "$box" key Return
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the pupil's program ended at the refusal"
[ "$(count)" = 0 ] || fail "the pupil's Save reached the server"
proverb="Hoc mot biet muoi"
[ "$(count)" = 1 ] || fail "the teacher's entry is gone"
stop_program
echo "PASS"
