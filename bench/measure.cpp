/*
 * Sorts samples for percentiles, sleeps, and reads the thread's CPU clock.
 */
#include "measure.h"

#include <algorithm>
#include <cmath>
#include <time.h>

double percentile(std::vector<double> samples, double share)
{
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    // Forty samples and share 0.5 give rank 20, index 19; share 0 takes the smallest.
    size_t i = (size_t)std::ceil(share * (double)samples.size());
    return samples[i == 0 ? 0 : i - 1];
}

void rest_5ms()
{
    timespec t{ 0, 5 * 1000 * 1000 };
    nanosleep(&t, nullptr);
}

double thread_cpu_us()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}
