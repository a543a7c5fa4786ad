#!/usr/bin/env bash
# Every data file the game loads at start-up and with a level, damaged each
# way in turn (missing, empty, cut to half, one byte flipped, oversized with
# garbage appended, replaced by garbage), loaded by the headless runner the
# way the game loads it: each ends with a message naming the file on
# standard error and exit code 1, except the tile list with garbage lines
# appended (lines that name no sprite are ignored, by design) and the level
# information file cut short (its last line is read as it stands, and the
# doors after it are missing: no doors) or with garbage after its door line
# (never read); see the table in docs/DAMAGE.md. No window: this runs in the sanitized build too.
. "$(dirname "$0")/lib.bash"
RUNNER="$GAME_DIR/tenvials_runner"
[ -x "$RUNNER" ] || fail "no runner at $RUNNER"
prepare_run_folder
rm -rf "$WORK/Levels" && cp -r "$GAME_DIR/Levels" "$WORK/Levels"
mkdir "$WORK/good"
# Garbage: 4999 bytes of a fixed pseudo-random sequence and an "x", so that it
# never ends a line. The same bytes in every build (bytes of the runner
# itself, as it was, changed with every change of the code, and with them
# which check a damaged file meets first).
LC_ALL=C awk 'BEGIN { s = 12345; for (i = 0; i < 4999; i++) { s = (s * 1103515245 + 12345) % 2147483648; printf "%c", int(s / 65536) % 256 } printf "x" }' > "$WORK/garbage"

# The offset of the flipped byte: a byte of each file's structure.
flip_offset() {
  case $1 in
    artwork.dat) echo 11 ;;                # inside the datafile's first object header
    font.dat) echo 59 ;;                   # inside the font's glyph sizes
    sprlst) echo 3 ;;                      # a picture name
    tilelst) echo $(( $(head -28 "$WORK/tilelst" | wc -c) + 7 )) ;;   # the name on the ground's line
    Levels/level1.dat) echo 53 ;;          # the map width's high byte
    Levels/level1.inf) echo $(( $(head -1 "$WORK/Levels/level1.inf" | wc -c) )) ;;   # the background line
  esac
}

damage() {
  local file=$WORK/$1 size
  size=$(stat -c %s "$WORK/good/$(basename "$1")")
  case $2 in
    missing) rm "$file" ;;
    empty) : > "$file" ;;
    truncated) truncate -s $((size / 2)) "$file" ;;
    flipped)
      local at; at=$(flip_offset "$1")
      printf "$(printf '\\%03o' $(( $(od -An -tu1 -j "$at" -N1 "$file") ^ 255 )))" |
        dd of="$file" bs=1 seek="$at" conv=notrunc status=none ;;
    oversized) for _ in $(seq 200); do cat "$WORK/garbage"; done >> "$file" ;;
    garbage) cp "$WORK/garbage" "$file" ;;
  esac
}

# file, damage, what the game does (refuses | plays)
cases=""
for file in artwork.dat font.dat sprlst tilelst Levels/level1.dat Levels/level1.inf; do
  for how in missing empty truncated flipped oversized garbage; do
    expect=refuses
    [ "$file $how" = "tilelst oversized" ] && expect=plays
    # Cut in the middle of its messages: the last line is read as it stands
    # (an editor may write no final line end) and the doors line is lost.
    [ "$file $how" = "Levels/level1.inf truncated" ] && expect=plays
    # Level 1's door line is its last (empty: no doors); nothing after it is read.
    [ "$file $how" = "Levels/level1.inf oversized" ] && expect=plays
    cases+="$file $how $expect"$'\n'
  done
done

while read -r file how expect; do
  [ -n "$file" ] || continue
  cp "$WORK/$file" "$WORK/good/$(basename "$file")"
  damage "$file" "$how"
  (cd "$WORK" && timeout 300 "$RUNNER" --level 1 --ticks 5 > "$WORK/out.log" 2> "$WORK/err.log")
  code=$?
  cp "$WORK/good/$(basename "$file")" "$WORK/$file"
  name=$(basename "$file")
  if [ "$expect" = plays ]; then
    [ "$code" = 0 ] || fail "$file $how: exit code $code, expected play; stderr: $(head -c 400 "$WORK/err.log")"
  else
    [ "$code" = 1 ] || fail "$file $how: exit code $code, expected 1; stderr: $(head -c 400 "$WORK/err.log")"
    grep -qF "$name" "$WORK/err.log" ||
      fail "$file $how: the message does not name $name: $(head -c 400 "$WORK/err.log")"
  fi
  printf '%-18s %-9s exit %s: %s\n' "$file" "$how" "$code" "$(head -c 160 "$WORK/err.log" | tr '\n' ' ')"
done <<< "$cases"
echo "ok: every damaged data file is refused with a message naming it, or plays as documented"
