// Replaying the recorded runs (levels/levelN_playthrough.keys) as the runner
// plays them: the level loaded, the random numbers seeded with 12345, the
// drawn window updated before every tick as one drawn frame per tick would,
// the keys of the script held, sequences that wait for the player answered
// with Enter at once.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "key_script.h"
#include "base/game.h"
#include "base/headless_host.h"

struct recorded_run {
    int level;
    std::vector<key_range> keys;
};

// Every level of the source tree's levels/ folder that has a recorded run and
// a compiled level file in the working folder, by level number.
std::vector<recorded_run> recorded_runs();

struct run_replay {
    std::unique_ptr<game> g;
    const recorded_run& run;
    headless_host host;
    int tick = 0;

    explicit run_replay(const recorded_run& r);
    ~run_replay();
    // The run goes on while the hero lives, the level is not done and the
    // run is shorter than the runner's limit.
    bool running() const;
    // What comes before a tick: the drawn window updated, the keys held.
    void prepare_tick();
    // One logic tick; false when the hero's health ran out during it.
    bool run_one_tick();
    // prepare_tick and run_one_tick until the given tick (or the run's end).
    void play_to(int last_tick);
};

// Live enemies plus live effects: how busy the drawn window is.
int busy_count(const game& g);
