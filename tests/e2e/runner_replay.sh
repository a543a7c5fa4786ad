#!/usr/bin/env bash
# The headless runner replays a key script on level 1 the same way every
# time, moves the hero, writes frames, and refuses a damaged script by name;
# the save files of its runs go to a scratch folder of its own, removed at
# the end, or to --save-dir's, never into the folder it was started in.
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
# A folder holding a player's saves: a run through level 1 to the vial (a
# checkpoint and the progress file on the way) leaves them as they were.
mkdir "$WORK/player" "$WORK/tmp" "$WORK/kept"
for f in artwork.dat font.dat sprlst tilelst Levels; do ln -s "$GAME_DIR/$f" "$WORK/player/$f"; done
for f in save1.dat save2.dat save3.dat; do echo "the player's $f" > "$WORK/player/$f"; done
cp "$WORK"/player/save*.dat "$WORK/kept/"
KEYS="$SOURCE_DIR/levels/level1_playthrough.keys"
(cd "$WORK/player" && TMPDIR="$WORK/tmp" "$RUNNER" --level 1 --script "$KEYS" --ticks 3300) > "$WORK/vial.txt" ||
  fail "runner failed: $(tail -3 "$WORK/vial.txt")"
awk '{ exit !($9 ~ /v/) }' "$WORK/vial.txt" || fail "the run did not reach the vial: $(cat "$WORK/vial.txt")"
for f in save1.dat save2.dat save3.dat; do
  cmp -s "$WORK/player/$f" "$WORK/kept/$f" || fail "the run wrote over the player's $f"
done
[ -z "$(ls -A "$WORK/tmp")" ] || fail "the scratch folder was left: $(ls -A "$WORK/tmp")"
mkdir "$WORK/saves"
(cd "$WORK/player" && "$RUNNER" --level 1 --script "$KEYS" --ticks 3300 --save-dir ../saves) > /dev/null ||
  fail "runner failed with --save-dir"
[ "$(od -An -td4 -N8 "$WORK/saves/save3.dat" | tr -s ' ')" = " 2 5" ] || fail "--save-dir got no progress file"
[ "$(stat -c %s "$WORK/saves/save1.dat")" = 448 ] || fail "--save-dir got no checkpoint file"
cmp -s "$WORK/player/save3.dat" "$WORK/kept/save3.dat" || fail "--save-dir's run wrote over the player's save3.dat"
echo "ok: the runner replays a script exactly, writes frames, names a bad script and keeps off a player's saves"
