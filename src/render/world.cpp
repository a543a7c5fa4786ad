#include "render/world.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/pool.h"
#include "enemies/placement.h"
#include "panel/panel.h"
#include "render/copy.h"
#include "assets/masked.h"
#include "render/turns.h"
#include "base/game.h"
#include "base/view.h"

// Counts window updates, not drawings, and paces the waterfall splashes.
static int draw_frame_counter = 0;

int draw_frame_counter_value()
{
    return draw_frame_counter;
}

void set_draw_frame_counter(int value)
{
    draw_frame_counter = value;
}

int cell_anim_frame(int32_t cell, const tile_table_record& t)
{
    const role_slots& r = t.roles;
    // Springs keep their first picture here, whatever their frame count says.
    if (cell == r.spring_up || cell == r.spring_down || cell == r.spring_left || cell == r.spring_right) return 0;
    // At least 1, as n is the divisor of the remainder below. The cell indexes the table directly,
    // so it must be a valid one.
    int n = t.anim_frames[cell] < 1 ? 1 : t.anim_frames[cell];
    int divisor = 10;
    if (cell == r.waterfall) divisor = 1;
    else if (cell == r.water || cell == r.conveyor_right_left_end || cell == r.conveyor_right_middle ||
             cell == r.conveyor_right_right_end || cell == r.conveyor_left_left_end ||
             cell == r.conveyor_left_middle || cell == r.conveyor_left_right_end)
        divisor = 3;
    // Example: at clock 47 an ordinary cell with 3 frames shows 47 / 10 = 4, remainder 1 by 3, so
    // frame 1. A smaller divisor makes the cell change faster.
    return (t.tile_clock / divisor) % n;
}

// A cell of the drawn window with a picture to draw, worked out once for
// both cell passes: where its picture goes and which frame of it.
struct drawn_cell {
    int32_t col, row, cell;
    int x, y, picture;
    bool front;
};

// The drawn window's cells in drawing order, and for the background the
// spans of each window row's lines that opaque cell pictures cover where
// they stand (the cells of a row are 32 pixels apart, the rows too).
struct skip_span {
    int row, x1, x2;
};
struct drawn_window {
    std::vector<drawn_cell> cells;
    std::vector<int> col_x, row_y;       // where each window column's and row's cells go
    std::vector<uint8_t> covered;        // row by row, 1 for a covered square
    std::vector<skip_span> skips;        // by row, left to right
    int rows = 0, cols = 0;
};

// Spans of the background narrower than this are copied even under opaque
// cells: a copy cut in two costs more than the pixels it saves.
constexpr int background_skip_min = 64;

// Each row's runs of covered squares as spans of pixels inside the clipping
// rectangle's columns from cl to cr - 1.
static void find_skip_spans(drawn_window& w, int cl, int cr)
{
    w.skips.clear();
    for (int r = 0; r < w.rows; r++) {
        const uint8_t* covered = &w.covered[(size_t)r * w.cols];
        for (int c = 0; c < w.cols; c++) {
            if (!covered[c]) continue;
            int c1 = c;
            while (c1 + 1 < w.cols && covered[c1 + 1]) c1++;
            int x1 = std::max(w.col_x[(size_t)c], cl);
            int x2 = std::min(w.col_x[(size_t)c1] + 32, cr);
            if (x2 - x1 >= background_skip_min) w.skips.push_back({ r, x1, x2 });
            c = c1;
        }
    }
}

// The level's background, however it is kept.
struct background_source {
    const backdrop_record* backdrop;   // null: the bitmap
    BITMAP* bitmap;
    int w, h;
};

static void copy_background_span(const background_source& bg, BITMAP* bb, int sx, int sy, int x1, int x2, int y)
{
    if (bg.backdrop) backdrop_span(*bg.backdrop, bb, sx, sy, x1, x2, y);
    else copy_span(bg.bitmap, bb, sx, sy, x1, x2, y);
}

// Line y of the background but where the spans (of the row that draws
// last over it) skip.
static void copy_background_line(const background_source& bg, BITMAP* bb, const skip_span* skip,
                                 const skip_span* end, int y, int bx, int by, int cl, int cr)
{
    int x = cl;
    for (; skip != end; skip++) {
        if (skip->x1 > x) copy_background_span(bg, bb, x + bx, y + by, x, skip->x1, y);
        x = skip->x2;
    }
    if (x < cr) copy_background_span(bg, bb, x + bx, y + by, x, cr, y);
}

