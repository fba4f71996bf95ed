#!/usr/bin/env bash
# Draws the desktop icon of the installed program from the window icon's source
# (assets/src/art/icon.svg) at every size of the hicolor theme, each straight
# from the vector source so the small sizes stay sharp. Run from anywhere:
#     bash tools/make-icons.sh
# The outputs (packaging/icons/) are committed; the build never runs this.
set -euo pipefail

cd "$(dirname "$0")/.."
scripts/install-missing.sh librsvg2-bin

src=assets/src/art/icon.svg
out=packaging/icons
mkdir -p "$out"
for size in 16 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --format png "$src" --output "$out/tucngu-$size.png"
done
cp "$src" "$out/tucngu.svg"
