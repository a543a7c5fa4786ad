#!/usr/bin/env bash
# The window's picture is a shared memory segment the X server reads: the
# game leaves none behind however it ends, killed outright included (every
# segment left was 1.2 MB until the system's segments ran out, and then
# every game sent its frames down the X connection).
. "$(dirname "$0")/lib.bash"
command -v ipcs >/dev/null || { echo "skip: no ipcs"; exit 77; }
prepare_run_folder
start_x
# segments_of PID: the ids of the shared memory segments PID created;
# segment_exists ID.
segments_of() { ipcs -m -p | awk -v p="$1" '$3 == p { print $1 }'; }
segment_exists() { ipcs -m | awk -v i="$1" '$2 == i { found = 1 } END { exit !found }'; }
start_game
w=$(game_window) || fail "no game window appeared; stderr: $(cat "$WORK/stderr.log")"
start_new_game "$w"
pid=$GAME_PID
kept=$(segments_of "$pid")
[ -n "$kept" ] || { echo "skip: the X server gave the game no shared picture"; exit 77; }
kill -9 "$pid"
wait "$pid" 2>/dev/null
GAME_PID=
# The X server lets go of it as it sees the connection close.
for _ in $(seq 50); do
  left=
  for id in $kept; do segment_exists "$id" && left="$left $id"; done
  [ -z "$left" ] && break
  sleep 0.1
done
[ -z "$left" ] || fail "a game killed left its shared memory behind:$left"
echo "ok: the killed game's shared picture ($(echo $kept)) went with it"
