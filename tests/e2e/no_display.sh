#!/usr/bin/env bash
# Started without a display the game says what it needs on standard error
# and ends with exit code 1: DISPLAY unset or empty, or naming a display
# that is not there.
. "$(dirname "$0")/lib.bash"
prepare_run_folder

# run_with WHAT EXPECTED ENV...: starts the game with the environment
# changed by env, and checks its exit code 1 and its message.
run_with() {
  local what=$1 expected=$2; shift 2
  (cd "$WORK" && exec env "$@" ./tenvials >"$WORK/stdout.log" 2>"$WORK/stderr.log") &
  GAME_PID=$!
  wait_exit 10
  [ "$code" = 1 ] || fail "$what: exit code $code, expected 1"
  grep -q "$expected" "$WORK/stderr.log" || fail "$what: stderr: $(cat "$WORK/stderr.log")"
}
run_with "DISPLAY unset" "needs an X11 or XWayland session to open its window, and DISPLAY is not set" -u DISPLAY
run_with "DISPLAY empty" "DISPLAY is not set" DISPLAY=
n=31999
[ ! -e /tmp/.X11-unix/X$n ] || fail "display :$n exists here"
run_with "no X server at :$n" "cannot reach the X display \":$n\" named by DISPLAY" DISPLAY=:$n
echo "ok: without a display the game says it needs an X11 or XWayland session, exit code 1"
