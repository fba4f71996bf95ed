#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command inside a virtual X server of its own (a 1024x768 screen). The server chooses a free
# display itself and reports it (-displayfd), so tests started at the same moment never share one.
# Usage: xvfb.sh COMMAND [ARG...]
set -euo pipefail
dir=$(mktemp -d)
server=
finish() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap finish EXIT
unset XAUTHORITY
# A server that reports its display but takes no connection there is replaced, so that a test is
# not failed by its X server: on a loaded machine a test's program once could not connect to its
# display.
for attempt in 1 2 3; do
    rm -f "$dir/display"
    mkfifo "$dir/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" 2>"$dir/server.log" &
    server=$!
    if ! read -r -t 30 number <"$dir/display"; then
        echo "Xvfb did not start:"
        cat "$dir/server.log"
        exit 1
    fi
    export DISPLAY=:$number
    xdpyinfo >/dev/null 2>&1 && break
    echo "Xvfb on $DISPLAY takes no connection (attempt $attempt):"
    cat "$dir/server.log"
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=
    [ "$attempt" -lt 3 ] || exit 1
done
status=0
"$@" || status=$?
exit "$status"
