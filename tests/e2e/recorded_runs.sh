#!/usr/bin/env bash
# Every recorded level run played as a life of the game and recorded by the
# runner (--record), then replayed from the recording (--replay): the replay
# reaches the recorded end, the same end as the key script's run, its trace
# is the recording run's, and a recording of other level files is refused.
. "$(dirname "$0")/lib.bash"
RUNNER="$GAME_DIR/tenvials_runner"
[ -x "$RUNNER" ] || fail "no runner at $RUNNER"
cp -r "$RUNNER" "$GAME_DIR"/artwork.dat "$GAME_DIR"/font.dat "$GAME_DIR"/sprlst "$GAME_DIR"/tilelst \
      "$GAME_DIR"/Levels "$WORK"/
played=0
for keys in "$SOURCE_DIR"/levels/level*_playthrough.keys; do
  n=$(basename "$keys" | sed 's/^level\([0-9]*\)_.*/\1/')
  [ -f "$WORK/Levels/level$n.dat" ] || continue
  (cd "$WORK" && ./tenvials_runner --level "$n" --script "$keys" --ticks 60000 --record "level$n.rec" --trace) \
    > "$WORK/recorded.txt" 2>&1 || fail "level $n: recording failed: $(tail -3 "$WORK/recorded.txt")"
  (cd "$WORK" && ./tenvials_runner --replay "level$n.rec" --trace) > "$WORK/replayed.txt" 2>&1 ||
    fail "level $n: the replay did not end as recorded: $(tail -2 "$WORK/replayed.txt")"
  grep -q '^replay: as recorded, the life done after' "$WORK/replayed.txt" || fail "level $n: the recorded life did not reach the vial"
  cmp -s "$WORK/recorded.txt" <(grep -v '^replay: ' "$WORK/replayed.txt") ||
    fail "level $n: the replay's trace differs from the recording run's"
  (cd "$WORK" && ./tenvials_runner --level "$n" --script "$keys" --ticks 60000) > "$WORK/script.txt"
  [ "$(cut -d' ' -f1-10 "$WORK/script.txt")" = "$(tail -1 "$WORK/recorded.txt")" ] ||
    fail "level $n: the recorded life ended at $(tail -1 "$WORK/recorded.txt"), the script's run at $(cat "$WORK/script.txt")"
  echo "level $n: $(grep '^replay: ' "$WORK/replayed.txt")"
  played=$((played + 1))
done
[ "$played" -gt 0 ] || fail "no recorded level run"

# A level file changed since the recording was made.
printf 'x' >> "$WORK/Levels/level1.inf"
(cd "$WORK" && ./tenvials_runner --replay level1.rec) > /dev/null 2> "$WORK/err.txt" && fail "a recording of other level files was played"
grep -q 'Recording "level1.rec" was made with another version of the level files' "$WORK/err.txt" ||
  fail "message: $(cat "$WORK/err.txt")"
echo "ok: $played recorded runs replayed from their recordings to their recorded ends"
