#!/usr/bin/env bash
# Regenerates the artwork from the sources in assets/src/art: the main menu
# (assets/forms/FrmChinh.*, Img*.jpg), the proverb browser's background
# (assets/forms/FrmCadao.png, from assets/src/art/browser), then the sentence
# assembly window (assets/forms/FrmTHanh-*, assets/app/image/hand.cur).
# The memory game's pictures have their own scripts (make-memory-art.sh,
# make-memory-window-art.sh).  Run from the
# repository root:
#     bash tools/make-art.sh
# The outputs are committed; the build never runs this.
set -euo pipefail

cd "$(dirname "$0")/.."

# Debian packages the pictures are made with.  A fresh machine has few of
# them, so bring in whatever is missing.
packages=(librsvg2-bin imagemagick fontconfig fonts-texgyre fonts-dejavu-core fonts-dejavu-extra python3)
scripts/install-missing.sh "${packages[@]}"
fc-cache >/dev/null 2>&1 || true  # fonts installed just now

# Pango falls back to another face without a word; a title in the wrong font
# (or with boxes for the Vietnamese marks) must stop the run instead.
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
check_font "DejaVu Sans Condensed:bold" DejaVuSansCondensed-Bold

# ImageMagick's own convert, not a look-alike that may come first on PATH.
if [ -x /usr/bin/convert ]; then
  export PATH="/usr/bin:$PATH"
fi

python3 tools/make_art.py
python3 tools/make_browser_art.py

identify assets/forms/FrmChinh.jpg assets/forms/ImgCdao.jpg assets/forms/ImgRCau.jpg \
         assets/forms/ImgTXanh.jpg assets/forms/FrmChinh.png assets/forms/FrmChinh.ico \
         assets/forms/FrmCadao.png

python3 tools/make_assembly_art.py

identify assets/forms/FrmTHanh-Image1.jpg assets/forms/FrmTHanh-Image2.gif \
         'assets/forms/FrmTHanh-AnimatedGIF.gif[0]' assets/app/image/hand.cur
