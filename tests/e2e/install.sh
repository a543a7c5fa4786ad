#!/usr/bin/env bash
# cmake --install puts the game, its data, the launcher, a desktop entry,
# icons, a manual page and the documents under a prefix, here ~/.local as the
# README says; the launcher starts the game in the player's own folder
# (~/.local/share/tenvials, with XDG_DATA_HOME unset) with links to the
# read-only data, so the files the game writes (here a screenshot and a
# checkpoint) land there and nowhere else under the prefix.
. "$(dirname "$0")/lib.bash"
BUILD_DIR=$(dirname "$GAME_DIR")
export HOME="$WORK/the home"   # a space in the path, on purpose
unset XDG_DATA_HOME
PREFIX="$HOME/.local"
cmake --install "$BUILD_DIR" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 || fail "install failed: $(tail -3 "$WORK/install.log")"
for f in bin/tenvials libexec/tenvials/tenvials share/games/tenvials/artwork.dat share/games/tenvials/font.dat \
         share/games/tenvials/sound.dat \
         share/games/tenvials/sprlst share/games/tenvials/tilelst share/games/tenvials/Levels/level1.dat \
         share/games/tenvials/Levels/level1.inf share/applications/tenvials.desktop \
         share/icons/hicolor/48x48/apps/tenvials.png share/icons/hicolor/256x256/apps/tenvials.png \
         share/man/man6/tenvials.6.gz share/metainfo/org.tenvials.TenVials.metainfo.xml \
         share/doc/tenvials/README.md share/doc/tenvials/CHANGELOG.md share/doc/tenvials/COPYING; do
  [ -s "$PREFIX/$f" ] || fail "install has no $f"
done
grep -q '^Exec=tenvials$' "$PREFIX/share/applications/tenvials.desktop" || fail "desktop entry does not run tenvials"
# An installed game never writes where it was installed (the player's folder
# is made beside, in the prefix's share/).
chmod -R a-w "$PREFIX/bin" "$PREFIX/libexec" "$PREFIX"/share/*

start_x
("$PREFIX/bin/tenvials" >"$WORK/stdout.log" 2>"$WORK/stderr.log") &
GAME_PID=$!
w=$(game_window) || fail "no game window through the launcher; stderr: $(cat "$WORK/stderr.log")"
USER_DIR="$HOME/.local/share/tenvials"
[ -L "$USER_DIR/artwork.dat" ] && [ -L "$USER_DIR/Levels/level1.dat" ] || fail "the per-user folder has no links to the data"
# Enter starts a new game from the title menu (and is ignored in play); F2
# works in play. A loaded machine may be slow to get there: try again.
for _ in $(seq 15); do
  press "$w" Return
  sleep 1
  press "$w" F2
  sleep 0.5
  [ -s "$USER_DIR/screenshot.bmp" ] && break
done
[ -s "$USER_DIR/screenshot.bmp" ] || fail "F2 wrote no screenshot in the per-user folder"
# A new game takes its first checkpoint at the start: the checkpoint file
# (448 bytes) and the map image are the player's too.
[ "$(stat -c %s "$USER_DIR/save1.dat" 2>/dev/null)" = 448 ] || fail "no checkpoint file in the per-user folder"
[ -s "$USER_DIR/save2.dat" ] || fail "no map image in the per-user folder"
press "$w" Escape
wait_exit 10
[ "$code" = 0 ] || fail "exit code $code after ESC"
chmod -R u+w "$PREFIX"
[ -z "$(find "$PREFIX" -newer "$WORK/install.log" -type f ! -path "$USER_DIR/*")" ] || fail "the game wrote under the prefix"
echo "ok: installed under a prefix, started by the launcher, checkpoint, map image and screenshot in $USER_DIR:"
ls -l "$USER_DIR" | sed 's/^/  /'
