#!/usr/bin/env bash
# Makes the Debian package of Ten Vials: configures a build in build/package
# (or the folder given) with Debian's games layout, the prefix /usr and the
# flags Debian builds its packages with (dpkg-buildflags, every hardening
# feature), builds the game and its data there, and lets CPack write the
# game's package tenvials_VERSION_ARCH.deb, whose dependencies dpkg-shlibdeps
# works out, and its data's, tenvials-data_VERSION_all.deb. Prints their
# paths, one a line. Needs cmake, g++, the -dev packages of
# ./play and dpkg-dev (./scripts/setup.sh tests installs them all).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/package}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
mkdir -p "$out"
cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DTENVIALS_DEBIAN_PACKAGE=ON \
      -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >"$out/configure.log" 2>&1 ||
  { cat "$out/configure.log" >&2; exit 1; }
cmake --build "$out" -j"$(nproc)" >"$out/build.log" 2>&1 || { tail -30 "$out/build.log" >&2; exit 1; }
(cd "$out" && cpack -G DEB) >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log" >&2; exit 1; }
debs=$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' "$out/cpack.log")
[ "$(echo "$debs" | wc -l)" = 2 ] || { echo "package.sh: cpack did not make two packages" >&2; cat "$out/cpack.log" >&2; exit 1; }
echo "$debs"
