#!/usr/bin/env bash
# Seeds for the fuzzers, made from the generated data of this build:
#   make_seeds.sh <game_dir> <art_dir> <key_script_dir> <corpus_dir>
# level_data: every level data file and the map image a checkpoint writes;
# level_info: every level information file and level 1's with the enemy
# values at their limits; lists: the sprite list and the
# tile list joined by a NUL byte; datafile: font.dat behind a byte 1 and a
# small artwork datafile of a few generated pictures behind a byte 0;
# checkpoint and progress: the save files written by the runner playing
# level 1 through (the checkpoint also with the byte that takes a door); joystick: seven buttons bound and some held; text: every
# talk block message behind the byte for a box about half the window wide,
# drawn at once, and the first one typed as a talk block;
# key_script: the recorded level runs; settings: a window.cfg of 2 x in a
# window and of 3 x fullscreen, each followed by a few window sizes, and a
# keys.cfg; sound: sound.dat behind a byte 0 and each theme's note data
# behind a byte 1; recording: the recorded runs of levels 1 and 10 played
# and recorded by the runner as lives of the game.
set -euo pipefail
game=$1 art=$2 keys=$3 out=$4
rm -rf "$out"
for d in level_data level_info lists datafile checkpoint progress joystick text key_script settings sound recording; do mkdir -p "$out/$d"; done
cp "$game"/Levels/*.dat "$out/level_data/"
cp "$game"/Levels/*.inf "$out/level_info/"
# Level 1 with every enemy kind's values at the limits the reader takes.
sed -E '4,17s/.*/1000000, 1000000, 0, -1000000/' "$game/Levels/level1.inf" > "$out/level_info/limits_up"
sed -E '4,17s/.*/-1000000, -1000000, 0, 1000000/' "$game/Levels/level1.inf" > "$out/level_info/limits_down"
{ cat "$game/sprlst"; printf '\0'; cat "$game/tilelst"; } > "$out/lists/real"
{ printf '\1'; cat "$game/font.dat"; } > "$out/datafile/font"
cp "$keys"/*.keys "$out/key_script/"
{ printf '\0'; cat "$game/sound.dat"; } > "$out/sound/sound.dat"
for f in "$(dirname "$art")"/sound/music/*.mus; do { printf '\1'; cat "$f"; } > "$out/sound/$(basename "$f")"; done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$art/images" && dat -a -k -s1 -c0 -t BMP "$scratch/small.dat" key.bmp "bomb.bmp" "x icon.bmp" > /dev/null)
{ printf '\0'; cat "$scratch/small.dat"; } > "$out/datafile/artwork"

# The save files of a run through level 1.
mkdir "$scratch/run"
for f in artwork.dat font.dat sprlst tilelst Levels; do ln -s "$game/$f" "$scratch/run/$f"; done
(cd "$scratch/run" && ASAN_OPTIONS=detect_leaks=0 "$game/tenvials_runner" --level 1 --save-dir . \
   --script "$keys/level1_playthrough.keys" --ticks 100000 > /dev/null)
cp "$scratch/run/save1.dat" "$out/checkpoint/save1.dat"
# The same with a key (at 208 of the hero's block) taken through a locked
# door built where the hero stands.
{ cat "$scratch/run/save1.dat"; printf '\1'; } > "$out/checkpoint/through_a_door"
printf '\1' | dd of="$out/checkpoint/through_a_door" bs=1 seek=$((8 + 208)) conv=notrunc status=none
cp "$scratch/run/save2.dat" "$out/level_data/save2.dat"
cp "$scratch/run/save3.dat" "$out/progress/save3.dat"

# Recordings: levels 1 and 10 played as lives of the game (level 10 has
# doors), each twice: as recorded, and behind the byte that has the fuzzer
# make the check line anew.
for n in 1 10; do
  (cd "$scratch/run" && ASAN_OPTIONS=detect_leaks=0 "$game/tenvials_runner" --level $n \
     --script "$keys/level${n}_playthrough.keys" --ticks 100000 --record "$scratch/level$n.rec" > /dev/null)
  { printf '\0'; cat "$scratch/level$n.rec"; } > "$out/recording/level$n"
  { printf '\1'; cat "$scratch/level$n.rec"; } > "$out/recording/level${n}_check_made_anew"
done

# joystick.cfg: buttons 0 to 6 of joystick 0, then every input held.
le32() { printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $(($1 >> 8 & 255)))\\$(printf %03o $(($1 >> 16 & 255)))\\$(printf %03o $(($1 >> 24 & 255)))"; }
{ for b in 0 1 2 3 4 5 6; do le32 -1; le32 0; le32 -1; le32 -1; le32 $b; done; printf '\377\377\377\377'; } \
  > "$out/joystick/buttons.cfg"

# window.cfg behind a 0, then window sizes (16-bit width, height): 1920 x
# 1080, 640 x 480; keys.cfg behind a 1: A, D, W, S, X, Z, C.
sizes='\200\007\070\004\200\002\340\001'
printf "\0\002\0\0\0\0\0\0\0$sizes" > "$out/settings/window-2x"
printf "\0\003\0\0\0\377\377\377\377$sizes" > "$out/settings/fullscreen-3x"
{ printf '\1'; for k in 1 4 23 19 24 26 3; do le32 $k; done; } > "$out/settings/keys.cfg"

# Talk block messages: the text after "(col,row)" on the message lines.
n=0
for inf in "$game"/Levels/*.inf; do
  grep -a '^([0-9]*,[0-9]*)' "$inf" | sed 's/^([0-9]*,[0-9]*)//' | while IFS= read -r message; do
    n=$((n + 1))
    { printf 'x'; printf '%s' "$message"; } > "$out/text/$(basename "$inf" .inf)_$n"
  done
done
{ printf '\177'; tail -c +2 "$(ls "$out"/text/* | head -1)"; } > "$out/text/typed"
touch "$out/made"
