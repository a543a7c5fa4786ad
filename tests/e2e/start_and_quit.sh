#!/usr/bin/env bash
# The game starts in a real window, shows level 1, writes nothing it should
# not (the checkpoint of the level's start and the recording of the life),
# and ESC ends it with exit code 0.
. "$(dirname "$0")/lib.bash"
prepare_run_folder
start_x
before=$(cd "$WORK" && find . -type f | sort)
start_game
w=$(game_window) || fail "no game window appeared; stderr: $(cat "$WORK/stderr.log")"
start_new_game "$w"
screenshot "$WORK/level1.png"
b=$(brightness "$WORK/level1.png")
awk "BEGIN { exit !($b > 0.05) }" || fail "the screen is black (mean brightness $b)"
colours=$(convert "$WORK/level1.png" -format "%k" info:)
[ "$colours" -gt 12 ] || fail "the screen shows only $colours colours"
mkdir -p "$GAME_DIR/../e2e-shots" && convert "$WORK/level1.png" -crop 640x480+0+0 +repage "$GAME_DIR/../e2e-shots/level1.png"
press "$w" Escape
wait_exit 10
[ "$code" = 0 ] || fail "exit code $code after ESC"
after=$(cd "$WORK" && find . -type f ! -name '*.log' ! -name 'level1.png' ! -name 'save1.dat' ! -name 'save2.dat' \
         ! -path './recordings/level1-last.rec' | sort)
[ "$before" = "$after" ] || fail "unexpected files: $(comm -13 <(echo "$before") <(echo "$after"))"
grep -q '^end quit ' "$WORK/recordings/level1-last.rec" || fail "the life quit with Esc left no recording of it"
echo "ok: level 1 shown (brightness $b, $colours colours), ESC gave exit code 0"
