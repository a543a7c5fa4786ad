// The lives loop and the frame loop, driven to their end through the headless
// host: rests move a virtual clock that adds the timer's credit, and a hook at
// every keyboard poll (the first thing of every tick) plays the part of the
// hazards and the vial. Every run has its own folder for the save files.
#include <gtest/gtest.h>

#include <functional>

#include "fixture.h"
#include "level/camera.h"
#include "level/level.h"
#include "panel/panel.h"
#include "player/cell_step.h"
#include "save/snapshot.h"
#include "screens/death.h"
#include "base/headless_host.h"
#include "app/main_loop.h"

namespace {

struct lives_run {
    scratch_folder folder;
    std::unique_ptr<game> g = fresh_game();
    headless_host host;
    explicit lives_run(int level = 1, int lives = 5)
    {
        host.credit_by_time = true;
        host.limit_ms = 10 * 60 * 1000;
        // Anything that waits for the player gets Enter at once.
        host.on_idle = [](headless_host& h) { press_key_now(h, KEY_ENTER, 20); };
        install_headless_host(host);
        speed_counter = 0;
        g->player.level = level;
        g->player.lives = lives;
    }
    ~lives_run() { remove_headless_host(host); }
    player_record& hero() { return g->player; }
    // Runs f at the start of every logic tick of play. The keyboard is also
    // polled while the summary, the ending and "Game Over!" wait for a key;
    // those polls are passed over.
    void on_tick(std::function<void(headless_host&)> f)
    {
        host.on_poll = [this, f](headless_host& h) {
            const player_record& p = g->player;
            if (p.lives > 0 && p.level_done != -1 && p.health > 0) f(h);
        };
    }
};

// Ticks of the life now running (the hook counts them itself: tick_count
// also counts earlier lives).
struct life_clock {
    int ticks = 0;
    int level = -1;
};

}  // namespace

TEST(Lives, ANewGameIsCheckpointedAtItsStartBeforeTheFirstReveal)
{
    lives_run run(1, 5);
    player_record& p = run.hero();
    p.score = 300;
    start_first_level(*run.g);
    checkpoint_record c;
    ASSERT_TRUE(parse_checkpoint(file_bytes(checkpoint_file), c));
    EXPECT_EQ(c.col, p.col);
    EXPECT_EQ(c.row, p.row);
    EXPECT_EQ(c.level, 1);
    EXPECT_EQ(p.kills, 0);
    EXPECT_EQ(p.score_at_level_start, 300);
    EXPECT_EQ(run.host.frames_presented, 0);
}

TEST(Lives, ADeathCostsOneLifeAndTheHerosHealthWeaponAndKeys)
{
    lives_run run(1, 3);
    player_record& p = run.hero();
    p.score = 700;
    start_first_level(*run.g);
    std::vector<player_record> at_life_start;
    life_clock clock;
    run.on_tick([&](headless_host&) {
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
    });
    run_lives(*run.g);
    ASSERT_EQ(at_life_start.size(), 3u) << "three lives, three deaths";
    for (size_t i = 0; i < at_life_start.size(); i++) {
        const player_record& q = at_life_start[i];
        EXPECT_EQ(q.lives, 3 - (int)i) << "life " << i;
        EXPECT_EQ(q.health, q.max_health);
        EXPECT_EQ(q.weapon, weapon_none);
        EXPECT_EQ(q.keys, 0) << "the keys of the checkpoint: none at the level's start";
        EXPECT_EQ(q.score, 700) << "points are kept";
        EXPECT_EQ(q.level, 1);
        EXPECT_EQ(q.col, at_life_start[0].col) << "back on the start cell";
        EXPECT_EQ(q.row, at_life_start[0].row);
    }
    EXPECT_EQ(p.lives, 0);
}

