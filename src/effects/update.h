// Moving, animating and retiring the effects once per tick, with the small
// clocks that run beside them (tile animation, pressed springs, air bubbles).
#pragma once
#include <cstdint>

#include "assets/sprites.h"
#include "assets/tiles.h"
#include "effects/effects.h"
#include "player/player.h"

struct game;

// One tick of motion and animation for the whole pool; the bumped block first.
void update_effects(game& g);

// One tick of ageing: tile clock, pressed springs, the swimmer's air bubbles,
// then every effect's age and lifetime.
void age_effects(game& g);

// Releases one bubble near the swimming hero, placed by his swim_angle.
// Answers the slot used or -1.
int spawn_air_bubble(const sprite_bank_record& bank, const player_record& p, const tile_table_record& t,
                     effect_record effects[effect_slot_count]);

// The size of a picture in the form it is drawn in (0 when it is missing).
int drawn_width(const sprite_bank_record& bank, int32_t index);
int drawn_height(const sprite_bank_record& bank, int32_t index);
// The width of the RLE form of a picture (0 when it is missing).
int rle_width(const sprite_bank_record& bank, int32_t index);
