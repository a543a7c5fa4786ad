#!/usr/bin/env bash
# Damaged artwork.dat and font.dat never crash the game: each one ends it
# with a message naming the file on standard error and exit code 1.
. "$(dirname "$0")/lib.bash"
prepare_run_folder
cp "$WORK/artwork.dat" "$WORK/artwork.good"
cp "$WORK/font.dat" "$WORK/font.good"
start_x

# Answers whatever the game shows (an xmessage box, or the alert in its own
# window that waits for keys) until it ends, for up to a minute of the
# clock (a count of rounds ran out sooner on a loaded machine, whose every
# xdotool call is slow); sets code.
answer_until_exit() {
  code=timeout
  local until=$((SECONDS + 60))
  while [ $SECONDS -lt $until ]; do
    game_ended && return 0
    box=$(xdotool search --name '^xmessage$' 2>/dev/null | head -1)
    if [ -n "$box" ]; then
      xdotool key --window "$box" Return 2>/dev/null
    else
      w=$(xdotool search --name '^Ten Vials$' 2>/dev/null | head -1)
      [ -n "$w" ] && press "$w" space
    fi
    sleep 0.2
  done
}

# On a heavily loaded machine a game started on this X server now and then
# fails to bring Allegro up at all ("could not start Allegro on the X
# display"), before it reads any data file: such a start checks nothing
# about the damaged file, and is made again (three tries).
start_and_answer() {
  for try in 1 2 3; do
    start_game
    answer_until_exit
    grep -q "could not start Allegro" "$WORK/stderr.log" || return 0
    echo "note: $1: the game could not start Allegro (try $try of 3)" >&2
  done
}

# file, what is done to it (cut N | flip OFFSET)
cases="artwork.dat cut 12885226
artwork.dat cut 30
artwork.dat flip 11
artwork.dat flip 49
font.dat cut 12
font.dat cut 48
font.dat flip 59
font.dat flip 62"
while read -r file how n; do
  cp "$WORK/${file%.dat}.good" "$WORK/$file"
  if [ "$how" = cut ]; then
    truncate -s "$n" "$WORK/$file"
  else
    printf "$(printf '\\%03o' $(( $(od -An -tu1 -j "$n" -N1 "$WORK/$file") ^ 255 )))" |
      dd of="$WORK/$file" bs=1 seek="$n" conv=notrunc status=none
  fi
  start_and_answer "$file $how $n"
  [ "$code" = 1 ] || fail "$file $how $n: exit code $code, expected 1; stderr: $(cat "$WORK/stderr.log")"
  grep -q "$file" "$WORK/stderr.log" || fail "$file $how $n: stderr does not name the file: $(cat "$WORK/stderr.log")"
  cp "$WORK/${file%.dat}.good" "$WORK/$file"
done <<< "$cases"
echo "ok: every damaged artwork.dat and font.dat ended the game with exit code 1 and a message naming it"
