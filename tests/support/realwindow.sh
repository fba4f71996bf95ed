# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that drive the built program in a real X window (bash, set -euo pipefail):
# a scratch folder $work that goes at the end (copied to $KEEP first when that is set), fail(),
# window geometry, picture distances, waits for a state, and the end of the program through the
# menu's exit glyph.
# A test that starts more than the program defines extra_cleanup() for it. The program's process
# id goes in $pid and its output in $work/out.log.

work=$(mktemp -d)
pid=

rw_cleanup() {
    kill "${pid:-}" 2>/dev/null || true
    if declare -F extra_cleanup >/dev/null; then extra_cleanup; fi
    if [ -n "${KEEP:-}" ]; then cp -r "$work" "$KEEP"; fi
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap rw_cleanup EXIT

fail() {
    echo "FAIL: $*"
    if [ -n "${pid:-}" ] && ! kill -0 "$pid" 2>/dev/null; then echo "(the program has ended)"; fi
    if [ -f "$work/out.log" ]; then cat "$work/out.log"; fi
    exit 1
}

# need TOOL...: each must be on PATH.
need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh test installs it)"
    done
}

# geometry WINDOW: prints "x y width height" of its client area on the screen.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
        /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}

# nearest SHOT REFERENCE...: the number (from 1) of the reference nearest the shot, and its distance,
# ImageMagick compare's normalised RMSE figure (0 to 1), all in one process.
nearest() {
    [ -x "${NEAREST_PICTURE:-}" ] || fail "NEAREST_PICTURE does not name the nearest_picture program" >&2
    "$NEAREST_PICTURE" "$@" || fail "cannot compare $1 with its references" >&2
}
# rmse A B: the root mean square difference of two pictures, 0 to 1.
rmse() {
    local distance
    distance=$(nearest "$1" "$2") || exit
    echo "${distance#* }"
}
# below A B: A < B, for the figures above. Anything else than two figures (a failed comparison's
# empty answer) ends the test.
below() {
    [[ $1 =~ ^[0-9.e+-]+$ && $2 =~ ^[0-9.e+-]+$ ]] || fail "below: '$1' and '$2' are not two figures" >&2
    awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'
}

# poll SECONDS COMMAND [ARG...]: runs the command until it succeeds, at most SECONDS (whole) long;
# its status is the command's last one. For a wait whose length is not itself checked.
poll() {
    local end=$((${EPOCHREALTIME/./} + $1 * 1000000))
    shift
    until "$@"; do
        [ "${EPOCHREALTIME/./}" -lt "$end" ] || return 1
        sleep 0.05
    done
}

# window_shown PATTERN: whether a visible window's name matches PATTERN; the first one's id is then
# in $win. Ends the test when the program has ended.
window_shown() {
    kill -0 "$pid" 2>/dev/null || fail "the program ended while a window '$1' was awaited"
    win=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$win" ]
}
# await_window PATTERN MESSAGE: waits up to 10 s for that window (its id in $win), failing with
# MESSAGE.
await_window() { poll 10 window_shown "$1" || fail "$2"; }

# start_program COMMAND [ARG...]: starts the program (output in $work/out.log, process id in $pid)
# and waits up to 20 s, as a loaded machine may take, for the main menu: its id in $menu, its place
# in $menu_x $menu_y. With the disk audio driver it waits for the capture to begin as well: the sound
# device opens just after the menu's first frame, and the cues are to find it open.
start_program() {
    "$@" >"$work/out.log" 2>&1 &
    pid=$!
    poll 20 window_shown '^Form1$' || fail "no main menu"
    menu=$win
    read -r menu_x menu_y _ _ < <(geometry "$menu")
    if [ "${SDL_AUDIODRIVER:-}" = disk ]; then
        poll 10 test -s "$SDL_DISKAUDIOFILE" || fail "the sound device did not open"
    fi
}

