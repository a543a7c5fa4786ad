#!/usr/bin/env bash
# Every level with a recorded run (levels/levelN_playthrough.keys) is played
# by the headless runner from its start marker: the hero must reach the vial
# (the run ends with the flag v) without losing his life on the way. A change
# to the physics, the enemies or a map that breaks a level fails here.
. "$(dirname "$0")/lib.bash"
RUNNER="$GAME_DIR/tenvials_runner"
[ -x "$RUNNER" ] || fail "no runner at $RUNNER"
prepare_run_folder   # the checkpoints and the vial write save files
shopt -s nullglob
scripts=("$SOURCE_DIR"/levels/level*_playthrough.keys)
[ ${#scripts[@]} -gt 0 ] || fail "no recorded runs in levels/"
for keys in "${scripts[@]}"; do
  n=$(basename "$keys" | sed -E 's/^level([0-9]+)_playthrough\.keys$/\1/')
  [ -r "$WORK/Levels/level$n.dat" ] || fail "level $n has a recorded run but no level file"
  (cd "$WORK" && "$RUNNER" --level "$n" --script "$keys" --ticks 60000 --trace) > "$WORK/trace$n.txt" ||
    fail "level $n: the runner failed: $(tail -3 "$WORK/trace$n.txt")"
  dead=$(awk '$1 != "end" && $9 <= 0 && $8 !~ /v/ { print $1; exit }' "$WORK/trace$n.txt")
  [ -z "$dead" ] || fail "level $n: the hero died at tick $dead"
  last=$(tail -1 "$WORK/trace$n.txt")
  awk '{ exit !($9 ~ /v/) }' <<< "$last" || fail "level $n: the run ended without reaching the vial: $last"
  echo "level $n: the vial reached on tick $(awk '{ print $2 }' <<< "$last")"
done
echo "ok: ${#scripts[@]} recorded runs reach their vials"
