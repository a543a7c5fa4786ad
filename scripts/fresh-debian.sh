#!/usr/bin/env bash
# For maintainers, by hand: tries the README's two commands on a fresh Debian.
# Builds a new root filesystem with debootstrap, clones this repository's
# committed HEAD into it, and there, as a new player would: reports what the
# first ./play downloads, times it to the title menu under Xvfb and quits from
# the menu, then runs ./run-tests. It takes a quarter of an hour or more and
# needs root and a Debian mirror, so neither ./run-tests nor CI runs it.
#
#   scripts/fresh-debian.sh bookworm|trixie|12|13 [ROOT]
#
# ROOT (default /var/tmp/tenvials-RELEASE) must not exist yet; it is kept
# afterwards (remove it with rm -rf). The mirror is the first Debian archive in
# this machine's apt sources, or $MIRROR. Everything is logged to ROOT.log.
set -euo pipefail
case ${1:-} in
  12|bookworm) release=bookworm ;;
  13|trixie) release=trixie ;;
  *) echo "usage: fresh-debian.sh bookworm|trixie|12|13 [ROOT]" >&2; exit 2 ;;
esac
root=${2:-/var/tmp/tenvials-$release}
src=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" = 0 ] || { echo "fresh-debian.sh: needs root (debootstrap, chroot, mount)" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "fresh-debian.sh: apt-get install debootstrap first" >&2; exit 1; }
[ ! -e "$root" ] || { echo "fresh-debian.sh: $root exists; remove it first" >&2; exit 1; }

# The Debian archive this machine installs from (deb822 or one-line sources).
mirror=${MIRROR:-$( (cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '/^URIs:/ { print $2 }'
                     grep -hs '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list | awk '{ print $2 }') |
                   grep -v security | grep '/debian/\?$' | head -1 || true)}
[ -n "$mirror" ] || { echo "fresh-debian.sh: no Debian archive in the apt sources; set MIRROR" >&2; exit 1; }

log="$root.log"
exec > >(tee "$log") 2>&1
echo "== $(date -u '+%F %T') fresh Debian $release in $root from $mirror, source $(git -C "$src" rev-parse --short HEAD)"

mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
}
trap cleanup EXIT
t0=$(date +%s)
debootstrap --include=git,ca-certificates "$release" "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
  { tail -20 "$root.debootstrap.log"; echo "fresh-debian.sh: debootstrap failed"; exit 1; }
echo "== debootstrap: $(($(date +%s) - t0)) s, Debian $(cat "$root/etc/debian_version")"
for m in proc sys dev dev/pts; do
  mount --bind "/$m" "$root/$m"
  mounted+=("$root/$m")
done
cp /etc/resolv.conf "$root/etc/resolv.conf"
git clone --quiet "$src" "$root/root/tenvials"

cat >"$root/root/try.sh" <<'TRY'
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive HOME=/root LC_ALL=C.UTF-8
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
cd /root/tenvials
apt-get update -qq
echo "== what the first ./play installs: $(./scripts/setup.sh packages game | tr '\n' ' ')"
apt-get install --assume-no $(./scripts/setup.sh packages game) 2>/dev/null | grep -E '^(Need to get|After this)' || true
echo "== to watch the game: xvfb xdotool x11-utils"
apt-get install -y -qq xvfb xdotool x11-utils >/dev/null
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>/tmp/xdisplay >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s /tmp/xdisplay ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 /tmp/xdisplay)
start=$(date +%s)
./play >/root/play.log 2>&1 &
game=$!
w=
for _ in $(seq 3600); do
  w=$(xdotool search --name '^Ten Vials$' 2>/dev/null | head -1) && [ -n "$w" ] && break
  kill -0 $game 2>/dev/null || break
  sleep 1
done
[ -n "$w" ] || { tail -20 /root/play.log; echo "== FAILED: the first ./play showed no window"; exit 1; }
echo "== the first ./play: the title menu after $(($(date +%s) - start)) s (install, build, data)"
sleep 3
xdotool windowfocus --sync "$w" 2>/dev/null || true
for k in Down Down Return; do xdotool keydown $k; sleep 0.15; xdotool keyup $k; sleep 0.3; done   # Quit
code=timeout
for _ in $(seq 100); do kill -0 $game 2>/dev/null || { wait $game && code=0 || code=$?; break; }; sleep 0.1; done
echo "== Quit on the title menu: exit code $code"
[ "$code" = 0 ] || kill $game 2>/dev/null || true
kill $xvfb; wait $xvfb 2>/dev/null || true
start=$(date +%s)
status=0
./run-tests >/root/run-tests.log 2>&1 || status=$?
echo "== ./run-tests: exit code $status after $(($(date +%s) - start)) s"
grep -E 'tests passed|tests failed|build-asan:|^\s+[0-9]+ - ' /root/run-tests.log || tail -30 /root/run-tests.log
exit $status
TRY
status=0
chroot "$root" /bin/bash /root/try.sh || status=$?
echo "== $(date -u '+%F %T') done: exit code $status; the logs of ./play and ./run-tests are in $root/root/"
exit $status
