#include "render/world.h"

#include <cmath>

#include "effects/pool.h"
#include "enemies/placement.h"
#include "panel/panel.h"
#include "shell/game.h"
#include "shell/view.h"

static int draw_frame_counter = 0;

int draw_frame_counter_value()
{
    return draw_frame_counter;
}

int cell_anim_frame(int32_t cell, const tile_table_record& t)
{
    const role_slots& r = t.roles;
    if (cell == r.spring_up || cell == r.spring_down || cell == r.spring_left || cell == r.spring_right) return 0;
    int n = t.anim_frames[cell] < 1 ? 1 : t.anim_frames[cell];
    int divisor = 10;
    if (cell == r.waterfall) divisor = 1;
    else if (cell == r.water || cell == r.conveyor_right_left_end || cell == r.conveyor_right_middle ||
             cell == r.conveyor_right_right_end || cell == r.conveyor_left_left_end ||
             cell == r.conveyor_left_middle || cell == r.conveyor_left_right_end)
        divisor = 3;
    return (t.tile_clock / divisor) % n;
}

static void draw_background(game& g)
{
    BITMAP* bg = g.level_background;
    int sw = view_w(), sh = view_h();
    const level_map_record& map = g.level_map;
    int bx = (int)std::trunc((double)(bg->w - sw) * (32.0 * g.camera.col + g.camera.x_off) / (32.0 * map.width));
    int by = (int)std::trunc((double)(bg->h - sh) * (32.0 * g.camera.row + g.camera.y_off) / (32.0 * map.height));
    // A background that does not cover the window leaves no trails behind.
    if (bx < 0 || by < 0 || bg->w - bx < sw || bg->h - by < sh) clear_bitmap(g.back_buffer);
    // Backgrounds have no transparent pixel: a blit puts the same pixels as
    // drawing it as a sprite would, in about half the time.
    blit(bg, g.back_buffer, 0, 0, -bx, -by, bg->w, bg->h);
}

bool is_front_cell(int32_t cell, const tile_table_record& t)
{
    const role_slots& r = t.roles;
    return t.attribute[cell] == attr_front || cell == r.lava_1 || cell == r.lava_1 + 3 || cell == r.lava_1 + 4 ||
           cell == r.cannon_base;
}

bool drawn_low(int32_t cell, const tile_table_record& t, bool front)
{
    const role_slots& r = t.roles;
    if (cell == r.chain || cell == r.rope || cell == r.vine) return false;
    return front || (cell >= r.spring_up && cell <= r.spring_up + 2) || cell == r.spikes_up;
}

static void draw_cannon(game& g, int32_t col, int32_t row, int32_t cell, int x, int y)
{
    const player_record& p = g.player;
    BITMAP* const* sprites = g.sprite_bank.sprites;
    bool last_cannon = p.cannon_col == col && p.cannon_row == row;
    if (p.in_cannon == -1 && last_cannon)
        rotate_sprite(g.back_buffer, sprites[g.tile_table.roles.player_in_cannon], x, y - 36, itofix(p.cannon_angle + 1));
    rotate_sprite(g.back_buffer, sprites[cell + 1], x - 4, y - 10, itofix(last_cannon ? p.cannon_angle : 0));
}

static void waterfall_splash(game& g, int32_t col, int32_t row)
{
    if (draw_frame_counter % 15 != 0) return;
    int32_t fall = g.tile_table.roles.waterfall;
    int32_t splash_row;
    if (cell_at(g.level_map, g.tile_table, col, row + 1) != fall) splash_row = row;
    else if (cell_at(g.level_map, g.tile_table, col, row - 1) != fall) splash_row = row - 1;
    else return;
    spawn_effect({ .col = col, .row = splash_row, .x_off = 0.0, .y_off = 15.0, .sprite = g.tile_table.roles.splash,
                   .frame_ticks = 8, .lifetime = 56, .frame_count = 7 },
                 g.effects, g.sprite_bank);
}

// The drawn window: 21 x 16 cells at 640 x 480, the partial last column and
// row included. visit(c, r, col, row, cell) for each, row by row.
template <typename Visit> static void for_each_window_cell(game& g, Visit visit)
{
    const camera_record& cam = g.camera;
    for (int r = 0; r <= view_h() / 32; r++) {
        for (int c = 0; c <= view_w() / 32; c++) {
            int32_t col = cam.col + c, row = cam.row + r;
            visit(c, r, col, row, cell_at(g.level_map, g.tile_table, col, row));
        }
    }
}

void update_drawn_window(game& g)
{
    const tile_table_record& t = g.tile_table;
    for_each_window_cell(g, [&](int, int, int32_t col, int32_t row, int32_t cell) {
        if (attribute_of(t, cell) >= attr_enemy_start) place_enemy(col, row, cell, g);
        else if (cell == t.roles.waterfall && in_map(g.level_map, col, row)) waterfall_splash(g, col, row);
    });
    if (++draw_frame_counter > 10000) draw_frame_counter = 0;
}

