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
  sox "$f" -n remix 1 pad 0 3 trim 0 "$(soxi -D "$f" | awk '{ print ($1 < 0.8) ? 0.8 : $1 }')" \
    spectrogram -r -x 160 -y 129 -z 90 -o "$work/e_$name.png"
done
for f in "${themes[@]}"; do
  name=$(basename "$f" .wav)
  sox "$f" -n spectrogram -r -x 400 -y 129 -z 90 -o "$work/t_$name.png"
done
montage -label '%t' "$work"/e_*.png -tile 8x -geometry '160x129+3+3>' -pointsize 11 -background '#202028' -fill white \
  "$work/effects.png"
montage -label '%t' "$work"/t_*.png -tile 4x -geometry '400x129+3+3' -pointsize 11 -background '#202028' -fill white \
  "$work/themes.png"
convert "$work/effects.png" "$work/themes.png" -background '#202028' -gravity center -append -depth 8 -colors 128 "$out"
echo "sound sheet: $out"
