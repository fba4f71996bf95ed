#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The sentence assembly game in a real X window: opened from the main menu's middle oval, a
# letter chosen from its list with the mouse, keys pressed during the round, a known proverb
# played to its end by clicking its tiles as a screenshot shows them, its meaning shown, the cues
# heard from the disk audio, Next taking the meaning away and keys after it, and the close box
# bringing the main menu back.
# Usage: realwindow.sh APP_DIR SOURCE_DIR MAKEDB TILE_WIDTHS   (under tests/support/xvfb.sh, 1024x768 screen)
set -euo pipefail
built=$1
src=$2
makedb=$3
tile_widths=$4
here="$src/tests/assembly"
# shellcheck source=../support/realwindow.sh
source "$src/tests/support/realwindow.sh"
# shellcheck source=realwindow-app.sh
source "$here/realwindow-app.sh"
export QT_QPA_PLATFORM=xcb
printf '  %s\n' "${words[@]}"

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
start_program "$work/app/tucngu"
open_from_menu assembly
xdotool search --onlyvisible --name '^Form1$' >/dev/null && fail "the main menu is still shown"
read -r x y w h < <(geometry "$win")
echo "game window at $x,$y size ${w}x$h"
# 8145 x 6300 twips centred on 1024 x 768 pixels, 100 twips below the centre.
[ "$x,$y,$w,$h" = "241,181,543,420" ] || fail "game window at $x,$y ${w}x$h, expected 241,181 543x420"
props=$(xprop -id "$win")
grep -q '_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_UTILITY' <<<"$props" || fail "not a tool window"
grep -q 'program specified maximum size: 543 by 420' <<<"$props" || fail "its size is not fixed"
grep -q 'WM_PROTOCOLS.*WM_DELETE_WINDOW' <<<"$props" || fail "it has no close box protocol"

shot() { import -window root "$1"; }
crop() { convert "$1" -crop "$2" +repage "$work/$3.png"; }
# compare exits 1 when the pictures differ at all; only its figure matters here.
differ() { { compare -metric "$1" "$work/$2.png" "$work/$3.png" null: 2>&1 || true; } | sed -E 's/.*\((.*)\).*/\1/'; }
at() { xdotool mousemove $((x + $1)) $((y + $2)); }
click_at() { at "$1" "$2"; sleep 0.15; xdotool click 1; }
# Spots are window-relative: Image1 at 96,200 (covered left of 200 by Image2 and the notes), the letter list at 176,208 41x26, the Next glyph at 232,200 33x33,
# the result line at 424,200 113x209, the notes at 160,248 32x32; the first five rows of tiles
# lie above 198.
white() { shot "$work/loaded.png" && [ "$(screen count "$work/loaded.png" $((x + 460)) $((y + 100)) 20 20 255,255,255 0)" = 400 ]; }
poll 5 white || fail "the window is not white"
crop "$work/loaded.png" 192x150+$((x + 200))+$((y + 265)) shown-landscape
crop "$src/assets/forms/FrmTHanh-Image1.jpg" 192x150+104+65 landscape
landscape=$(differ RMSE shown-landscape landscape)
echo "Image1: RMSE to its picture $landscape"
below "$landscape" 0.03 || fail "Image1 is not drawn"
# The notes move on the window's own timer: a later shot shows them changed. A loaded machine may
# hold the program back past one step, so later shots are looked at for a while.
crop "$work/loaded.png" 32x32+$((x + 160))+$((y + 248)) notes-before
notes_moved() {
    shot "$work/later.png"
    crop "$work/later.png" 32x32+$((x + 160))+$((y + 248)) notes-later
    notes=$(differ AE notes-before notes-later)
    [ "${notes%% *}" -gt 0 ]
}
sleep 0.35
poll 5 notes_moved || fail "the notes do not move"
echo "notes: $notes pixels changed"

