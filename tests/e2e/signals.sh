#!/usr/bin/env bash
# SIGINT, SIGTERM and SIGHUP delivered at random moments of a real game
# (starting up, the title menu, the wipe into level 1, walking into its talk
# blocks and checkpoint, paused), half the games started with SIGINT ignored
# as a background job is: every one ends within 5 s with exit code 128 + n
# and "Ten Vials: ended by SIG... (signal n)." on standard error, never a
# crash, an abort or a hang, and leaves no temporary file behind. A SIGINT
# to a game started with it ignored is ignored (the game is still going a
# second later, and a SIGTERM then ends it). One temporary file left
# by a game that is gone is removed when the next one starts. Prints the
# tally of exit codes and stderr lines. $SIGNAL_ROUNDS games (default 12);
# with SIGNAL_TALLY_ONLY=1 a wrong ending is tallied instead of failing.
. "$(dirname "$0")/lib.bash"
rounds=${SIGNAL_ROUNDS:-12}
prepare_run_folder
start_x
RANDOM=${SIGNAL_SEED:-$$}
: > "$WORK-codes"; : > "$WORK-lines"; : > "$WORK-moments"; : > "$WORK-ignored"
# A temporary file left by a game killed between its write and its rename:
# the next start removes it.
true & gone=$!; wait $gone
: > "$WORK/save1.dat.tmp.$gone"
signals=(INT TERM HUP)
numbers=(2 15 1)
phases=(start title play walk pause)

# A random wait of 0 to $1 ms.
pause_ms() { sleep "$(awk -v r=$((RANDOM % ($1 + 1))) 'BEGIN { printf "%.3f", r / 1000 }')"; }

for round in $(seq "$rounds"); do
  pick=$((RANDOM % 3))
  sig=${signals[$pick]}
  phase=${phases[$((RANDOM % ${#phases[@]}))]}
  disposition=--default-signal=INT
  [ $((RANDOM % 2)) = 0 ] && disposition=--ignore-signal=INT
  rm -f "$WORK"/save*.dat
  (cd "$WORK" && exec env "$disposition" ./tenvials >"$WORK/stdout.log" 2>"$WORK/stderr.log") &
  GAME_PID=$!
  if [ "$phase" = start ]; then
    # Not before 150 ms: a signal that comes while the program is still being
    # loaded, before any of its code runs, ends it as the system does, with
    # the same exit code and no message.
    sleep 0.15; pause_ms 550
  else
    w=$(game_window) || fail "round $round: no game window; stderr: $(cat "$WORK/stderr.log")"
    case $phase in
      title) pause_ms 1500 ;;
      play) sleep 0.4; press "$w" Return; pause_ms 3000 ;;
      walk) sleep 0.4; press "$w" Return; sleep 2.2
            xdotool keydown Right; pause_ms 5000 ;;
      pause) sleep 0.4; press "$w" Return; sleep 2.4; press "$w" p; pause_ms 1000 ;;
    esac
  fi
  kill -s "$sig" "$GAME_PID"
  if [ "$sig" = INT ] && [ "$disposition" = --ignore-signal=INT ]; then
    sleep 1
    kill -0 "$GAME_PID" 2>/dev/null ||
      { [ "${SIGNAL_TALLY_ONLY:-0}" = 1 ] || fail "round $round ($phase): SIGINT ended a game started with it ignored"; }
    echo "SIGINT ignored" >> "$WORK-ignored"
    pick=1; sig=TERM
    kill -s TERM "$GAME_PID" 2>/dev/null || true
  fi
  wait_exit 5
  xdotool keyup Right 2>/dev/null || true
  if [ "$code" = timeout ]; then kill -9 "$GAME_PID"; wait "$GAME_PID"; GAME_PID=; fi
  check() { [ "${SIGNAL_TALLY_ONLY:-0}" = 1 ] || fail "$@"; }
  [ "$code" = timeout ] && check "round $round ($phase, SIG$sig, $disposition): the game did not end within 5 s"
  # Without a sound device the game says so once, then plays silent.
  line=$(grep -v '^Ten Vials: playing without sound: ' "$WORK/stderr.log" | tr '\n' '|')
  echo "exit $code" >> "$WORK-codes"
  echo "$phase, SIGINT ${disposition#--}" | sed 's/default-signal=INT/as by default/; s/ignore-signal=INT/ignored at start/' >> "$WORK-moments"
  echo "$line" >> "$WORK-lines"
  want=$((128 + ${numbers[$pick]}))
  [ "$code" = "$want" ] ||
    check "round $round ($phase, SIG$sig, $disposition): exit code $code, expected $want; stderr: $line"
  [ "$line" = "Ten Vials: ended by SIG$sig (signal ${numbers[$pick]}).|" ] ||
    check "round $round ($phase, SIG$sig, $disposition): stderr: $line"
  [ "$phase" = start ] || [ ! -e "$WORK/save1.dat.tmp.$gone" ] ||
    check "round $round: the temporary file of a game that is gone was not removed at start"
  left=$(find "$WORK" -name '*.tmp.*' ! -name "save1.dat.tmp.$gone")
  [ -z "$left" ] || check "round $round ($phase, SIG$sig): left $left"
done
echo "games by moment:"
sort "$WORK-moments" | uniq -c
echo "exit codes over $rounds games:"
sort "$WORK-codes" | uniq -c
echo "stderr lines:"
sort "$WORK-lines" | uniq -c
echo "SIGINTs ignored by games started with it ignored (each then ended by SIGTERM): $(wc -l < "$WORK-ignored")"
rm -f "$WORK-codes" "$WORK-lines" "$WORK-moments" "$WORK-ignored"
[ "${SIGNAL_TALLY_ONLY:-0}" = 1 ] && exit 0
echo "ok: $rounds signals at random moments, each ended the game with 128 + n and its message"
