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

// Sides listed by probe_cells: at most this many cells along one side. Bodies
// larger than the lists (more than 20 covered cells, more than 6 cells along
// a side) are not made for: their lists stop at the cap and are never written
// past it.
constexpr int side_list_size = 6;

struct controls_record;
struct player_record;
struct enemy_record;
struct enemy_kind_record;
struct effect_record;

// Fills body from the hero (source 0, slot stored as 0), an enemy slot
// (source 1) or an effect slot (source 2). An enemy or effect slot out of
// range gives an empty box (all zero) that still names its source and slot.
void load_body(body_record& body, int source, int slot, const controls_record& controls,
               const player_record& p, const enemy_record enemies[], const enemy_kind_record kinds[],
               const effect_record effects[]);

// Lists the cells the body covers now (overlap) and the cells it is about to
// enter on each side this tick (side 0 up, 1 down, 2 left, 3 right).
void probe_cells(const body_record& body, const level_map_record& map, const tile_table_record& t,
                 contacts_record& contacts);
