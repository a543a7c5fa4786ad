#!/usr/bin/env bash
# Losing the X connection ends the game at once with a message and exit code
# 1, never an abort or a hang: first the window is killed, then the X server.
. "$(dirname "$0")/lib.bash"
prepare_run_folder

start_x
start_game
w=$(game_window) || fail "no game window appeared; stderr: $(cat "$WORK/stderr.log")"
xdotool windowkill "$w"
wait_exit 10
[ "$code" = 1 ] || fail "window killed: exit code $code, expected 1; stderr: $(cat "$WORK/stderr.log")"
grep -q "connection to the X display was lost" "$WORK/stderr.log" ||
  fail "window killed: stderr: $(cat "$WORK/stderr.log")"

start_game
game_window > /dev/null || fail "no game window appeared the second time"
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null
XVFB_PID=
wait_exit 10
[ "$code" = 1 ] || fail "X server killed: exit code $code, expected 1; stderr: $(cat "$WORK/stderr.log")"
grep -q "connection to the X display was lost" "$WORK/stderr.log" ||
  fail "X server killed: stderr: $(cat "$WORK/stderr.log")"
echo "ok: a killed window and a killed X server each ended the game with exit code 1 and a message"
