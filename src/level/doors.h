// Doors between cells of one level or into another level: finding the door
// the hero stands at, and asking for it (screens/doors.h goes through it).
#pragma once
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
// door, a later tick with up still held asks for it (a locked door costs a
// key and is unlocked for good).
void ask_for_door(game& g);

// Moves a wooden door's four pictures by one state (+1 toward open, -1 back).
void shift_door_block(level_map_record& map, int32_t c, int32_t r, int dir);
