// Registration of the benchmarks (bench_main.cpp lists them).
#pragma once
#include "replay.h"

#include <benchmark/benchmark.h>

void register_level_benchmarks(const recorded_run& run);
void register_capacity_benchmarks();
void register_start_up_benchmarks();

// The window of g composed again and again against a full-screen blit of the
// same depth, in alternate blocks (cold: one of each after a 5 ms rest):
// counters frame_us, blit_us and ratio.
void measure_frames(benchmark::State& state, game& g, bool cold);

// With --instructions the drawing benchmarks compose this many frames and
// blits and nothing else, for callgrind to count their instructions.
constexpr int counted_frames = 20;
extern bool counting_instructions;