// The background with parallax. Pixels an opaque cell picture covers are
// drawn over later in the frame whatever lies under them, so the
// background is not copied there.
static void draw_background(game& g, drawn_window& w)
{
    background_source bg{ g.backdrop.w ? &g.backdrop : nullptr, g.level_background, 0, 0 };
    bg.w = bg.backdrop ? bg.backdrop->w : bg.bitmap->w;
    bg.h = bg.backdrop ? bg.backdrop->h : bg.bitmap->h;
    BITMAP* bb = g.back_buffer;
    int sw = view_w(), sh = view_h();
    const level_map_record& map = g.level_map;
    int bx = (int)std::trunc((double)(bg.w - sw) * (32.0 * g.camera.col + g.camera.x_off) / (32.0 * map.width));
    int by = (int)std::trunc((double)(bg.h - sh) * (32.0 * g.camera.row + g.camera.y_off) / (32.0 * map.height));
    bool covers = bx >= 0 && by >= 0 && bg.w - bx >= sw && bg.h - by >= sh;
    bool direct = bg.backdrop ? backdrop_fits(*bg.backdrop, bb) : can_copy_directly(bg.bitmap, bb);
    if (!covers || bb->w != sw || bb->h != sh || !direct) {
        // A background that does not cover the window leaves no trails behind.
        if (!covers) clear_bitmap(bb);
        // Backgrounds have no transparent pixel: a blit puts the same pixels
        // as drawing it as a sprite would, in about half the time.
        if (bg.backdrop) draw_backdrop(bb, *bg.backdrop, -bx, -by);
        else blit(bg.bitmap, bb, 0, 0, -bx, -by, bg.w, bg.h);
        return;
    }
    int cl = bb->clip ? bb->cl : 0, cr = bb->clip ? bb->cr : bb->w;
    int ct = bb->clip ? bb->ct : 0, cb = bb->clip ? bb->cb : bb->h;
    find_skip_spans(w, cl, cr);
    // Row r draws last over its lines up to the next row's first; lines no
    // row draws over are copied whole.
    const skip_span* next = w.skips.data();
    const skip_span* end = next + w.skips.size();
    int y = ct;
    for (int r = 0; r < w.rows; r++) {
        const skip_span* first = next;
        while (next != end && next->row == r) next++;
        int top = std::min(std::max(w.row_y[(size_t)r], y), cb);
        int bottom = std::min(w.row_y[(size_t)r] + 32, cb);
        if (r + 1 < w.rows) bottom = std::min(bottom, w.row_y[(size_t)r + 1]);
        for (; y < top; y++) copy_background_line(bg, bb, nullptr, nullptr, y, bx, by, cl, cr);
        for (; y < bottom; y++) copy_background_line(bg, bb, first, next, y, bx, by, cl, cr);
    }
    for (; y < cb; y++) copy_background_line(bg, bb, nullptr, nullptr, y, bx, by, cl, cr);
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
    // Tested first, so these hanging cells keep their height even when they are front cells; a
    // shift would break the line where they meet an unshifted cell.
    if (cell == r.chain || cell == r.rope || cell == r.vine) return false;
    return front || (cell >= r.spring_up && cell <= r.spring_up + 2) || cell == r.spikes_up;
}

static void draw_cannon(game& g, int32_t col, int32_t row, int32_t cell, int x, int y)
{
    const player_record& p = g.player;
    BITMAP* const* sprites = g.sprite_bank.sprites;
    bool last_cannon = p.cannon_col == col && p.cannon_row == row;
    if (p.in_cannon == -1 && last_cannon)
        draw_turned(g.back_buffer, sprites[g.tile_table.roles.player_in_cannon], x, y - 36, p.cannon_angle + 1, false);
    draw_turned(g.back_buffer, sprites[cell + 1], x - 4, y - 10, last_cannon ? p.cannon_angle : 0, false);
}

