#!/usr/bin/env bash
# The runner's traces of every recorded level run, the whole-game run and the
# save files each leaves, as text, so that a change meant to leave play alone
# can be checked byte for byte: run it before and after, and compare.
#   bench/run_outputs.sh GAME_DIR SOURCE_DIR
# Runs in a scratch copy of the run folder (the runs write save files).
set -euo pipefail
. "$(dirname "$0")/run_folder.bash"
GAME_DIR=$(cd "$1" && pwd)
SOURCE_DIR=$(cd "$2" && pwd)
WORK=$(mktemp -d /tmp/tenvials-outputs.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
copy_run_folder "$GAME_DIR" "$WORK"
while read -r n keys <&3; do
  (cd "$WORK" && ./tenvials_runner --level "$n" --script "$keys" --ticks 60000 --trace --save-dir .) | sed "s/^/level $n: /"
  (cd "$WORK" && md5sum save*.dat 2>/dev/null || true) | sed "s/^/level $n save: /"
  rm -f "$WORK"/save*.dat
done 3< <(recorded_runs "$SOURCE_DIR" "$WORK")
(cd "$WORK" && { ./tenvials_runner --game "$SOURCE_DIR/levels" --save-dir .; echo "exit $?"; }) | sed "s/^/game: /"
(cd "$WORK" && md5sum save*.dat 2>/dev/null || true) | sed "s/^/game save: /"
