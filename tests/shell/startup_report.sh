#!/usr/bin/env bash
# The start-up benchmark's view of the program: asked by TUCNGU_FIRST_FRAME, the program reports
# its first frame, then its steady state (sound open, deferred work done) with its memory, and ends.
# Usage: startup_report.sh APP_DIR
set -euo pipefail
app=$1
out=$(QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy TUCNGU_FIRST_FRAME=1 timeout 30 "$app/tucngu" 2>/dev/null) ||
    { echo "FAIL: exit status $? with: $out"; exit 1; }
echo "$out"
awk '$1 == "first-frame" { frame = $2 }
     $1 == "steady" { steady = $2; peak = $3; resident = $4 }
     END { exit !(frame > 0 && steady >= frame && peak > 0 && resident > 0 && resident <= peak) }' <<<"$out" ||
    { echo "FAIL: no first frame followed by a steady state"; exit 1; }
echo "PASS"
