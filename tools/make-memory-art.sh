#!/usr/bin/env bash
# Regenerates the memory game's pictures (assets/app/image/1.gif..10.gif and
# assets/app/image/Nen/*.jpg with its answer file TL.txt) from the sources in
# assets/src/art/memory.  Run from anywhere:
#     bash tools/make-memory-art.sh [--sheet DIR]
# --sheet also writes contact sheets and covered boards to DIR for review.
# The outputs are committed; the build never runs this.
set -euo pipefail

cd "$(dirname "$0")/.."

scripts/install-missing.sh librsvg2-bin imagemagick python3

# ImageMagick's own convert, not a look-alike that may come first on PATH.
if [ -x /usr/bin/convert ]; then
  export PATH="/usr/bin:$PATH"
fi

python3 tools/make_memory_art.py "$@"

identify assets/app/image/*.gif assets/app/image/Nen/*.jpg
