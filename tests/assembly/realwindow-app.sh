# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the sentence game's real-window tests after tests/support/realwindow.sh, with $built,
# $makedb and $tile_widths set: an application folder of its own in $work/app, whose table C holds
# only $proverb, and the words as the game cuts them in $words ($n of them), with their tiles'
# widths, measured on this display (QT_QPA_PLATFORM=xcb).
screen() { python3 "$src/tests/assembly/screen.py" "$@"; }

# Repeated words and a comma; the other words' tiles differ in width by 8 pixels or more.
letter=C
proverb="Có thờ có thiêng, có kiêng có lành"
cp -r "$built" "$work/app"
# Table B holds a proverb too, so that a key reaching the hidden letter list would start a round.
printf 'letter\tproverb\tmeaning\n%s\t%s\t%s\nB\t%s\t%s\n' "$letter" "$proverb" \
    "Tin thì thờ, kiêng thì được lành" "Bán anh em xa, mua láng giềng gần" \
    "Hàng xóm gần giúp được nhiều hơn người thân ở xa" >"$work/proverbs.tsv"
rm "$work/app/Data/db1.sqlite"
"$makedb" "$work/proverbs.tsv" "$work/app/Data/db1.sqlite"

mapfile -t words < <(QT_QPA_PLATFORM=xcb "$tile_widths" "$proverb")
n=${#words[@]}
[ "$n" -eq 8 ] || fail "the proverb gives $n words"
