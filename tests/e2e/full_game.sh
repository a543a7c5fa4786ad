#!/usr/bin/env bash
# One whole game, as a player would play it: New Game on the title menu,
# then each level played by its recorded run (levels/levelN_playthrough.keys)
# through its summary and the progress file it writes, from level 1 to the
# ending after level 10, which leaves nothing to continue.
. "$(dirname "$0")/lib.bash"
RUNNER="$GAME_DIR/tenvials_runner"
[ -x "$RUNNER" ] || fail "no runner at $RUNNER"
for n in $(seq 1 10); do
  if [ ! -r "$SOURCE_DIR/levels/level${n}_playthrough.keys" ]; then
    echo "skipped: level $n has no recorded run yet"
    exit 77
  fi
done
prepare_run_folder
(cd "$WORK" && "$RUNNER" --game "$SOURCE_DIR/levels" --save-dir .) > "$WORK/game.txt" 2> "$WORK/game.err"
status=$?
cat "$WORK/game.txt"
[ "$status" = 0 ] || fail "the game ended with status $status: $(tail -3 "$WORK/game.err")"
for n in $(seq 1 9); do
  grep -q "^level $n done on its tick [0-9]*; save3.dat: level $((n + 1)), " "$WORK/game.txt" ||
    fail "level $n was not completed with level $((n + 1)) saved"
done
grep -q "^level 10 done on its tick [0-9]*; save3.dat: 0 bytes, nothing to continue" "$WORK/game.txt" ||
  fail "level 10 did not lead to the ending"
grep -q "^ending: save3.dat holds 0 bytes" "$WORK/game.txt" || fail "the progress file was not emptied"
[ -f "$WORK/save3.dat" ] && [ ! -s "$WORK/save3.dat" ] || fail "save3.dat is not empty after the ending"
echo "ok: a whole game from New Game to the ending"
