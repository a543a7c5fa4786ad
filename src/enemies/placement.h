// Turning enemy start cells of the map into live enemies.
#pragma once
#include <cstdint>

struct game;

// Claims a slot for the start cell (col, row) holding cell and clears the cell.
void place_enemy(int32_t col, int32_t row, int32_t cell, game& g);
// place_enemy for every start cell of the rectangle (all bounds inclusive).
void place_enemies_in_rect(int32_t first_col, int32_t first_row, int32_t last_col, int32_t last_row, game& g);
