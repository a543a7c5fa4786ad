#!/usr/bin/env bash
# ./play starts the build's game through build/launcher/play, which keeps the
# player's files in $XDG_DATA_HOME/tenvials-dev, never in the build: a folder
# left by a build since deleted (its links point nowhere) keeps its progress
# file, the links are pointed at this build's data, "Continue" lands on the
# saved level and the new checkpoint is written there too.
. "$(dirname "$0")/lib.bash"
BUILD_DIR=$(dirname "$GAME_DIR")
PLAY="$BUILD_DIR/launcher/play"
[ -x "$PLAY" ] || fail "no launcher at $PLAY"
version=$("$PLAY" --version) || fail "--version failed"
[[ $version =~ ^tenvials\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed \"$version\""
"$PLAY" --no-such-option 2>"$WORK/usage.txt" && fail "an unknown option was accepted"
grep -q "unknown option \"--no-such-option\"" "$WORK/usage.txt" || fail "message: $(cat "$WORK/usage.txt")"

# A player's folder that is the data's own (as ~/.local/share/tenvials was
# for a game installed into ~/.local) is refused before any link is made.
mkdir "$WORK/same" && ln -s "$GAME_DIR" "$WORK/same/tenvials-dev"
XDG_DATA_HOME="$WORK/same" "$PLAY" 2>"$WORK/same.txt" && fail "the data's own folder was taken as the player's"
grep -q "is the game's data folder" "$WORK/same.txt" || fail "message: $(cat "$WORK/same.txt")"
[ -f "$GAME_DIR/artwork.dat" ] && [ ! -L "$GAME_DIR/artwork.dat" ] || fail "the data was replaced by a link"

export XDG_DATA_HOME="$WORK/xdg home"
DEV="$XDG_DATA_HOME/tenvials-dev"
mkdir -p "$DEV/Levels"
for f in artwork.dat font.dat sprlst tilelst Levels/level1.dat Levels/level1.inf Levels/level11.dat; do
  ln -s "/nonexistent/old-build/game/$f" "$DEV/$f"
done
# Continue: level 2, 4 lives, 1234 points.
printf '\x02\0\0\0\x04\0\0\0\xd2\x04\0\0' > "$DEV/save3.dat"
cp "$DEV/save3.dat" "$WORK/progress.kept"
touch "$WORK/marker"

start_x
("$PLAY" >"$WORK/stdout.log" 2>"$WORK/stderr.log") &
GAME_PID=$!
w=$(game_window) || fail "no game window through build/launcher/play; stderr: $(cat "$WORK/stderr.log")"
for f in artwork.dat Levels/level1.dat; do
  [ "$(readlink "$DEV/$f")" = "$GAME_DIR/$f" ] || fail "$f links to $(readlink "$DEV/$f"), not the build's data"
done
[ ! -L "$DEV/Levels/level11.dat" ] || fail "a link to a level this build has not was kept"
cmp -s "$DEV/save3.dat" "$WORK/progress.kept" || fail "the progress file changed before Continue"
wait_for_picture
press "$w" Down
start_new_game "$w"   # Return on Continue
for _ in $(seq 50); do [ -s "$DEV/save1.dat" ] && break; sleep 0.2; done
[ "$(od -An -tu4 -j 156 -N 4 "$DEV/save1.dat" 2>/dev/null | tr -d ' ')" = 2 ] ||
  fail "no checkpoint of level 2 in $DEV after Continue"
press "$w" Escape
wait_exit 10
[ "$code" = 0 ] || fail "exit code $code after ESC"
written=$(find "$GAME_DIR" -newer "$WORK/marker" \( -name 'save*' -o -name screenshot.bmp -o -name '*.cfg' \))
[ -z "$written" ] || fail "the game wrote into the build: $written"
echo "ok: build/launcher/play ran the build's game in $DEV, kept the progress file of a deleted build, continued on level 2"
