// Creating, moving and retiring effects.
#pragma once
#include <allegro.h>
#include <cstdint>

#include "assets/sprites.h"
#include "effects/effects.h"

// Takes the first free slot and answers its index, or -1 when all 200 are in use.
int spawn_effect(int32_t col, int32_t row, double x_off, double y_off, int32_t sprite, int32_t frame_ticks,
                 int32_t lifetime, int32_t frame_count, int32_t param, double vx, double vy,
                 effect_record effects[effect_slot_count], const sprite_bank_record& bank);
