#!/usr/bin/env bash
# The launcher's folder of the player's own and its Levels folder are its
# own: a link planted at either (it made its links, removed its stale ones
# and had the saves written wherever the link pointed), a file there, or a
# folder where a data file's link goes is refused with a message and exit
# code 1, and nothing is written where the link points. No window: the
# launcher refuses before the game starts.
. "$(dirname "$0")/lib.bash"
BUILD_DIR=$(dirname "$GAME_DIR")
PLAY="$BUILD_DIR/launcher/play"
[ -x "$PLAY" ] || fail "no launcher at $PLAY"
unset DISPLAY
export XDG_DATA_HOME="$WORK/xdg"
user="$XDG_DATA_HOME/tenvials-dev"
victim="$WORK/elsewhere"

# case name, what is planted, what the message says it is
while IFS='|' read -r name plant says; do
  [ -n "$name" ] || continue
  rm -rf "$XDG_DATA_HOME" "$victim"
  mkdir -p "$XDG_DATA_HOME" "$victim"
  ln -s /nonexistent "$victim/stale.dat"          # a dangling link the clean-up would remove
  eval "$plant"
  before=$(cd "$victim" && find . | sort)
  "$PLAY" >"$WORK/out.log" 2>"$WORK/err.log"
  code=$?
  [ "$code" = 1 ] || fail "$name: exit code $code; stderr: $(cat "$WORK/err.log")"
  grep -q "is $says; remove it and start again" "$WORK/err.log" ||
    fail "$name: stderr: $(cat "$WORK/err.log")"
  [ "$(cd "$victim" && find . | sort)" = "$before" ] || fail "$name: the launcher wrote where the link points"
  printf '%-34s exit %s: %s\n' "$name" "$code" "$(head -1 "$WORK/err.log")"
done <<'CASES'
the player's folder a link|ln -s "$victim" "$user"|a symbolic link, not a folder of the game's own
its Levels folder a link|mkdir -p "$user"; ln -s "$victim" "$user/Levels"|a symbolic link, not a folder of the game's own
the player's folder a file|touch "$user"|a file, not a folder of the game's own
its Levels folder a file|mkdir -p "$user"; touch "$user/Levels"|a file, not a folder of the game's own
a folder where artwork.dat goes|mkdir -p "$user/artwork.dat"|a folder where the game links its data
a folder where a level goes|mkdir -p "$user/Levels/level1.dat"|a folder where the game links its data
CASES
echo "ok: every link or file planted where the launcher keeps its folders is refused"
