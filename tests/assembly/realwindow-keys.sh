#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The sentence assembly game played with keys alone in a real X window: opened from the main menu
# as realwindow.sh opens it, then no mouse: a letter typed, each word taken by moving over the
# tiles with Right and Left and pressing Return or Space, the focus ring seen round the focused
# tile, Next taken with Return once the round is complete, and Escape bringing the main menu back.
# Usage: realwindow-keys.sh APP_DIR SOURCE_DIR MAKEDB TILE_WIDTHS   (under xvfb-run, 1024x768 screen)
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

export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
start_program "$work/app/tucngu"
open_from_menu assembly
# From here on, keys only.
xdotool windowfocus --sync "$win"
read -r x y _ _ < <(geometry "$win")

shot() { import -window root "$work/$1.png"; }
# ring SHOT LEFT TOP WIDTH HEIGHT: pixels of the focus ring's blue round a box of the window.
ring() { screen count "$work/$1.png" $((x + $2 - 3)) $((y + $3 - 3)) $(($4 + 6)) $(($5 + 6)) 32,64,208 48; }

xdotool key c
started() {
    shot start
    mapfile -t tiles < <(screen tiles "$work/start.png" "$x" "$y" 543 198)
    [ "${#tiles[@]}" -eq "$n" ]
}
poll 5 started || true
[ "${#tiles[@]}" -eq "$n" ] || fail "${#tiles[@]} tiles after the letter typed, expected $n"

# standing: the tiles left, in reading order; at: the one with the focus (the first at the start).
standing=("${!tiles[@]}")
at=0
step=0
for word in "${words[@]}"; do
    width=${word%%$'\t'*}
    goal=
    for i in "${!standing[@]}"; do
        read -r _ _ tw _ <<<"${tiles[${standing[$i]}]}"
        if [ "$tw" -eq "$width" ]; then goal=$i; break; fi
    done
    [ -n "$goal" ] || fail "no tile of width $width for '${word#*$'\t'}'"
    # Right from the focused tile to it, round the end of the row when needed.
    moves=$(((goal - at + ${#standing[@]}) % ${#standing[@]}))
    for _ in $(seq "$moves"); do xdotool key Right; sleep 0.05; done
    read -r tl tt tw th <<<"${tiles[${standing[$goal]}]}"
    ringed() {
        shot "focus$step"
        seen=$(ring "focus$step" "$tl" "$tt" "$tw" "$th")
        [ "$seen" -gt $((tw + th)) ]
    }
    poll 5 ringed || fail "no focus ring round the tile of '${word#*$'\t'}' ($seen pixels)"
    left=$(screen tiles "$work/focus$step.png" "$x" "$y" 543 198 | wc -l)
    # Return and Space alike.
    if [ $((step % 2)) -eq 0 ]; then xdotool key Return; else xdotool key space; fi
    standing=("${standing[@]:0:goal}" "${standing[@]:goal+1}")
    # The focus goes on to the tile after it, or round to the first.
    at=$goal
    [ "$at" -lt "${#standing[@]}" ] || at=0
    step=$((step + 1))
    placed() {
        shot "placed$step"
        now=$(screen tiles "$work/placed$step.png" "$x" "$y" 543 198 | wc -l)
        [ "$now" -eq $((left - 1)) ]
    }
    poll 5 placed || fail "'${word#*$'\t'}' was not placed: $now tiles, $left before"
done
# The result line, and the focus on Next with its ring.
finished() {
    shot done
    blue=$(screen count "$work/done.png" $((x + 424)) $((y + 200)) 113 209 0,0,255 60)
    seen=$(ring done 232 200 39 38)
    [ "$blue" -gt 300 ] && [ "$seen" -gt 60 ]
}
poll 5 finished || true
[ "$blue" -gt 300 ] || fail "the result line is not shown"
echo "round done: $blue result pixels, $seen ring pixels round Next"
[ "$seen" -gt 60 ] || fail "no focus ring round Next"

xdotool key Return
next_round() {
    shot next
    mapfile -t tiles < <(screen tiles "$work/next.png" "$x" "$y" 543 198)
    again=${#tiles[@]}
    [ "$again" -eq "$n" ] || return 1
    read -r tl tt tw th <<<"${tiles[0]}"
    seen=$(ring next "$tl" "$tt" "$tw" "$th")
    [ "$seen" -gt $((tw + th)) ]
}
poll 5 next_round || true
[ "$again" -eq "$n" ] || fail "$again tiles after Next, expected $n"
[ "$seen" -gt $((tw + th)) ] || fail "no focus ring round the first tile after Next"

xdotool key Escape
game_gone() { ! xdotool search --onlyvisible --name 'RAP CAU' >/dev/null; }
poll 5 game_gone || fail "the game window is still shown after Escape"
poll 5 window_shown '^Form1$' || fail "the main menu did not come back"
kill -0 "$pid" 2>/dev/null || fail "the program ended with the game window"
echo "PASS"
