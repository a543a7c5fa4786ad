#!/usr/bin/env bash
# Installs the Debian packages the game needs ("game") or the game and its
# tests need ("tests"), then configures and builds into build/. "sanitized"
# builds the tests and the fuzzers with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/. Used by ./play and ./run-tests.
# "packages MODE" only prints the packages MODE needs, one a line. Every name
# is one that Debian 12 and 13 both have (scripts/fresh-debian.sh tries them).
set -euo pipefail
cd "$(dirname "$0")/.."

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# liballegro4.4 (which liballegro4-dev brings) has Allegro's ALSA sound driver
# built in; libasound2-dev lets the game quiet ALSA's own messages. On a
# desktop, ALSA's default device goes through PipeWire (pipewire-alsa) or
# PulseAudio (libasound2-plugins), which the desktop already has.
want=(cmake g++ make pkg-config liballegro4-dev libx11-dev libxext-dev libxrender-dev libxrandr-dev libloadpng4-dev libasound2-dev)
# Installed without the packages they recommend.
bare=()
mode=${1:-game}
list_only=
if [ "$mode" = packages ]; then list_only=1; mode=${2:-game}; fi
if [ "$mode" = tests ] || [ "$mode" = sanitized ]; then
  want+=(libgtest-dev libbenchmark-dev xvfb x11-utils xdotool imagemagick openbox clang libclang-rt-dev sox
         pulseaudio-utils libasound2-plugins dbus-daemon jq
         dpkg-dev lintian appstream desktop-file-utils man-db)
  # The sound tests' servers: a private PulseAudio and a private PipeWire with
  # WirePlumber. pulseaudio conflicts with pipewire-alsa: on a desktop whose
  # sound goes through PipeWire it is left out (installing it would remove the
  # desktop's ALSA layer) and the PulseAudio half of the sound test skips.
  installed pipewire-alsa || want+=(pulseaudio)
  # Without pipewire-pulse, which WirePlumber recommends: beside PulseAudio it
  # would claim the same socket in a desktop session.
  bare+=(pipewire pipewire-bin wireplumber)
fi

if [ -n "$list_only" ]; then printf '%s\n' "${want[@]}" "${bare[@]}"; exit 0; fi

if [ "$(id -u)" = 0 ]; then sudo=""; elif command -v sudo >/dev/null; then sudo="sudo"; else sudo=none; fi
missing=()
for p in "${want[@]}"; do installed "$p" || missing+=("$p"); done
missing_bare=()
for p in "${bare[@]}"; do installed "$p" || missing_bare+=("$p"); done
if [ $((${#missing[@]} + ${#missing_bare[@]})) -gt 0 ]; then
  if [ "$sudo" = none ]; then
    echo "Missing packages. Please run as root:" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    [ ${#missing_bare[@]} -eq 0 ] || echo "  apt-get install -y --no-install-recommends ${missing_bare[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]} ${missing_bare[*]}"
  $sudo apt-get update -qq
  [ ${#missing[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
  [ ${#missing_bare[@]} -eq 0 ] ||
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing_bare[@]}" >/dev/null
fi

# PipeWire's ALSA plugin, for tests/e2e/sound_pipewire.sh. Its package
# (pipewire-alsa, the same version as pipewire) conflicts with pulseaudio, and
# its links in /etc/alsa/conf.d make PipeWire the default ALSA device of every
# program on the machine (Debian 12 and 13 alike). So it is not installed but
# unpacked into build/pipewire-alsa: the test names the plugin in its own ALSA
# configuration, and ALSA's default device stays as it was for every other
# program.
unpack_pipewire_alsa() {
  local version dir=build/pipewire-alsa tmp
  installed pipewire-alsa && return 0
  version=$(dpkg-query -W -f='${Version}' pipewire)
  [ "$(cat "$dir/version" 2>/dev/null)" = "$version" ] && return 0
  tmp=$(mktemp -d)
  if ! (cd "$tmp" && apt-get download "pipewire-alsa=$version" >download.log 2>&1); then
    if [ "$sudo" != none ]; then $sudo apt-get update -qq; fi
    (cd "$tmp" && apt-get download "pipewire-alsa=$version" >download.log 2>&1) || {
      echo "setup.sh: pipewire-alsa $version could not be downloaded, so the PipeWire sound test skips:" >&2
      tail -2 "$tmp/download.log" >&2
      rm -rf "$tmp"
      return 0
    }
  fi
  rm -rf "$dir"
  dpkg-deb -x "$tmp"/pipewire-alsa_*.deb "$dir"
  echo "$version" >"$dir/version"
  rm -rf "$tmp"
}

if [ "$mode" = sanitized ]; then
  # The game keeps its data until it exits: leak reports would be noise.
  export ASAN_OPTIONS=detect_leaks=0
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DTENVIALS_TESTS=ON -DTENVIALS_SANITIZE=ON -DTENVIALS_FUZZ=ON >/dev/null
  cmake --build build-asan -j"$(nproc)"
  exit 0
fi
tests=OFF
if [ "$mode" = tests ]; then
  tests=ON
  mkdir -p build
  unpack_pipewire_alsa
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTENVIALS_TESTS=$tests >/dev/null
cmake --build build -j"$(nproc)"
