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

# exit_by_glyph MENU_X MENU_Y: clicks the main menu's exit glyph and expects the program to end
# at once with status 0.
exit_by_glyph() {
    local status=0
    xdotool mousemove $(($1 + 508)) $(($2 + 428))
    sleep 0.2
    xdotool click 1
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "the program did not end after the exit glyph"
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
    xdotool mousemove $((72 + 124)) $((160 + 13)); sleep 0.2; xdotool click 1
    for _ in $(seq 50); do
        popup=$(xdotool search --onlyvisible --classname '^tucngu$' | grep -vx "${@/#/-e}" | head -n 1) && break
        sleep 0.1
    done
    [ -n "$popup" ] || fail "no popup for the letter box"
    read -r px py pw ph < <(geometry "$popup")
    echo "letter box popup at $px,$py size ${pw}x$ph"
    xdotool mousemove $((px + pw / 2)) $((py + ph * (2 * index + 1) / 44)); sleep 0.2; xdotool click 1
    poll 5 region_inked 249x284+72+200 || fail "List1 shows no entries after choosing letter $index"
}
