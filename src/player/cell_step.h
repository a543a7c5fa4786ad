// The level acting on the hero once per tick: items, hazards, water, springs,
// ropes, cannons, floors, ceilings and walls, and the directions he may move.
#pragma once
#include <cstdint>

struct game;

// What the two passes of one cell step share.
struct cell_step_state {
    int may_up, may_down, may_left, may_right;   // -1 may move that way, 0 blocked
    bool was_in_water, was_on_ground;
};

// One tick of cell interactions for the hero, after his probe; ends by
// storing the may-move bits in player.contact.
void player_cell_step(game& g);

// Cells the hero's box covers now.
void touch_overlap_cells(game& g, cell_step_state& s);

// Cells the hero's box is about to enter, side by side (up, down, left, right).
void touch_side_cells(game& g, cell_step_state& s);

// The goal reached: the level is done, and its summary is asked for.
void complete_level(game& g);

// Applies the effect of the item, checkpoint or goal in the map cell at (col, row).
void collect_cell(int32_t col, int32_t row, game& g);
