#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The memory game in a real X window, won by typing the answer run together with Telex keys and no
# Enter: the answer box opened before any pair, "quarduwahaaus" typed one press each, and the
# congratulation seen at the last key. The answer file is saved as UTF-8, as a teacher's editor
# would save it.
# Usage: realwindow-runtogether.sh APP_DIR SOURCE_DIR   (run under xvfb-run with a 1024x768 screen)
# With KEEP=FOLDER its screenshots are kept there.
set -euo pipefail
built=$1
src=$2
# shellcheck source=../support/realwindow.sh
source "$src/tests/support/realwindow.sh"
need xdotool import compare xwininfo

# shellcheck source=realwindow-board.sh
source "$src/tests/memory/realwindow-board.sh"
one_picture_app "$built" 'Qu\xe1\xba\xa3 d\xc6\xb0a h\xe1\xba\xa5u\n'  # "Quả dưa hấu" in UTF-8

export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
start_program "$app/tucngu"
open_from_menu memory
game=$win
read -r X Y _ _ < <(geometry "$game")

# The answer-box glyph opens the box before any pair is found; a click puts the caret in it.
xdotool mousemove $((X + 544)) $((Y + 457)) click 1
sleep 0.3
xdotool mousemove $((X + 230)) $((Y + 457)) click 1
sleep 0.2
keys=(q u a r d u w a h a a u s)
last=$((${#keys[@]} - 1))
xdotool key --delay 60 "${keys[@]:0:$last}"
sleep 0.4
congratulation && fail "the congratulation shows before the last key"
xdotool key "${keys[$last]}"
sleep 0.4
congratulation || fail "no congratulation at the last key of the run-together answer"
echo "run-together Telex answer won at its last key, without Enter"

xdotool mousemove $((X + 592)) $((Y + 457)) click 1
sleep 0.5
xdotool search --onlyvisible --name '^Form1$' >/dev/null || fail "the main menu is not shown again"
exit_by_glyph "$menu_x" "$menu_y"
cat "$work/out.log"
echo "PASS"
