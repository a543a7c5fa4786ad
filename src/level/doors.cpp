#include "level/doors.h"

#include <cmath>

#include "level/camera.h"
#include "panel/panel.h"
#include "render/world.h"
#include "save/snapshot.h"
#include "base/game.h"
#include "app/main_loop.h"
#include "base/view.h"

static const double pi = 3.141592654;
constexpr int door_picture_states = 4;   // a wooden door's next state is 4 pictures on
constexpr int iris_angle_step = 2;
constexpr int wave_amplitude = 12;
constexpr int wave_length = 70;

// ---- finding and checking ---------------------------------------------------

int find_door(const player_record& p, const door_record doors[door_slots], int32_t door_count)
{
    bool within_one_column = p.width + p.x_off < 32;
    for (int k = 0; k < door_count && k < door_slots; k++) {
        const door_record& d = doors[k];
        if (d.src_row != p.row) continue;
        if (d.src_col == p.col || (d.src_col == p.col - 1 && within_one_column)) return k;
    }
    return -1;
}

static bool is_wooden_closed(const tile_table_record& t, int32_t cell)
{
    return cell == t.roles.door_wooden_locked || cell == t.roles.door_wooden_shut;
}

// The four cells of a wooden door hold its top-left, top-right, bottom-left
// and bottom-right pictures, one after another.
static bool wooden_block_whole(const door_record& d, const level_map_record& map, int32_t top_left)
{
    for (int k = 0; k < 4; k++) {
        int32_t c = d.src_col + k % 2, r = d.src_row + k / 2;
        if (!in_map(map, c, r) || map.rows[r][c] != top_left + k) return false;
    }
    return true;
}

bool door_exit(const door_record& d, const level_map_record& map, const tile_table_record& t, int32_t& col,
               int32_t& row)
{
    col = d.target_col;
    row = d.target_row;
    if (!in_map(map, col, row)) return false;
    int32_t there = map.rows[row][col];
    // The right half of a two-cell-wide door.
    bool wide = there == t.roles.door_wooden_shut || there == t.roles.stone_door + 2;
    if (wide && in_map(map, col + 1, row)) col += 1;
    for (int32_t r = row; r <= row + 1; r++)
        if (!in_map(map, col, r) || is_solid_ground(attribute_of(t, map.rows[r][col]))) return false;
    return true;
}

bool door_fits_map(const door_record& d, const level_map_record& map, const tile_table_record& t)
{
    if (d.src_col < 0 || d.src_row < 0 || d.target_level < 0 || d.target_col < 0 || d.target_row < 0) return false;
    if (d.target_level > last_level) return false;
    if (!in_map(map, d.src_col, d.src_row)) return false;
    int32_t v = map.rows[d.src_row][d.src_col];
    if (is_wooden_closed(t, v) && !wooden_block_whole(d, map, v)) return false;
    int32_t col, row;
    return d.target_level != 0 || door_exit(d, map, t, col, row);
}

// ---- taking a door ----------------------------------------------------------

// Moves a wooden door's four pictures by one state (+1 toward open, -1 back).
static void shift_door_block(level_map_record& map, int32_t c, int32_t r, int dir)
{
    for (int k = 0; k < 4; k++) map.rows[r + k / 2][c + k % 2] += dir * door_picture_states;
}

static void iris_around_hero(game& g, int direction)
{
    iris_transition(g.back_buffer, player_center_screen_x(g.player, g.camera),
                    player_center_screen_y(g.player, g.camera), 1, 5, 4, direction);
}

// Another level: it is loaded and checkpointed at its start marker.
static void enter_other_level(game& g, const door_record& d)
{
    player_record& p = g.player;
    p.level = d.target_level;
    load_level(p.level, g);
    save_snapshot(g.level_map, p, g.enemies, g.enemy_kinds, p.col, p.row);
}

// A target where the hero does not fit in the other level's map leaves him
// on its start marker.
static void come_out_at_target(game& g, const door_record& d)
{
    if (d.target_level != 0) enter_other_level(g, d);
    int32_t col, row;
    if (!door_exit(d, g.level_map, g.tile_table, col, row)) return;
    g.player.col = col;
    g.player.row = row;
}

static void pass_through(game& g, const door_record& d, bool wooden)
{
    player_record& p = g.player;
    p.col = d.src_col;
    p.row = d.src_row;
    p.x_off = 32 - p.width / 2 - 3;
    if (wooden) {
        p.x_off += 11.0;
        shift_door_block(g.level_map, d.src_col, d.src_row, +1);
    }
    draw_world(g);
    present_frame(g.back_buffer, host_screen());
    p.invulnerable = 0;
    p.invulnerable_ticks = 0;
    iris_around_hero(g, +1);
    if (wooden) shift_door_block(g.level_map, d.src_col, d.src_row, -1);
    p.facing = facing_front;
    p.frame = 0;
    p.saved_facing = facing_right;
    come_out_at_target(g, d);
    center_camera(g.level_map, p, g.camera);
    draw_world(g);
    iris_around_hero(g, -1);
}