void draw_cell_picture(BITMAP* back_buffer, const sprite_bank_record& bank, int index, int x, int y)
{
    if (BITMAP* b = bank.opaque[index]) blit(b, back_buffer, 0, 0, x, y, b->w, b->h);
    else if (bank.blank[index] != -1) draw_rle_sprite(back_buffer, bank.rle[index], x, y);
}

static void draw_cell_pass(game& g, bool front_pass)
{
    const tile_table_record& t = g.tile_table;
    const camera_record& cam = g.camera;
    for_each_window_cell(g, [&](int c, int r, int32_t col, int32_t row, int32_t cell) {
        if (attribute_of(t, cell) >= attr_enemy_start) return;
        bool front = is_front_cell(cell, t);
        if (front != front_pass || !in_map(g.level_map, col, row)) return;
        int x = (int)std::trunc(32 * c - cam.x_off), y = (int)std::trunc(32 * r - cam.y_off);
        int f = cell_anim_frame(cell, t);
        const bumped_block_record& bump = g.bumped_block;
        if (bump.active == -1 && bump.col == col && bump.row == row) y = (int)std::trunc(y + bump.dy);
        if (drawn_low(cell, t, front)) y += 2;
        draw_cell_picture(g.back_buffer, g.sprite_bank, cell + f, x, y);
        if (cell == t.roles.cannon_base) draw_cannon(g, col, row, cell, x, y);
    });
}

void draw_world(game& g)
{
    update_drawn_window(g);
    render_world(g);
}

void render_world(game& g)
{
    draw_background(g);
    draw_cell_pass(g, false);
    draw_enemies(g.back_buffer, g.sprite_bank.sprites, g.camera, g.enemies, g.enemy_kinds);
    draw_player(g.back_buffer, g.sprite_bank, g.player, g.camera, g.tile_table, false);
    draw_cell_pass(g, true);
    draw_effects(g.back_buffer, g.sprite_bank, g.player, g.camera, g.tile_table, g.effects);
    draw_player(g.back_buffer, g.sprite_bank, g.player, g.camera, g.tile_table, true);
    draw_panel_content(g.back_buffer, g.status_panel, g.panel_content);
}

void draw_enemies(BITMAP* back_buffer, BITMAP* const sprites[], const camera_record& cam,
                  const enemy_record enemies[enemy_slot_count], const enemy_kind_record kinds[enemy_kind_count])
{
    for (int i = 0; i < enemy_slot_count; i++) {
        const enemy_record& e = enemies[i];
        if (e.active != -1) continue;
        int x = screen_x(e.col, e.x_off, cam) - 4, y = screen_y(e.row, e.y_off, cam) - 2;
        int index = kinds[e.kind].first_sprite + e.frame;
        BITMAP* b = index >= 0 && index < sprite_slots ? sprites[index] : nullptr;
        if (!b) continue;
        if (e.facing == facing_right) draw_sprite_h_flip(back_buffer, b, x, y);
        else draw_sprite(back_buffer, b, x, y);
    }
}

static void draw_dying_player(BITMAP* bb, const sprite_bank_record& bank, const player_record& p,
                              const tile_table_record& t, int x, int y)
{
    int d = -p.health;
    int a = (6 * d) % 256;
    double s = d < 64 ? d * 4 / 128.0 + 1 : 6 - d * 6 / 128.0;
    BITMAP* death = bank.sprites[t.roles.player_death];
    int hw = death->w / 2, hh = death->h / 2;
    draw_rle_sprite(bb, bank.rle[t.roles.deathstar], x + hw - 50, y + hh - 50);
    pivot_scaled_sprite(bb, death, x + hw, y + hh, hw, hh, itofix(a), ftofix(s));
}

static void draw_held_weapon(BITMAP* bb, const sprite_bank_record& bank, const player_record& p,
                             const tile_table_record& t, int x, int y)
{
    if (p.weapon == weapon_gun) {
        BITMAP* gun = bank.sprites[t.roles.gun];
        if (p.facing == facing_left) draw_sprite_h_flip(bb, gun, x - 17, y + 4);
        else draw_sprite(bb, gun, x + 16, y + 4);
    } else if (p.weapon == weapon_spear) {
        BITMAP* spear = bank.sprites[t.roles.spear];
        if (p.facing == facing_left) rotate_sprite_v_flip(bb, spear, x - 10, y - 1, itofix(68));
        else rotate_sprite(bb, spear, x + 6, y - 1, itofix(60));
    }
}

