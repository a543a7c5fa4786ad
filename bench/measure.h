// Timing helpers of the benchmarks. The machine is shared: every figure is a
// median (or a percentile) of many samples, and a ratio compares two things
// measured alternately in the same run, so that a burst of load elsewhere
// falls on both.
#pragma once
#include <chrono>
#include <time.h>
#include <vector>

// Wall-clock time: for short spans (a tick), where a read must cost little
// and a preempted sample is dropped by taking the least of several replays.
inline double now_us()
{
    using namespace std::chrono;
    return duration<double, std::micro>(steady_clock::now().time_since_epoch()).count();
}

// The CPU time of the calling thread: for spans of a frame and longer, so
// that the time other processes hold the core is not counted.
double thread_cpu_us();

// The value below which the given share (0..1) of the samples lie.
double percentile(std::vector<double> samples, double share);
inline double median(const std::vector<double>& samples) { return percentile(samples, 0.5); }

// The game's rest after every frame.
void rest_5ms();
