#!/usr/bin/env bash
# Level 1 can be played through: levels/level1_playthrough.keys takes the
# hero from the start marker until his body touches the vial of antidote,
# and he never dies on the way. A second short script walks left from the
# start onto the spring that throws him up to the secret ledge.
. "$(dirname "$0")/lib.bash"
RUNNER="$GAME_DIR/tenvials_runner"
LEVEL="$SOURCE_DIR/levels/level1.txt"
KEYS="$SOURCE_DIR/levels/level1_playthrough.keys"
[ -x "$RUNNER" ] || fail "no runner at $RUNNER"
[ -r "$KEYS" ] || fail "no key script at $KEYS"
# The checkpoint and the vial write the save files: the runs use a copy of the
# run folder.
prepare_run_folder

# The vial's cell, read from the map: the legend character of "antidote.bmp"
# and where that character stands below the "map:" line.
vial=$(awk '
  !in_map && $2 == "=" && $3 == "antidote.bmp" { ch = $1 }
  in_map { n = index($0, ch); if (ch != "" && n > 0) { print n - 1, row; found++ } row++ }
  /^map:/ { in_map = 1; row = 0 }
  END { if (found != 1) exit 1 }' "$LEVEL") || fail "level 1 has no single vial of antidote"
read -r vial_col vial_row <<< "$vial"

(cd "$WORK" && "$RUNNER" --level 1 --script "$KEYS" --ticks 3300 --trace --save-dir .) > "$WORK/trace.txt" ||
  fail "runner failed: $(tail -3 "$WORK/trace.txt")"

# Trace lines: tick col row x_off y_off vx vy flags health. The hero's body
# is 20 x 45 pixels from (col*32 + x_off, row*32 + y_off).
# Reaching the vial ends the level with health 0 and the flag v.
dead=$(awk '$1 != "end" && $9 <= 0 && $8 !~ /v/ { print $1; exit }' "$WORK/trace.txt")
[ -z "$dead" ] || fail "the hero died at tick $dead"
touch=$(awk -v vc="$vial_col" -v vr="$vial_row" '
  $1 != "end" {
    x = $2 * 32 + $4; y = $3 * 32 + $5
    if (x < vc * 32 + 32 && x + 20 > vc * 32 && y < vr * 32 + 32 && y + 45 > vr * 32) { print $1; exit }
  }' "$WORK/trace.txt")
[ -n "$touch" ] || fail "the hero never touched the vial at ($vial_col,$vial_row); he ended at $(tail -1 "$WORK/trace.txt")"
tail -1 "$WORK/trace.txt" | awk '{ exit !($9 ~ /v/) }' || fail "the level did not end at the vial"
# The checkpoint on the way and the summary wrote their files: the progress
# file holds level 2 and five lives.
[ "$(stat -c %s "$WORK/save1.dat")" = 448 ] || fail "no checkpoint file"
[ "$(od -An -td4 -N8 "$WORK/save3.dat" | tr -s ' ')" = " 2 5" ] || fail "progress file: $(od -An -td4 "$WORK/save3.dat")"

# The secret: left of the start the spring throws him through the one-way
# ledge above; he lands on it with his feet on row 10.
cat > "$WORK/secret.keys" <<'KEYS'
0 300 LEFT
KEYS
(cd "$WORK" && "$RUNNER" --level 1 --script "$WORK/secret.keys" --ticks 400 --trace) > "$WORK/secret.txt" ||
  fail "runner failed on the secret: $(tail -3 "$WORK/secret.txt")"
awk '$1 != "end" && $8 ~ /g/ && $3 * 32 + $5 + 45 == 320 { found = 1 } END { exit !found }' "$WORK/secret.txt" ||
  fail "the spring did not lift the hero onto the secret ledge; he ended at $(tail -1 "$WORK/secret.txt")"
echo "ok: the hero touched the vial at ($vial_col,$vial_row) on tick $touch with health left, the level ended with level 2 saved, and the spring reaches the secret"