void use_door(game& g)
{
    player_record& p = g.player;
    if (p.vx != 0.0 || p.on_ground != -1) return;
    int k = find_door(p, g.doors, g.door_count);
    if (k < 0 || !door_fits_map(g.doors[k], g.level_map, g.tile_table)) return;
    if (p.facing != facing_back) {
        p.saved_facing = p.facing;
        p.facing = facing_back;
        return;
    }
    const door_record d = g.doors[k];
    int32_t v = g.level_map.rows[d.src_row][d.src_col];
    bool locked = v == g.tile_table.roles.door_wooden_locked;
    bool shut = v == g.tile_table.roles.door_wooden_shut;
    if (locked) {
        if (p.keys <= 0) return;
        p.keys -= 1;
        redraw_panel(g, panel_keys);
        shift_door_block(g.level_map, d.src_col, d.src_row, +1);   // unlocked for good
    }
    pass_through(g, d, locked || shut);
}

// ---- transitions ------------------------------------------------------------

static void degree_tables(double sine[360], double cosine[360])
{
    for (int i = 0; i < 360; i++) {
        sine[i] = std::sin(i * pi / 180);
        cosine[i] = std::cos(i * pi / 180);
    }
}

int iris_outer_radius(int cx, int cy)
{
    int m = std::max(std::max(cx, cy), std::max(view_w() - cx, view_h() - cy));
    return (int)(m / std::cos(45 * pi / 180));
}

void iris_transition(BITMAP* bitmap, int cx, int cy, int thickness, int delay, int step, int direction)
{
    double sine[360], cosine[360];
    degree_tables(sine, cosine);
    int outer = iris_outer_radius(cx, cy), inner = thickness / 2 + 2;
    if (direction > 0) {
        int black = makecol(0, 0, 0);
        for (int r = outer; r > inner; r -= step) {
            draw_iris_ring(bitmap, cx, cy, r, iris_angle_step, sine, cosine, nullptr, black);
            present_frame(bitmap, host_screen());
            host_rest(delay);
        }
        return;
    }
    // Opening: the picture stays whole in bitmap and the screen shows it ring
    // by ring over black, so that no copy of a whole frame is made.
    BITMAP* shown = host_screen();
    rectfill(shown, 0, 0, view_w() - 1, view_h() - 1, makecol(0, 0, 0));
    int white = makecol(255, 255, 255);
    for (int r = inner; r < outer; r += step) {
        draw_iris_ring(shown, cx, cy, r, iris_angle_step, sine, cosine, bitmap, white);
        host_show();
        host_rest(delay);
    }
}

void black_square(BITMAP* bitmap, int x, int y, int d)
{
    rectfill(bitmap, x - d, y - d, x + d, y + d, makecol(0, 0, 0));
}

void copy_block_4x4(BITMAP* bitmap, int x, int y, BITMAP* saved)
{
    blit(saved, bitmap, x, y, x, y, 4, 4);
}

// do_line hands its callback a bitmap, a point and one number, so the saved
// frame of the ring being drawn waits here.
static BITMAP* ring_saved_frame = nullptr;

static void copy_block_along_line(BITMAP* bitmap, int x, int y, int)
{
    copy_block_4x4(bitmap, x, y, ring_saved_frame);
}

void draw_iris_ring(BITMAP* bitmap, int cx, int cy, int radius, int angle_step, const double sine[360],
                    const double cosine[360], BITMAP* saved, int colour)
{
    bool black = colour == makecol(0, 0, 0);
    ring_saved_frame = saved;
    int px = 0, py = 0;
    for (int a = 0; a < angle_step + 360; a += angle_step) {
        int x = (int)(cx + radius * cosine[a % 360]);
        int y = (int)(cy + radius * sine[a % 360]);
        if (a == 0) px = x, py = y;
        if (black) do_line(bitmap, px, py, x, y, 2, black_square);
        else if (saved) do_line(bitmap, px, py, x, y, 0, copy_block_along_line);
        px = x;
        py = y;
    }
    ring_saved_frame = nullptr;
}

void wave_wipe(BITMAP* bitmap, int delay, int band)
{
    double sine[360], cosine[360];
    degree_tables(sine, cosine);
    const int w = view_w(), h = view_h();
    for (int top = -wave_amplitude; top < h + wave_amplitude; top += band) {
        for (int x = 0; x < w; x++) {
            int y = (int)(top + wave_amplitude * sine[(x * 360 / wave_length) % 360]);
            do_line(bitmap, x, y, x, y + band - 1, 1, black_square);
        }
        present_frame(bitmap, host_screen());
        host_rest(delay);
    }
}
