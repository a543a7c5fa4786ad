#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (needs clang and libclang-rt-14-dev):
#   fuzz/build.sh && out/fuzz/fuzz_level_data -max_total_time=60 fuzz/corpus/level_data
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p out/fuzz
flags="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc"
common="src/level/level_files.cpp src/shell/alerts.cpp src/assets/sprites.cpp src/assets/tiles.cpp src/player/player.cpp src/assets/datafile_check.cpp"
for f in fuzz_level_data fuzz_level_info fuzz_lists fuzz_datafile; do
  clang++ $flags fuzz/$f.cpp $common -o out/fuzz/$f $(pkg-config --libs allegro)
done
echo "built: out/fuzz/{fuzz_level_data,fuzz_level_info,fuzz_lists,fuzz_datafile}"
