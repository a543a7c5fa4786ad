// The game's own background manager, which Allegro calls to run its
// background functions (the X connection's events, the sound device) in a
// thread of their own: every registered function runs round after round,
// none while interrupts are disabled (however deeply), none once it is
// unregistered or the manager is stopped.
#include <gtest/gtest.h>

#include <allegro.h>
#include <allegro/platform/aintunix.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/background.h"

namespace {

std::atomic<int> calls{ 0 };
std::atomic<int> reentered{ 0 };

void count_call(int threaded)
{
    if (threaded) calls++;
}

// Allegro's own functions disable interrupts around their work in the thread.
void disable_inside_a_round(int)
{
    own_background_manager().disable_interrupts();
    own_background_manager().enable_interrupts();
    reentered++;
}

void spare(int) {}

// Waits (two seconds at most) for the count to pass the given value.
bool grows_past(const std::atomic<int>& count, int value)
{
    for (int i = 0; i < 400 && count <= value; i++) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return count > value;
}

// Long enough for several rounds to have run were they allowed.
void several_rounds()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(4 * background_round_ms));
}

TEST(Background, FunctionsRunRoundAfterRoundExceptWhileInterruptsAreDisabled)
{
    bg_manager& m = own_background_manager();
    EXPECT_EQ(m.multi_threaded, 1);
    ASSERT_EQ(m.init(), 0);
    ASSERT_EQ(m.register_func(count_call), 0);
    ASSERT_EQ(m.register_func(disable_inside_a_round), 0);
    EXPECT_TRUE(grows_past(calls, 2));
    EXPECT_TRUE(grows_past(reentered, 2)) << "a function that disables interrupts itself does not hang the round";

    // Disabled twice, enabled once: still disabled.
    m.disable_interrupts();
    m.disable_interrupts();
    EXPECT_TRUE(m.interrupts_disabled());
    int held = calls;
    m.enable_interrupts();
    several_rounds();
    EXPECT_EQ(calls, held);
    EXPECT_TRUE(m.interrupts_disabled());
    m.enable_interrupts();
    EXPECT_FALSE(m.interrupts_disabled());
    EXPECT_TRUE(grows_past(calls, held));

    ASSERT_EQ(m.unregister_func(count_call), 0);
    held = calls;
    several_rounds();
    EXPECT_EQ(calls, held) << "an unregistered function is not called again";

    // Every slot taken: one more is refused.
    int taken = 0;
    while (m.register_func(spare) == 0) taken++;
    EXPECT_GT(taken, 2);
    m.unregister_func(spare);
    EXPECT_EQ(m.register_func(count_call), 0);

    m.exit();
    long rounds = background_rounds();
    held = calls;
    several_rounds();
    EXPECT_EQ(background_rounds(), rounds);
    EXPECT_EQ(calls, held) << "nothing runs once the manager is stopped";

    // It starts again, empty.
    ASSERT_EQ(m.init(), 0);
    EXPECT_EQ(m.register_func(count_call), 0);
    held = calls;
    EXPECT_TRUE(grows_past(calls, held));
    m.exit();
}

}  // namespace