static void waterfall_splash(game& g, int32_t col, int32_t row)
{
    if (draw_frame_counter % 15 != 0) return;
    int32_t fall = g.tile_table.roles.waterfall;
    int32_t splash_row;
    // The bottom cell of a fall splashes in its own row, the top cell in the row above it, and
    // cells between give none. A fall one cell high counts as a bottom and splashes once.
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
    // The bound is inclusive because a camera standing partway into a cell shows a piece of one
    // more row and column. Cells here can lie outside the map, so visitors check in_map where it
    // matters.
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
    // Raised once after the whole walk, so every waterfall in the window sees the same count and
    // they splash together.
    if (++draw_frame_counter > 10000) draw_frame_counter = 0;
}

void draw_cell_picture(BITMAP* back_buffer, const sprite_bank_record& bank, int index, int x, int y)
{
    if (BITMAP* b = bank.opaque[index]) copy_rect(b, back_buffer, 0, 0, x, y, b->w, b->h);
    else if (BITMAP* d = bank.dense[index]) copy_rect_masked(d, back_buffer, 0, 0, x, y, d->w, d->h);
    else if (bank.blank[index] == -1) return;
    else if (const masked_picture* m = bank.masked[index]; m && can_draw_masked(*m, back_buffer))
        draw_masked_picture(back_buffer, *m, x, y, flip_none);
    else if (bank.rle[index]) draw_rle_sprite(back_buffer, bank.rle[index], x, y);
}

// Every cell of the window that draws a picture, in drawing order: enemy
// start cells and cells outside the map draw none.
static void collect_window(game& g, drawn_window& w)
{
    const tile_table_record& t = g.tile_table;
    const camera_record& cam = g.camera;
    const sprite_bank_record& bank = g.sprite_bank;
    w.rows = view_h() / 32 + 1;
    w.cols = view_w() / 32 + 1;
    w.cells.clear();
    w.col_x.resize((size_t)w.cols);
    w.row_y.resize((size_t)w.rows);
    w.covered.assign((size_t)w.rows * w.cols, 0);
    for (int c = 0; c < w.cols; c++) w.col_x[(size_t)c] = (int)std::trunc(32 * c - cam.x_off);
    for (int r = 0; r < w.rows; r++) w.row_y[(size_t)r] = (int)std::trunc(32 * r - cam.y_off);
    for_each_window_cell(g, [&](int c, int r, int32_t col, int32_t row, int32_t cell) {
        if (attribute_of(t, cell) >= attr_enemy_start || !in_map(g.level_map, col, row)) return;
        bool front = is_front_cell(cell, t);
        int x = w.col_x[(size_t)c], y = w.row_y[(size_t)r];
        int f = cell_anim_frame(cell, t);
        const bumped_block_record& bump = g.bumped_block;
        if (bump.active == -1 && bump.col == col && bump.row == row) y = (int)std::trunc(y + bump.dy);
        if (drawn_low(cell, t, front)) y += 2;
        int picture = cell + f;
        BITMAP* b = bank.opaque[picture];
        if (b && b->w >= 32 && b->h >= 32 && y == w.row_y[(size_t)r]) w.covered[(size_t)r * w.cols + c] = 1;
        w.cells.push_back({ col, row, cell, x, y, picture, front });
    });
}

static void draw_cell_pass(game& g, const drawn_window& w, bool front_pass)
{
    for (const drawn_cell& d : w.cells) {
        if (d.front != front_pass) continue;
        draw_cell_picture(g.back_buffer, g.sprite_bank, d.picture, d.x, d.y);
        if (d.cell == g.tile_table.roles.cannon_base) draw_cannon(g, d.col, d.row, d.cell, d.x, d.y);
    }
}

void draw_world(game& g)
{
    // Runs first, so that enemies and splashes started now can appear in this same picture.
    update_drawn_window(g);
    render_world(g);
}

void render_world(game& g)
{
    // Kept from frame to frame only so that its storage is not made anew.
    static drawn_window window;
    collect_window(g, window);
    draw_background(g, window);
    draw_cell_pass(g, window, false);
    draw_enemies(g.back_buffer, g.sprite_bank, g.camera, g.enemies, g.enemy_kinds);
    draw_player(g.back_buffer, g.sprite_bank, g.player, g.camera, g.tile_table, false);
    draw_cell_pass(g, window, true);
    draw_effects(g.back_buffer, g.sprite_bank, g.player, g.camera, g.tile_table, g.effects);
    draw_player(g.back_buffer, g.sprite_bank, g.player, g.camera, g.tile_table, true);
    draw_panel_content(g.back_buffer, g.status_panel, g.panel_content);
}