# captured: seconds of sound in the disk audio driver's capture so far (44100 stereo 16-bit frames
# a second). recorded SECONDS: whether it has reached that time. cue_length WAV: a cue's seconds.
captured() { awk -v b="$(stat -c %s "$SDL_DISKAUDIOFILE")" 'BEGIN { printf "%.3f", b / 176400 }'; }
recorded() { awk -v now="$(captured)" -v t="$1" 'BEGIN { exit !(now >= t) }'; }
cue_length() { python3 -c 'import sys, wave; w = wave.open(sys.argv[1]); print(w.getnframes() / w.getframerate())' "$1"; }

# The activities: their ovals' heights on the main menu and their windows' titles.
declare -A activity_oval=([browser]=72 [assembly]=216 [memory]=368)
declare -A activity_title=([browser]='^Tục Ngữ$' [assembly]='^  RAP CAU TUC NGU - THANH NGU VIET NAM$'
    [memory]='^Luyen Tri  Nho$')
# open_from_menu ACTIVITY: the mouse over the menu's background, which arms the cue, then onto the
# activity's oval, and a click there: one xdotool call, so the X server keeps the three in order.
# Waits for the activity's window: its id in $win.
open_from_menu() {
    xdotool mousemove $((menu_x + 60)) $((menu_y + 60)) \
        mousemove $((menu_x + 356)) $((menu_y + ${activity_oval[$1]})) click 1
    await_window "${activity_title[$1]}" "the $1 window did not open"
}

# ended: whether the program has ended.
ended() { ! kill -0 "$pid" 2>/dev/null; }

# own_app BUILT: the program's folder copied to $work/app for the program to run on, so what it
# stores never reaches the build's database; $db is the copy's database and sql() runs on it.
# build_kept fails when the build's database was changed all the same.
own_app() {
    own_built=$1
    cp -r "$own_built" "$work/app"
    db=$work/app/Data/db1.sqlite
    own_built_sum=$(sha256sum <"$own_built/Data/db1.sqlite")
}
sql() { sqlite3 "$db" "$@"; }
build_kept() {
    [ "$(sha256sum <"$own_built/Data/db1.sqlite")" = "$own_built_sum" ] || fail "the build's database was changed"
}

# exit_by_glyph MENU_X MENU_Y: clicks the main menu's exit glyph and expects the program to end
# at once with status 0.
exit_by_glyph() {
    local status=0
    xdotool mousemove $(($1 + 508)) $(($2 + 428)) click 1
    poll 5 ended || fail "the program did not end after the exit glyph"
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 0 ] || fail "exit status $status"
}

# inked PICTURE: whether a box or list holds text: dark pixels, more than a text cursor's few.
inked() { [ "$(convert "$1" -colorspace gray -threshold 50% -negate -format '%[fx:mean>0.002]' info:)" = 1 ]; }
# region_inked GEOMETRY: whether that region of the screen, shot now, holds text.
region_inked() { import -window root -crop "$1" +repage "$work/region.png" && inked "$work/region.png"; }

# choose_letter INDEX WINDOW...: in the proverb browser (at the screen's 0,0) clicks the letter box,
# then the INDEX-th of its 22 letters in its popup, a window of its own (not one of the WINDOWs), and
# waits for the letter's entries in List1.
choose_letter() {
    local index=$1 popup=
    shift
    # The press follows the move in the X server's order, so the control under it takes it.
    xdotool mousemove $((72 + 124)) $((160 + 13)) click 1
    popup_shown() { popup=$(xdotool search --onlyvisible --classname '^tucngu$' | grep -vx "${@/#/-e}" | head -n 1); }
    poll 5 popup_shown "$@" || fail "no popup for the letter box"
    read -r px py pw ph < <(geometry "$popup")
    echo "letter box popup at $px,$py size ${pw}x$ph"
    xdotool mousemove $((px + pw / 2)) $((py + ph * (2 * index + 1) / 44)) click 1
    poll 5 region_inked 249x284+72+200 || fail "List1 shows no entries after choosing letter $index"
}
