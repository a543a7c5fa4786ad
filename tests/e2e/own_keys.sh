#!/usr/bin/env bash
# Keys of the player's own in the real window: K on the title menu asks for
# each control, refuses P (the game's) and a key already taken, and writes
# keys.cfg; a new game then walks on D and no longer on the right arrow; K
# during play asks again and Esc goes back to play with the keys as they
# were. Keeps pictures of the set-up in e2e-shots/.
. "$(dirname "$0")/lib.bash"
prepare_run_folder
SHOTS="$GAME_DIR/../e2e-shots"
mkdir -p "$SHOTS"
differ() { compare -metric AE "$WORK/$1.png" "$WORK/$2.png" null: 2>&1 | cut -d' ' -f1; }
keys_file() { od -An -tx1 "$WORK/keys.cfg" 2>/dev/null | tr -d ' \n'; }
# Holds a key for a while, the window focused.
hold() {
  xdotool windowfocus --sync "$w" 2>/dev/null || true
  xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"
}

start_x
start_game
w=$(game_window) || fail "no game window appeared; stderr: $(cat "$WORK/stderr.log")"
wait_for_picture
sleep 0.3
screenshot "$WORK/menu.png"
press "$w" k
wait_until_still
screenshot "$WORK/keys_first.png"
[ "$(differ menu keys_first)" -gt 20000 ] || fail "K on the title menu showed no set-up"
press "$w" a
wait_until_still
press "$w" p              # the game's own: refused, the prompt stays at "move right"
wait_until_still
screenshot "$WORK/keys_refused.png"
press "$w" a              # taken by "move left": refused
wait_until_still
screenshot "$WORK/keys_taken.png"
press "$w" d w s x z c
wait_until_still
screenshot "$WORK/keys_done.png"
press "$w" Return
wait_until_still
screenshot "$WORK/menu_again.png"
[ "$(differ menu menu_again)" -lt 2000 ] || fail "the menu did not come back after the set-up"
# A, D, W, S, X, Z, C: scancodes 1, 4, 23, 19, 24, 26, 3.
[ "$(keys_file)" = 0100000004000000170000001300000018000000"1a000000"03000000 ] || fail "keys.cfg holds $(keys_file)"
for shot in keys_first keys_refused keys_taken keys_done; do
  convert "$WORK/$shot.png" -crop 640x480+0+0 +repage "$SHOTS/$shot.png"
done

start_new_game "$w"
screenshot "$WORK/start.png"
hold Right 2
sleep 0.3
screenshot "$WORK/after_arrow.png"
hold d 3
sleep 0.3
screenshot "$WORK/after_d.png"
arrow=$(differ start after_arrow) walked=$(differ after_arrow after_d)
[ "$walked" -gt 20000 ] || fail "holding D changed only $walked pixels"
[ "$arrow" -lt "$walked" ] || fail "the right arrow still walks ($arrow pixels changed, D $walked)"

press "$w" k
wait_until_still
screenshot "$WORK/keys_in_play.png"
[ "$(differ after_d keys_in_play)" -gt 20000 ] || fail "K during play showed no set-up"
press "$w" q Escape
sleep 0.5
kill -0 "$GAME_PID" 2>/dev/null || fail "Esc in the set-up ended the game"
[ "$(keys_file)" = 0100000004000000170000001300000018000000"1a000000"03000000 ] || fail "Esc changed keys.cfg"
hold a 2                   # still A: the hero walks back
f2_then_escape "$w"
echo "ok: K sets the keys up on the menu and in play, refusals, keys.cfg, play on the keys chosen (D changed $walked pixels, the right arrow $arrow), Esc keeps them"
