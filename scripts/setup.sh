#!/usr/bin/env bash
# Installs the Debian packages the game needs ("game") or the game and its
# tests need ("tests"), then configures and builds into build/. "sanitized"
# builds the tests and the fuzzers with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/. Used by ./play and ./run-tests.
# "packages MODE" only prints the packages MODE needs, one a line. Every name
# is one that Debian 12 and 13 both have (scripts/fresh-debian.sh tries them).
set -euo pipefail
cd "$(dirname "$0")/.."

# liballegro4.4 (which liballegro4-dev brings) has Allegro's ALSA sound driver
# built in; libasound2-dev lets the game quiet ALSA's own messages. On a
# desktop, ALSA's default device goes through PipeWire (pipewire-alsa) or
# PulseAudio (libasound2-plugins), which the desktop already has.
want=(cmake g++ make pkg-config liballegro4-dev libx11-dev libxext-dev libxrender-dev libxrandr-dev libloadpng4-dev libasound2-dev)
mode=${1:-game}
list_only=
if [ "$mode" = packages ]; then list_only=1; mode=${2:-game}; fi
if [ "$mode" = tests ] || [ "$mode" = sanitized ]; then
  want+=(libgtest-dev libbenchmark-dev xvfb x11-utils xdotool imagemagick openbox clang libclang-rt-dev sox
         pulseaudio pulseaudio-utils libasound2-plugins
         dpkg-dev lintian appstream desktop-file-utils man-db)
fi

if [ -n "$list_only" ]; then printf '%s\n' "${want[@]}"; exit 0; fi

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then sudo=""; elif command -v sudo >/dev/null; then sudo="sudo"; else
    echo "Missing packages. Please run as root:" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

if [ "$mode" = sanitized ]; then
  # The game keeps its data until it exits: leak reports would be noise.
  export ASAN_OPTIONS=detect_leaks=0
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DTENVIALS_TESTS=ON -DTENVIALS_SANITIZE=ON -DTENVIALS_FUZZ=ON >/dev/null
  cmake --build build-asan -j"$(nproc)"
  exit 0
fi
tests=OFF
[ "$mode" = tests ] && tests=ON
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTENVIALS_TESTS=$tests >/dev/null
cmake --build build -j"$(nproc)"