void draw_bank_sprite(BITMAP* bb, const sprite_bank_record& bank, int index, int x, int y, sprite_flip flip)
{
    BITMAP* b = bank.sprites[index];
    if (!b) return;
    const masked_picture* m = bank.masked[index];
    if (m && m->source == b && can_draw_masked(*m, bb)) return draw_masked_picture(bb, *m, x, y, flip);
    if (flip == flip_horizontal) draw_sprite_h_flip(bb, b, x, y);
    else if (flip == flip_vertical) draw_sprite_v_flip(bb, b, x, y);
    else draw_sprite(bb, b, x, y);
}

void draw_enemies(BITMAP* back_buffer, const sprite_bank_record& bank, const camera_record& cam,
                  const enemy_record enemies[enemy_slot_count], const enemy_kind_record kinds[enemy_kind_count])
{
    for (int i = 0; i < enemy_slot_count; i++) {
        const enemy_record& e = enemies[i];
        if (e.active != -1) continue;
        int x = screen_x(e.col, e.x_off, cam) - 4, y = screen_y(e.row, e.y_off, cam) - 2;
        int index = kinds[e.kind].first_sprite + e.frame;
        if (index < 0 || index >= sprite_slots) continue;
        draw_bank_sprite(back_buffer, bank, index, x, y, e.facing == facing_right ? flip_horizontal : flip_none);
    }
}

static void draw_dying_player(BITMAP* bb, const sprite_bank_record& bank, const player_record& p,
                              const tile_table_record& t, int x, int y)
{
    // Health below zero serves as the clock of the death animation, so it moves on only as health
    // keeps falling.
    int d = -p.health;
    int a = (6 * d) % 256;
    // The size grows from 1 at d = 0 through 2 at d = 32 to 3 at d = 64, then shrinks to 0 at d =
    // 128. Both formulas give 3 at 64, so there is no jump.
    double s = d < 64 ? d * 4 / 128.0 + 1 : 6 - d * 6 / 128.0;
    BITMAP* death = bank.sprites[t.roles.player_death];
    int hw = death->w / 2, hh = death->h / 2;
    draw_rle_sprite(bb, bank.rle[t.roles.deathstar], x + hw - 50, y + hh - 50);
    pivot_scaled_sprite(bb, death, x + hw, y + hh, hw, hh, itofix(a), ftofix(s));
}

// The spear to pick up lies on a stand in the bottom rows of its picture; the
// hero holds the spear alone: the 8 rows of its shaft just above the stand.
constexpr int spear_stand_rows = 4;
constexpr int spear_shaft_rows = 8;

BITMAP* held_spear_picture(BITMAP* spear)
{
    if (!spear || spear->h < spear_shaft_rows + spear_stand_rows) return spear;
    // Kept until the program ends, like the picture it is cut from (the
    // turned pictures of it are kept by its address); made again when the
    // artwork is another picture.
    static BITMAP* from = nullptr;
    static BITMAP* shaft = nullptr;
    static int from_w = 0, from_h = 0, from_depth = 0;
    if (from != spear || from_w != spear->w || from_h != spear->h || from_depth != bitmap_color_depth(spear)) {
        if (shaft) destroy_bitmap(shaft);
        shaft = create_bitmap_ex(bitmap_color_depth(spear), spear->w, spear_shaft_rows);
        from = spear, from_w = spear->w, from_h = spear->h, from_depth = bitmap_color_depth(spear);
    }
    blit(spear, shaft, 0, spear->h - spear_stand_rows - spear_shaft_rows, 0, 0, spear->w, spear_shaft_rows);
    return shaft;
}