TEST(Lives, EveryLifeStartsAtTheLastCheckpointWithWhatWasTakenBeforeItGone)
{
    lives_run run(1, 2);
    game& g = *run.g;
    player_record& p = run.hero();
    start_first_level(g);
    int32_t cp_col, cp_row, fruit_col, fruit_row;
    ASSERT_TRUE(find_cell(g, g.tile_table.roles.checkpoint, cp_col, cp_row));
    ASSERT_TRUE(find_cell(g, g.tile_table.roles.bananas, fruit_col, fruit_row));
    std::vector<player_record> at_life_start;
    std::vector<int32_t> checkpoint_cell, fruit_cell;
    std::vector<bool> flag_waving;   // at each life's start, and after the checkpoint
    auto kept_flag_at_checkpoint = [&] {
        for (const effect_record& e : g.effects)
            if (e.active == -1 && e.sprite == g.tile_table.roles.checkpoint_kept && e.col == cp_col && e.row == cp_row)
                return true;
        return false;
    };
    life_clock clock;
    run.on_tick([&](headless_host&) {
        if (clock.ticks++ == 0) {
            at_life_start.push_back(p);
            checkpoint_cell.push_back(g.level_map.rows[cp_row][cp_col]);
            fruit_cell.push_back(g.level_map.rows[fruit_row][fruit_col]);
            flag_waving.push_back(kept_flag_at_checkpoint());
            if (at_life_start.size() == 1) {
                // The first life: a key and a banana, then the checkpoint.
                p.keys = 1;
                collect_cell(fruit_col, fruit_row, g);
                collect_cell(cp_col, cp_row, g);
                flag_waving.push_back(kept_flag_at_checkpoint());
            }
        } else if (clock.ticks == 20) {
            p.health = 0;
            clock.ticks = 0;
        }
    });
    run_lives(g);
    ASSERT_EQ(at_life_start.size(), 2u);
    const player_record& second = at_life_start[1];
    EXPECT_EQ(second.col, cp_col);
    bool ground_below = cell_at(g.level_map, g.tile_table, cp_col, cp_row + 1) != g.tile_table.roles.empty_space;
    EXPECT_EQ(second.row, ground_below ? cp_row - 1 : cp_row);
    EXPECT_EQ(second.keys, 1) << "the key he had at the checkpoint";
    EXPECT_EQ(checkpoint_cell[1], g.tile_table.roles.empty_space) << "the checkpoint is used up";
    EXPECT_EQ(fruit_cell[1], g.tile_table.roles.empty_space) << "the banana taken before the checkpoint stays taken";
    EXPECT_EQ(flag_waving, (std::vector<bool>{ false, true, true }))
        << "no flag at the level's start; the touched flag waves where it stood, and again when a life starts there";
}

// The second row of the panel (the weapon's icon and ammunition) holds
// nothing but the transparent colour.
static bool second_row_empty(game& g)
{
    const role_slots& r = g.tile_table.roles;
    int top = g.camera.panel_top + g.sprite_bank.rle[r.lifebar_icon]->h;
    int bottom = top + g.sprite_bank.rle[r.o2_icon]->h + 8;
    int right = g.camera.panel_left + g.camera.panel_gap + 32 + g.player.max_oxygen + 5;
    const int magenta = makecol(255, 0, 255);
    for (int y = top; y <= bottom; y++)
        for (int x = 0; x <= right; x++)
            if (getpixel(g.status_panel, x, y) != magenta) return false;
    return true;
}

// A gun carried to a checkpoint is lost with the life: the panel showed it
// still (drawn by the checkpoint's restore), and a newcomer fought on
// thinking he held it.
TEST(Lives, ALifeThatStartsAtACheckpointShowsNoWeaponOnThePanel)
{
    lives_run run(1, 2);
    game& g = *run.g;
    player_record& p = run.hero();
    start_first_level(g);
    int32_t cp_col, cp_row;
    ASSERT_TRUE(find_cell(g, g.tile_table.roles.checkpoint, cp_col, cp_row));
    std::vector<int> weapon_at_start;
    std::vector<bool> row_empty_at_start;
    bool row_drawn_with_gun = false;
    life_clock clock;
    run.on_tick([&](headless_host&) {
        if (clock.ticks++ == 0) {
            weapon_at_start.push_back(p.weapon);
            row_empty_at_start.push_back(second_row_empty(g));
            if (weapon_at_start.size() == 1) {
                p.weapon = weapon_gun;
                p.ammo = 20;
                p.max_ammo = 50;
                redraw_panel(g, panel_weapon_icon | panel_ammo_bar);
                row_drawn_with_gun = !second_row_empty(g);
                collect_cell(cp_col, cp_row, g);   // the checkpoint keeps the gun
            }
        } else if (clock.ticks == 20) {
            p.health = 0;
            clock.ticks = 0;
        }
    });
    run_lives(g);
    ASSERT_TRUE(row_drawn_with_gun) << "the gun and its ammunition show while he holds it";
    ASSERT_EQ(weapon_at_start.size(), 2u);
    EXPECT_EQ(weapon_at_start[1], weapon_none);
    EXPECT_EQ(row_empty_at_start, (std::vector<bool>{ true, true }))
        << "neither life starts with a weapon on the panel, the one after the checkpoint included";
}

TEST(Lives, TheDeathSequenceAnimatesWipesAndTakesALife)
{
    struct death_case {
        const char* what;
        int row_from_bottom;   // the hero's row: height minus this
        int frames;
        int64_t ms;
    } cases[] = {
        // The emptied life bar, 128 dying frames 10 ms apart, 84 wipe steps of
        // 5 ms and a second's rest.
        { "on the map", 3, 1 + 128 + 84, 128 * 10 + 84 * 5 + 1000 },
        { "fallen below the map", 0, 1 + 84, 84 * 5 + 1000 },
    };
    for (const death_case& c : cases) {
        SCOPED_TRACE(c.what);
        lives_run run(1, 4);
        game& g = *run.g;
        player_record& p = g.player;
        load_level(1, g);
        p.row = g.level_map.height - c.row_from_bottom;
        p.health = 0;
        p.shown_health = 35;
        p.weapon = weapon_bomb;
        p.keys = 3;
        death_sequence(g);
        EXPECT_EQ(run.host.frames_presented, c.frames);
        EXPECT_EQ(run.host.now_ms, c.ms);
        EXPECT_EQ(p.lives, 3);
        EXPECT_EQ(p.health, p.max_health);
        EXPECT_EQ(p.shown_health, 0);
        EXPECT_EQ(p.weapon, weapon_none);
        EXPECT_EQ(p.keys, 0);
        EXPECT_EQ(lit_pixels(run.host.screen, 0, 0, 640, 480), 0) << "the curtain has closed";
    }
}

