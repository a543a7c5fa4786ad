/*
 * Sets up the hero's record, copies it out as bytes, packs his may-move bits and keeps positions
 * normalised as a cell plus an offset within it. The wrapping first takes large offsets in one
 * step, then finishes with short loops.
 */
#include "player/player.h"

#include <cmath>
#include <cstring>

void player_defaults(player_record& p)
{
    // Clears the padding too, which player_to_bytes copies along with the fields.
    std::memset(&p, 0, sizeof p);
    p.walk_speed = 2.0;
    p.speed2 = 2.0;
    p.swim_speed_x = 1.0;
    p.swim_speed_y = 1.0;
    p.facing = facing_front;
    p.swim_width = 20;
    p.swim_height = 50;
    p.margin_top = 3;
    p.margin_bottom = 2;
    p.margin_left = 6;
    p.margin_right = 8;
    p.reserved_a = 8;
    p.reserved_b = 8;
    p.cannon_col = -1;
    p.cannon_row = -1;
    p.level = 2;
    p.health = 150;
    p.max_health = 150;
    p.lives = 5;
    p.max_lives = 99;
    p.max_score = 99999;
    p.max_oxygen = 150;
    p.throw_angle = 32;
    std::strcpy(p.name, "Sir");
}

void player_to_bytes(const player_record& p, unsigned char out[440])
{
    std::memcpy(out, &p, 440);
}

// Offsets far outside a cell (or not numbers at all) are carried in one step,
// so that a runaway value can never keep the loops below busy.
static void carry_far(int32_t& cell, double& off)
{
    if (!std::isfinite(off)) { off = 0.0; return; }
    if (off > -1024.0 && off < 1024.0) return;
    // Example: an offset of 2000 gives whole = 62, so the cell moves by 62 and 16 remains.
    double whole = std::floor(off / 32.0);
    cell += (int32_t)whole;
    off -= whole * 32.0;
}

void wrap_cell_coords(int32_t& col, int32_t& row, double& x_off, double& y_off)
{
    carry_far(col, x_off);
    carry_far(row, y_off);
    while (x_off < 0) { x_off += 32; col--; }
    while (y_off < 0) { y_off += 32; row--; }
    while (x_off >= 32) { x_off -= 32; col++; }
    while (y_off >= 32) { y_off -= 32; row++; }
}

move_bits unpack_contact_bits(const player_record& p)
{
    return { (p.contact & 1) != 0, (p.contact & 2) != 0, (p.contact & 4) != 0, (p.contact & 8) != 0 };
}

void pack_contact_bits(player_record& p, int up, int down, int left, int right)
{
    // Only -1 counts as open: up and right open give 1 + 8 = 9.
    p.contact = (int8_t)((up == -1 ? 1 : 0) | (down == -1 ? 2 : 0) | (left == -1 ? 4 : 0) | (right == -1 ? 8 : 0));
}
