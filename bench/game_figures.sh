#!/usr/bin/env bash
# Figures of the real game in a real window under Xvfb (24-bit screen, so the
# game runs at 32 bpp):
#   start-up to the title menu's first picture (median of 5 starts), with the
#   CPU time the game had used by then;
#   the game process's share of a core over 10 s in the title menu, in the
#   how-to-play text box, walking (right and left by turns) and paused, and
#   the share of its main thread and of each of Allegro's threads;
#   the game's peak resident memory by then (peak_rss_kib);
#   walking again in a window twice as large (cpu_walking_2x), with the X
#   server's share beside it.
# Prints "name value" lines for bench/run. Every process it starts (Xvfb, the
# game) is ended by its pid whatever happens.
#   bench/game_figures.sh GAME_DIR SOURCE_DIR
. "$(dirname "$0")/../tests/e2e/lib.bash" "$1" "$2"
PROBE="$GAME_DIR/tenvials_probe"
[ -x "$PROBE" ] || fail "no $PROBE"
MEASURE_S=10
STARTS=5

# Ends the running game by its pid and waits for it.
stop_game() {
  [ -n "$GAME_PID" ] || return 0
  kill "$GAME_PID" 2>/dev/null
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=
}

# Starts the game with no saved progress and waits for its first picture;
# the probe's line goes to $WORK/first_picture. Not to be called in $( ):
# the game is this shell's child.
start_and_watch() {
  rm -f "$WORK"/save*.dat
  local t0
  t0=$(date +%s%N)
  start_game
  "$PROBE" first-picture "$t0" "$GAME_PID" 30 >"$WORK/first_picture" ||
    fail "no first picture; stderr: $(cat "$WORK/stderr.log")"
}

# cpu_over NAME: the game's share of a core over MEASURE_S seconds, as lines
# "NAME whole process", "NAME_main_thread share" (the game's own code; the
# other threads are Allegro's) and "NAME_other_threads TID=share,...".
cpu_over() {
  "$PROBE" cpu "$GAME_PID" "$MEASURE_S" | awk -v n="$1" '{ print n, $2; print n "_main_thread", $4; print n "_other_threads", $6 }'
}

prepare_run_folder
cp "$PROBE" "$WORK/"
start_x

starts=()
start_cpu=()
for _ in $(seq $STARTS); do
  start_and_watch
  line=$(cat "$WORK/first_picture")
  starts+=("$(awk '{ print $2 }' <<< "$line")")
  start_cpu+=("$(awk '{ print $4 }' <<< "$line")")
  stop_game
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "start_up_ms $(median "${starts[@]}")"
echo "start_up_cpu_ms $(median "${start_cpu[@]}")"

start_and_watch
w=$(game_window) || fail "no game window"
sleep 1
cpu_over cpu_title_menu
# Down from New Game goes to How to Play (nothing to continue); its box
# types itself, then waits for a key.
press "$w" Down Return
sleep 5
cpu_over cpu_text_box
# How to Play has more pages than one: a fresh game starts play instead of
# the menu being found again after them.
stop_game
start_and_watch
w=$(game_window) || fail "no game window the second time"
sleep 1
press "$w" Return
sleep 4
# walk NAME: the CPU over MEASURE_S seconds while the hero walks right and
# left by turns.
walk() {
  xdotool windowfocus --sync "$w" 2>/dev/null || true
  (
    for _ in $(seq $((MEASURE_S / 2 + 1))); do
      xdotool keydown Right; sleep 1; xdotool keyup Right
      xdotool keydown Left; sleep 1; xdotool keyup Left
    done
  ) &
  walker=$!
  sleep 0.5
  local server=
  if [ -n "${2:-}" ]; then
    "$PROBE" cpu "$XVFB_PID" "$MEASURE_S" | awk -v n="$2" '{ print n, $2 }' &
    server=$!
  fi
  cpu_over "$1"
  wait "$walker"
  [ -z "$server" ] || wait "$server"
}
walk cpu_walking cpu_walking_x_server
press "$w" p
sleep 1
cpu_over cpu_paused
echo "peak_rss_kib $(awk '$1 == "VmHWM:" { print $2 }' "/proc/$GAME_PID/status")"
stop_game

# Walking again in a window twice as large, on a 1920 x 1080 screen; the X
# server's share (which scales the picture) is printed beside it.
stop_x
start_x 1920x1080x24
keep_window_size 2
start_and_watch
w=$(game_window) || fail "no game window at 2 x"
sleep 1
press "$w" Return
sleep 4
walk cpu_walking_2x cpu_walking_2x_x_server
stop_game
