#!/usr/bin/env bash
# The layers of src/ (docs/ARCHITECTURE.md), checked over the #include lines
# and, for the rules, the calls they may not make:
#   - the ground (base/) includes only the ground; the game record
#     (base/game.h) and the request record (base/requests.h) also gather the
#     records of the world and the rules, and nothing else;
#   - the world (assets/ level/ panel/ render/) and the rules (player/
#     enemies/ effects/) include no screen, save, input or top header;
#   - the rules never call the host, exit, or read the keyboard or joystick;
#   - screens/, save/ and input/ include nothing of the top (app/).
# Prints every line that breaks one and fails; usage: tests/layers.sh [SRC_DIR]
set -uo pipefail
SRC=${1:-$(dirname "$0")/../src}
cd "$SRC" || exit 2
status=0
report() {   # file:line:text, then why
  echo "$1: $2"
  status=1
}
includes_of() {   # the project headers a file includes: file:line:folder/name.h
  grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$@" 2>/dev/null |
    sed -E 's/^([^:]*:[0-9]+):.*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1:\2/'
}
records="assets|effects|enemies|input/joystick\.h|input/key_bindings\.h|level|panel|player"

while IFS=: read -r file line header; do
  case "$file" in
    base/game.h|base/requests.h)
      [[ $header =~ ^base/ || $header =~ ^($records)(/|$) ]] ||
        report "src/$file:$line" "the game record includes $header: it gathers only the ground and the records" ;;
    *) [[ $header =~ ^base/ ]] || report "src/$file:$line" "the ground includes $header, above it" ;;
  esac
done < <(includes_of base/*)

while IFS=: read -r file line header; do
  [[ $header =~ ^(screens|save|input|sound|app)/ ]] &&
    report "src/$file:$line" "includes $header: the world and the rules never include a screen, save, sound, input or top header"
done < <(includes_of assets/* level/* panel/* render/* player/* enemies/* effects/*)

while IFS=: read -r file line header; do
  [[ $header =~ ^app/ ]] && report "src/$file:$line" "includes $header: only the top includes the top"
done < <(includes_of screens/* save/* input/*)

calls='\bhost_[a-z_]+[[:space:]]*\(|\bexit[[:space:]]*\(|\babort[[:space:]]*\(|\bkey[[:space:]]*\[|\bjoy[[:space:]]*\[|\breadkey[[:space:]]*\(|\bkeypressed[[:space:]]*\(|\bpresent_frame[[:space:]]*\(|\brest[[:space:]]*\(|\bpoll_(keyboard|joystick)[[:space:]]*\('
while IFS= read -r hit; do
  report "src/${hit%%:*}:$(echo "$hit" | cut -d: -f2)" "a rule calls the host, exit or a device: $(echo "$hit" | cut -d: -f3- | sed 's/^[[:space:]]*//')"
done < <(grep -HnE "$calls" player/* enemies/* effects/* | grep -vE '^[^:]*:[0-9]+:[[:space:]]*//')

if [ $status = 0 ]; then echo "layers: every include and call keeps to its layer"; fi
exit $status
