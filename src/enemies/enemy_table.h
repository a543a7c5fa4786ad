// The enemy kinds and the 40 live enemy slots.
#pragma once
#include <cstdint>

#include "assets/tiles.h"

constexpr int enemy_slot_count = 40;

struct enemy_kind_record {
    int32_t first_sprite;
    int8_t width, height;
    int32_t hit_points;
    int32_t contact_damage;
    double speed;
    double spare;
    int32_t frame_count;
};

struct enemy_record {
    int32_t col, row;
    int32_t home_col, home_row;
    int32_t hit_points;
    int32_t kind;
    int32_t attack_timer;
    double x_off, y_off;
    double vx, vy;
    int8_t active;      // -1 in use, 0 free
    int8_t facing;      // 1 left, 2 right
    int8_t can_jump;
    int8_t frame;
    int8_t anim_ticks;
    int8_t contact;
};
