#!/usr/bin/env bash
# Lives played in the real window are recorded and replay exactly. Level 1
# is the fixture level "Recorded Walk" (tests/levels/level98.txt). The first
# life bumps the talk block over the start, walks through the checkpoint to
# the stone door, takes it and falls left into the spikes; the second starts
# at the checkpoint, takes the door again and walks right to the vial; level
# 2 then starts and Esc quits. The runner replays each recording (the death,
# the level's best and the quit) to the recorded end tick and hero.
. "$(dirname "$0")/lib.bash"
RUNNER="$GAME_DIR/tenvials_runner"
FIXTURE="$GAME_DIR/../test_levels/level98"
[ -x "$RUNNER" ] || fail "no runner at $RUNNER"
[ -r "$FIXTURE.dat" ] || fail "the fixture level $FIXTURE.dat has not been compiled"
prepare_run_folder
cp "$FIXTURE.dat" "$WORK/Levels/level1.dat"
cp "$FIXTURE.inf" "$WORK/Levels/level1.inf"
REC="$WORK/recordings"

hold() {   # hold a key for $2 seconds
  xdotool windowfocus --sync "$w" 2>/dev/null || true
  xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"
}

# Waits up to $2 seconds for the recording $1 to end as $3.
wait_for_end() {
  for _ in $(seq $(($2 * 10))); do
    grep -q "^end $3 " "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "$1 did not end as \"$3\" (holds: $(grep '^end ' "$1" 2>/dev/null))"
}

start_x
start_game
w=$(game_window) || fail "no game window appeared; stderr: $(cat "$WORK/stderr.log")"
start_new_game "$w"

# Life 1: the talk block, the checkpoint, the door, the spikes.
hold Control_L 0.3
wait_until_still
press "$w" Return
sleep 0.5
hold Right 2.5                      # the checkpoint on the way, then the wall
wait_for_file "$WORK/save2.dat" 5 || fail "the checkpoint wrote no map image"
sleep 0.5
hold Up 0.8                         # turn to the door, then through it
sleep 3
hold Left 1.5                       # into the pit of spikes
wait_for_end "$REC/level1-last.rec" 20 died
cp "$REC/level1-last.rec" "$WORK/life1.rec"

# Life 2: from the checkpoint through the door to the vial.
sleep 4
hold Right 1.5
sleep 0.5
hold Up 0.8
sleep 3
hold Right 2.5
wait_until_still 30                 # the summary typed and waiting
press "$w" Return
wait_for_end "$REC/level1-best.rec" 20 done
sleep 4                             # the dissolve, then level 2
hold Right 1
press "$w" Escape
wait_exit 10
[ "$code" = 0 ] || fail "exit code $code after Esc"
wait_for_end "$REC/level2-last.rec" 1 quit
cmp -s "$REC/level1-best.rec" "$REC/level1-last.rec" || fail "the completed life is not level 1's last recording"

# The talk block (jump held), the checkpoint (walking right) and the door (up)
# each ran in the middle of a tick, which then took its keys again.
for sequence in "LCONTROL | " "RIGHT | " "UP | "; do
  grep -q "^1 [0-9]* $sequence" "$WORK/life1.rec" ||
    fail "the first life holds no tick that took its keys again after \"$sequence\""
done

# Each recording played back by the runner in a copy of the run folder.
REPLAY="$WORK/replay"
for rec in "$WORK/life1.rec" "$REC/level1-best.rec" "$REC/level2-last.rec"; do
  rm -rf "$REPLAY"; mkdir "$REPLAY"
  cp -r "$RUNNER" "$WORK"/artwork.dat "$WORK"/font.dat "$WORK"/sprlst "$WORK"/tilelst "$WORK"/Levels "$REPLAY"/
  (cd "$REPLAY" && ./tenvials_runner --replay "$rec") > "$WORK/replay.txt" 2>&1 ||
    fail "$(basename "$rec") did not replay as recorded: $(tail -3 "$WORK/replay.txt")"
  grep "^replay: " "$WORK/replay.txt"
  recorded=$(grep '^end ' "$rec" | cut -d' ' -f3-)
  replayed=$(grep '^end ' "$WORK/replay.txt" | cut -d' ' -f2-)
  [ "$recorded" = "$replayed" ] || fail "$(basename "$rec") recorded \"$recorded\", replayed \"$replayed\""
done
echo "ok: a death, a level's best and a quit recorded in the window replay to their recorded ends"