static void draw_held_weapon(BITMAP* bb, const sprite_bank_record& bank, const player_record& p,
                             const tile_table_record& t, int x, int y)
{
    if (p.weapon == weapon_gun) {
        if (p.facing == facing_left) draw_bank_sprite(bb, bank, t.roles.gun, x - 17, y + 4, flip_horizontal);
        else draw_bank_sprite(bb, bank, t.roles.gun, x + 16, y + 4, flip_none);
    } else if (p.weapon == weapon_spear) {
        BITMAP* spear = held_spear_picture(bank.sprites[t.roles.spear]);
        if (p.facing == facing_left) draw_turned(bb, spear, x - 10, y - 1, 68, true);
        else draw_turned(bb, spear, x + 6, y - 1, 60, false);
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
        if (w >= 128) draw_turned(bb, b, x, y, w + 128, false);
        else draw_turned(bb, b, x, y, w, true);
        return;
    }
    if (p.climbing == -1) {
        draw_rle_sprite(bb, bank.rle[r.player_climbing + (p.frame >= 0 && p.frame <= 2 ? p.frame : 0)], x, y);
        return;
    }
    if (p.cartwheel > 0) {
        BITMAP* b = bank.sprites[r.player_cartwheel];
        if (p.facing == facing_left) draw_turned(bb, b, x, y, 384 - p.cartwheel, true);
        else draw_turned(bb, b, x, y, p.cartwheel, false);
        return;
    }
    draw_held_weapon(bb, bank, p, t, x, y);
    int frame = p.frame >= -1 && p.frame <= 14 ? p.frame : 0;
    int i = r.player_front + frame;
    if (bank.sprite_kind[i] == 255) draw_rle_sprite(bb, bank.rle[i], x, y);
    else draw_bank_sprite(bb, bank, i, x, y, flip_none);
}

static void draw_explosion(BITMAP* bb, BITMAP* b, const effect_record& e, int x, int y)
{
    double s = e.angle < 30 ? e.angle * 3 / 60 : 3 - e.angle * 3 / 60;
    int xs = (int)std::trunc(x - (s - 1) * b->w / 2), ys = (int)std::trunc(y - (s - 1) * b->h / 2);
    draw_turned_scaled(bb, b, xs, ys, ftofix(e.angle), ftofix(s));
}

static void draw_plain_effect(BITMAP* bb, const sprite_bank_record& bank, const effect_record& e, int x, int y)
{
    int framed = e.sprite + e.frame;
    if (framed < 0 || framed >= sprite_slots) framed = e.sprite;
    if (bank.sprite_kind[e.sprite] == 255) {
        if (bank.rle[framed] || cell_bitmap(bank, framed)) draw_cell_picture(bb, bank, framed, x, y);
    } else if (e.param == -10) {
        draw_bank_sprite(bb, bank, framed, x, y, flip_vertical);
    } else {
        draw_bank_sprite(bb, bank, e.sprite, x, y, flip_none);
    }
}

static void draw_effect(BITMAP* bb, const sprite_bank_record& bank, const player_record& p, const tile_table_record& t,
                        const effect_record& e, int x, int y)
{
    const role_slots& r = t.roles;
    BITMAP* b = bank.sprites[e.sprite];
    if (e.sprite == r.number_small_0) draw_small_numbers(x, y, e.param, bb, bank.rle, t, bank.masked);
    else if (e.sprite == r.smack + 1) draw_turned(bb, b, x, y, p.cannon_angle + 1, false);
    else if (e.sprite == r.bomb || e.sprite == r.plank) draw_turned(bb, b, x, y, (int)std::trunc(e.angle), false);
    else if (e.sprite == r.bomb_explosion) draw_explosion(bb, b, e, x, y);
    else if (e.sprite == r.blast) {
        int f = e.sprite + (e.frame == 1 ? 1 : 0);
        draw_bank_sprite(bb, bank, f, x, y, e.param == 2 ? flip_none : flip_horizontal);
    } else if (e.sprite == r.spear_horizontal) {
        if (e.param == 1) draw_bank_sprite(bb, bank, e.sprite, x - 10, y, flip_none);
        else draw_bank_sprite(bb, bank, e.sprite, x + 6, y, flip_horizontal);
    } else {
        draw_plain_effect(bb, bank, e, x, y);
    }
}

void draw_effects(BITMAP* bb, const sprite_bank_record& bank, const player_record& p, const camera_record& cam,
                  const tile_table_record& t, const effect_record effects[effect_slot_count])
{
    for (int i = 0; i < effect_slot_count; i++) {
        const effect_record& e = effects[i];
        // The range test comes before draw_effect, which uses the sprite as an index straight
        // away. Later slots are painted over earlier ones.
        if (e.active != -1 || e.sprite < 0 || e.sprite >= sprite_slots) continue;
        draw_effect(bb, bank, p, t, e, screen_x(e.col, e.x_off, cam), screen_y(e.row, e.y_off, cam));
    }
}
