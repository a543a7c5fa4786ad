#include "level/doors.h"

#include "base/game.h"
#include "base/requests.h"
#include "level/camera.h"
#include "panel/panel.h"

constexpr int door_picture_states = 4;   // a wooden door's next state is 4 pictures on

// ---- finding and checking ---------------------------------------------------

int find_door(const player_record& p, const door_record doors[door_slots], int32_t door_count)
{
    // The column to the left counts too, provided his body does not reach out of his own column: a
    // width of 20 at offset 7 ends at 27, below 32. That lets him use a door while standing one
    // cell right of its source cell.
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
    // k goes across and then down, so k = 2 is one row below the source cell in the same column.
    // shift_door_block changes all four cells unchecked, which is why the whole block must be
    // there.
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

void shift_door_block(level_map_record& map, int32_t c, int32_t r, int dir)
{
    for (int k = 0; k < 4; k++) map.rows[r + k / 2][c + k % 2] += dir * door_picture_states;
}

// How often a locked door rattles while a hero without a key tries it.
constexpr int locked_rattle_ticks = 40;

void ask_for_door(game& g)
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
        // Without a key the door rattles, now and then while Up is held.
        if (p.keys <= 0) {
            if (g.tick_count % locked_rattle_ticks == 0) raise_cue(g, cue_door_locked);
            return;
        }
        p.keys -= 1;
        redraw_panel(g, panel_keys);
        shift_door_block(g.level_map, d.src_col, d.src_row, +1);   // unlocked for good
    }
    request_record& r = raise_request(g, request_door);
    r.door = d;
    r.wooden = (locked || shut) ? -1 : 0;
}
