// Creating, moving and retiring effects.
#pragma once
#include <allegro.h>
#include <cstdint>

#include "assets/sprites.h"
#include "effects/effects.h"

// What a new effect starts with. A lifetime of 0 or less means no age limit,
// a frame count of 1 or less a picture that never changes; fields left out
// of an initialiser start at zero.
struct effect_spawn {
    int32_t col = 0, row = 0;
    double x_off = 0.0, y_off = 0.0;
    int32_t sprite = 0;
    int32_t frame_ticks = 0;
    int32_t lifetime = 0;
    int32_t frame_count = 0;
    int32_t param = 0;
    double vx = 0.0, vy = 0.0;
};

// Takes the first free slot and answers its index, or -1 when all 200 are in
// use. The size comes from the picture in the form it is drawn in.
int spawn_effect(const effect_spawn& s, effect_record effects[effect_slot_count], const sprite_bank_record& bank);

// Where a checkpoint was touched its flag leaves the map: this waving flag
// stands in its place (until it leaves the view), so the player sees that his
// place was kept. Nothing when the artwork has no such flag.
constexpr int kept_flag_frame_ticks = 14;
void show_kept_flag(int32_t col, int32_t row, int32_t sprite, effect_record effects[effect_slot_count],
                    const sprite_bank_record& bank);
