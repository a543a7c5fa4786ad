#!/usr/bin/env bash
# The runner's timing measure on the one-pit fixture level (tests/levels/
# level92.txt): the jump over the pit has a window bounded on both sides by
# the hero falling into the pit near the shifted jump, while the walk's own
# shifts only make the script lose step (the jump then comes at the wrong
# place) and leave its real window open; a run that misses the vial is refused.
. "$(dirname "$0")/lib.bash"
RUNNER="$GAME_DIR/tenvials_runner"
[ -x "$RUNNER" ] || fail "no runner at $RUNNER"
prepare_run_folder
cp "$GAME_DIR"/../test_levels/level92.dat "$GAME_DIR"/../test_levels/level92.inf "$WORK/Levels/" ||
  fail "the fixture level 92 is not built"
cat > "$WORK/pit.keys" <<'KEYS'
# walk to the pit and jump it
0 600 RIGHT
185 225 LCONTROL
KEYS
(cd "$WORK" && "$RUNNER" --tolerance --level 92 --script "$WORK/pit.keys" --max-shift 60) \
  > "$WORK/table.txt" 2>/dev/null || fail "the measure failed: $(tail -3 "$WORK/table.txt")"
cat "$WORK/table.txt"
# input line ticks key hero-at vial miss real window earlier... later...
walk=$(awk '$1 == 1' "$WORK/table.txt")
jump=$(awk '$1 == 2' "$WORK/table.txt")
[ -n "$jump" ] && [ -n "$walk" ] || fail "a row is missing"
read -r _ _ _ _ _ _ miss _ window early _ _ late _ <<< "$jump"
[ "$miss" = dies/dies ] || fail "the jump's shifts should fail by a death on both sides: $jump"
[ "$early" = dies ] && [ "$late" = dies ] || fail "the jump's real window should be bounded both ways: $jump"
[ "$window" -ge 30 ] && [ "$window" -le 100 ] || fail "the jump's window of $window ticks is implausible: $jump"
grep -q "^tightest real window: $window ticks .* input 2 (line 3, LCONTROL 185-225), the hero at column 13" \
  "$WORK/table.txt" ||
  fail "the tightest window is not the jump's"
read -r _ _ _ _ _ _ miss _ window early late <<< "$walk"
[ "$miss" = -/step ] || fail "a later walk should lose step, not kill near it: $walk"
[ "$window" = 61+ ] && [ "$early" = open ] && [ "$late" = open ] || fail "the walk's real window should be open: $walk"

# The same run written as a walk broken into lines around the jump: one key's
# touching ranges are one input, so the table is the same but for the lines.
cat > "$WORK/split.keys" <<'KEYS'
0 184 RIGHT
185 225 RIGHT LCONTROL
226 600 RIGHT
KEYS
(cd "$WORK" && "$RUNNER" --tolerance --level 92 --script "$WORK/split.keys" --max-shift 60) > "$WORK/split.txt" 2>/dev/null
diff <(awk '$1 ~ /^[12]$/ { $2 = ""; print }' "$WORK/table.txt") \
     <(awk '$1 ~ /^[12]$/ { $2 = ""; print }' "$WORK/split.txt") >&2 || fail "the split walk measured otherwise"

(cd "$WORK" && "$RUNNER" --level 92 --script "$WORK/pit.keys" --shift 2:30 --trace) > "$WORK/late.txt"
awk '$1 != "end" && $9 <= 0 { found = 1 } END { exit !found }' "$WORK/late.txt" ||
  fail "a jump 30 ticks late should drop the hero into the pit"

echo "0 150 RIGHT" > "$WORK/short.keys"
(cd "$WORK" && "$RUNNER" --tolerance --level 92 --script "$WORK/short.keys") 2> "$WORK/err.txt" &&
  fail "a run that misses the vial was measured"
grep -q 'does not reach the vial' "$WORK/err.txt" || fail "message: $(cat "$WORK/err.txt")"
echo "ok: the timing measure tells the pit's jump window from a script losing step"
