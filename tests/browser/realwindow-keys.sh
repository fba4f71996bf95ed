#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The proverb browser in a real X window with the keyboard alone, no mouse: Return on the menu's
# top oval opens it, a letter chosen in the letter box, a proverb typed with Telex keys into a new
# entry and saved with Ctrl+S, found in the database, selected again in the list and deleted with
# the Delete key, then Escape back to the menu and Ctrl+Q to end the program.
# Usage: realwindow-keys.sh APP_DIR SOURCE_DIR   (run under xvfb-run, no window manager)
set -euo pipefail
app=$1
src=$2
# shellcheck source=../support/realwindow.sh
source "$src/tests/support/realwindow.sh"
need xdotool xwininfo sqlite3 python3
vnitext() { python3 "$src/tests/browser/vnitext.py" "$@"; }

own_app "$app"

export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
start_program "$work/app/tucngu"

# focus TITLE MESSAGE: waits for a visible window of that title, failing with MESSAGE; it then gets
# the keyboard focus, as a window manager would give it.
focus() { await_window "^$1\$" "$2"; xdotool windowfocus --sync "$win"; }
hidden() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
# Keys go to the window with the focus, which only the helpers above change: what a key does is
# waited for where it is checked.
keys() { xdotool key --delay 60 "$@"; }
# Key names for text: letters, capitals and spaces, one press each as a US keyboard sends them.
presskeys() {
    local text=$1 i c names=()
    for ((i = 0; i < ${#text}; i++)); do
        c=${text:i:1}
        case $c in
        ' ') names+=(space) ;;
        [A-Z]) names+=("shift+${c,,}") ;;
        *) names+=("$c") ;;
        esac
    done
    keys "${names[@]}"
}

focus Form1 "the main menu is not shown"
# The focus starts on the top oval: the browser.
keys Return
focus 'Tục Ngữ' "Return on the top oval did not open the browser"
poll 5 hidden Form1 || fail "the main menu is still shown beside the browser"

letter=R
count=$(sql "SELECT count(*) FROM \"$letter\"")
# From the proverb box to the letter box; a letter's key chooses it, as a click on it does.
keys Tab Tab r
poll 5 region_inked 249x284+72+200 || fail "the key $letter showed no entries in List1"
keys ctrl+n shift+Tab shift+Tab
presskeys "Eesch ngoofi ddasy gieengs"
keys Tab
presskeys "Taamf nhinf hejp"
keys ctrl+s
stored() { [ "$(sql "SELECT count(*) FROM \"$letter\"")" -eq "$1" ]; }
poll 5 stored $((count + 1)) || fail "Ctrl+S stored no record"
last() { sql "SELECT hex($1) FROM \"$letter\" ORDER BY rowid DESC LIMIT 1"; }
want=$(vnitext stored "Ếch ngồi đáy giếng")
[ "$(last proverb)" = "$want" ] || fail "proverb stored as $(last proverb), expected $want"
want=$(vnitext stored "Tầm nhìn hẹp")
[ "$(last meaning)" = "$want" ] || fail "meaning stored as $(last meaning), expected $want"
echo "stored: $(sql "SELECT proverb, meaning FROM \"$letter\" ORDER BY rowid DESC LIMIT 1")"

# From the meaning box to the list; End selects the new last entry, Delete deletes it.
keys Tab Tab End Delete
poll 5 stored "$count" || fail "the Delete key did not remove the record"
[ "$(sql "SELECT count(*) FROM \"$letter\" WHERE hex(proverb) = '$(vnitext stored "Ếch ngồi đáy giếng")'")" -eq 0 ] ||
    fail "the saved proverb is still stored"
echo "deleted again"

keys Escape
focus Form1 "Escape did not bring the main menu back"
poll 5 hidden 'Tục Ngữ' || fail "the browser is still shown"
echo "main menu shown again"

keys ctrl+q
poll 5 ended || fail "Ctrl+Q did not end the program"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status"
build_kept
echo "PASS"
