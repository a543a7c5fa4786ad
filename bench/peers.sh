#!/usr/bin/env bash
# The game's whole-process figures beside two other platform games from
# Debian: Alex4 (Allegro 4, 8-bit colour) and SuperTux (SDL 2), each game in a
# window of its own Xvfb of 640 x 480 at 24 bits, the games measured by turns
# in ROUNDS rounds (medians printed, with this game's figure over each
# peer's):
#   exec to the first picture (tenvials_probe first-picture: the screen not
#   black), the share of a core over 10 s in the title menu and walking (held
#   right and left by turns, a second each), and the peak resident memory
#   (VmHWM) after walking.
# Installs alex4 (and supertux, where the distribution has it) with apt-get
# when missing, as root or through sudo; otherwise says what to install.
# Every process it starts (the X servers, the games) is ended by its pid.
#   bench/peers.sh [GAME_DIR] [ROUNDS]
set -u
. "$(dirname "$0")/../tests/e2e/end_process.bash"
SOURCE_DIR=$(cd "$(dirname "$0")/.." && pwd)
GAME_DIR=$(cd "${1:-$SOURCE_DIR/build/game}" && pwd)
ROUNDS=${2:-3}
PROBE="$GAME_DIR/tenvials_probe"
MEASURE_S=10
ALEX4=/usr/games/alex4
SUPERTUX=/usr/games/supertux2
SUPERTUX_LEVEL=/usr/share/games/supertux2/levels/world1/welcome_antarctica.stl

fail() { echo "bench/peers.sh: $*" >&2; exit 1; }
[ -x "$GAME_DIR/tenvials" ] && [ -x "$PROBE" ] || fail "no $GAME_DIR/tenvials or tenvials_probe (build with -DTENVIALS_TESTS=ON)"
for tool in Xvfb xdotool import convert; do command -v $tool >/dev/null || fail "no $tool (./scripts/setup.sh tests installs it)"; done

# The peers, from Debian.
want=(alex4)
apt-cache show supertux >/dev/null 2>&1 && want+=(supertux)
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then sudo=""; elif command -v sudo >/dev/null; then sudo="sudo"; else
    fail "missing packages; as root: apt-get update && apt-get install -y ${missing[*]}"
  fi
  echo "Installing: ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null || fail "could not install ${missing[*]}"
fi
games=(tenvials alex4)
[ -x "$SUPERTUX" ] && games+=(supertux)

WORK=$(mktemp -d /tmp/tenvials-peers.XXXXXX)
XVFB_PID=
GAME_PID=
stop_game() {
  [ -n "$GAME_PID" ] || return 0
  end_process "$GAME_PID"
  GAME_PID=
}
stop_x() {
  [ -n "$XVFB_PID" ] || return 0
  kill "$XVFB_PID" 2>/dev/null
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=
}
trap 'stop_game; stop_x; rm -rf "$WORK"' EXIT

# A fresh X server of 640 x 480 for each game start; DISPLAY set.
start_x() {
  stop_x
  : >"$WORK/xdisplay"
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$WORK/xdisplay" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    n=$(head -1 "$WORK/xdisplay")
    [ -n "$n" ] && DISPLAY=:$n xdpyinfo >/dev/null 2>&1 && { export DISPLAY=:$n; return 0; }
    sleep 0.1
  done
  fail "no X server could be started"
}

