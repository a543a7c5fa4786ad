// What projectiles and the hero's blows do to the level and to the hero:
// switch blocks and the bumped block, crates, hurting the hero, box tests.
#pragma once
#include <allegro.h>
#include <cstdint>

#include "assets/sprites.h"
#include "assets/tiles.h"
#include "effects/effects.h"
#include "level/camera.h"
#include "level/level.h"
#include "panel/panel.h"
#include "player/player.h"

struct game;

// A box in cell form: col, row, offsets and a size in pixels.
struct box_record {
    int32_t col, row;
    double x_off, y_off;
    int32_t width, height;
};

// True when the two boxes share at least one pixel.
bool bodies_overlap(const box_record& a, const box_record& b);

// The hit switch block bumps up and every outline and filled block of its
// colour change places.
void hit_switch_block(level_map_record& map, const tile_table_record& t, int32_t col, int32_t row, int32_t cell,
                      bumped_block_record& bumped);

// Colour c (0 blue, 1 green, 2 red): outlines become filled blocks and filled
// blocks outlines, all over the map.
void toggle_switch_blocks(level_map_record& map, const tile_table_record& t, int c);

// One tick of the bumped block: it rises up to 15 pixels and settles back
// over 40 ticks.
void advance_bumped_block(bumped_block_record& bumped);

// What the crate of sprite index crate + offset (0 to 12) holds.
int32_t crate_content(const role_slots& r, int offset);

// Ten plank pieces fly out and the crate's cell becomes what it held.
void break_crate(int32_t col, int32_t row, int32_t cell, level_map_record& map, const tile_table_record& t,
                 effect_record effects[effect_slot_count], const sprite_bank_record& bank);

// The most health a hurt or a heal leaves, either way: far beyond any bar,
// and far enough from the ends of an int for the sums after it.
constexpr int32_t health_limit = 1 << 30;

// Knock-back (1 left, 2 right, other none), damage, and -1 to make the hero
// invulnerable for a while. The main loop notices a death.
void hurt_player(int direction, int damage, int invulnerable, player_record& p, BITMAP* status_panel,
                 panel_content_record& content, const camera_record& cam, RLE_SPRITE* const rle[],
                 const tile_table_record& t);
// The same for the game's hero, made invulnerable for a while.
void hurt_hero(game& g, int direction, int damage);
