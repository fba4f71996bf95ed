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
mkfifo "$dir/display"
# Without -noreset the server resets whenever its last client leaves, and a client that connects
# during the reset is refused: a test's program starting just after an xdotool call could not
# connect to its display (28 of 160 starts so, with 12 at once on two cores; none with it).
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/server.log" &
server=$!
if ! read -r -t 30 number <"$dir/display"; then
    echo "Xvfb did not start:"
    cat "$dir/server.log"
    exit 1
fi
export DISPLAY=:$number
unset XAUTHORITY
status=0
"$@" || status=$?
exit "$status"
