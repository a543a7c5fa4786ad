#!/usr/bin/env bash
# The window at every size, on a 1920 x 1080 screen: the first start opens
# it at 2 x; at 1 x, 2 x and 3 x (on a larger screen) its picture is the
# runner's frame of the title menu scaled by the factor, pixel for pixel;
# F10 cycles the factor, F11 fills the screen with the picture centred at
# the largest factor on black, without and with a window manager; window.cfg
# keeps the choice for the next start and a damaged one opens the largest
# factor. The desktop knows the window: class "tenvials", name "Ten Vials",
# icons of 16, 32 and 48 pixels. Keeps the screenshots in e2e-shots/.
. "$(dirname "$0")/lib.bash"
prepare_run_folder
SHOTS="$GAME_DIR/../e2e-shots"
mkdir -p "$SHOTS"
(cd "$GAME_DIR" && ./tenvials_runner --title-frame "$WORK/title.bmp") || fail "the runner drew no title frame"

# The game window's geometry, WxH+X+Y in the root window.
geometry() {
  xwininfo -id "$w" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
                           /Width:/ { W = $2 } /Height:/ { H = $2 } END { print W "x" H "+" x "+" y }'
}
# Waits up to 5 s for the window to be WxH, then for its picture to hold still.
wait_for_size() {
  local g=
  for _ in $(seq 50); do
    g=$(geometry)
    [ "${g%%+*}" = "$1" ] && { wait_until_still; return 0; }
    sleep 0.1
  done
  fail "the window is ${g%%+*}, expected $1"
}
# The file's eight bytes in hex.
window_file() { od -An -tx1 "$WORK/window.cfg" 2>/dev/null | tr -d ' \n'; }
# same_picture FACTOR SHOT: the window shows the title frame scaled by FACTOR.
same_picture() {
  screenshot "$WORK/$2.png"
  convert "$WORK/$2.png" -crop "$(geometry)" +repage "$WORK/$2-window.png"
  convert "$WORK/title.bmp" -filter point -resize "$((100 * $1))%" "$WORK/expected.png"
  local d
  d=$(compare -metric AE "$WORK/expected.png" "$WORK/$2-window.png" null: 2>&1 | cut -d' ' -f1)
  [ "$d" = 0 ] || fail "$2: $d pixels differ from the frame at $1 x"
}
# whole_screen WxH SHOT: the screen is the title frame at the largest factor
# that fits, centred on black.
whole_screen() {
  screenshot "$WORK/$2.png"
  local W=${1%x*} H=${1#*x} k
  k=$(( W / 640 < H / 480 ? W / 640 : H / 480 ))
  convert "$WORK/title.bmp" -filter point -resize "$((100 * k))%" -background black -gravity center \
          -extent "$1" "$WORK/expected.png"
  local d
  d=$(compare -metric AE "$WORK/expected.png" "$WORK/$2.png" null: 2>&1 | cut -d' ' -f1)
  [ "$d" = 0 ] || fail "$2: $d pixels differ from the frame centred at $k x"
}
quit_from_menu() {
  press "$w" Down Down Return   # nothing to continue: Down goes to How to Play, then Quit
  wait_exit 10
  [ "$code" = 0 ] || fail "exit code $code after the quit entry"
}
open_game() {
  start_game
  w=$(game_window) || fail "no game window appeared; stderr: $(cat "$WORK/stderr.log")"
  wait_for_picture
}

start_x 1920x1080x24
open_game
wait_for_size 1280x960
[ "$(xprop -id "$w" WM_CLASS)" = 'WM_CLASS(STRING) = "tenvials", "tenvials"' ] ||
  fail "the window's class: $(xprop -id "$w" WM_CLASS)"
xprop -id "$w" _NET_WM_NAME | grep -q '= "Ten Vials"' || fail "the window's name: $(xprop -id "$w" _NET_WM_NAME)"
icons=$(xprop -id "$w" _NET_WM_ICON | grep -o "Icon ([0-9]* x [0-9]*)" | tr '\n' ' ')
[ "$icons" = "Icon (16 x 16) Icon (32 x 32) Icon (48 x 48) " ] || fail "the window's icons: $icons"
same_picture 2 window-2x
[ ! -e "$WORK/window.cfg" ] || fail "the first start wrote window.cfg before any choice"
press "$w" F10
wait_for_size 640x480
same_picture 1 window-1x
[ "$(window_file)" = 0100000000000000 ] || fail "F10 to 1 x kept $(window_file)"
press "$w" F10
wait_for_size 1280x960
press "$w" F11
wait_for_size 1920x1080
whole_screen 1920x1080 window-fullscreen
[ "$(window_file)" = 02000000ffffffff ] || fail "F11 kept $(window_file)"
quit_from_menu

open_game   # opens as it was left: fullscreen
wait_for_size 1920x1080
press "$w" F11
wait_for_size 1280x960
[ "$(window_file)" = 0200000000000000 ] || fail "F11 out of fullscreen kept $(window_file)"
quit_from_menu

printf 'garbage!' >"$WORK/window.cfg"
open_game
wait_for_size 1280x960   # damaged: as at the first start
quit_from_menu
for shot in window-1x window-2x window-fullscreen; do cp "$WORK/$shot.png" "$SHOTS/"; done
stop_x

start_x 2560x1600x24
keep_window_size 3
open_game
wait_for_size 1920x1440
same_picture 3 window-3x
quit_from_menu
stop_x

# A window manager makes the window fullscreen when asked (EWMH), and gives
# it back its size and place afterwards.
start_x 1920x1080x24
start_wm
keep_window_size 2
open_game
wait_for_size 1280x960
before=$(geometry)
same_picture 2 window-2x-managed
press "$w" F11
wait_for_size 1920x1080
whole_screen 1920x1080 window-fullscreen-managed
press "$w" F11
wait_for_size 1280x960
[ "$(geometry)" = "$before" ] || fail "out of fullscreen the window is at $(geometry), was at $before"
quit_from_menu
echo "ok: 1 x, 2 x, 3 x and fullscreen show the frame pixel for pixel; F10, F11, window.cfg; class, name, icon"