# Each game runs in a scratch folder of its own, with a home of its own (the
# peers write their settings there); this game from a copy of its run folder.
mkdir -p "$WORK/tenvials" "$WORK/alex4" "$WORK/supertux"
cp -r "$GAME_DIR"/tenvials "$GAME_DIR"/*.dat "$GAME_DIR"/sprlst "$GAME_DIR"/tilelst "$GAME_DIR"/Levels "$WORK/tenvials/"

# launch GAME [walk]: starts it (exec, so that $! is the game) and notes the
# start time in T0.
launch() {
  local dir="$WORK/$1"
  rm -f "$dir"/save*.dat
  T0=$(date +%s%N)
  case "$1" in
    tenvials) (cd "$dir" && HOME="$dir" exec ./tenvials >/dev/null 2>&1) & ;;
    alex4) (cd "$dir" && HOME="$dir" exec "$ALEX4" >/dev/null 2>&1) & ;;
    supertux)
      if [ "${2:-}" = walk ]; then
        (cd "$dir" && HOME="$dir" exec "$SUPERTUX" -w -g 640x480 "$SUPERTUX_LEVEL" >/dev/null 2>&1) &
      else
        (cd "$dir" && HOME="$dir" exec "$SUPERTUX" -w -g 640x480 >/dev/null 2>&1) &
      fi ;;
  esac
  GAME_PID=$!
}

# The keys go to the game's window: its own, or the one under the pointer.
focus() {
  local w
  w=$(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -1)
  [ -n "$w" ] || w=$(xdotool search --name "^Ten Vials$" 2>/dev/null | head -1)
  [ -n "$w" ] && xdotool windowfocus --sync "$w" 2>/dev/null
  return 0
}
keys() { focus; for k in "$@"; do xdotool key "$k"; sleep 0.7; done; }

# Alex4 tells its story first, a line at a time (Escape skips a line, and
# quits from the menu): Escape until the menu's pointer stands at its first
# entry.
alex4_menu_shown() {
  [ "$(import -window root png:- 2>/dev/null | convert - -crop 1x1+135+258 -format '%[pixel:p{0,0}]' info: 2>/dev/null)" = "srgb(81,125,69)" ]
}

# From the first picture to the title menu; from the title menu to walking.
to_menu() {
  case "$1" in
    tenvials) sleep 1 ;;
    alex4)
      sleep 1
      for _ in $(seq 20); do alex4_menu_shown && break; keys Escape; done
      sleep 1 ;;
    supertux) sleep 3 ;;
  esac
}
to_walking() {
  case "$1" in
    tenvials) keys Return; sleep 3 ;;
    alex4) keys Return; sleep 2.5 ;;
    supertux) sleep 6; keys Return; sleep 2 ;;   # started in its first level; Return ends the level's title
  esac
}

cpu() { "$PROBE" cpu "$GAME_PID" "$MEASURE_S" | awk '{ print $2 }'; }

walk_and_measure() {
  focus
  (
    for _ in $(seq $((MEASURE_S / 2 + 1))); do
      xdotool keydown Right; sleep 1; xdotool keyup Right
      xdotool keydown Left; sleep 1; xdotool keyup Left
    done
  ) &
  local walker=$!
  sleep 0.5
  cpu
  wait "$walker"
}

# One round of one game: "game start_ms menu_cpu walk_cpu peak_kib".
measure() {
  local g=$1 start menu walk peak
  start_x
  launch "$g"
  start=$("$PROBE" first-picture "$T0" "$GAME_PID" 30 | awk '{ print $2 }')
  to_menu "$g"
  menu=$(cpu)
  if [ "$g" = supertux ]; then
    stop_game
    start_x
    launch "$g" walk
  fi
  to_walking "$g"
  walk=$(walk_and_measure)
  peak=$(awk '$1 == "VmHWM:" { print $2 }' "/proc/$GAME_PID/status" 2>/dev/null)
  stop_game
  echo "$g ${start:--} ${menu:--} ${walk:--} ${peak:--}"
}

echo "load: $(uptime)" >&2
for round in $(seq "$ROUNDS"); do
  for g in "${games[@]}"; do
    measure "$g" >>"$WORK/figures"
    echo "round $round: $(tail -1 "$WORK/figures")" >&2
  done
done

# The median of one column for one game.
median() {
  awk -v g="$1" -v c="$2" '$1 == g && $c != "-" { print $c }' "$WORK/figures" | sort -g |
    awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2f x", a / b }'; }
row() {
  local name=$1 col=$2 unit=$3 scale=$4 line
  local tv
  tv=$(median tenvials "$col")
  line=$(printf "%-34s %12s" "$name" "$(awk -v v="$tv" -v s="$scale" -v u="$unit" 'BEGIN { if (v == "-") print "-"; else printf "%.1f%s", v / s, u }')")
  for g in "${games[@]:1}"; do
    local v
    v=$(median "$g" "$col")
    line+=$(printf " %12s %10s" "$(awk -v v="$v" -v s="$scale" -v u="$unit" 'BEGIN { if (v == "-") print "-"; else printf "%.1f%s", v / s, u }')" "$(ratio "$tv" "$v")")
  done
  echo "$line"
}
header=$(printf "%-34s %12s" "figure (medians of $ROUNDS)" "Ten Vials")
for g in "${games[@]:1}"; do
  case "$g" in alex4) n="Alex4" ;; supertux) n="SuperTux" ;; esac
  header+=$(printf " %12s %10s" "$n" "TV / $n")
done
echo "$header"
row "exec to the first picture" 2 " ms" 1
row "CPU in the title menu (of a core)" 3 " %" 1
row "CPU walking (of a core)" 4 " %" 1
row "peak resident memory" 5 " MiB" 1024
