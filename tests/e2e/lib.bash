# Shared helpers of the end-to-end tests: a private X server, the game in a
# scratch copy of the run folder, key presses and screenshots.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/end_process.bash"
GAME_DIR=$1
SOURCE_DIR=$2
WORK=$(mktemp -d /tmp/tenvials-e2e.XXXXXX)
XVFB_PID=
GAME_PID=
WM_PID=

# Ends the game, if it runs, by its pid and waits for it (a hard kill after
# 5 s).
end_game() {
  [ -n "$GAME_PID" ] || return 0
  end_process "$GAME_PID"
  GAME_PID=
}

# Ends the game and only then stops the X server, so that no game is left
# behind whatever happened.
cleanup() {
  end_game
  if [ -n "$WM_PID" ]; then
    kill "$WM_PID" 2>/dev/null
    wait "$WM_PID" 2>/dev/null
  fi
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  fi
  rm -rf "$WORK" "$WORK-wait.png" "$WORK-still-a.png" "$WORK-still-b.png"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Copies the run folder (binary and data) into the scratch folder.
prepare_run_folder() {
  cp -r "$GAME_DIR"/tenvials "$GAME_DIR"/artwork.dat "$GAME_DIR"/font.dat "$GAME_DIR"/sprlst \
        "$GAME_DIR"/tilelst "$GAME_DIR"/sound.dat "$GAME_DIR"/Levels "$WORK"/
}

# Xvfb picks a free display itself and writes its number to fd 3: choosing
# one by looking for lock files raced with tests started at the same moment,
# two of them shared one server and the first to finish took it away from
# the other's game. The screen is 800 x 600 (the game opens at 640 x 480
# there), or the size given: start_x 1920x1080x24.
start_x() {
  local size=${1:-800x600x24}
  for _ in 1 2 3; do
    : >"$WORK/xdisplay"
    Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp 3>"$WORK/xdisplay" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
      n=$(head -1 "$WORK/xdisplay")
      if [ -n "$n" ]; then
        export DISPLAY=:$n
        xdpyinfo >/dev/null 2>&1 && return 0
      fi
      kill -0 $XVFB_PID 2>/dev/null || break
      sleep 0.1
    done
    kill $XVFB_PID 2>/dev/null
    wait $XVFB_PID 2>/dev/null
  done
  fail "no X server could be started"
}

# Starts the game in the scratch folder, output to $WORK/stdout and stderr.
start_game() {
  (cd "$WORK" && exec ./tenvials >"$WORK/stdout.log" 2>"$WORK/stderr.log") &
  GAME_PID=$!
}

game_window() {
  for _ in $(seq 100); do
    w=$(xdotool search --name "^Ten Vials$" 2>/dev/null | head -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 "$GAME_PID" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

press() {
  local w=$1; shift
  xdotool windowfocus --sync "$w" 2>/dev/null || true
  for k in "$@"; do xdotool keydown "$k"; sleep 0.15; xdotool keyup "$k"; sleep 0.1; done
}

# Waits up to 15 s for the window to show a picture (not a black screen);
# the screenshots it takes stay out of the run folder.
wait_for_picture() {
  for _ in $(seq 75); do
    screenshot "$WORK-wait.png"
    awk "BEGIN { exit !($(brightness "$WORK-wait.png") > 0.05) }" && return 0
    sleep 0.2
  done
  fail "the window stayed black"
}

# Once the title menu shows, Return on the first entry starts a new game;
# the wipe and the reveal take about a second each.
start_new_game() {
  wait_for_picture
  sleep 0.3
  press "$1" Return
  sleep 2.5
}

# F2 writes "screenshot.bmp", then ESC ends the game with exit code 0.
f2_then_escape() {
  press "$1" F2
  wait_for_file "$WORK/screenshot.bmp" 10 || fail "F2 wrote no screenshot.bmp"
  press "$1" Escape
  wait_exit 10
  [ "$code" = 0 ] || fail "exit code $code after ESC"
}

# True once the game has ended; then code holds its exit code.
game_ended() {
  kill -0 "$GAME_PID" 2>/dev/null && return 1
  wait "$GAME_PID"
  code=$?
  GAME_PID=
}

# Once the game has ended (wait_exit): its exit code was 0 and all it said on
# stderr was one line, that it plays without a sound device. $1 says how it
# ran, for the message.
played_silent() {
  [ "$code" = 0 ] || fail "exit code $code $1; stderr: $(cat "$WORK/stderr.log")"
  [ "$(grep -c . "$WORK/stderr.log")" = 1 ] &&
    grep -q '^Ten Vials: playing without sound: no sound device' "$WORK/stderr.log" ||
    fail "stderr $1: $(cat "$WORK/stderr.log")"
}

# Waits up to $1 seconds for the game to end; sets code to its exit code, or
# to "timeout". Not to be called in $( ): the game is this shell's child.
wait_exit() {
  code=timeout
  for _ in $(seq $(($1 * 10))); do
    game_ended && return 0
    sleep 0.1
  done
}

screenshot() { import -window root "$1"; }

# A window manager on the X server (openbox: it follows the desktop's
# conventions, EWMH, as GNOME's, KDE's and Xfce's do); stop_x stops it.
start_wm() {
  command -v openbox >/dev/null || fail "openbox is not installed (scripts/setup.sh tests installs it)"
  openbox >/dev/null 2>&1 &
  WM_PID=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    kill -0 "$WM_PID" 2>/dev/null || break
    sleep 0.1
  done
  fail "openbox did not start"
}

# Stops the X server start_x started, and its window manager (the game must
# have ended).
stop_x() {
  if [ -n "$WM_PID" ]; then
    kill "$WM_PID" 2>/dev/null
    wait "$WM_PID" 2>/dev/null
    WM_PID=
  fi
  [ -n "$XVFB_PID" ] || return 0
  kill "$XVFB_PID" 2>/dev/null
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=
}

# Keeps the window's size for the next start: window.cfg with the factor
# and fullscreen (-1) or a window (0).
keep_window_size() {
  local flag='\0\0\0\0'
  [ "${2:-0}" = -1 ] && flag='\377\377\377\377'
  printf "\\$(printf '%03o' "$1")\\0\\0\\0$flag" >"$WORK/window.cfg"
}

# Waits up to $2 seconds for a file to exist and hold bytes.
wait_for_file() {
  for _ in $(seq $(($2 * 10))); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to $1 seconds (default 20) for the screen to stop changing: two
# screenshots 0.3 s apart the same (a box typed and waiting for its key, a
# menu back after a box closed). A slow build takes as long as it needs.
wait_until_still() {
  local last="$WORK-still-a.png" now="$WORK-still-b.png"
  screenshot "$last"
  for _ in $(seq $((${1:-20} * 2))); do
    sleep 0.3
    screenshot "$now"
    [ "$(compare -metric AE "$last" "$now" null: 2>&1 | cut -d' ' -f1)" = 0 ] && { rm -f "$last" "$now"; return 0; }
    mv "$now" "$last"
  done
  rm -f "$last" "$now"
  fail "the screen kept changing"
}

# Mean brightness of a picture, 0 to 1.
brightness() { convert "$1" -colorspace Gray -format "%[fx:mean]" info:; }