# The letter list opens over the window; its current entry, A, is highlighted, and the letters
# follow it one entry each, so C lies two entries below.
at 60 120; sleep 0.2
click_at 196 221; sleep 0.6
shot "$work/list.png"
popup=$(xdotool search --onlyvisible --pid "$pid" | grep -v -x "$win" | head -n 1) || fail "the letter list did not open"
read -r px py pw ph < <(geometry "$popup")
read -r atop aheight < <(screen band "$work/list.png" "$px" "$py" "$pw" "$ph" 48,140,198) ||
    fail "no highlighted entry in the letter list"
xdotool mousemove $((px + pw / 2)) $((py + atop + aheight * 2 + aheight / 2)); sleep 0.3
xdotool click 1
# The round of C: its tiles shown, the list closed.
round_shown() {
    [ -z "$(xdotool search --onlyvisible --pid "$pid" | grep -v -x "$win")" ] || return 1
    shot "$work/started.png"
    [ "$(screen tiles "$work/started.png" "$x" "$y" 543 198 | wc -l)" -eq "$n" ]
}
poll 5 round_shown || fail "no round of $n tiles after choosing $letter"

# keys_change_nothing NAME: keys pressed on the game window during a round, as a child at the
# keyboard would, reach no hidden letter list: the program goes on, no message opens, the letter
# list stays hidden and the tiles stay as they were. (Return and Space act on the focused tile:
# realwindow-keys.sh plays with them.)
keys_change_nothing() {
    local before after
    shot "$work/$1-before.png"
    before=$(screen tiles "$work/$1-before.png" "$x" "$y" 543 198)
    xdotool key b Down Up End
    sleep 0.6
    kill -0 "$pid" 2>/dev/null || fail "the program ended at a key ($1)"
    [ -z "$(xdotool search --onlyvisible --pid "$pid" | grep -v -x "$win")" ] ||
        fail "a window opened at a key ($1)"
    shot "$work/$1-after.png"
    after=$(screen tiles "$work/$1-after.png" "$x" "$y" 543 198)
    [ "$before" = "$after" ] || fail "the tiles changed at a key ($1)"
    crop "$work/$1-before.png" 41x26+$((x + 176))+$((y + 208)) "$1-list-before"
    crop "$work/$1-after.png" 41x26+$((x + 176))+$((y + 208)) "$1-list-after"
    [ "$(differ AE "$1-list-before" "$1-list-after")" = 0 ] || fail "the letter list changed at a key ($1)"
    echo "keys $1: the round goes on"
}
at 460 100; sleep 0.2
keys_change_nothing round

shot "$work/round.png"
mapfile -t tiles < <(screen tiles "$work/round.png" "$x" "$y" 543 198)
[ "${#tiles[@]}" -eq "$n" ] || fail "${#tiles[@]} tiles on the screen, expected $n: ${tiles[*]}"
printf '  tile %s\n' "${tiles[@]}"
[ "$(screen count "$work/round.png" $((x + 232)) $((y + 200)) 33 33 255,64,0 64)" -lt 20 ] ||
    fail "the Next glyph is shown during the round"

# Each word in turn: a tile of its width that is still there. Equal widths are equal words.
declare -A taken=()
for word in "${words[@]}"; do
    width=${word%%$'\t'*}
    hit=
    for i in "${!tiles[@]}"; do
        read -r tl tt tw th <<<"${tiles[$i]}"
        if [ -z "${taken[$i]:-}" ] && [ "$tw" -eq "$width" ]; then hit=$i; break; fi
    done
    [ -n "$hit" ] || fail "no tile of width $width for '${word#*$'\t'}'"
    taken[$hit]=1
    read -r tl tt tw th <<<"${tiles[$hit]}"
    click_at $((tl + tw / 2)) $((tt + th / 2))
    sleep 0.35
