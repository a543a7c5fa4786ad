#include "level/camera.h"
#include "base/view.h"

#include <cmath>

void camera_defaults(camera_record& c, int screen_w, int screen_h)
{
    c = {};
    c.margin_top = screen_h / 3;
    c.margin_bottom = screen_h / 3;
    c.margin_left = screen_w / 3;
    c.margin_right = screen_w / 3;
    c.panel_gap = 6;
    c.panel_left = 4;
    c.panel_top = 3;
}

int32_t cell_at(const level_map_record& map, const tile_table_record& t, int32_t col, int32_t row)
{
    // Columns are tested first, so a place beyond a corner, such as (-1, -1), is rock.
    if (col < 0 || col >= map.width) return t.roles.rock_diamond_square;
    if (row < 0 || row >= map.height) return t.roles.empty_space;
    return map.rows[row][col];
}

bool in_map(const level_map_record& map, int32_t col, int32_t row)
{
    return col >= 0 && col < map.width && row >= 0 && row < map.height;
}

void set_cell(level_map_record& map, int32_t col, int32_t row, int32_t value)
{
    if (in_map(map, col, row)) map.rows[row][col] = value;
}

int8_t attribute_of(const tile_table_record& t, int32_t cell)
{
    if (cell < 0 || cell >= sprite_slots) return attr_empty;
    return t.attribute[cell];
}

void center_camera(const level_map_record& map, const player_record& p, camera_record& c)
{
    // Whole cells in view: 640 pixels give 20, so a hero in column 5 would put the window at -5,
    // which then becomes 0.
    int w = view_w() / 32, h = view_h() / 32;
    c.col = p.col - w / 2;
    c.row = p.row - h / 2;
    if (c.col < 0) c.col = 0;
    if (c.col > map.width - w) c.col = map.width - w;
    if (c.row < 0) c.row = 0;
    if (c.row > map.height - h) c.row = map.height - h;
    c.x_off = 0.0;
    c.y_off = 0.0;
}

void scroll_camera(camera_record& c, const level_map_record& map, int dx, int dy)
{
    int w = view_w() / 32, h = view_h() / 32;
    // All edges are tested before anything moves, so a step that would cross one is dropped on
    // both axes.
    if (dx < 0 && (c.col < 0 || (c.col == 0 && c.x_off + dx < 0))) return;
    if (dy < 0 && (c.row < 0 || (c.row == 0 && c.y_off + dy < 0))) return;
    // With 100 columns and 20 in view, scrolling ends in column 79 at an offset below 32.
    if (dx > 0 && (c.col > map.width - w - 1 || (c.col == map.width - w - 1 && c.x_off + dx >= 32))) return;
    if (dy > 0 && (c.row > map.height - h - 1 || (c.row == map.height - h - 1 && c.y_off + dy >= 32))) return;
    c.x_off += dx;
    c.y_off += dy;
    wrap_cell_coords(c.col, c.row, c.x_off, c.y_off);
}

static int glide_step(int hero, int cam, int half_screen, int half_body)
{
    // With a view of 640 and a body 20 wide, a hero at pixel 400 is on target once the camera
    // stands at 70.
    int target = cam + half_screen + half_body;
    if (hero > target) return 1;
    if (hero < target) return -1;
    return 0;
}

int cannon_camera_step(const level_map_record& map, player_record& p, camera_record& c)
{
    if (p.in_cannon == -1) {
        int px = (int)(p.col * 32 + p.x_off), py = (int)(p.row * 32 + p.y_off);
        int cx = (int)(c.col * 32 + c.x_off), cy = (int)(c.row * 32 + c.y_off);
        int dx = glide_step(px, cx, view_w() / 2, p.width / 2);
        int dy = glide_step(py, cy, view_h() / 2, p.height / 2);
        if (dx != 0 || dy != 0) scroll_camera(c, map, dx, dy);
        return 0;
    }
    // Out of the cannon, the barrel waits for the cooldown and then returns to 0 by the shorter
    // way, one step a call. From 200 it counts up to 256, which wrap_angle makes 0.
    if (p.cannon_angle != 0) {
        if (p.grab_cooldown > 0) p.grab_cooldown--;
        else if (p.cannon_angle <= 128) p.cannon_angle--;
        else p.cannon_angle++;
    } else if (p.grab_cooldown > 0) {
        p.grab_cooldown--;
    }
    return -1;
}

int screen_x(int32_t col, double x_off, const camera_record& c)
{
    // Each offset loses its fraction before the subtraction: offsets 7.2 and 3.6 count as 7 and 3,
    // giving 4 and not 3.
    return col * 32 + (int)std::trunc(x_off) - (c.col * 32 + (int)std::trunc(c.x_off));
}

int screen_y(int32_t row, double y_off, const camera_record& c)
{
    return row * 32 + (int)std::trunc(y_off) - (c.row * 32 + (int)std::trunc(c.y_off));
}

int player_center_screen_x(const player_record& p, const camera_record& c)
{
    return screen_x(p.col, p.x_off, c) + p.width / 2;
}

int player_center_screen_y(const player_record& p, const camera_record& c)
{
    return screen_y(p.row, p.y_off, c) + p.height / 2;
}
