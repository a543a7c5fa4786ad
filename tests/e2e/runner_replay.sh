#!/usr/bin/env bash
# The headless runner replays a key script on level 1 the same way every
# time, moves the hero, writes frames, and refuses a damaged script by name.
. "$(dirname "$0")/lib.bash"
RUNNER="$GAME_DIR/tenvials_runner"
[ -x "$RUNNER" ] || fail "no runner at $RUNNER"
cat > "$WORK/walk.keys" <<'KEYS'
# walk right, jump twice on the way
0 299 RIGHT
100 140 LCONTROL
200 205 LCONTROL
KEYS
(cd "$GAME_DIR" && "$RUNNER" --level 1 --seed 3 --script "$WORK/walk.keys" --ticks 300 --trace) > "$WORK/a.txt" ||
  fail "runner failed: $(tail -3 "$WORK/a.txt")"
(cd "$GAME_DIR" && "$RUNNER" --level 1 --seed 3 --script "$WORK/walk.keys" --ticks 300 --trace) > "$WORK/b.txt"
cmp -s "$WORK/a.txt" "$WORK/b.txt" || fail "two runs of the same script differ"
[ "$(wc -l < "$WORK/a.txt")" = 301 ] || fail "expected 300 traced ticks and an end line"
start_col=$(head -1 "$WORK/a.txt" | cut -d' ' -f2)
end_col=$(tail -1 "$WORK/a.txt" | cut -d' ' -f3)
[ "$end_col" -gt $((start_col + 10)) ] || fail "the hero did not walk right (column $start_col to $end_col)"
grep -q ' j' "$WORK/a.txt" || fail "the hero never jumped"

(cd "$GAME_DIR" && "$RUNNER" --level 1 --ticks 100 --frames-every 50 --frames-dir "$WORK") > /dev/null
for n in 00000 00050 00100; do [ -s "$WORK/frame_$n.bmp" ] || fail "frame $n missing"; done

echo "0 10 RIGHT JUMP" > "$WORK/bad.keys"
(cd "$GAME_DIR" && "$RUNNER" --level 1 --script "$WORK/bad.keys") 2> "$WORK/err.txt" && fail "a bad script was accepted"
grep -q 'bad.keys", line 1: unknown key "JUMP"' "$WORK/err.txt" || fail "message: $(cat "$WORK/err.txt")"
echo "ok: the runner replays a script exactly, writes frames and names a bad script"
