// The pool of short-lived effects: splashes, bubbles, pop-ups, bodies, planks,
// projectiles, explosions and flashes.
#pragma once
#include <cstdint>

constexpr int effect_slot_count = 200;

struct effect_record {
    int8_t active;
    int32_t sprite;
    int32_t col, row;
    int32_t start_col, start_row;
    int32_t width, height;
    int32_t frame_timer;
    double x_off, y_off;
    double start_x_off, start_y_off;
    double vx, vy;
    double angle;
    double spin;
    int32_t frame_count;
    int32_t frame;
    int32_t frame_ticks;
    int32_t lifetime;
    int32_t age;
    int32_t param;
    int8_t clear_ticks;
    int8_t shooter;
};

// The one cell shown displaced after a switch block was hit.
struct bumped_block_record {
    int8_t active;
    int32_t col, row;
    double dy;
    int32_t tick;
};
