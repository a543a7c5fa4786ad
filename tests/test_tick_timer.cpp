// The Allegro host's tick timer, which credits the ticks due by the clock at
// every rest: a rest until the next tick always ends with credit and never
// with more than the clock has made due, and a held timer credits nothing
// for the time it was held.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/host.h"

namespace {

int ticks_added = 0;

void add_tick()
{
    ticks_added++;
    speed_counter += 1;
}

TEST(TickTimer, ARestUntilTheTickEndsWithTheTicksTheClockMadeDueAndNoneForAHold)
{
    using clock = std::chrono::steady_clock;
    const host_ops& host = allegro_host();
    speed_counter = 0;
    auto started = clock::now();
    start_tick_timer(add_tick);
    for (int round = 0; round < 20; round++) {
        host.rest_until_tick();
        ASSERT_GT(speed_counter, 0) << "round " << round;
        speed_counter = 0;
    }
    double seconds = std::chrono::duration<double>(clock::now() - started).count();
    EXPECT_GE(ticks_added, 20);
    EXPECT_LE(ticks_added, seconds * 105 + 1) << "credit ahead of the clock";

    // Held for what would be about five ticks: none of them comes after.
    hold_tick_timer();
    hold_tick_timer();
    release_tick_timer();
    int before_hold = ticks_added;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    release_tick_timer();
    auto released = clock::now();
    speed_counter = 0;
    host.rest_until_tick();
    double since_release = std::chrono::duration<double>(clock::now() - released).count();
    EXPECT_GE(ticks_added - before_hold, 1);
    EXPECT_LE(ticks_added - before_hold, since_release * 105 + 1) << "the held time was credited";
    speed_counter = 0;
}

}  // namespace
