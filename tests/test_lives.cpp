// The lives loop and the frame loop, driven to their end through the headless
// host: rests move a virtual clock that adds the timer's credit, and a hook at
// every keyboard poll (the first thing of every tick) plays the part of the
// hazards and the vial.
#include <gtest/gtest.h>

#include "fixture.h"
#include "level/level.h"
#include "shell/headless_host.h"
#include "shell/main_loop.h"

namespace {

struct lives_run {
    std::unique_ptr<game> g = fresh_game();
    headless_host host;
    lives_run()
    {
        host.credit_by_time = true;
        host.limit_ms = 10 * 60 * 1000;
        // Anything that waits for the player gets Enter at once.
        host.on_idle = [](headless_host& h) { press_key_now(h, KEY_ENTER, 20); };
        install_headless_host(host);
        speed_counter = 0;
    }
    ~lives_run() { remove_headless_host(host); }
    player_record& hero() { return g->player; }
};

// Ticks of the life now running (the hook counts them itself: tick_count
// also counts earlier lives).
struct life_clock {
    int ticks = 0;
    int level = -1;
};

}  // namespace

TEST(Lives, ADeathCostsOneLifeAndTheHerosHealthWeaponAndKeys)
{
    lives_run run;
    player_record& p = run.hero();
    p.level = 1;
    p.lives = 3;
    p.score = 700;
    load_level(1, *run.g);
    std::vector<player_record> at_life_start;
    life_clock clock;
    run.host.on_poll = [&](headless_host&) {
        if (clock.ticks++ == 0) {
            at_life_start.push_back(p);
            // During the life he picks up a gun and two keys, and is hurt.
            p.weapon = weapon_gun;
            p.ammo = 5;
            p.keys = 2;
            p.health = 40;
        } else if (clock.ticks == 30) {
            p.health = 0;   // then a hazard takes the rest
            clock.ticks = 0;
        }
    };
    run_lives(*run.g);
    ASSERT_EQ(at_life_start.size(), 3u) << "three lives, three deaths";
    for (size_t i = 1; i < at_life_start.size(); i++) {
        const player_record& q = at_life_start[i];
        EXPECT_EQ(q.lives, 3 - (int)i) << "life " << i;
        EXPECT_EQ(q.health, q.max_health);
        EXPECT_EQ(q.weapon, weapon_none);
        EXPECT_EQ(q.keys, 0);
        EXPECT_EQ(q.score, 700) << "points are kept";
        EXPECT_EQ(q.level, 1);
    }
    EXPECT_EQ(p.lives, 0);
}

TEST(Lives, TheFrameLoopStopsWithoutDrawingOnceTheLevelIsDone)
{
    lives_run run;
    player_record& p = run.hero();
    p.level = 1;
    load_level(1, *run.g);
    p.health = p.max_health;
    int frames_when_done = -1, ticks = 0;
    run.host.on_poll = [&](headless_host& h) {
        if (++ticks < 50) return;
        p.level_done = -1;   // what touching the vial does
        p.health = 0;
        frames_when_done = h.frames_presented;
    };
    run_frames(*run.g);
    EXPECT_GT(frames_when_done, 0) << "frames were drawn while the level ran";
    EXPECT_EQ(run.host.frames_presented, frames_when_done) << "no frame after the tick that finished the level";
    EXPECT_EQ(run.g->tick_count, 49) << "the finishing tick stopped early: its credit is not spent";
}

TEST(Lives, ATickRunsOncePerUnitOfCreditAndSlowFramesCatchUp)
{
    lives_run run;
    player_record& p = run.hero();
    p.level = 1;
    load_level(1, *run.g);
    p.health = p.max_health;
    int64_t stop_at_ms = 2000;
    run.host.on_poll = [&](headless_host& h) {
        if (h.now_ms >= stop_at_ms) p.health = 0;
    };
    run_frames(*run.g);
    // 105 ticks a second of virtual time, whatever the frame rate.
    EXPECT_NEAR(run.g->tick_count, 210, 2);
}

// Plays level 9 and level 10 by touching the vial at once; level 11 must never
// be loaded and run_lives must not come back after level 10, and the program
// must not end before level 10 is done.
static bool finished_ten = false;

static void play_the_last_two_levels()
{
    std::atexit([] {
        if (!finished_ten) std::_Exit(5);
    });
    lives_run run;
    player_record& p = run.hero();
    p.level = 9;
    p.lives = 2;
    load_level(9, *run.g);
    life_clock clock;
    run.host.on_poll = [&](headless_host&) {
        if (clock.level != p.level) {
            if (p.level < 9 || p.level > 10) std::_Exit(3);
            clock.level = p.level;
            clock.ticks = 0;
        }
        if (++clock.ticks == 20) {
            p.level_done = -1;
            p.health = 0;
            finished_ten = p.level == 10;
        }
    };
    run_lives(*run.g);
    std::_Exit(4);
}

TEST(Lives, TheGameGoesFromLevelNineToTenAndEndsAfterTen)
{
    scratch_folder folder;
    folder.copy_level(1, 9);
    folder.copy_level(1, 10);
    EXPECT_EXIT(play_the_last_two_levels(), testing::ExitedWithCode(0), "");
}

TEST(Lives, ADeathOnTheLastLifeEndsTheLoop)
{
    lives_run run;
    player_record& p = run.hero();
    p.level = 1;
    p.lives = 1;
    load_level(1, *run.g);
    int lives_started = 0;
    life_clock clock;
    run.host.on_poll = [&](headless_host&) {
        if (clock.ticks++ == 0) lives_started++;
        if (clock.ticks == 10) {
            p.health = 0;
            clock.ticks = 0;
        }
    };
    run_lives(*run.g);
    EXPECT_EQ(lives_started, 1);
    EXPECT_EQ(p.lives, 0);
}
