// Start-up, the lives loop and the fixed-rate tick loop.
#pragma once
#include <allegro.h>
#include <cstdint>
#include <string>

#include "base/host.h"

struct game;

void timer_tick();
void init_game(int width, int height, int driver, game& g);
void load_text_font(FONT*& game_font);
void reveal_frame(BITMAP* back_buffer);

// One logic tick, in the game's fixed order. Answers false when the tick
// stopped early because the hero's health ran out (the credit is then not
// spent and tick_count not advanced).
bool run_tick(game& g);

// The first part of a tick: its input record taken, the global keys, and the
// hero's controls (a door asked for is taken in their middle).
void read_controls(game& g);

// Ticks while there is credit and the hero lives, then draws and presents a
// frame and rests 5 ms; until the hero dies or the level is done (no frame is
// drawn after the tick that finished the level).
void run_frames(game& g);

// The chosen level loaded and checkpointed at its start marker; the level's
// kills and points start from here.
void start_first_level(game& g);

// A life begins: the hero back on his last checkpoint (by the checkpoint
// file and the map image file, or the bytes given for both) with full health
// and no weapon drawn, and the world drawn once.
void begin_life(game& g, const std::string* checkpoint = nullptr, const std::string* map_image = nullptr);

// Runs lives until none are left ("Game Over!") or the game is finished (the
// ending, then exit code 0): each life starts at the last checkpoint, and
// ends in a death or with the level's goal.
void run_lives(game& g);
