#include "screens/doors.h"

#include <cmath>

#include "base/game.h"
#include "base/host.h"
#include "base/requests.h"
#include "base/view.h"
#include "level/camera.h"
#include "level/doors.h"
#include "render/world.h"
#include "save/snapshot.h"
#include "sound/catalogue.h"

static const double pi = 3.141592654;
constexpr int iris_angle_step = 2;
constexpr int wave_amplitude = 12;
constexpr int wave_length = 70;

// ---- going through a door ---------------------------------------------------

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
    host_play_effect(effect_door_open);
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

void take_door(game& g, const request_record& r)
{
    pass_through(g, r.door, r.wooden == -1);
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
