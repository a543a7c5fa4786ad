#include "replay.h"

#include <allegro.h>

#include <cstdlib>
#include <dirent.h>

#include "fixture.h"
#include "level/level.h"
#include "render/world.h"
#include "app/main_loop.h"

constexpr unsigned run_seed = 12345;
constexpr int run_tick_limit = 60000;

std::vector<recorded_run> recorded_runs()
{
    std::vector<recorded_run> runs;
    for (int n = first_level; n <= last_level; n++) {
        std::string keys = std::string(SOURCE_DIR) + "/levels/level" + std::to_string(n) + "_playthrough.keys";
        std::string bytes = file_bytes(keys);
        // A level lacking either file is passed over, while a script that does not parse ends the
        // program.
        if (bytes.empty() || file_bytes(level_data_path(n)).empty()) continue;
        recorded_run r{ n, {} };
        std::string err = parse_script(bytes, keys, r.keys);
        if (!err.empty()) {
            std::fprintf(stderr, "%s\n", err.c_str());
            std::exit(2);
        }
        runs.push_back(r);
    }
    return runs;
}

run_replay::run_replay(const recorded_run& r) : g(fresh_game()), run(r)
{
    g->player.level = r.level;
    load_level(r.level, *g);
    g->player.health = g->player.max_health;
    // Seeded after the load, so random numbers drawn while loading do not shift those the ticks
    // get.
    std::srand(run_seed);
    host.on_idle = [](headless_host& h) { press_key_now(h, KEY_ENTER, 20); };
    install_headless_host(host);
}

run_replay::~run_replay()
{
    remove_headless_host(host);
    free_level_map(g->level_map);
    destroy_bitmap(g->back_buffer);
    destroy_bitmap(g->status_panel);
    // The key array outlives the replay, so keys still held would leak into the next one.
    for (int k = 0; k < KEY_MAX; k++) key[k] = 0;
}

bool run_replay::running() const
{
    return tick < run_tick_limit && g->player.health > 0 && g->player.level_done != -1;
}

void run_replay::prepare_tick()
{
    update_drawn_window(*g);
    hold_keys_for_tick(run.keys, tick);
}

bool run_replay::run_one_tick()
{
    bool whole = run_tick(*g);
    // A tick cut short still advances the script position below, but not the game's own count.
    if (whole) g->tick_count += 1;
    tick++;
    return whole;
}

void run_replay::play_to(int last_tick)
{
    // last_tick itself is not run: play_to(8) from the start runs ticks 0 to 7.
    while (running() && tick < last_tick) {
        prepare_tick();
        run_one_tick();
    }
}

int busy_count(const game& g)
{
    int n = 0;
    for (const enemy_record& e : g.enemies) n += e.active == -1;
    for (const effect_record& e : g.effects) n += e.active == -1;
    return n;
}
