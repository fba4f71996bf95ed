#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The memory game in a real X window, from a copy of the application folder whose picture folder
# holds one hidden picture: opened from the main menu's bottom oval, the whole board played with
# the mouse (pairs found from screenshots of turned tiles), the click cues and the applause found in
# the recorded audio, the answer typed with its diacritics, the congratulation seen, the music
# switched off and heard to stop, a new board won by typing the answer with Telex keys, and the exit
# glyph back to the main menu.
# Usage: realwindow.sh APP_DIR SOURCE_DIR FIND_CUES   (run under tests/support/xvfb.sh, a 1024x768 screen)
# With KEEP=FOLDER its screenshots and recorded audio are kept there.
set -euo pipefail
built=$1
src=$2
find_cues=$3
# shellcheck source=../support/realwindow.sh
source "$src/tests/support/realwindow.sh"

# shellcheck source=realwindow-board.sh
source "$src/tests/memory/realwindow-board.sh"
one_picture_app "$built" 'Qua\xfb d\xf6a ha\xe1u\r\n'  # "Quả dưa hấu" in VNI

audio=$work/audio.raw
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$audio
start_program "$app/tucngu"

applause_length=$(cue_length "$app/sound/votay.wav")
# The loudest sample between two times (seconds) of the capture.
peak() {
  python3 -c '
import array, sys
f, a, b = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
data = open(f, "rb").read()[int(a * 44100) * 4:int(b * 44100) * 4]
s = array.array("h"); s.frombytes(data[:len(data) // 2 * 2])
print(max(map(abs, s), default=0))' "$audio" "$1" "$2"
}

open_from_menu memory
game=$win
read -r X Y W H < <(geometry "$game")
echo "game window at $X,$Y size ${W}x$H"
# 1024x768 screen: centred across, 200 twips above the centre.
[ "$X,$Y,$W,$H" = "203,130,619,482" ] || fail "window at $X,$Y ${W}x$H, expected 203,130 619x482"
xdotool search --onlyvisible --name '^Form1$' >/dev/null && fail "the main menu is still shown"

clicktile() { xdotool mousemove $((X + 120 + 96 * $(column "$1"))) $((Y + 120 + 80 * $(row "$1"))) click 1; }
tile_references 0

declare -A picture=() gone=()
matches=()
keyshot() { shot 496 437 40 40 "$1"; }
poll 10 tile1 || fail "the board is not drawn (tile 1 shows $seen at $seen_d)"
keyshot "$work/key-before.png"
found=0
turns=0
while [ "$found" -lt 10 ]; do
  turns=$((turns + 1))
  [ "$turns" -le 40 ] || fail "the board is not done after 40 turns"
  # A pair already seen is taken at once.
  known_pair
  if [ -z "$a" ]; then
    unseen_tile
    clicktile "$a"
    if ! poll 5 turned "$a"; then
      below "$seen_d" 0.12 || fail "tile $a shows nothing known (nearest $seen at $seen_d)"
      fail "tile $a did not turn"
    fi
    picture[$a]=$seen
    partner_of "$a"
  else
    clicktile "$a"
    poll 5 turned "$a" "${picture[$a]}" || fail "tile $a does not show ${picture[$a]} again (it shows $seen at $seen_d)"
  fi
  at=$(captured)
  clicktile "$b"
  # Within the 400 ms before the evaluation: the second pick is still turned.
  sleep 0.1
  tileshot "$b" "$work/second.png"
  seen=$(classify "$b" "$work/second.png")
  [ "$seen" = face ] || [ "$seen" = gone ] || picture[$b]=$seen
  # The evaluation, 400 ms after the second pick.
  if ! poll 5 back "$a"; then
    below "$seen_d" 0.12 || fail "tile $a shows nothing known (nearest $seen at $seen_d)"
  fi
  after=$seen
  if [ "$after" = gone ]; then
    picture[$b]=${picture[$a]}
    gone[$a]=1 gone[$b]=1
    found=$((found + 1))
    matches+=("$at")
    echo "pair ${picture[$a]}: tiles $a and $b, second pick at $at s of sound"
  else
    [ "$after" = face ] || fail "tile $a shows $after after its turn"
    [ "${picture[$b]:-}" != "${picture[$a]}" ] || fail "tiles $a and $b both show ${picture[$a]} but stay"
  fi
done
echo "board done in $turns turns"

# Every tile gone: the board shows the hidden picture whole, the answer box is open and the key
# glyph is enabled.
completed() {
  shot 72 81 481 320 "$work/board.png"
  board_d=$(rmse "$work/board.png" "$hidden")
  shot 0 0 619 482 "$work/complete.png"
  boxcolour=$(convert "$work/complete.png" -format '%[pixel:p{20,445}]' info:)
  keyshot "$work/key-after.png"
  key_d=$(rmse "$work/key-before.png" "$work/key-after.png")
  below "$board_d" 0.03 && [ "$boxcolour" = "srgb(192,255,192)" ] && below 0.05 "$key_d"
}
poll 5 completed || true
echo "board against the hidden picture: RMSE $board_d"
below "$board_d" 0.03 || fail "the hidden picture is not uncovered"
[ "$boxcolour" = "srgb(192,255,192)" ] || fail "the answer box is not shown ($boxcolour)"
below 0.05 "$key_d" || fail "the key glyph looks as it did while disabled (RMSE $key_d)"

# The answer, typed with its diacritics while the applause plays: with its spaces it does not match
# yet; Enter takes them out.
xdotool type --delay 60 'quả dưa hấu'
sleep 0.4
congratulation && fail "the congratulation shows before Enter"

# The cues, from the recorded audio: each pair's click 400 ms after its second pick. The tenth
# pair's applause takes the same player over at once, so its click is cut off: not heard at all, or
# its first few milliseconds when the mixer ran between the two. The applause is heard to its end
# before Enter gives the answer's own the player: 400 ms after the pair, its length, and the 250 ms
# it may come late.
applause_end=$(awk -v t="${matches[9]}" -v l="$applause_length" 'BEGIN { print t + 0.4 + l + 0.25 }')
poll 10 recorded "$applause_end" || fail "the sound capture does not reach the applause's end"
"$find_cues" "$audio" "$app/sound/chon.wav" >"$work/clicks.txt"
"$find_cues" "$audio" "$app/sound/votay.wav" >"$work/applause.txt"
echo "click cues: $(tail -n +2 "$work/clicks.txt" | cut -d' ' -f1 | tr '\n' ' ')"
echo "applause:   $(tail -n +2 "$work/applause.txt" | cut -d' ' -f1 | tr '\n' ' ')"
mapfile -t clicks < <(tail -n +2 "$work/clicks.txt" | cut -d' ' -f1)
mapfile -t applause < <(tail -n +2 "$work/applause.txt" | cut -d' ' -f1)
[ "${#clicks[@]}" -eq 9 ] || [ "${#clicks[@]}" -eq 10 ] || fail "${#clicks[@]} click cues heard, expected 9 or 10"
[ "${#applause[@]}" -eq 1 ] || fail "${#applause[@]} applause heard, expected 1"
near() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b - 0.4; exit !(d > -0.15 && d < 0.25) }'; }
for i in $(seq 0 $((${#clicks[@]} - 1))); do
  near "${clicks[$i]}" "${matches[$i]}" || fail "click $((i + 1)) at ${clicks[$i]} s, pair found at ${matches[$i]} s"
done
near "${applause[0]}" "${matches[9]}" || fail "applause at ${applause[0]} s, tenth pair at ${matches[9]} s"

typed=$(captured)
xdotool key Return
poll 5 congratulation || fail "no congratulation after the answer (did the typed letters arrive?)"
shot 0 0 619 482 "$work/won.png"
# Left of the scroll the board's place is the white middle of the background again.
convert "$work/won.png" -crop 160x320+72+81 +repage "$work/left.png"
[ "$(convert "$work/left.png" -format '%[fx:minima.intensity>0.9]' info:)" = 1 ] ||
  fail "tiles or the hidden picture still show"

# The music switched off: heard before the click, silence after it. The second before the click
# comes after the answer's applause, which may start 250 ms late.
poll 10 recorded "$(awk -v t="$typed" -v l="$applause_length" 'BEGIN { print t + 0.25 + l + 1.0 }')" ||
  fail "the sound capture does not reach a second past the answer's applause"
before=$(captured)
xdotool mousemove $((X + 575)) $((Y + 63)) click 1
sleep 0.1
off=$(captured)
sleep 1.5
end=$(captured)
loud=$(peak "$(awk -v t="$before" 'BEGIN { print t - 1.0 }')" "$before")
quiet=$(peak "$(awk -v t="$off" 'BEGIN { print t + 0.2 }')" "$end")
echo "music: peak $loud in the second before the loudspeaker, $quiet after it"
[ "$loud" -gt 1000 ] || fail "no music before the loudspeaker click"
[ "$quiet" -lt 50 ] || fail "the music goes on after the loudspeaker click"
shot 560 48 31 31 "$work/speaker.png"
below "$(rmse "$work/speaker.png" "$app/image/loatat.jpg")" 0.05 || fail "the loudspeaker does not show off"
"$find_cues" "$audio" "$app/sound/votay.wav" >"$work/applause.txt"
echo "applause:   $(tail -n +2 "$work/applause.txt" | cut -d' ' -f1 | tr '\n' ' ')(Enter at $typed s)"
awk -v t="$typed" 'NR > 1 && $1 >= t { n++ } END { exit !(n == 1) }' "$work/applause.txt" || fail "no applause for the answer"

# Without an input method: play again, the answer box opened before any pair, and the answer typed
# with Telex keys, one press each. The folder holds only the one picture, so the answer is the same.
xdotool mousemove $((X + 568)) $((Y + 457)) click 1
no_congratulation() { ! congratulation; }
poll 5 no_congratulation || fail "the congratulation still shows after play again"
xdotool mousemove $((X + 544)) $((Y + 457)) click 1
box_shown() { shot 20 445 1 1 "$work/box.png" && [ "$(convert "$work/box.png" -format '%[pixel:p{0,0}]' info:)" = "srgb(192,255,192)" ]; }
poll 5 box_shown || fail "the answer box does not open before a pair"
xdotool mousemove $((X + 230)) $((Y + 457)) click 1
sleep 0.2
xdotool key --delay 60 shift+q u a r space d u w a space h a a u s
sleep 0.4
congratulation && fail "the congratulation shows before Enter (Telex keys)"
xdotool key Return
poll 5 congratulation || fail "no congratulation after the answer typed with Telex keys"
echo "answer typed with Telex keys won the new board"

# The exit glyph: back to the main menu.
xdotool mousemove $((X + 592)) $((Y + 457)) click 1
game_gone() { ! xdotool search --onlyvisible --name '^Luyen Tri  Nho$' >/dev/null; }
poll 5 game_gone || fail "the game window is still shown"
menu_shown() { xdotool search --onlyvisible --name '^Form1$' >/dev/null; }
poll 5 menu_shown || fail "the main menu is not shown again"
# Its left half: the right one still shows the game's preview, as the mouse left it.
convert "$src/assets/forms/FrmChinh.jpg" -crop 280x450+0+0 +repage "$work/menu-picture.png"
menu_drawn() {
  import -window root -crop 280x450+"$menu_x"+"$menu_y" +repage "$work/menu.png"
  d=$(rmse "$work/menu.png" "$work/menu-picture.png")
  below "$d" 0.05
}
poll 5 menu_drawn || true
echo "main menu against its picture: RMSE $d"
below "$d" 0.05 || fail "the main menu is not drawn"

exit_by_glyph "$menu_x" "$menu_y"
cat "$work/out.log"
echo "PASS"
