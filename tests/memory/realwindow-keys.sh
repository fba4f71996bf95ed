#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The memory game in a real X window played with the keyboard alone, from the window's start: the
# focus on the first tile, the focus mark drawn once a key is used, the arrows to each tile, Return
# and Space to turn them (pairs found from screenshots of turned tiles), the answer typed and
# entered in the box that takes the focus, the congratulation seen, and Tab and Return on the exit
# glyph back to the main menu.
# Usage: realwindow-keys.sh APP_DIR SOURCE_DIR   (run under xvfb-run with a 1024x768 screen)
# With KEEP=FOLDER its screenshots are kept there.
set -euo pipefail
built=$1
src=$2
# shellcheck source=../support/realwindow.sh
source "$src/tests/support/realwindow.sh"
need xdotool import convert xwininfo

# shellcheck source=realwindow-board.sh
source "$src/tests/memory/realwindow-board.sh"
one_picture_app "$built" 'Qua\xfb d\xf6a ha\xe1u\r\n'  # "Quả dưa hấu" in VNI

export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
start_program "$app/tucngu"
# The game opens from the main menu by keys too: its bottom activity.
xdotool mousemove 1000 750
xdotool windowfocus --sync "$menu"
xdotool key --delay 100 Down Down Return
await_window "${activity_title[memory]}" "the game did not open"
game=$win
read -r X Y _ _ < <(geometry "$game")
# The mouse stays out of the way; only keys are pressed.

# The middle of a tile: the focus mark around a neighbour covers the edges of its inside.
tile_references 5
# Whether the focus mark frames tile k: its red left of the tile's left edge and above its top edge,
# read from one shot of the corner between them.
marked() {
  local left=$((72 + 96 * $(column "$1"))) top=$((80 + 80 * $(row "$1")))
  shot $((left - 3)) $((top - 3)) 52 44 "$work/corner.png"
  [ "$(convert "$work/corner.png" -format '%[pixel:p{0,43}] %[pixel:p{51,0}]' info:)" = "srgb(192,0,0) srgb(192,0,0)" ]
}

declare -A picture=() gone=()
# The tile after k in reading order that is still on the board, k itself and $2 left out.
after() {
  local k=$1 i
  for i in $(seq 19); do
    k=$((k % 20 + 1))
    if [ -z "${gone[$k]:-}" ] && [ "$k" != "${2:-}" ]; then echo "$k"; return; fi
  done
  echo 0
}
# Right to tile t from the focused tile $focus, passing over the found tiles.
focus=1
goto() {
  local presses=()
  while [ "$focus" != "$1" ]; do
    focus=$(after "$focus")
    presses+=(Right)
  done
  if [ "${#presses[@]}" -gt 0 ]; then xdotool key --delay 40 "${presses[@]}"; fi
}

# No mark before a key, once the board is drawn; the first key shows it around the focused tile.
poll 10 tile1 || fail "the board is not drawn (tile 1 shows $seen at $seen_d)"
sleep 0.3
marked 1 && fail "the focus mark shows before any key"
xdotool key Right
poll 5 marked 2 || fail "no focus mark around tile 2 after Right"
xdotool key Left
poll 5 marked 1 || fail "the focus mark did not follow Left to tile 1"
shot 0 0 619 482 "$work/mark.png"

found=0
turns=0
turn_key=Return
while [ "$found" -lt 10 ]; do
  turns=$((turns + 1))
  [ "$turns" -le 40 ] || fail "the board is not done after 40 turns"
  # A pair already seen is taken at once.
  known_pair
  if [ -z "$a" ]; then
    # A tile not seen yet, the focused one when it is.
    unseen_tile "$focus"
    goto "$a"
    xdotool key "$turn_key"
    if ! poll 5 turned "$a"; then
      below "$seen_d" 0.12 || fail "tile $a shows nothing known (nearest $seen at $seen_d)"
      fail "tile $a did not turn with $turn_key"
    fi
    picture[$a]=$seen
    partner_of "$a"
  else
    goto "$a"
    xdotool key "$turn_key"
    poll 5 turned "$a" "${picture[$a]}" || fail "tile $a does not show ${picture[$a]} again with $turn_key (it shows $seen at $seen_d)"
  fi
  goto "$b"
  xdotool key "$turn_key"
  # Within the 400 ms before the evaluation: the second pick is still turned.
  sleep 0.1
  tileshot "$b" "$work/second.png"
  seen=$(classify "$b" "$work/second.png")
  [ "$seen" = face ] || [ "$seen" = gone ] || picture[$b]=$seen
  # The evaluation, 400 ms after the second pick.
  if ! poll 5 back "$a"; then
    below "$seen_d" 0.12 || fail "tile $a shows nothing known (nearest $seen at $seen_d)"
  fi
  after_turn=$seen
  if [ "$after_turn" = gone ]; then
    picture[$b]=${picture[$a]}
    # The second pick goes first and hands the focus on; the first pick may take it and hand it on.
    focus=$(after "$b")
    gone[$b]=1
    if [ "$focus" = "$a" ]; then focus=$(after "$a"); fi
    gone[$a]=1
    found=$((found + 1))
    echo "pair ${picture[$a]}: tiles $a and $b with $turn_key, the focus on to tile $focus"
    if [ "$found" -lt 10 ]; then
      poll 5 marked "$focus" || fail "the focus mark is not on tile $focus after the pair"
    fi
  else
    [ "$after_turn" = face ] || fail "tile $a shows $after_turn after its turn"
    [ "${picture[$b]:-}" != "${picture[$a]}" ] || fail "tiles $a and $b both show ${picture[$a]} but stay"
    focus=$b
  fi
  # Return and Space take turns.
  if [ "$turn_key" = Return ]; then turn_key=space; else turn_key=Return; fi
done
echo "board done in $turns turns, by keys"

completed() {
  shot 72 81 481 320 "$work/board.png"
  board_d=$(rmse "$work/board.png" "$hidden")
  shot 0 0 619 482 "$work/complete.png"
  boxcolour=$(convert "$work/complete.png" -format '%[pixel:p{20,445}]' info:)
  below "$board_d" 0.03 && [ "$boxcolour" = "srgb(192,255,192)" ]
}
poll 5 completed || true
below "$board_d" 0.03 || fail "the hidden picture is not uncovered"
[ "$boxcolour" = "srgb(192,255,192)" ] || fail "the answer box is not shown ($boxcolour)"

# The answer box took the focus: the answer typed there wins at Enter.
xdotool type --delay 60 'quả dưa hấu'
sleep 0.4
congratulation && fail "the congratulation shows before Enter"
xdotool key Return
poll 5 congratulation || fail "no congratulation after the answer typed in the box that took the focus"
echo "the answer typed and entered won"

# Tab from the box passes the key, now disabled, to the answer-box glyph, play again and exit.
xdotool key --delay 100 Tab Tab Tab
sleep 0.2
shot 0 0 619 482 "$work/exit-focused.png"
xdotool key Return
game_gone() { ! xdotool search --onlyvisible --name '^Luyen Tri  Nho$' >/dev/null; }
poll 5 game_gone || fail "the game window is still shown after Return on exit"
menu_shown() { xdotool search --onlyvisible --name '^Form1$' >/dev/null; }
poll 5 menu_shown || fail "the main menu is not shown again"

exit_by_glyph "$menu_x" "$menu_y"
cat "$work/out.log"
echo "PASS"
