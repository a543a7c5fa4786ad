#!/usr/bin/env bash
# The title menu in the real window: the how-to-play box opens and closes,
# a new game starts and plays, P pauses and resumes, F2 and ESC work; a
# progress file's continue entry lands on the saved level; the quit entry
# ends the game with exit code 0. Keeps pictures of the menu, the box and
# the pause screen in e2e-shots/.
. "$(dirname "$0")/lib.bash"
prepare_run_folder
start_x
SHOTS="$GAME_DIR/../e2e-shots"
mkdir -p "$SHOTS"
keep() { convert "$WORK/$1.png" -crop 640x480+0+0 +repage "$SHOTS/$1.png"; }
# Pixels that differ between two screenshots.
differ() { compare -metric AE "$WORK/$1.png" "$WORK/$2.png" null: 2>&1 | cut -d' ' -f1; }

start_game
w=$(game_window) || fail "no game window appeared; stderr: $(cat "$WORK/stderr.log")"
wait_for_picture
sleep 0.3
screenshot "$WORK/title_menu.png"
press "$w" Down Return   # without a saved game Down goes to "How to Play"
sleep 0.5
wait_until_still         # it opens, types its text and waits
screenshot "$WORK/how_to_play.png"
[ "$(differ title_menu how_to_play)" -gt 20000 ] || fail "no how-to-play box appeared"
press "$w" Escape        # closes the box; the menu ignores it
wait_until_still         # the second page, of the other keys
screenshot "$WORK/how_to_play_more.png"
[ "$(differ how_to_play how_to_play_more)" -gt 2000 ] || fail "no second how-to-play page appeared"
press "$w" Control_L     # the jump key closes a box too
wait_until_still         # the third page, of the game's own keys
screenshot "$WORK/how_to_play_keys.png"
[ "$(differ how_to_play_more how_to_play_keys)" -gt 2000 ] || fail "no third how-to-play page appeared"
press "$w" Return
wait_until_still
screenshot "$WORK/menu_again.png"
[ "$(differ title_menu menu_again)" -lt 2000 ] || fail "the menu did not come back after the box"
kill -0 "$GAME_PID" 2>/dev/null || fail "ESC on the how-to-play box ended the game"
press "$w" Up
start_new_game "$w"
screenshot "$WORK/level1_start.png"
[ "$(differ title_menu level1_start)" -gt 100000 ] || fail "Return on New Game did not start the game"
xdotool keydown Right; sleep 1; xdotool keyup Right
sleep 0.3
press "$w" p
sleep 0.5
screenshot "$WORK/pause.png"
sleep 1
screenshot "$WORK/pause_later.png"
[ "$(differ pause pause_later)" = 0 ] || fail "the game went on while paused"
awk "BEGIN { exit !($(brightness "$WORK/pause.png") < 0.8 * $(brightness "$WORK/level1_start.png")) }" ||
  fail "the pause screen is not darkened"
press "$w" p
sleep 0.5
xdotool keydown Right; sleep 0.5; xdotool keyup Right
screenshot "$WORK/resumed.png"
[ "$(differ pause resumed)" -gt 20000 ] || fail "the game did not resume after P"
f2_then_escape "$w"
for shot in title_menu how_to_play how_to_play_more how_to_play_keys pause; do keep $shot; done

# Continue: level 3 (a copy of level 1 under the cave's sky), 4 lives, 1234 points.
printf '\x03\0\0\0\x04\0\0\0\xd2\x04\0\0' > "$WORK/save3.dat"
cp "$WORK/Levels/level1.dat" "$WORK/Levels/level3.dat"
sed '2s/.*/bg cave.bmp/' "$WORK/Levels/level1.inf" > "$WORK/Levels/level3.inf"
start_game
w=$(game_window) || fail "no game window the second time; stderr: $(cat "$WORK/stderr.log")"
wait_for_picture
press "$w" Down
start_new_game "$w"   # Return on Continue
screenshot "$WORK/level3_start.png"
[ "$(differ level1_start level3_start)" -gt 100000 ] || fail "Continue did not land on level 3"
if [ -s "$WORK/save1.dat" ]; then
  level=$(od -An -tu4 -j 156 -N 4 "$WORK/save1.dat" | tr -d ' ')
  [ "$level" = 3 ] || fail "the checkpoint after Continue is on level $level"
fi
press "$w" Escape
wait_exit 10
[ "$code" = 0 ] || fail "exit code $code after ESC in level 3"

# Quit: Down twice (over Continue) and Return.
rm "$WORK/save3.dat"
start_game
w=$(game_window) || fail "no game window the third time; stderr: $(cat "$WORK/stderr.log")"
wait_for_picture
press "$w" Down Down Return
wait_exit 10
[ "$code" = 0 ] || fail "exit code $code after the quit entry"
echo "ok: menu, how-to-play box, new game, pause and resume, F2, ESC; continue to level 3; quit with 0"
