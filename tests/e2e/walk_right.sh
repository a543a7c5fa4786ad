#!/usr/bin/env bash
# The keyboard drives the hero in the real window: holding Right walks him
# into the level, so the picture changes; F2 writes "screenshot.bmp", which is
# the picture the window shows.
. "$(dirname "$0")/lib.bash"
prepare_run_folder
start_x
start_game
w=$(game_window) || fail "no game window appeared; stderr: $(cat "$WORK/stderr.log")"
start_new_game "$w"
screenshot "$WORK/before.png"
xdotool windowfocus --sync "$w" 2>/dev/null || true
xdotool keydown Right; sleep 3; xdotool keyup Right   # far enough that the camera scrolls
sleep 0.3
screenshot "$WORK/after.png"
diff=$(compare -metric AE "$WORK/before.png" "$WORK/after.png" null: 2>&1 || true)
[ "${diff%% *}" -gt 20000 ] 2>/dev/null || fail "holding Right changed only ${diff} pixels"
# The window shows the picture the game drew: F2's screenshot (the frame
# presented last) and the window a moment later differ only where something
# moved (a picture copied with the wrong rows or colours differs almost
# everywhere).
press "$w" F2
wait_for_file "$WORK/screenshot.bmp" 10 || fail "F2 wrote no screenshot.bmp"
screenshot "$WORK/window.png"
convert "$WORK/window.png" -crop 640x480+0+0 +repage "$WORK/window_picture.png"
moved=$(compare -metric AE "$WORK/screenshot.bmp" "$WORK/window_picture.png" null: 2>&1 || true)
[ "${moved%% *}" -lt $((640 * 480 / 20)) ] 2>/dev/null ||
  fail "the window and F2's screenshot differ in ${moved} pixels"
press "$w" Escape
wait_exit 10
[ "$code" = 0 ] || fail "exit code $code after ESC"
echo "ok: walking changed $diff pixels, the window shows F2's screenshot but for $moved pixels, ESC gave 0"
