// Start-up, the lives loop and the fixed-rate tick loop.
#pragma once
#include <allegro.h>
#include <atomic>
#include <cstdint>

struct game;

// Tick credit: the timer adds 1 105 times a second, every logic tick spends 1.
extern std::atomic<int32_t> speed_counter;

void timer_tick();
void init_game(int width, int height, int driver, game& g);
void load_text_font(FONT*& game_font);
void present_frame(BITMAP* source, BITMAP* destination);
void reveal_frame(BITMAP* back_buffer);

// One logic tick, in the game's fixed order.
void run_tick(game& g);

// Runs lives until none are left or the program ends.
void run_lives(game& g);

// True once the window's close button was pressed.
bool close_requested();
