#!/usr/bin/env bash
# The runner's frames of every recorded level run, as one MD5 line per frame,
# so that a change meant to leave the pictures alone can be checked byte for
# byte: run it before and after, and compare the two outputs.
#   bench/frame_hashes.sh GAME_DIR SOURCE_DIR [DEPTH [EVERY]]
# DEPTH is 32 (default) or 16; EVERY draws a frame every EVERY ticks (1).
# Runs in a scratch copy of the run folder (the runs write save files); the
# frames are deleted level by level.
set -euo pipefail
. "$(dirname "$0")/run_folder.bash"
GAME_DIR=$(cd "$1" && pwd)
SOURCE_DIR=$(cd "$2" && pwd)
DEPTH=${3:-32}
EVERY=${4:-1}
WORK=$(mktemp -d /tmp/tenvials-frames.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
copy_run_folder "$GAME_DIR" "$WORK"
while read -r n keys <&3; do
  mkdir "$WORK/frames"
  (cd "$WORK" && ./tenvials_runner --level "$n" --script "$keys" --ticks 60000 --depth "$DEPTH" \
     --frames-every "$EVERY" --frames-dir frames) | sed "s/^/level $n: /"
  (cd "$WORK/frames" && md5sum frame_*.bmp) | sed "s/^/level $n /"
  rm -rf "$WORK/frames" "$WORK"/save*.dat
done 3< <(recorded_runs "$SOURCE_DIR" "$WORK")
