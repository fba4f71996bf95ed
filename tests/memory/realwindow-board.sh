# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the memory game's real-window tests after tests/support/realwindow.sh: the application
# folder they play in, and telling what a tile shows from a screenshot.

# one_picture_app BUILT ANSWER: a copy of the application folder BUILT in $app whose picture folder
# holds one hidden picture, $hidden, with ANSWER (printf escapes: the file's own bytes) as its name.
one_picture_app() {
  app=$work/app
  cp -r "$1" "$app"
  rm -rf "$app/image/Nen"
  mkdir "$app/image/Nen"
  cp "$1/image/Nen/duahau.jpg" "$app/image/Nen/"
  printf "$2" >"$app/image/Nen/TL.txt"
  hidden=$app/image/Nen/duahau.jpg
}

# shot LEFT TOP WIDTH HEIGHT FILE: that part of the game window ($X $Y), shot now.
shot() { import -window root -crop "$3x$4+$((X + $1))+$((Y + $2))" +repage "$5"; }
column() { echo $((($1 - 1) % 5)); }
row() { echo $((($1 - 1) / 5)); }

# tile_references INSET: what a tile can show, inside a margin of INSET pixels: pair pictures, its
# face, or the hidden picture where it was removed (shown at its own size, so the crop is exact).
# All made by one convert; the empty canvas at the end gives null: its image.
tile_references() {
  local inset=$1 size k n refs=()
  size=$((95 - 2 * inset))x$((79 - 2 * inset))
  tile_inset=$inset
  for n in $(seq 10); do
    refs+=("$app/image/$n.gif" -resize '95x79!' -crop "$size+$inset+$inset" +repage -write "$work/pair$n.png" +delete)
  done
  for k in $(seq 20); do
    refs+=("$app/image/so$k.jpg" -resize '95x79!' -crop "$size+$inset+$inset" +repage -write "$work/face$k.png" +delete)
    refs+=("$hidden" -crop "$size+$((1 + inset + 96 * $(column "$k")))+$((inset + 80 * $(row "$k")))" +repage
      -write "$work/gone$k.png" +delete)
  done
  convert "${refs[@]}" xc:none null:
}
# tileshot K FILE: tile K inside the margin of the references.
tileshot() {
  shot $((73 + tile_inset + 96 * $(column "$1"))) $((81 + tile_inset + 80 * $(row "$1"))) \
    $((95 - 2 * tile_inset)) $((79 - 2 * tile_inset)) "$2"
}

names=({1..10} face gone)
# Sets seen to what tile k shows in a shot (a pair number, "face" or "gone") and seen_d to its
# distance; fails when that is not below 0.12, nothing known.
look() {
  local ref
  ref=$(nearest "$2" "$work"/pair{1..10}.png "$work/face$1.png" "$work/gone$1.png") || exit
  seen=${names[${ref% *} - 1]} seen_d=${ref#* }
  below "$seen_d" 0.12
}
# Prints what tile k shows in a shot, failing when it is nothing known.
classify() {
  # It runs inside $(...): the reason goes to stderr, where it is seen.
  look "$1" "$2" || fail "tile $1 shows nothing known (nearest $seen at $seen_d)" >&2
  echo "$seen"
}
# Whether tile k, shot now, shows a pair picture ($2 empty: any); a tile still being drawn shows
# nothing known.
turned() { tileshot "$1" "$work/turned.png" && look "$1" "$work/turned.png" && [ "$seen" != face ] && [ "$seen" != gone ] && [ "$seen" = "${2:-$seen}" ]; }
# Whether tile k, shot now, shows its face or the hidden picture: its turn evaluated.
back() { tileshot "$1" "$work/after.png" && look "$1" "$work/after.png" && { [ "$seen" = face ] || [ "$seen" = gone ]; }; }
# The window drawn: its first tile shows its face.
tile1() { tileshot 1 "$work/first.png" && look 1 "$work/first.png" && [ "$seen" = face ]; }

# What the play remembers: picture[K] is what tile K was seen to show, gone[K] is set once its pair
# is found (both associative arrays of the script).
# known_pair: sets a and b to two tiles still on the board seen to show the same picture, else empty.
known_pair() {
  local i j
  a="" b=""
  for i in $(seq 20); do
    [ -z "${gone[$i]:-}" ] && [ -n "${picture[$i]:-}" ] || continue
    for j in $(seq $((i + 1)) 20); do
      if [ -z "${gone[$j]:-}" ] && [ "${picture[$j]:-}" = "${picture[$i]}" ]; then a=$i b=$j; return; fi
    done
  done
}
# unseen_tile [K...]: sets a to the first of K... and then of all tiles that is on the board, unseen.
unseen_tile() {
  local i
  for i in "$@" $(seq 20); do
    if [ -z "${gone[$i]:-}" ] && [ -z "${picture[$i]:-}" ]; then a=$i; return; fi
  done
}
# partner_of A: sets b to a tile seen to show A's picture, else to the first tile not seen yet.
partner_of() {
  local j
  for j in $(seq 20); do
    if [ "$j" != "$1" ] && [ -z "${gone[$j]:-}" ] && [ "${picture[$j]:-}" = "${picture[$1]}" ]; then b=$j; return; fi
  done
  for j in $(seq 20); do
    if [ "$j" != "$1" ] && [ -z "${gone[$j]:-}" ] && [ -z "${picture[$j]:-}" ]; then b=$j; return; fi
  done
}

# Whether the congratulation's scroll shows, shot now.
congratulation() {
  shot 239 126 140 230 "$work/scroll.png"
  below "$(rmse "$work/scroll.png" "$src/assets/forms/FrmTXanh-Imgchucmung.jpg")" 0.03
}
