#include "effects/pool.h"

int spawn_effect(int32_t col, int32_t row, double x_off, double y_off, int32_t sprite, int32_t frame_ticks,
                 int32_t lifetime, int32_t frame_count, int32_t param, double vx, double vy,
                 effect_record effects[effect_slot_count], const sprite_bank_record& bank)
{
    for (int i = 0; i < effect_slot_count; i++) {
        effect_record& e = effects[i];
        if (e.active == -1) continue;
        e = effect_record{};
        e.active = -1;
        e.col = e.start_col = col;
        e.row = e.start_row = row;
        e.x_off = e.start_x_off = x_off;
        e.y_off = e.start_y_off = y_off;
        e.sprite = sprite;
        e.frame_ticks = frame_ticks;
        e.lifetime = lifetime;
        e.frame_count = frame_count;
        e.param = param;
        e.vx = vx;
        e.vy = vy;
        if (sprite >= 0 && sprite < sprite_slots) {
            if (bank.sprite_kind[sprite] == 255 && bank.rle[sprite]) {
                e.width = bank.rle[sprite]->w;
                e.height = bank.rle[sprite]->h;
            } else if (bank.sprites[sprite]) {
                e.width = bank.sprites[sprite]->w;
                e.height = bank.sprites[sprite]->h;
            }
        }
        return i;
    }
    return -1;
}
