/*
 * Finds the map cells a moving box touches. A hero, enemy or effect is first copied into one
 * common body, then the cells under its box are listed, followed by those beyond each edge it will
 * cross this tick. Speed and outside push together decide which edges are crossed, so the body
 * must be loaded before it is probed.
 */
#include "player/probe.h"

#include "effects/effects.h"
#include "enemies/enemy_table.h"
#include "level/camera.h"
#include "player/player.h"

// The hero, enemies and effects all keep their place and speed in the same fields.
template <class mover>
static void copy_motion(body_record& b, const mover& m)
{
    b.col = m.col;
    b.row = m.row;
    b.x_off = m.x_off;
    b.y_off = m.y_off;
    b.vx = m.vx;
    b.vy = m.vy;
}

static void load_hero_body(body_record& b, const controls_record& controls, const player_record& p)
{
    bool swimming = p.in_water == -1;
    b.width = swimming ? p.swim_width : p.width;
    b.height = swimming ? p.swim_height : p.height;
    copy_motion(b, p);
    // A conveyor carries the hero a pixel a tick, a little more when he walks along.
    if (p.on_conveyor_left == -1) b.push_x = controls.left == -1 ? -1.1 : -1.0;
    else if (p.on_conveyor_right == -1) b.push_x = controls.right == -1 ? 1.1 : 1.0;
    else b.push_x = 0.0;
    // Matches the 0.1 that move_player adds to vy in a waterfall.
    b.push_y = p.in_waterfall == -1 ? 0.1 : 0.0;
}

void load_body(body_record& body, int source, int slot, const controls_record& controls,
               const player_record& p, const enemy_record enemies[], const enemy_kind_record kinds[],
               const effect_record effects[])
{
    // Starting from zeros means an enemy with a kind out of range keeps a box of no size, though
    // its place and speed are still copied.
    body = body_record{};
    body.source = source;
    if (source == 0) {
        load_hero_body(body, controls, p);
        return;
    }
    body.slot = slot;
    if (source == 1 && slot >= 0 && slot < enemy_slot_count) {
        const enemy_record& e = enemies[slot];
        if (e.kind >= 0 && e.kind < enemy_kind_count) {
            body.width = kinds[e.kind].width;
            body.height = kinds[e.kind].height;
        }
        copy_motion(body, e);
    } else if (source == 2 && slot >= 0 && slot < effect_slot_count) {
        const effect_record& e = effects[slot];
        body.width = e.width;
        body.height = e.height;
        copy_motion(body, e);
    }
}

// Cells spanned by a box of size starting at offset: one, plus one for every
// 32 pixels it reaches beyond the first cell (ending exactly on a border
// does not count the next cell). Counting stops past the largest list.
static int cells_spanned(int size, double offset)
{
    int n = 1;
    // Example: size 50 at offset 20 reaches 70, which takes two subtractions and gives 3 cells;
    // reaching exactly 64 gives 2.
    double v = size + offset;
    while (v > 32 && n <= cell_list_size) {
        v -= 32;
        n++;
    }
    return n;
}

static void append_cell(cell_list& list, int limit, int32_t col, int32_t row, const level_map_record& map,
                        const tile_table_record& t)
{
    // Cells past the limit are dropped silently. The overlap list is filled row by row, so a body
    // too large loses its lowest cells first.
    if (list.count >= limit) return;
    list.col[list.count] = col;
    list.row[list.count] = row;
    list.cell[list.count] = cell_at(map, t, col, row);
    list.count++;
}

void probe_cells(const body_record& b, const level_map_record& map, const tile_table_record& t,
                 contacts_record& contacts)
{
    int nx = cells_spanned(b.width, b.x_off);
    int ny = cells_spanned(b.height, b.y_off);
    double next_x = b.x_off + b.vx + b.push_x;
    double next_y = b.y_off + b.vy + b.push_y;

    bool left = b.x_off >= 0 && next_x < 0;
    // nx * 32 is the right border of the last covered column. A box 20 wide at offset 11 ends at
    // 31; a speed of 2 takes it to 33, past 32, so the right side is listed.
    bool right = !left && nx * 32 >= b.width + b.x_off && nx * 32 < b.width + next_x;
    bool up = b.y_off >= 0 && next_y < 0 && b.vy < 0;
    // A box resting flush on a border needs only the slightest downward speed, such as one tick of
    // gravity, to list the floor below.
    bool down = !up && ny * 32 >= b.height + b.y_off && ny * 32 < b.height + next_y;

    contacts.overlap.count = 0;
    for (int r = b.row; r < b.row + ny; r++)
        for (int c = b.col; c < b.col + nx; c++) append_cell(contacts.overlap, cell_list_size, c, r, map, t);

    // Only the counts are reset, so entries beyond count may be left from an earlier probe.
    for (cell_list& side : contacts.side) side.count = 0;
    if (up)
        for (int i = 0; i < nx; i++) append_cell(contacts.side[0], side_list_size, b.col + i, b.row - 1, map, t);
    // The side lists follow the rows and columns covered now, so the cell diagonally off a corner
    // is in none of them.
    if (down)
        for (int i = 0; i < nx; i++) append_cell(contacts.side[1], side_list_size, b.col + i, b.row + ny, map, t);
    if (left)
        for (int j = 0; j < ny; j++) append_cell(contacts.side[2], side_list_size, b.col - 1, b.row + j, map, t);
    if (right)
        for (int j = 0; j < ny; j++) append_cell(contacts.side[3], side_list_size, b.col + nx, b.row + j, map, t);
}
