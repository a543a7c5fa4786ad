#include "effects/update.h"

#include <cmath>
#include <cstdlib>

#include "effects/pool.h"
#include "effects/projectiles.h"
#include "effects/weapons.h"
#include "level/camera.h"
#include "base/game.h"
#include "base/view.h"

static const double pi = 3.141592654;

// The size of a picture in the form it is drawn in: width (w) or height.
static int drawn_size(const sprite_bank_record& bank, int32_t index, bool width)
{
    if (index < 0 || index >= sprite_slots) return 0;
    int w = 0, h = 0;
    if (bank.sprite_kind[index] == 255 && cell_picture_size(bank, index, w, h)) return width ? w : h;
    if (bank.sprites[index]) return width ? bank.sprites[index]->w : bank.sprites[index]->h;
    return 0;
}

int drawn_width(const sprite_bank_record& bank, int32_t index)
{
    return drawn_size(bank, index, true);
}

int drawn_height(const sprite_bank_record& bank, int32_t index)
{
    return drawn_size(bank, index, false);
}

int rle_width(const sprite_bank_record& bank, int32_t index)
{
    if (index < 0 || index >= sprite_slots || !bank.rle[index]) return 0;
    return bank.rle[index]->w;
}

static void free_slot(effect_record& e)
{
    e.active = 0;
}

static void advance_frame(effect_record& e)
{
    e.frame_timer += 1;
    if (e.frame_timer >= e.frame_ticks) {
        e.frame_timer = 0;
        e.frame += 1;
        // With 5 ticks and 2 frames the picture changes every fifth tick: 0, 1, 0. A count of 1 or
        // less falls back to frame 0 each time.
        if (e.frame >= e.frame_count) e.frame = 0;
    }
}

// Plank pieces and bombs turn by a 255-step wrap, both ways.
static void turn_by(effect_record& e, double step)
{
    e.angle += step;
    while (e.angle > 255.0) e.angle -= 255.0;
    while (e.angle < 0) e.angle += 255.0;
}

// Rises one pixel per tick and sways up to 5 pixels either side of start_x_off. The sine takes the
// height in the whole map, 32 * row + y_off, so the sway does not jump when the bubble enters the
// next cell; one full swing takes about 63 pixels.
static void move_bubble(effect_record& e, const level_map_record& map, const tile_table_record& t)
{
    e.y_off -= 1.0;
    if (e.y_off < 0) {
        e.y_off += 32.0;
        e.row -= 1;
    }
    e.x_off = std::sin((32 * e.row + e.y_off) / 10.0) * 5.0 + e.start_x_off;
    if (attribute_of(t, cell_at(map, t, e.col, e.row)) != attr_water) free_slot(e);
}

static void move_falling_piece(effect_record& e, const level_map_record& map, const tile_table_record& t)
{
    e.x_off += e.vx;
    e.y_off += e.vy;
    e.vy += 0.0375;
    // Has to come before the edge test, which looks at the cell alone.
    wrap_cell_coords(e.col, e.row, e.x_off, e.y_off);
    if (e.row >= map.height || e.col < 0 || e.col >= map.width) free_slot(e);   // below the map or beside it
    if (e.sprite == t.roles.plank) turn_by(e, e.spin);
}

static bool is_projectile(int32_t sprite, const role_slots& r)
{
    return sprite == r.bomb || sprite == r.lightning || sprite == r.blast || sprite == r.spear_horizontal ||
           sprite == r.icicle_falling;
}

static void move_effect(int i, game& g)
{
    effect_record& e = g.effects[i];
    const role_slots& r = g.tile_table.roles;
    if (e.sprite == r.bubble || e.sprite == r.bubble + 1) {
        move_bubble(e, g.level_map, g.tile_table);
    } else if (e.sprite == r.number_small_0) {
        // A quarter sine lifts the number fast at first and then slower: 0 pixels at the start,
        // about 14 at half its lifetime and 20 at the end. It divides by the lifetime, so such an
        // effect needs one above 0.
        e.y_off = e.start_y_off - std::sin(e.age * pi / e.lifetime / 2.0) * 20.0;
    } else if ((e.sprite >= g.enemy_kinds[0].first_sprite && e.sprite <= g.enemy_kinds[13].first_sprite) ||
               e.sprite == r.plank) {
        move_falling_piece(e, g.level_map, g.tile_table);
    } else if (is_projectile(e.sprite, r)) {
        update_projectile(i, g);
        // The sprite is read again because the bomb may have gone off and its slot may already
        // hold the explosion. Turning by vx makes the bomb spin the way it flies.
        if (e.sprite == r.bomb) turn_by(e, e.vx);
    } else if (e.sprite == r.bomb_explosion) {
        e.angle += 2.0;
        while (e.angle > 255.0) e.angle -= 255.0;
    }
}

