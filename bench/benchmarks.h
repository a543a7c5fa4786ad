// Registration of the benchmarks (bench_main.cpp lists them).
#pragma once
#include "replay.h"

void register_level_benchmarks(const recorded_run& run);
void register_start_up_benchmarks();

// With --instructions the drawing benchmarks compose this many frames and
// blits and nothing else, for callgrind to count their instructions.
constexpr int counted_frames = 20;
extern bool counting_instructions;