TEST(Lives, TheFrameLoopStopsWithoutDrawingOnceTheLevelIsDone)
{
    lives_run run;
    player_record& p = run.hero();
    load_level(1, *run.g);
    p.health = p.max_health;
    int frames_when_done = -1, ticks = 0;
    run.on_tick([&](headless_host& h) {
        if (++ticks < 50) return;
        p.level_done = -1;   // what touching the vial does
        p.health = 0;
        frames_when_done = h.frames_presented;
    });
    run_frames(*run.g);
    EXPECT_GT(frames_when_done, 0) << "frames were drawn while the level ran";
    EXPECT_EQ(run.host.frames_presented, frames_when_done) << "no frame after the tick that finished the level";
    EXPECT_EQ(run.g->tick_count, 49) << "the finishing tick stopped early: its credit is not spent";
}

TEST(Lives, ATickRunsOncePerUnitOfCreditAndSlowFramesCatchUp)
{
    lives_run run;
    player_record& p = run.hero();
    load_level(1, *run.g);
    p.health = p.max_health;
    int64_t stop_at_ms = 2000;
    run.on_tick([&](headless_host& h) {
        if (h.now_ms >= stop_at_ms) p.health = 0;
    });
    run_frames(*run.g);
    // 105 ticks a second of virtual time, whatever the frame rate.
    EXPECT_NEAR(run.g->tick_count, 210, 2);
}

// Play draws a frame after each round of ticks and none without a tick (it
// would be the last one again), and rests until the next tick between
// rounds: a round that had to catch up (a slow moment, four ticks' credit at
// once) is one frame.
TEST(Lives, AFrameFollowsEachRoundOfTicksAndTheLoopRestsUntilTheNextTick)
{
    lives_run run;
    player_record& p = run.hero();
    load_level(1, *run.g);
    p.health = p.max_health;
    int ticks = 0, slow = 0, frames_before = 0, frames_without_tick = 0;
    run.on_tick([&](headless_host& h) {
        ticks++;
        frames_without_tick += h.frames_presented - frames_before > 1;
        frames_before = h.frames_presented;
        if (ticks % 50 == 0) {
            host_rest(40);
            slow++;
        }
        if (h.now_ms >= 2000) p.health = 0;
    });
    run_frames(*run.g);
    EXPECT_NEAR(ticks, 210, 2);
    EXPECT_EQ(frames_without_tick, 0);
    EXPECT_GE(slow, 4);
    EXPECT_LT(run.host.frames_presented, ticks - 3 * slow) << "each slow moment's ticks ran in one round";
    EXPECT_GT(run.host.frames_presented, ticks - 5 * slow);
    EXPECT_EQ(run.host.rests, run.host.frames_presented + slow + 1) << "one rest a round, the first before any credit";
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
    lives_run run(9, 2);
    player_record& p = run.hero();
    run.folder.copy_level(1, 9);
    run.folder.copy_level(1, 10);
    start_first_level(*run.g);
    life_clock clock;
    run.on_tick([&](headless_host&) {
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
    });
    run_lives(*run.g);
    std::_Exit(4);
}

TEST(Lives, TheGameGoesFromLevelNineToTenAndEndsAfterTen)
{
    EXPECT_EXIT(play_the_last_two_levels(), testing::ExitedWithCode(0), "");
}

TEST(Lives, ADeathOnTheLastLifeEndsTheLoop)
{
    lives_run run(1, 1);
    player_record& p = run.hero();
    start_first_level(*run.g);
    int lives_started = 0;
    life_clock clock;
    run.on_tick([&](headless_host&) {
        if (clock.ticks++ == 0) lives_started++;
        if (clock.ticks == 10) {
            p.health = 0;
            clock.ticks = 0;
        }
    });
    run_lives(*run.g);
    EXPECT_EQ(lives_started, 1);
    EXPECT_EQ(p.lives, 0);
    // After the curtain, "Game Over!" is the only thing on the screen.
    int lit = lit_pixels(run.host.screen, 0, 0, 640, 480);
    EXPECT_GT(lit, 50);
    EXPECT_EQ(lit_pixels(run.host.screen, 240, 200, 400, 280), lit);
}
