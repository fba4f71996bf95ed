#!/usr/bin/env bash
# Regenerates the memory game window's artwork from the sources in
# assets/src/art/memory-window: the tile faces and loudspeakers in
# assets/app/image and the pictures stored with the window
# (assets/forms/FrmTXanh-*).  Run from anywhere:
#     bash tools/make-memory-window-art.sh [--mock DIR]
# --mock DIR also writes mock-ups of the whole window to DIR, for looking at.
# The outputs are committed; the build never runs this.
set -euo pipefail

cd "$(dirname "$0")/.."

packages=(librsvg2-bin imagemagick fontconfig fonts-texgyre fonts-dejavu-core python3)
scripts/install-missing.sh "${packages[@]}"
fc-cache >/dev/null 2>&1 || true  # fonts installed just now

# Pango takes another face without a word when one is missing; the generator
# also checks that the faces it gets hold every letter it writes.
check_font() {
  local got
  got="$(fc-match -f '%{file}' "$1")"
  case "$got" in
    *"$2"*) ;;
    *) echo "font '$1' resolves to '$got'" >&2; exit 1 ;;
  esac
}
check_font "TeX Gyre Chorus" texgyrechorus
check_font "DejaVu Sans:bold" DejaVuSans-Bold

# ImageMagick's own convert, not a look-alike that may come first on PATH.
if [ -x /usr/bin/convert ]; then
  export PATH="/usr/bin:$PATH"
fi

python3 tools/make_memory_window_art.py "$@"

identify assets/forms/FrmTXanh-Image1.jpg assets/forms/FrmTXanh-Imgchucmung.jpg \
         assets/forms/FrmTXanh-ImgLoa.jpg assets/forms/FrmTXanh-HINH.gif \
         assets/app/image/so1.jpg assets/app/image/so20.jpg \
         assets/app/image/loaphat.jpg assets/app/image/loatat.jpg
