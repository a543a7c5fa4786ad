// The contact probe shared by the hero, enemies and projectiles.
#pragma once
#include <cstdint>

#include "assets/tiles.h"
#include "level/level.h"

constexpr int cell_list_size = 20;

struct body_record {
    int32_t slot;
    int32_t width, height;
    int32_t col, row;
    double x_off, y_off;
    double vx, vy;
    double push_x, push_y;
    int32_t source;   // 0 hero, 1 enemy, 2 effect
};

struct cell_list {
    int8_t count;
    int32_t col[cell_list_size];
    int32_t row[cell_list_size];
    int32_t cell[cell_list_size];
};

struct contacts_record {
    cell_list overlap;
    cell_list side[4];   // 0 up, 1 down, 2 left, 3 right
};