void draw_player(BITMAP* bb, const sprite_bank_record& bank, const player_record& p, const camera_record& cam,
                 const tile_table_record& t, bool overlay)
{
    int x = screen_x(p.col, p.x_off, cam) - p.margin_left;
    int y = screen_y(p.row, p.y_off, cam) - p.margin_top;
    const role_slots& r = t.roles;
    if (overlay && p.health <= 0) {
        draw_dying_player(bb, bank, p, t, x, y);
        return;
    }
    if (p.invulnerable == -1 && (p.invulnerable_ticks / 5) % 2 == 0) return;
    if (p.in_cannon == -1 || p.health <= 0) return;
    if (overlay) return;
    if (p.in_water == -1) {
        BITMAP* b = bank.sprites[r.player_swim + (p.frame >= 0 && p.frame <= 4 ? p.frame : 0)];
        int w = p.swim_angle;
        if (w >= 128) rotate_sprite(bb, b, x, y, itofix(w + 128));
        else rotate_sprite_v_flip(bb, b, x, y, itofix(w));
        return;
    }
    if (p.climbing == -1) {
        draw_rle_sprite(bb, bank.rle[r.player_climbing + (p.frame >= 0 && p.frame <= 2 ? p.frame : 0)], x, y);
        return;
    }
    if (p.cartwheel > 0) {
        BITMAP* b = bank.sprites[r.player_cartwheel];
        if (p.facing == facing_left) rotate_sprite_v_flip(bb, b, x, y, itofix(384 - p.cartwheel));
        else rotate_sprite(bb, b, x, y, itofix(p.cartwheel));
        return;
    }
    draw_held_weapon(bb, bank, p, t, x, y);
    int frame = p.frame >= -1 && p.frame <= 14 ? p.frame : 0;
    int i = r.player_front + frame;
    if (bank.sprite_kind[i] == 255) draw_rle_sprite(bb, bank.rle[i], x, y);
    else draw_sprite(bb, bank.sprites[i], x, y);
}

static void draw_explosion(BITMAP* bb, BITMAP* b, const effect_record& e, int x, int y)
{
    double s = e.angle < 30 ? e.angle * 3 / 60 : 3 - e.angle * 3 / 60;
    int xs = (int)std::trunc(x - (s - 1) * b->w / 2), ys = (int)std::trunc(y - (s - 1) * b->h / 2);
    rotate_scaled_sprite(bb, b, xs, ys, ftofix(e.angle), ftofix(s));
}

static void draw_plain_effect(BITMAP* bb, const sprite_bank_record& bank, const effect_record& e, int x, int y)
{
    int framed = e.sprite + e.frame;
    if (framed < 0 || framed >= sprite_slots) framed = e.sprite;
    if (bank.sprite_kind[e.sprite] == 255) {
        if (bank.rle[framed]) draw_rle_sprite(bb, bank.rle[framed], x, y);
    } else if (e.param == -10) {
        if (bank.sprites[framed]) draw_sprite_v_flip(bb, bank.sprites[framed], x, y);
    } else if (bank.sprites[e.sprite]) {
        draw_sprite(bb, bank.sprites[e.sprite], x, y);
    }
}

static void draw_effect(BITMAP* bb, const sprite_bank_record& bank, const player_record& p, const tile_table_record& t,
                        const effect_record& e, int x, int y)
{
    const role_slots& r = t.roles;
    BITMAP* b = bank.sprites[e.sprite];
    if (e.sprite == r.number_small_0) draw_small_numbers(x, y, e.param, bb, bank.rle, t);
    else if (e.sprite == r.smack + 1) rotate_sprite(bb, b, x, y, itofix(p.cannon_angle + 1));
    else if (e.sprite == r.bomb || e.sprite == r.plank) rotate_sprite(bb, b, x, y, itofix((int)std::trunc(e.angle)));
    else if (e.sprite == r.bomb_explosion) draw_explosion(bb, b, e, x, y);
    else if (e.sprite == r.blast) {
        BITMAP* f = bank.sprites[e.sprite + (e.frame == 1 ? 1 : 0)];
        if (e.param == 2) draw_sprite(bb, f, x, y);
        else draw_sprite_h_flip(bb, f, x, y);
    } else if (e.sprite == r.spear_horizontal) {
        if (e.param == 1) draw_sprite(bb, b, x - 10, y);
        else draw_sprite_h_flip(bb, b, x + 6, y);
    } else {
        draw_plain_effect(bb, bank, e, x, y);
    }
}

void draw_effects(BITMAP* bb, const sprite_bank_record& bank, const player_record& p, const camera_record& cam,
                  const tile_table_record& t, const effect_record effects[effect_slot_count])
{
    for (int i = 0; i < effect_slot_count; i++) {
        const effect_record& e = effects[i];
        if (e.active != -1 || e.sprite < 0 || e.sprite >= sprite_slots) continue;
        draw_effect(bb, bank, p, t, e, screen_x(e.col, e.x_off, cam), screen_y(e.row, e.y_off, cam));
    }
}
