// The engine at its capacity: the fixture level tests/levels/level93.txt, one
// window holding 40 enemies (as many as the game keeps alive at once), with
// the effect pool's 200 slots filled with the effects a busy window holds.
//   BM_frame/capacity, BM_frame_cold/capacity  the window against a blit
//   BM_run_tick/capacity                       600 ticks, each timed alone
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/main_loop.h"
#include "base/headless_host.h"
#include "benchmarks.h"
#include "effects/pool.h"
#include "fixture.h"
#include "level/level.h"
#include "measure.h"
#include "render/world.h"

constexpr int capacity_level = 93;
constexpr int capacity_ticks = 600;
constexpr int capacity_replays = 5;
constexpr unsigned capacity_seed = 12345;
constexpr int effect_kinds = 4;

// The fixture's files beside the game's levels in the run folder.
static bool link_capacity_level()
{
    for (const char* ext : { ".dat", ".inf" }) {
        std::string name = "level" + std::to_string(capacity_level) + ext;
        std::string from = std::string(TEST_LEVELS_DIR) + "/" + name, to = "Levels/" + name;
        if (access(to.c_str(), F_OK) != 0 && symlink(from.c_str(), to.c_str()) != 0) return false;
    }
    return true;
}

// Effect k of a full pool, somewhere in the window, of the kinds a busy
// window holds many of by turns (a crate's planks turning as they fall, the
// bodies of defeated enemies falling upside down, splashes, points for a
// stomp), and now and then a bomb's explosion, spinning and swelling.
constexpr int explosion_every = 50;
// An explosion turns 2 a tick from 0 over its 30 to 32 ticks and is
// largest (half again its picture's size) at 30: the fixture's explosions
// are caught near their largest, 30, 32, 34, ...
constexpr int explosion_largest_angle = 30;
constexpr int explosion_turn_per_tick = 2;

static void spawn_capacity_effect(game& g, int k)
{
    const role_slots& r = g.tile_table.roles;
    int32_t col = 1 + k * 7 % 19, row = k * 5 % 14;
    double x = k * 13 % 32, y = k * 11 % 32;
    effect_spawn s{ .col = col, .row = row, .x_off = x, .y_off = y };
    if (k % explosion_every == 0) {
        s.sprite = r.bomb_explosion, s.frame_ticks = 1, s.lifetime = 60, s.frame_count = 1;
    } else if (k % effect_kinds == 0) {
        s.sprite = r.plank, s.frame_ticks = 1, s.lifetime = -1, s.frame_count = -1, s.param = 8 + k % 8;
        s.vx = (k % 7 - 3) / 4.0, s.vy = -(k % 5) / 2.0;
    } else if (k % effect_kinds == 1) {
        s.sprite = g.enemy_kinds[k % enemy_kind_count].first_sprite, s.frame_ticks = 1, s.lifetime = -1;
        s.frame_count = 1, s.param = -10, s.vy = -2.0;
    } else if (k % effect_kinds == 2) {
        s.sprite = r.splash, s.frame_ticks = 8, s.lifetime = 56, s.frame_count = 7;
    } else {
        s.sprite = r.number_small_0, s.frame_ticks = 1, s.lifetime = 60, s.frame_count = 1, s.param = 100 * (k % 9 + 1);
    }
    int e = spawn_effect(s, g.effects, g.sprite_bank);
    if (e >= 0) {
        g.effects[e].angle = k % explosion_every == 0
                                 ? explosion_largest_angle + explosion_turn_per_tick * (k / explosion_every % 4)
                                 : k * 37 % 256;
        g.effects[e].spin = k % 11 - 5;
    }
}

// Every free slot of the pool filled; next counts the effects made so far.
static void fill_effect_pool(game& g, int& next)
{
    for (const effect_record& e : g.effects)
        if (e.active != -1) spawn_capacity_effect(g, next++);
}

// The fixture loaded and seeded as a recorded run is, its 40 enemies placed
// by the load and the pool full.
static std::unique_ptr<game> capacity_game(int& next)
{
    auto g = fresh_game();
    g->player.level = capacity_level;
    load_level(capacity_level, *g);
    g->player.health = g->player.max_health;
    std::srand(capacity_seed);
    update_drawn_window(*g);
    next = 0;
    fill_effect_pool(*g, next);
    return g;
}

static void free_capacity_game(game& g)
{
    free_level_map(g.level_map);
    free_backdrop(g.backdrop);
    destroy_bitmap(g.back_buffer);
    destroy_bitmap(g.status_panel);
}

static int live_enemies(const game& g)
{
    int n = 0;
    for (const enemy_record& e : g.enemies) n += e.active == -1;
    return n;
}

static int live_effects(const game& g)
{
    int n = 0;
    for (const effect_record& e : g.effects) n += e.active == -1;
    return n;
}

static void capacity_frame_benchmark(benchmark::State& state, bool cold)
{
    int next = 0;
    auto g = capacity_game(next);
    state.counters["enemies"] = live_enemies(*g);
    state.counters["effects"] = live_effects(*g);
    measure_frames(state, *g, cold);
    free_capacity_game(*g);
}

// Every tick with the pool filled again first and the hero's health put
// back (neither timed), so that each tick runs with 40 enemies and 200
// effects; the least time of each tick over the replays.
static void capacity_tick_benchmark(benchmark::State& state)
{
    std::vector<double> best(capacity_ticks, 1e30);
    int fewest_enemies = enemy_slot_count;
    // Sounds asked for and sequences that wait go to the headless host.
    headless_host host;
    host.on_idle = [](headless_host& h) { press_key_now(h, KEY_ENTER, 20); };
    install_headless_host(host);
    for (auto _ : state) {
        for (int replay = 0; replay < capacity_replays; replay++) {
            int next = 0;
            auto g = capacity_game(next);
            for (int t = 0; t < capacity_ticks; t++) {
                update_drawn_window(*g);
                fill_effect_pool(*g, next);
                g->player.health = g->player.max_health;
                fewest_enemies = std::min(fewest_enemies, live_enemies(*g));
                double t0 = now_us();
                run_tick(*g);
                best[(size_t)t] = std::min(best[(size_t)t], now_us() - t0);
                g->tick_count += 1;
            }
            free_capacity_game(*g);
        }
    }
    remove_headless_host(host);
    state.counters["fewest_enemies"] = fewest_enemies;
    state.counters["median_us"] = median(best);
    state.counters["p99_us"] = percentile(best, 0.99);
    state.counters["max_us"] = percentile(best, 1.0);
}

void register_capacity_benchmarks()
{
    if (!link_capacity_level()) {
        std::fprintf(stderr, "tenvials_bench: no fixture level %d in %s\n", capacity_level, TEST_LEVELS_DIR);
        std::exit(2);
    }
    benchmark::RegisterBenchmark("BM_run_tick/capacity", capacity_tick_benchmark)->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_frame/capacity", capacity_frame_benchmark, false)->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_frame_cold/capacity", capacity_frame_benchmark, true)->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}
