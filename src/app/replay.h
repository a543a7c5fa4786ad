// Plays a recorded life again, tick by tick, as the frame loop played it:
// the frames drawn before each tick (drawing places the enemies that come
// into view), then the tick with its recorded input records. Sequences that
// wait for the player run on whatever host is installed (the runner's
// headless host presses Enter for them); the pause and the joystick set-up
// are not shown.
#pragma once
#include <cstdint>
#include <string>

#include "app/recording.h"

struct replay_hooks {
    // A frame of the frame loop, drawn before tick number `tick`; the default
    // does what drawing does to play (update_drawn_window).
    void (*draw)(game& g, int64_t tick, void* context) = nullptr;
    // After tick number `tick` has run.
    void (*after_tick)(game& g, int64_t tick, void* context) = nullptr;
    void* context = nullptr;
};

// "" when the recording can be played with this game's data: its level
// files and lists are these (by their hash), its hero is this game's hero
// (fresh_hero: as the sprite catalogue made him) with what a life may carry,
// and its checkpoint lies in its level. Otherwise what is wrong, naming the
// file. Loads the level to check the checkpoint.
std::string check_recording(game& g, const life_recording& r, const player_record& fresh_hero,
                            const std::string& file_name);

// The part of the above that needs no level loaded: files_hash is the hash
// of these level files; c is the checkpoint read, to be checked against the
// level's map.
struct checkpoint_record;
std::string check_recorded_start(const life_recording& r, const player_record& fresh_hero, uint64_t files_hash,
                                 checkpoint_record& c, const std::string& file_name);

struct replay_outcome {
    int64_t ticks = 0;
    int32_t end = life_unfinished;   // died, done, or quit when the recording just stops
    std::string problem;             // a recording that does not fit the play it drives
};

// Sets the game up as the life began and plays every recorded tick.
replay_outcome replay_life(game& g, const life_recording& r, const replay_hooks& hooks);
