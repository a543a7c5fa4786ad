#include "effects/pool.h"

int spawn_effect(const effect_spawn& s, effect_record effects[effect_slot_count], const sprite_bank_record& bank)
{
    for (int i = 0; i < effect_slot_count; i++) {
        effect_record& e = effects[i];
        if (e.active == -1) continue;
        e = effect_record{};
        e.active = -1;
        e.col = e.start_col = s.col;
        e.row = e.start_row = s.row;
        e.x_off = e.start_x_off = s.x_off;
        e.y_off = e.start_y_off = s.y_off;
        e.sprite = s.sprite;
        e.frame_ticks = s.frame_ticks;
        e.lifetime = s.lifetime;
        e.frame_count = s.frame_count;
        e.param = s.param;
        e.vx = s.vx;
        e.vy = s.vy;
        const int32_t sprite = s.sprite;
        if (sprite >= 0 && sprite < sprite_slots) {
            int w = 0, h = 0;
            if (bank.sprite_kind[sprite] == 255 && cell_picture_size(bank, sprite, w, h)) {
                e.width = w;
                e.height = h;
            } else if (bank.sprites[sprite]) {
                e.width = bank.sprites[sprite]->w;
                e.height = bank.sprites[sprite]->h;
            }
        }
        return i;
    }
    return -1;
}

void show_kept_flag(int32_t col, int32_t row, int32_t sprite, effect_record effects[effect_slot_count],
                    const sprite_bank_record& bank)
{
    if (sprite <= 0) return;
    spawn_effect({ .col = col, .row = row, .sprite = sprite, .frame_ticks = kept_flag_frame_ticks, .lifetime = -1,
                   .frame_count = kept_flag_frames },
                 effects, bank);
}
