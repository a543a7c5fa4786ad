// Doors between cells of one level or into another level, and the screen
// transitions that frame them: the iris around the hero and the wavy curtain.
#pragma once
#include <allegro.h>
#include <cstdint>

#include "level/level.h"
#include "player/player.h"

struct game;

// The door the hero stands at: its source row is his row and its source
// column his column, or the one left of it while his body lies within one
// column. The first match in table order, or -1.
int find_door(const player_record& p, const door_record doors[door_slots], int32_t door_count);

// Where the hero comes out of a door in map: its target cell, or the right
// half of a two-cell-wide door there (a shut wooden door, a stone door's
// third picture). False when the hero, two cells tall, would not stand in
// the map there, or would stand in solid ground: pushed out of it sideways
// cell after cell, he went through the rock beside the map and out of the
// level for good.
bool door_exit(const door_record& d, const level_map_record& map, const tile_table_record& t, int32_t& col,
               int32_t& row);

// Whether a door can be used without reading or writing outside a map: no
// negative value (the doors reported "Invalid door!"), a target level of at
// most 10, its source cell in the map, a wooden door's 2 x 2 block in the map
// and holding the door's four pictures, and, when it leads within the level,
// an exit the hero fits (door_exit).
bool door_fits_map(const door_record& d, const level_map_record& map, const tile_table_record& t);

// Up pushed with nothing to climb: the first push turns the hero to face the
// door, a later tick with up still held takes it (a locked door costs a key).
void use_door(game& g);

// Radius of the first closing ring around (cx, cy): far enough to cover the
// farthest corner of the screen.
int iris_outer_radius(int cx, int cy);

// Closes the picture in black rings around (cx, cy) (direction +1), every
// ring drawn into the bitmap and presented, or opens the bitmap's picture
// from black in growing rings (direction -1), every ring drawn straight onto
// the screen (the bitmap is left as it was); each ring is followed by a rest
// of delay ms.
void iris_transition(BITMAP* bitmap, int cx, int cy, int thickness, int delay, int step, int direction);

// One ring: with black, 5 x 5 black squares along it; otherwise the saved
// frame's 4 x 4 blocks are copied back along it.
void draw_iris_ring(BITMAP* bitmap, int cx, int cy, int radius, int angle_step, const double sine[360],
                    const double cosine[360], BITMAP* saved, int colour);

// A descending wavy black curtain over the whole screen, band pixels a step.
void wave_wipe(BITMAP* bitmap, int delay, int band);

// Line callbacks: a (2d + 1)-pixel black square centred on (x, y), and the
// 4 x 4 block at (x, y) copied from the saved frame.
void black_square(BITMAP* bitmap, int x, int y, int d);
void copy_block_4x4(BITMAP* bitmap, int x, int y, BITMAP* saved);
