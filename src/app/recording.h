// Recordings of lives. Every life the player plays is recorded as it happens:
// what it starts from, the random seed it runs with, and every tick's input
// records with the frames drawn before it, so that a replay plays it again
// exactly. Written as text:
//
//   Ten Vials recording 1
//   level 3                      the level the life starts in
//   seed 1767423844              srand()'s seed as the life begins
//   levels 0123456789abcdef      the hash of the level files and lists
//   tick 5120                    the game's tick count as the life begins
//   drawn 4871                   the drawing's frame counter then
//   controls 0 0 0 0 0 -1 0 0    the controls' state then (up down left right,
//                                then the fire, jump, cartwheel and pause latches)
//   bumped 0 0 0 0000000000000000 0   the bumped block (active col row dy tick)
//   hero 05000000...             the hero's 440-byte block, in hex
//   checkpoint 1c000000...       the checkpoint file the life restarts from, in hex
//   image 4772...                the map image beside it, in hex (what was taken
//                                before the checkpoint stays taken)
//   ticks
//   120 1 -                      120 ticks, each after 1 frame drawn, nothing held
//   35 1 RIGHT+LCONTROL          keys held, by the key scripts' names
//   1 1 UP | UP                  a tick that took another record after a sequence
//   end died 156 166 14 14.0000 14.3750 2.0000 -3.2500 jv 0
//   check 89abcdef01234567       FNV-1a 64 of every byte above this line
//
// The end line says how the life ended (died, done, quit, error), after how
// many ticks, and the hero then as the runner's trace prints him.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/game.h"

constexpr int recording_version = 1;
// A tick takes its first record, then one after the joystick set-up, the
// pause, a door and the cell step's requests at most.
constexpr int records_per_tick_limit = 5;
// A day of frames (the frame loop draws about 200 a second) between two ticks.
constexpr int draws_per_tick_limit = 200 * 60 * 60 * 24;
// A day of play.
constexpr int64_t recording_tick_limit = 105LL * 60 * 60 * 24;

enum life_end : int32_t {
    life_unfinished = 0,
    life_died,
    life_done,    // the level's goal reached
    life_quit,    // Esc or the window closed
    life_error,   // a fatal error in play
};

struct tick_run {
    int32_t count;
    int32_t draws;                   // frames drawn before each of its ticks
    std::vector<uint32_t> records;   // the records each of its ticks took
};

struct life_recording {
    int32_t level = 0;
    uint32_t seed = 0;
    uint64_t levels_hash = 0;
    int32_t tick_count = 0;
    int32_t drawn_frames = 0;
    controls_record controls{};
    bumped_block_record bumped{};
    player_record hero{};            // before the life's set-up
    std::string checkpoint;          // the checkpoint file's bytes
    std::string map_image;           // the map image file's, as the restore reads it
    std::vector<tick_run> runs;
    int32_t end = life_unfinished;
    int64_t ticks = 0;               // ticks played, as the end line says
    std::string end_state;           // the hero after the last tick
};

// The hero as the runner's trace prints him: col row x_off y_off vx vy flags health.
std::string hero_state_text(const player_record& p);
// The letters of his set flags ("-" for none).
std::string hero_flags(const player_record& p);

// The key script names of the bits held, joined by '+' ("-" for none).
std::string held_keys_text(uint32_t held);

const char* life_end_name(int32_t end);

std::string recording_text(const life_recording& r);

// "" and r filled, or what is wrong with the bytes, naming the file.
std::string parse_recording(const std::string& bytes, const std::string& file_name, life_recording& r);

// What the life's ticks add up to.
int64_t recorded_ticks(const life_recording& r);

// FNV-1a 64 of bytes, going on from h.
uint64_t fnv1a64(const std::string& bytes, uint64_t h = 0xcbf29ce484222325ULL);

// The hash of what play depends on besides the keys: every level file of the
// game folder (Levels/level1.dat to level10.inf), the sprite and tile lists,
// as the files of folder (the working folder when "") hold them.
uint64_t levels_hash(const std::string& folder = "");

// ---- the game's recorder ------------------------------------------------------

// From now on every life run_lives plays is recorded, and the last recording
// of each level is kept in folder as levelN-last.rec (the best completed one,
// by ticks, as levelN-best.rec), written at each death, level end and quit;
// a fatal error in play writes the life's recording before its message.
void record_lives(const std::string& folder);
// The runner's: every life into one file, each seeded with seed.
void record_lives_into(const std::string& file, uint32_t seed);

// As a life begins (before its checkpoint is restored): chooses its seed and
// seeds rand() with it, and keeps what the life starts from. Does nothing
// unless lives are recorded.
void start_life_recording(game& g);
// A frame drawn in the frame loop; a tick run (whatever its end).
void note_frame_drawn();
void note_tick_done(const game& g);
// As the life ends (died, done, or quit when it stops short of either): its
// recording written.
void end_life_recording(const game& g);

// Where the recording of level N is kept ("" when lives are not recorded).
std::string last_recording_path(int level);
std::string best_recording_path(int level);
