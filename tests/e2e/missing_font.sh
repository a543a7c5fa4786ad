#!/usr/bin/env bash
# Without font.dat the game says so on standard error and, after two keys,
# ends with exit code 1.
. "$(dirname "$0")/lib.bash"
prepare_run_folder
rm "$WORK/font.dat"
start_x
start_game
w=$(game_window) || fail "no game window appeared; stderr: $(cat "$WORK/stderr.log")"
# The message reaches standard error before the alert waits for its keys.
for _ in $(seq 200); do grep -q "font.dat" "$WORK/stderr.log" && break; sleep 0.1; done
sleep 0.3
press "$w" space
sleep 0.3
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended after one key"
press "$w" space
wait_exit 10
[ "$code" = 1 ] || fail "exit code $code, expected 1"
grep -qx "Could not load the game font from file font.dat !" "$WORK/stderr.log" || fail "stderr: $(cat "$WORK/stderr.log")"
echo "ok: missing font.dat reported and exit code 1"
