#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# nearest_picture gives ImageMagick compare's RMSE figure, picks the nearest of its references, and
# refuses what it cannot weigh as compare does: a picture with an alpha channel, or of another size.
# Usage: nearest_picture_test.sh NEAREST_PICTURE
set -euo pipefail
nearest=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
compare_rmse() { { compare -metric RMSE "$1" "$2" null: 2>&1 || true; } | sed -E 's/.*\((.*)\).*/\1/'; }

cd "$work"
convert -size 95x79 gradient:red-blue -depth 8 shot.png
convert -seed 1 -size 95x79 plasma:fractal -depth 8 noise.png
convert -size 95x79 gradient:red-navy -depth 8 near.png
convert -size 95x79 xc:white white.png
convert -size 95x79 gradient:black-white -colorspace gray -depth 8 gray.png
convert noise.png -quality 70 noise.jpg
convert -seed 1 -size 95x79 plasma:fractal -depth 16 deep.png
for ref in noise.png near.png white.png gray.png noise.jpg deep.png shot.png; do
    want=$(compare_rmse shot.png "$ref")
    got=$("$nearest" shot.png "$ref" | cut -d' ' -f2)
    awk -v a="$want" -v b="$got" 'BEGIN { exit !(a - b < 0.000005 && b - a < 0.000005) }' ||
        fail "shot against $ref: $got, compare gives $want"
    echo "shot against $ref: $got (compare $want)"
done
[ "$("$nearest" shot.png white.png near.png noise.png | cut -d' ' -f1)" = 2 ] || fail "near.png is not found nearest"
[ "$("$nearest" shot.png shot.png shot.png | cut -d' ' -f1)" = 1 ] || fail "of two alike the first is not taken"

convert shot.png -alpha set -channel A -evaluate set 50% +channel alpha.png
convert -size 40x40 xc:white small.png
for ref in alpha.png small.png missing.png; do
    if "$nearest" shot.png "$ref" >out.txt 2>&1; then fail "$ref is not refused"; fi
    echo "$ref refused: $(cat out.txt)"
done
echo PASS
