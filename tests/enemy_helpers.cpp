/*
 * Puts the hero and enemies at pixel positions on a small test map. A position is stored as a
 * 32-pixel cell plus an offset, so x = 70 becomes column 2 and offset 6, and the readers join them
 * again. Pixel values must not be negative, since % would then give a negative offset.
 */
#include "enemy_helpers.h"

#include "enemies/placement.h"

std::unique_ptr<game> enemy_game(const std::vector<std::string>& rows, int hx, int hy)
{
    auto g = hero_game(rows, hx / 32, hy / 32, hx % 32, hy % 32);
    g->camera.col = g->camera.row = 0;
    g->camera.x_off = g->camera.y_off = 0.0;
    for (enemy_kind_record& k : g->enemy_kinds) {
        k.speed = 1.0;
        k.hit_points = 1;
        k.contact_damage = 10;
    }
    return g;
}

int put_enemy(game& g, int kind, int x, int y, double vx, double vy)
{
    // The cell's value is kept and put back, so the map stays as the test wrote it whatever
    // placing does to the cell.
    int32_t keep = g.level_map.rows[y / 32][x / 32];
    place_enemy(x / 32, y / 32, g.tile_table.roles.enemy_first_sprite[kind], g);
    g.level_map.rows[y / 32][x / 32] = keep;
    // An active of -1 marks a slot in use. When several enemies share a home cell, the highest
    // slot is taken.
    for (int i = enemy_slot_count - 1; i >= 0; i--) {
        enemy_record& e = g.enemies[i];
        if (e.active != -1 || e.home_col != x / 32 || e.home_row != y / 32) continue;
        e.col = x / 32;
        e.row = y / 32;
        e.x_off = x % 32;
        e.y_off = y % 32;
        e.vx = vx;
        e.vy = vy;
        e.facing = vx < 0 ? facing_left : facing_right;
        return i;
    }
    return -1;
}

int enemy_x(const game& g, int slot)
{
    return (int)(g.enemies[slot].col * 32 + g.enemies[slot].x_off);
}

int enemy_y(const game& g, int slot)
{
    return (int)(g.enemies[slot].row * 32 + g.enemies[slot].y_off);
}

void move_hero_to(game& g, int x, int y)
{
    g.player.col = x / 32;
    g.player.row = y / 32;
    g.player.x_off = x % 32;
    g.player.y_off = y % 32;
}

int kind_width(const game& g, int kind)
{
    return g.enemy_kinds[kind].width;
}

int kind_height(const game& g, int kind)
{
    return g.enemy_kinds[kind].height;
}

std::vector<int> effects_of(const game& g, int32_t sprite)
{
    std::vector<int> found;
    for (int i = 0; i < effect_slot_count; i++)
        if (g.effects[i].active == -1 && g.effects[i].sprite == sprite) found.push_back(i);
    return found;
}
