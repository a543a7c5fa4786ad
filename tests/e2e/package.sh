#!/usr/bin/env bash
# The Debian packages as scripts/package.sh makes them: exactly the files of
# Debian's games layout, dependencies worked out by dpkg-shlibdeps, one
# version everywhere (the launcher, the control file, the changelog, the
# metainfo, the manual page), no lintian error or warning, a metainfo that
# appstreamcli accepts with screenshots that docs/ holds, a desktop entry that
# desktop-file-validate accepts, icons that are their sizes; unpacked into a
# scratch root with dpkg -x, the installed game starts under Xvfb, plays, and
# writes only into the player's folder.
. "$(dirname "$0")/lib.bash"
BUILD_DIR=$(dirname "$GAME_DIR")
for tool in dpkg-deb lintian appstreamcli desktop-file-validate man; do
  command -v $tool >/dev/null || fail "$tool is not installed (./scripts/setup.sh tests installs it)"
done
debs=$("$SOURCE_DIR/scripts/package.sh" "$BUILD_DIR/package") || fail "scripts/package.sh failed"
GAME_DEB=$(echo "$debs" | grep '/tenvials_[^/]*\.deb$')
DATA_DEB=$(echo "$debs" | grep '/tenvials-data_[^/]*_all\.deb$')
[ -s "$GAME_DEB" ] && [ -s "$DATA_DEB" ] || fail "expected tenvials and tenvials-data packages, got: $debs"

# The files of each package, and nothing else.
contents() { dpkg-deb -c "$1" | awk '{ print $6 }' | grep -v '/$' | sort; }
diff <(contents "$GAME_DEB") - <<'LIST' || fail "the game's package holds other files (above)"
./usr/games/tenvials
./usr/lib/games/tenvials/tenvials
./usr/share/applications/tenvials.desktop
./usr/share/doc/tenvials/README.md.gz
./usr/share/doc/tenvials/changelog.gz
./usr/share/doc/tenvials/copyright
./usr/share/icons/hicolor/128x128/apps/tenvials.png
./usr/share/icons/hicolor/16x16/apps/tenvials.png
./usr/share/icons/hicolor/256x256/apps/tenvials.png
./usr/share/icons/hicolor/32x32/apps/tenvials.png
./usr/share/icons/hicolor/48x48/apps/tenvials.png
./usr/share/icons/hicolor/64x64/apps/tenvials.png
./usr/share/man/man6/tenvials.6.gz
./usr/share/metainfo/org.tenvials.TenVials.metainfo.xml
LIST
diff <(contents "$DATA_DEB") <({
  echo ./usr/share/doc/tenvials-data/changelog.gz
  echo ./usr/share/doc/tenvials-data/copyright
  for n in $(seq 10); do echo ./usr/share/games/tenvials/Levels/level$n.dat ./usr/share/games/tenvials/Levels/level$n.inf; done |
    tr ' ' '\n'
  for f in artwork.dat font.dat sound.dat sprlst tilelst; do echo ./usr/share/games/tenvials/$f; done
  } | sort) >"$WORK/data.diff" || fail "the data package holds other files: $(cat "$WORK/data.diff")"
dpkg-deb -c "$GAME_DEB" | awk '$1 !~ /^d/ && $2 != "root/root" { bad = 1 } END { exit bad }' || fail "files not owned by root"

version=$(dpkg-deb -f "$GAME_DEB" Version)
depends=$(dpkg-deb -f "$GAME_DEB" Depends)
for d in "tenvials-data (= $version)" "liballegro4.4" "libx11-6" "libc6"; do
  [[ $depends == *"$d"* ]] || fail "the game does not depend on $d: $depends"
done
[ "$(dpkg-deb -f "$DATA_DEB" Version)" = "$version" ] || fail "the data package's version differs"
[ "$(dpkg-deb -f "$GAME_DEB" Section)" = games ] || fail "the game is not in the games section"

# lintian: no error and no warning (its own information notes are shown).
lintian --fail-on error,warning "$GAME_DEB" "$DATA_DEB" >"$WORK/lintian.txt" 2>&1 || fail "lintian: $(cat "$WORK/lintian.txt")"
sed 's/^/  lintian: /' "$WORK/lintian.txt"

