// The window onto the level, and the safe way to read a map cell.
#pragma once
#include <cstdint>

#include "assets/tiles.h"
#include "level/level.h"
#include "player/player.h"

struct camera_record {
    int32_t col, row;
    double x_off, y_off;
    int32_t margin_top, margin_bottom, margin_left, margin_right;
    int32_t panel_gap, panel_left, panel_top;
};

void camera_defaults(camera_record& c, int screen_w, int screen_h);

// The cell at (col, row); rock left and right of the map, empty space above
// and below it.
int32_t cell_at(const level_map_record& map, const tile_table_record& t, int32_t col, int32_t row);

// True when (col, row) is a cell of the map.
bool in_map(const level_map_record& map, int32_t col, int32_t row);

// Writes a map cell; a cell outside the map is left alone.
void set_cell(level_map_record& map, int32_t col, int32_t row, int32_t value);

// The tile attribute of a cell value (empty for a value outside the sprite slots).
int8_t attribute_of(const tile_table_record& t, int32_t cell);

void center_camera(const level_map_record& map, const player_record& p, camera_record& c);
void scroll_camera(camera_record& c, const level_map_record& map, int dx, int dy);
// 0 while the hero sits in a cannon (the camera glides toward him), -1 otherwise.
int cannon_camera_step(const level_map_record& map, player_record& p, camera_record& c);

int screen_x(int32_t col, double x_off, const camera_record& c);
int screen_y(int32_t row, double y_off, const camera_record& c);
int player_center_screen_x(const player_record& p, const camera_record& c);
int player_center_screen_y(const player_record& p, const camera_record& c);
