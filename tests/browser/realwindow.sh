#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The proverb browser in a real X window, driven with the mouse and the keyboard like a user: opened
# from the main menu, a letter chosen in Combo1, an entry read, a new one typed with diacritics,
# saved, found in the database as VNI, deleted again, two more typed with Telex and VNI keys and
# their exact VNI codes checked, and the exit glyph back to the menu.
# Usage: realwindow.sh APP_DIR SOURCE_DIR   (run under tests/support/xvfb.sh, a 1024x768 screen, no window
# manager: the browser covers the screen by its own geometry, so its controls are at screen pixels)
set -euo pipefail
app=$1
src=$2
# shellcheck source=../support/realwindow.sh
source "$src/tests/support/realwindow.sh"
need xdotool xwininfo xmodmap import convert sqlite3 python3
vnitext() { python3 "$src/tests/browser/vnitext.py" "$@"; }

own_app "$app"

export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
start_program "$work/app/tucngu"

# The menu is titled Form1, the browser Tục Ngữ.
visible_form1() {
    local want=$1 id
    if [ "$want" = menu ]; then
        for id in $(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null); do
            read -r _ _ w h < <(geometry "$id") || continue  # gone since the search
            [ "${w}x$h" = 534x451 ] && echo "$id"
        done
    else
        xdotool search --onlyvisible --name '^Tục Ngữ$' 2>/dev/null || true
    fi
}
# Waits up to 20 s: a loaded machine may take long to start the program.
wait_for() {
    local id
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || return 1
        id=$(visible_form1 "$1" | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

open_from_menu browser
browser=$win
read -r bx by bw bh < <(geometry "$browser")
echo "browser at $bx,$by size ${bw}x$bh"
[ "$bx,$by,$bw,$bh" = "0,0,1024,768" ] || fail "the browser does not cover the 1024x768 screen"
[ -z "$(visible_form1 menu)" ] || fail "the main menu is still shown beside the browser"
# Its first paint: the grey right of its picture, where the screen was black.
painted() { [ "$(import -window root -crop 100x100+850+650 +repage -format '%[fx:minima.intensity>0.5]' info:)" = 1 ]; }
poll 5 painted || fail "the browser is not drawn"

# Screen regions of the controls (window-relative pixels; the window is at the screen's 0,0).
text1="297x145+360+160"
text2="297x145+360+336"
list1="249x284+72+200"
# List1's rows are 24 px (its font's line spacing) below its 1 px frame; the middle of row k.
row() { echo $((200 + 1 + 24 * $1 + 12)); }
# A click, then a pause of $3 seconds where no state to wait for follows. The press follows the move
# in the X server's order, so the control under it takes it.
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-0}"; }
# A picture of a region once it has stopped changing (a busy machine may paint late).
shot() {
    import -window root -crop "$1" +repage "$2"
    for _ in $(seq 30); do
        sleep 0.1
        import -window root -crop "$1" +repage "$work/again.png"
        [ "$(rmse "$2" "$work/again.png")" = 0.000000000 ] && return
        mv "$work/again.png" "$2"
    done
}
# Whether a region, shot now, is blank: no text, or only a text cursor.
region_blank() { import -window root -crop "$1" +repage "$work/region.png" && ! inked "$work/region.png"; }
# Whether both text boxes, shot now, are blank.
boxes_blank() { region_blank "$text1" && region_blank "$text2"; }

shot "$text1" "$work/blank1.png"
shot "$text2" "$work/blank2.png"
shot "$list1" "$work/emptylist.png"
inked "$work/blank1.png" && fail "Text1 is not empty at open"
inked "$work/blank2.png" && fail "Text2 is not empty at open"
inked "$work/emptylist.png" && fail "List1 is not empty at open"

# Combo1 is a drop-down list: a click opens its popup, a click on a row chooses that letter.
letters=(A B C D E G H I K L M N O P Q R S T U V X Y)
letter=R
index=15
[ "${letters[$index]}" = "$letter" ] || fail "letter table of the script is wrong"
choose_letter "$index" "$browser" "$menu"
shot "$list1" "$work/list.png"
inked "$work/list.png" || fail "List1 is empty after choosing $letter"

# The second entry: its record's text, as the boxes show it, known from the database.
entry=1
click 150 "$(row $entry)"
poll 5 region_inked "$text1" || fail "Text1 shows nothing after a click on entry $entry"
poll 5 region_inked "$text2" || fail "Text2 shows nothing after a click on entry $entry"
sql "SELECT proverb FROM \"$letter\" ORDER BY rowid LIMIT 1 OFFSET $entry" | vnitext shown >"$work/proverb.txt"
sql "SELECT meaning FROM \"$letter\" ORDER BY rowid LIMIT 1 OFFSET $entry" | vnitext shown >"$work/meaning.txt"
sql "SELECT proverb FROM \"$letter\" ORDER BY rowid LIMIT 1" | vnitext shown >"$work/other.txt"
echo "entry $entry of $letter: $(cat "$work/proverb.txt") | $(cat "$work/meaning.txt")"
shot "$text1" "$work/entry1.png"
shot "$text2" "$work/entry2.png"

# The box's ink beside the same text drawn with the same font by ImageMagick, blurred so that the two
# rasterisers' pixel or two of drift cost little: its own text must match clearly better than the
# text without its marks and another entry's text.
font=$(fc-match -f '%{file}' 'Liberation Serif:bold')
ink() {
    convert "$1" -colorspace gray -threshold 50% -trim +repage -background white -gravity northwest \
        -extent 300x40 -blur 0x2.5 "$2"
}
drawn() {
    convert -background white -fill black -font "$font" -pointsize 24 -density 72 label:"$(cat "$1")" "$2"
    ink "$2" "$2"
}
shows() {
    local box=$1 name=$2 own=$3 same nearest=1 d f
    shift 3
    ink "$box" "$work/box.png"
    drawn "$own" "$work/own.png"
    same=$(rmse "$work/box.png" "$work/own.png")
    for f in "$@"; do
        drawn "$f" "$work/wrong.png"
        d=$(rmse "$work/box.png" "$work/wrong.png")
        below "$d" "$nearest" && nearest=$d
    done
    echo "$name: RMSE to its text $same, to the nearest wrong one $nearest"
    below "$same" 0.045 && below "$same" "$(awk -v n="$nearest" 'BEGIN { print 0.75 * n }')" ||
        fail "$name does not show \"$(cat "$own")\""
}
vnitext plain <"$work/proverb.txt" >"$work/proverb-plain.txt"
vnitext plain <"$work/meaning.txt" >"$work/meaning-plain.txt"
shows "$work/entry1.png" Text1 "$work/proverb.txt" "$work/proverb-plain.txt" "$work/other.txt"
shows "$work/entry2.png" Text2 "$work/meaning.txt" "$work/meaning-plain.txt" "$work/proverb.txt"

# New, then a proverb and its meaning typed. xdotool types a letter missing from the keyboard map by
# binding it to a spare keycode just for that key and rebinding at the next letter; the program reads
# the map again only when it gets to the change notice, by then bound to a later letter, and a quick
# run of such letters comes out scrambled. So every letter to type goes on a keycode of its own first.
proverb="Rừng có mạch, vách có tai"
meaning="Ở đâu cũng có người nghe thấy, nói năng phải giữ gìn."
mapfile -t spare < <(xmodmap -pke | awk '$2 > 8 && $4 == "" { print $2 }')
vnitext keymap "$proverb$meaning" "${spare[@]}" | xmodmap - || fail "cannot bind the letters to type"
sleep 0.5
count=$(sql "SELECT count(*) FROM \"$letter\"")
click $((713 + 12)) $((248 + 16))
poll 5 boxes_blank || fail "New does not empty the boxes"
click $((360 + 148)) $((160 + 72)) 0.3
DEBUG=1 xdotool type "$proverb" 2>"$work/type.log"
click $((360 + 148)) $((336 + 72)) 0.3
DEBUG=1 xdotool type "$meaning" 2>>"$work/type.log"
grep -q '^Mapping sym' "$work/type.log" && fail "xdotool rebound a keycode while typing: $(cat "$work/type.log")"
# Tab moves the focus on to Combo1, so neither box draws its cursor in the pictures.
xdotool key Tab; sleep 0.5
shot "$text1" "$work/typed1.png"
shot "$text2" "$work/typed2.png"
inked "$work/typed1.png" && inked "$work/typed2.png" || fail "the typed text is not shown"

click $((710 + 16)) $((288 + 20))
stored() { [ "$(sql "SELECT count(*) FROM \"$letter\"")" -eq "$1" ]; }
poll 5 stored $((count + 1)) || fail "Save stored no record"
last() { sql "SELECT hex($1) FROM \"$letter\" ORDER BY rowid DESC LIMIT 1"; }
want=$(vnitext stored "$proverb")
[ "$(last proverb)" = "$want" ] || fail "proverb stored as $(last proverb), expected $want"
want=$(vnitext stored "$meaning")
[ "$(last meaning)" = "$want" ] || fail "meaning stored as $(last meaning), expected $want"
echo "stored as VNI: $(sql "SELECT proverb, meaning FROM \"$letter\" ORDER BY rowid DESC LIMIT 1")"

# After Save nothing is selected: another entry first, so the boxes change, then the new last one.
# The list scrolls by whole rows: at its end the last entry is the 11th row, the lowest one whole
# in the view, with or without the horizontal scroll bar.
click 150 "$(row 0)"
shows_other() { import -window root -crop "$text1" +repage "$work/now.png" && ! below "$(rmse "$work/now.png" "$work/typed1.png")" 0.01; }
poll 5 shows_other || fail "the first entry does not replace the typed text in Text1"
xdotool mousemove 150 340 click --repeat 20 --delay 30 5; sleep 0.5
click 150 "$(row 10)"
shows_saved() {
    shot "$text1" "$work/saved1.png"
    shot "$text2" "$work/saved2.png"
    below "$(rmse "$work/saved1.png" "$work/typed1.png")" 0.01 && below "$(rmse "$work/saved2.png" "$work/typed2.png")" 0.01
}
poll 5 shows_saved || true
for i in 1 2; do
    d=$(rmse "$work/saved$i.png" "$work/typed$i.png")
    below "$d" 0.01 || fail "the new last entry does not show the saved text in Text$i (RMSE $d)"
done

click $((713 + 20)) $((328 + 20))
poll 5 stored "$count" || fail "Delete did not remove the record"
[ "$(sql "SELECT count(*) FROM \"$letter\" WHERE hex(proverb) = '$(vnitext stored "$proverb")'")" -eq 0 ] ||
    fail "the saved proverb is still stored"
poll 5 boxes_blank || true
shot "$text1" "$work/deleted1.png"
shot "$text2" "$work/deleted2.png"
inked "$work/deleted1.png" && fail "Text1 is not emptied by Delete"
inked "$work/deleted2.png" && fail "Text2 is not emptied by Delete"

# Without any input method: Telex, then VNI keys, one key press each as a US keyboard sends them,
# make the letters; the store keeps their exact VNI codes. F9 switches the keys off and on again.
keynames() {
    local text=$1 i c
    for ((i = 0; i < ${#text}; i++)); do
        c=${text:i:1}
        case $c in
        ' ') echo space ;;
        [A-Z]) echo "shift+${c,,}" ;;
        *) echo "$c" ;;
        esac
    done
}
presskeys() {
    mapfile -t names < <(keynames "$1")
    xdotool key --delay 40 "${names[@]}"
}
typed_entry() {
    local style=$1 proverb_keys=$2 meaning_keys=$3 proverb=$4 meaning=$5 want stored_count
    stored_count=$(sql "SELECT count(*) FROM \"$letter\"")
    click $((713 + 12)) $((248 + 16))
    poll 5 boxes_blank || fail "$style: New does not empty the boxes"
    click $((360 + 148)) $((160 + 72)) 0.3
    presskeys "$proverb_keys"
    click $((360 + 148)) $((336 + 72)) 0.3
    presskeys "$meaning_keys"
    if [ -n "${6:-}" ]; then
        xdotool key F9; presskeys "$6"; xdotool key F9
    fi
    sleep 0.3
    click $((710 + 16)) $((288 + 20))
    poll 5 stored $((stored_count + 1)) || fail "$style: Save stored no record"
    want=$(vnitext stored "$proverb")
    [ "$(last proverb)" = "$want" ] || fail "$style: proverb stored as $(last proverb), expected $want ($proverb)"
    want=$(vnitext stored "$meaning")
    [ "$(last meaning)" = "$want" ] || fail "$style: meaning stored as $(last meaning), expected $want ($meaning)"
    echo "$style keys stored as VNI: $(sql "SELECT hex(proverb), hex(meaning) FROM \"$letter\" ORDER BY rowid DESC LIMIT 1")"
}
typed_entry Telex "Eesch ngoofi ddasy gieengs" "Taamf nhinf hejp" "Ếch ngồi đáy giếng" "Tầm nhìn hẹp"
# The last word typed with the keys switched off stays as typed.
typed_entry VNI "E61ch ngo62i d9a1y gie61ng" "Ta62m nhi2n he5p" "Ếch ngồi đáy giếng" "Tầm nhìn hẹp so1" " so1"
[ "$(sql "SELECT count(*) FROM \"$letter\"")" -eq $((count + 2)) ] || fail "the two typed entries are not both stored"

click $((715 + 12)) $((408 + 12))
menu=$(wait_for menu) || fail "the exit glyph did not bring the main menu back"
[ -z "$(visible_form1 browser)" ] || fail "the browser is still shown"
echo "main menu shown again"

# The menu's exit glyph ends the program.
read -r mx my _ _ < <(geometry "$menu")
xdotool mousemove $((mx + 60)) $((my + 60)); sleep 0.3
exit_by_glyph "$mx" "$my"
build_kept
cat "$work/out.log"
echo "PASS"
