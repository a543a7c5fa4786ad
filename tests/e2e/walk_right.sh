#!/usr/bin/env bash
# The keyboard drives the hero in the real window: holding Right walks him
# into the level, so the picture changes; F2 writes "screenshot.bmp".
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
f2_then_escape "$w"
echo "ok: walking changed $diff pixels, F2 wrote a screenshot, ESC gave 0"