ROOT="$WORK/root"
dpkg -x "$GAME_DEB" "$ROOT" && dpkg -x "$DATA_DEB" "$ROOT" || fail "dpkg -x failed"
chmod -R a-w "$ROOT"   # an installed game never writes under /usr

[ "$("$ROOT/usr/games/tenvials" --version)" = "tenvials $version" ] || fail "the launcher is not at $version"
zcat "$ROOT/usr/share/doc/tenvials/changelog.gz" | head -1 | grep -qx "tenvials ($version) unstable; urgency=medium" ||
  fail "the changelog does not start with $version"
META="$ROOT/usr/share/metainfo/org.tenvials.TenVials.metainfo.xml"
grep -q "<release version=\"$version\"" "$META" || fail "the metainfo's releases do not name $version"
zcat "$ROOT/usr/share/man/man6/tenvials.6.gz" | grep -q "^\.TH TENVIALS 6 .*\"Ten Vials $version\"" ||
  fail "the manual page is not of $version"
grep -q "/usr/share/games/tenvials/" <(zcat "$ROOT/usr/share/man/man6/tenvials.6.gz") ||
  fail "the manual page does not name the data folder"
LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
  "$ROOT/usr/share/man/man6/tenvials.6.gz" 2>"$WORK/man.txt" >/dev/null
[ ! -s "$WORK/man.txt" ] || fail "the manual page has faults: $(cat "$WORK/man.txt")"

appstreamcli validate --no-net "$META" >"$WORK/appstream.txt" 2>&1 || fail "appstreamcli: $(cat "$WORK/appstream.txt")"
sed 's/^/  appstreamcli: /' "$WORK/appstream.txt"
homepage=$(sed -n 's|.*<url type="homepage">\(.*\)</url>.*|\1|p' "$META")
shots=$(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "$META")
[ -n "$shots" ] || fail "the metainfo shows no screenshot"
for url in $shots; do
  [ -s "$SOURCE_DIR/${url#"$homepage"}" ] || fail "the screenshot $url is not in the source (${url#"$homepage"})"
done
desktop-file-validate "$ROOT/usr/share/applications/tenvials.desktop" >"$WORK/desktop.txt" 2>&1 ||
  fail "desktop-file-validate: $(cat "$WORK/desktop.txt")"

# Each icon is its size; the big ones are the 32 enlarged, pixel for pixel.
ICONS="$ROOT/usr/share/icons/hicolor"
for s in 16 32 48 64 128 256; do
  [ "$(identify -format %wx%h "$ICONS/${s}x$s/apps/tenvials.png")" = "${s}x$s" ] || fail "the $s px icon is not $s px"
done
for s in 64 128 256; do
  convert "$ICONS/${s}x$s/apps/tenvials.png" -sample 32x32 "$WORK/icon$s.png"
  [ "$(compare -metric AE "$WORK/icon$s.png" "$ICONS/32x32/apps/tenvials.png" null: 2>&1 | cut -d' ' -f1)" = 0 ] ||
    fail "the $s px icon is not the 32 enlarged"
done

# The installed game, started by its launcher, plays in the player's folder.
start_x
export XDG_DATA_HOME="$WORK/xdg"
("$ROOT/usr/games/tenvials" >"$WORK/stdout.log" 2>"$WORK/stderr.log") &
GAME_PID=$!
w=$(game_window) || fail "no game window from the unpacked package; stderr: $(cat "$WORK/stderr.log")"
start_new_game "$w"
USER_DIR="$XDG_DATA_HOME/tenvials"
for _ in $(seq 50); do [ -s "$USER_DIR/save1.dat" ] && break; sleep 0.2; done
[ "$(stat -c %s "$USER_DIR/save1.dat" 2>/dev/null)" = 448 ] || fail "no checkpoint in $USER_DIR"
[ "$(readlink -f "$USER_DIR/artwork.dat")" = "$(readlink -f "$ROOT/usr/share/games/tenvials/artwork.dat")" ] ||
  fail "the player's folder does not link the package's data"
press "$w" Escape
wait_exit 10
[ "$code" = 0 ] || fail "exit code $code after ESC"
chmod -R u+w "$ROOT"
echo "ok: tenvials and tenvials-data $version, lintian clean, metainfo and desktop entry valid, the unpacked game played"