done
sleep 0.5
shot "$work/done.png"
left=$(screen tiles "$work/done.png" "$x" "$y" 543 198 | wc -l)
[ "$left" -eq 0 ] || fail "$left tiles are left after the round"
# The result line in blue; the Next glyph, red or orange, where Image1 showed before.
blue=$(screen count "$work/done.png" $((x + 424)) $((y + 200)) 113 209 0,0,255 60)
glyph=$(screen count "$work/done.png" $((x + 232)) $((y + 200)) 33 33 255,64,0 64)
echo "result line: $blue blue pixels; Next glyph: $glyph red or orange pixels"
[ "$blue" -gt 300 ] || fail "the result line is not shown"
[ "$glyph" -gt 100 ] || fail "the Next glyph is not shown"
# The meaning, in its cream box with brown letters, over the band where the tiles stood.
meaning_box() { screen count "$work/$1.png" $((x + 8)) $((y + 16)) 529 176 255,248,230 2; }
meaning_ink() { screen count "$work/$1.png" $((x + 8)) $((y + 16)) 529 176 91,58,23 40; }
box=$(meaning_box done)
ink=$(meaning_ink done)
echo "meaning: $box box pixels, $ink letter pixels"
[ "$box" -gt 5000 ] && [ "$ink" -gt 100 ] || fail "the meaning is not shown after the round"
# The letter list's box again, as at load but for its letter; during the round Image1 showed there.
for picture in loaded round done; do crop "$work/$picture.png" 20x26+$((x + 197))+$((y + 208)) "list-$picture"; done
listShown=$(differ RMSE list-loaded list-done)
listHidden=$(differ RMSE list-loaded list-round)
echo "letter list's button: RMSE to its look at load $listShown, during the round $listHidden"
below "$listShown" 0.05 && below 0.08 "$listHidden" ||
    fail "the letter list is not shown again"

# Next: the table's only proverb again, the result line empty, Next and the letter list gone.
click_at 248 216; sleep 0.2
at 460 100
next_round() {
    shot "$work/next.png"
    again=$(screen tiles "$work/next.png" "$x" "$y" 543 198 | wc -l)
    result=$(screen count "$work/next.png" $((x + 424)) $((y + 200)) 113 209 0,0,255 60)
    glyph=$(screen count "$work/next.png" $((x + 232)) $((y + 200)) 33 33 255,64,0 64)
    box=$(meaning_box next)
    ink=$(meaning_ink next)
    [ "$again" -eq "$n" ] && [ "$result" -lt 20 ] && [ "$glyph" -lt 20 ] && [ "$box" -eq 0 ] && [ "$ink" -eq 0 ]
}
poll 5 next_round || true
[ "$again" -eq "$n" ] || fail "$again tiles after Next, expected $n"
[ "$result" -lt 20 ] || fail "the result line is not empty after Next"
[ "$glyph" -lt 20 ] || fail "the Next glyph is still shown"
[ "$box" -eq 0 ] && [ "$ink" -eq 0 ] || fail "the meaning is still shown after Next"
keys_change_nothing next

# The close box, as a window manager reports it: the game goes and the main menu comes back.
python3 "$here/close_window.py" "$win" || fail "cannot close the window"
game_gone() { ! xdotool search --onlyvisible --name 'RAP CAU' >/dev/null; }
poll 5 game_gone || fail "the game window is still shown"
poll 5 window_shown '^Form1$' || fail "the main menu did not come back"
kill -0 "$pid" 2>/dev/null || fail "the program ended with the game window"

# The menu's exit glyph ends the program; then the cues are counted.
exit_by_glyph "$menu_x" "$menu_y"

# The bubble once on the way in, the click cue for every word, and the applause once. The applause
# takes the one player over at the last click, so that click's own cue is cut off at its start.
python3 "$src/tests/support/count_cues.py" "$work/audio.raw" "$built/sound/Bubble.wav=1" \
    "$built/sound/chon.wav=$((n - 1))" "$built/sound/votay.wav=1" || fail "the cues were not heard as expected"
cat "$work/out.log"
echo "PASS"
