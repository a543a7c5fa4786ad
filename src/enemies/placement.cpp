#include "enemies/placement.h"

#include "enemies/rules.h"
#include "level/camera.h"
#include "base/alerts.h"
#include "base/game.h"

static int kind_of_cell(const tile_table_record& t, int32_t cell)
{
    for (int k = 0; k < enemy_kind_count; k++)
        if (t.roles.enemy_first_sprite[k] == cell) return k;
    return -1;
}

static int free_enemy_slot(const enemy_record enemies[enemy_slot_count])
{
    for (int i = 0; i < enemy_slot_count; i++)
        if (enemies[i].active == 0) return i;
    return -1;
}

// The hit box rests on the bottom edge of the rows it spans.
static double resting_y_off(int height)
{
    // For height 40 the span is 64 pixels, so the offset is 24; for height 20 the span is 32 and
    // the offset 12.
    for (int b = 32; b <= 160; b += 32)
        if (b >= height) return b - height;
    return 160 - height;
}

void place_enemy(int32_t col, int32_t row, int32_t cell, game& g)
{
    if (!in_map(g.level_map, col, row)) return;
    int k = kind_of_cell(g.tile_table, cell);
    if (k < 0) raise_error(format_text("No enemy of sprite index %d exists at cell (%d, %d).", cell, col, row));
    int i = free_enemy_slot(g.enemies);
    if (i < 0) raise_error(format_text("No inactive enemy index could be found (out of %d).", enemy_slot_count));
    const enemy_kind_record& kind = g.enemy_kinds[k];
    enemy_record& e = g.enemies[i];
    // remove_when_far frees a slot by its active flag alone, so old timers and contact bits must
    // be wiped here.
    e = enemy_record{};
    e.active = -1;
    e.col = e.home_col = col;
    e.row = e.home_row = row;
    e.kind = k;
    e.hit_points = kind.hit_points;
    e.x_off = 0.0;
    e.y_off = resting_y_off(kind.height);
    e.facing = screen_x(col, 0.0, g.camera) > screen_x(g.player.col, g.player.x_off, g.camera) ? facing_left : facing_right;
    e.vx = e.facing == facing_left ? -kind.speed : kind.speed;
    const enemy_rules& rules = rules_of(k);
    e.vy = rules.gravity ? 0.075 : 0.0;
    if (rules.toward_hero == hero_rule::wrap) {
        // The ghost drifts in falling down and to the left, whichever way it faces.
        e.vx = -1.5;
        e.vy = 4.0;
    }
    const role_slots& roles = g.tile_table.roles;
    // Clearing the start cell keeps a second scan from placing the same enemy again; water
    // dwellers leave water behind, not an empty hole.
    set_cell(g.level_map, col, row, rules.lives_in_water ? roles.water_middle : roles.empty_space);
}

void place_enemies_in_rect(int32_t first_col, int32_t first_row, int32_t last_col, int32_t last_row, game& g)
{
    for (int32_t r = first_row; r <= last_row; r++)
        for (int32_t c = first_col; c <= last_col; c++) {
            int32_t cell = cell_at(g.level_map, g.tile_table, c, r);
            if (attribute_of(g.tile_table, cell) >= attr_enemy_start) place_enemy(c, r, cell, g);
        }
}
