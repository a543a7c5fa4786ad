#!/usr/bin/env bash
# The sound review sheet: a spectrogram of every WAV of a folder (the effects,
# then the first seconds of each theme), labelled and laid out on one PNG.
# Needs sox and ImageMagick's montage (./run-tests installs both).
#   scripts/sound_sheet.sh WAV_DIR OUT.png
set -euo pipefail
dir=$1
out=$2
work=$(mktemp -d /tmp/tenvials-sheet.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/effects" "$work/themes"
effects=()
themes=()
for f in "$dir"/*.wav; do
  name=$(basename "$f" .wav)
  case $name in
    music_*) themes+=("$f") ;;
    *) effects+=("$f") ;;
  esac
done
# Effects: 0.8 s wide panels at one time scale, so lengths compare at a glance.
for f in "${effects[@]}"; do
  name=$(basename "$f" .wav)
  sox -V1 "$f" -n remix 1 pad 0 3 trim 0 "$(soxi -D "$f" | awk '{ print ($1 < 0.8) ? 0.8 : $1 }')" \
    spectrogram -r -x 160 -y 129 -z 90 -o "$work/effects/$name.png"
done
for f in "${themes[@]}"; do
  name=$(basename "$f" .wav)
  sox "$f" -n spectrogram -r -x 400 -y 129 -z 90 -o "$work/themes/${name#music_}.png"
done
montage -label '%t' "$work"/effects/*.png -tile 8x -geometry '160x129+3+3>' -pointsize 11 -background '#202028' -fill white \
  "$work/effects.png"
# The themes in the game's order, each labelled with its world.
labels=(title "1 meadow" "2 caves" "3 lake" "4 ice" "5 foundry" "6 volcano" "7 castle" "8 storm" "9 jungle falls"
        "10 last dream" "summary sting" "ending sting")
order=(title world1 world2 world3 world4 world5 world6 world7 world8 world9 world10 summary ending)
panels=()
for i in "${!order[@]}"; do
  f="$work/themes/${order[$i]}.png"
  [ -f "$f" ] && panels+=(-label "${labels[$i]}" "$f")
done
montage "${panels[@]}" -tile 4x -geometry '400x129+3+3' -pointsize 11 -background '#202028' -fill white \
  "$work/themes.png"
convert "$work/effects.png" "$work/themes.png" -background '#202028' -gravity center -append -depth 8 -colors 128 "$out"
echo "sound sheet: $out"