// Effects far outside the window are retired; just above the top of the map
// (rows -10 to -1) only the sideways test applies.
static void cull_outside_view(effect_record& e, const camera_record& cam)
{
    // With the camera at column 10 and a window 640 pixels wide, columns 7 to 33 stay alive.
    if (e.col < cam.col - 3 || e.col > cam.col + view_w() / 32 + 3) free_slot(e);
    if (e.row >= -10 && e.row <= -1) return;
    if (e.row < cam.row - 3 || e.row > cam.row + view_h() / 32 + 3) free_slot(e);
}

void update_effects(game& g)
{
    advance_bumped_block(g.bumped_block);
    for (int i = 0; i < effect_slot_count; i++) {
        effect_record& e = g.effects[i];
        // An effect created during this pass is moved in the same tick if it lands in a later
        // slot, and on the next tick if it lands in an earlier one.
        if (e.active == 0) continue;
        advance_frame(e);
        move_effect(i, g);
        cull_outside_view(e, g.camera);
    }
}

// A pressed spring shows its pictures back in turn and is free again at 45 ticks.
static void release_springs(level_map_record& map, tile_table_record& t)
{
    // The order has to match the values of spring_dir, 0 to 3. An unknown direction changes no
    // cell, but its slot is still freed at 45 ticks.
    const int32_t springs[4] = { t.roles.spring_up, t.roles.spring_down, t.roles.spring_left, t.roles.spring_right };
    for (int s = 0; s < spring_slot_count; s++) {
        if (t.spring_active[s] == 0) continue;
        t.spring_ticks[s] += 1;
        int dir = t.spring_dir[s];
        int32_t c = t.spring_col[s], r = t.spring_row[s];
        bool known = dir >= 0 && dir < 4;
        int32_t role = known ? springs[dir] : 0;
        if (t.spring_ticks[s] == 15) {
            if (known) set_cell(map, c, r, role + 2);
        } else if (t.spring_ticks[s] == 30) {
            if (known) set_cell(map, c, r, role + 1);
        } else if (t.spring_ticks[s] >= 45) {
            if (known) set_cell(map, c, r, role);
            t.spring_active[s] = 0;
        }
    }
}

void age_effects(game& g)
{
    tile_table_record& t = g.tile_table;
    t.tile_clock += 1;
    if (t.tile_clock >= 1860) t.tile_clock = 0;
    release_springs(g.level_map, t);
    // One chance in four every 25 ticks makes about one bubble per 100 ticks under water.
    if (g.player.in_water == -1 && g.tick_count % 25 == 0 && rand() % 4 == 0)
        spawn_air_bubble(g.sprite_bank, g.player, t, g.effects);
    for (effect_record& e : g.effects) {
        if (e.active == -1) e.age += 1;
        // An effect with a lifetime of 30 ends on its thirtieth count; 0 and -1 switch the limit
        // off.
        if (e.lifetime > 0 && e.age >= e.lifetime) free_slot(e);
    }
}

int spawn_air_bubble(const sprite_bank_record& bank, const player_record& p, const tile_table_record& t,
                     effect_record effects[effect_slot_count])
{
    int32_t col = p.col, row = p.row;
    double x = p.x_off, y = p.y_off;
    int a = p.swim_angle;
    // Every rule that matches the heading moves the start.
    if (a > 128 && a <= 160) x += 16;
    if (a > 160 && a <= 192) { x += 16; y += 16; }
    if (a > 64 && a <= 96) x -= 16;
    if (a >= 0 && a <= 32) { x -= 16; y += 32; }
    // Heading 32 matches this rule and the one before, so the start moves by -32 and +48 in all.
    // Headings 97 to 128 match none and start at the hero's own corner.
    if (a >= 32 && a <= 64) { x -= 16; y += 16; }
    if (a > 192 && a <= 224) { x += 16; y += 32; }
    if (a > 224 && a <= 255) { x += 16; y += 32; }
    wrap_cell_coords(col, row, x, y);
    x -= rle_width(bank, t.roles.bubble) / 2;
    // Picks one of two neighbouring pictures, both of which move_effect treats as bubbles; the
    // frame count of 1 keeps the choice.
    int32_t sprite = t.roles.bubble + rand() % 2;
    return spawn_effect({ .col = col, .row = row, .x_off = x, .y_off = y, .sprite = sprite, .frame_ticks = 10,
                          .lifetime = -1, .frame_count = 1 },
                        effects, bank);
}
