// Whole-level overviews: every level of the game folder drawn at once, its
// background stretched behind the whole map, both cell layers, every enemy
// at its start cell and the hero on his start marker, shown at half size.
#include <allegro.h>

#include <cstdio>
#include <string>

#include "effects/update.h"
#include "enemies/placement.h"
#include "enemies/rules.h"
#include "level/camera.h"
#include "level/level.h"
#include "render/world.h"
#include "review.h"
#include "base/alerts.h"
#include "base/files.h"
#include "base/game.h"

// The picture an enemy's start cell shows once the enemy has left it: water
// for the swimmers, nothing for the rest.
static int32_t cell_behind_enemy(int32_t cell, const tile_table_record& t)
{
    for (int k = 0; k < enemy_kind_count; k++)
        if (t.roles.enemy_first_sprite[k] == cell) return rules_of(k).lives_in_water ? t.roles.water_middle : -1;
    return -1;
}

static void draw_layer(game& g, BITMAP* canvas, bool front_pass)
{
    const tile_table_record& t = g.tile_table;
    const level_map_record& map = g.level_map;
    for (int r = 0; r < map.height; r++)
        for (int c = 0; c < map.width; c++) {
            int32_t cell = map.rows[r][c];
            if (attribute_of(t, cell) >= attr_enemy_start) cell = cell_behind_enemy(cell, t);
            if (cell < 0) continue;
            bool front = is_front_cell(cell, t);
            if (front != front_pass || (!g.sprite_bank.rle[cell] && !cell_bitmap(g.sprite_bank, cell))) continue;
            int x = c * 32, y = r * 32 + (drawn_low(cell, t, front) ? 2 : 0);
            draw_cell_picture(canvas, g.sprite_bank, cell, x, y);
            if (cell == t.roles.cannon_base && g.sprite_bank.sprites[cell + 1])
                rotate_sprite(canvas, g.sprite_bank.sprites[cell + 1], x - 4, y - 10, itofix(0));
        }
}

// Each start cell in turn becomes the one live enemy, drawn where the game
// would place it; the table never holds more than one.
static void draw_enemies_at_start(game& g, BITMAP* canvas, const camera_record& origin)
{
    const level_map_record& map = g.level_map;
    for (int r = 0; r < map.height; r++)
        for (int c = 0; c < map.width; c++) {
            int32_t cell = map.rows[r][c];
            if (attribute_of(g.tile_table, cell) < attr_enemy_start) continue;
            for (enemy_record& e : g.enemies) e.active = 0;
            place_enemy(c, r, cell, g);
            draw_enemies(canvas, g.sprite_bank, origin, g.enemies, g.enemy_kinds);
        }
    for (enemy_record& e : g.enemies) e.active = 0;
}

static std::string draw_level(game& g, int level, const std::string& path)
{
    load_level(level, g);
    const level_map_record& map = g.level_map;
    BITMAP* canvas = create_bitmap(map.width * 32, map.height * 32);
    BITMAP* half = create_bitmap(map.width * 16, map.height * 16);
    if (!canvas || !half) return "no memory for the overview of level " + std::to_string(level);
    BITMAP* bg = g.level_background;
    if (g.backdrop.w) {
        bg = create_bitmap(g.backdrop.w, g.backdrop.h);
        if (!bg) return "no memory for the background of level " + std::to_string(level);
        draw_backdrop(bg, g.backdrop, 0, 0);
    }
    stretch_blit(bg, canvas, 0, 0, bg->w, bg->h, 0, 0, canvas->w, canvas->h);
    if (bg != g.level_background) destroy_bitmap(bg);
    camera_record origin = g.camera;
    origin.col = origin.row = 0;
    origin.x_off = origin.y_off = 0.0;
    // the enemies of the first window were placed by the load: their start
    // cells go back into the map so that they are drawn with the rest
    for (enemy_record& e : g.enemies)
        if (e.active) g.level_map.rows[e.home_row][e.home_col] = g.tile_table.roles.enemy_first_sprite[e.kind];
    for (enemy_record& e : g.enemies) e.active = 0;
    draw_layer(g, canvas, false);
    draw_enemies_at_start(g, canvas, origin);
    draw_player(canvas, g.sprite_bank, g.player, origin, g.tile_table, false);
    draw_layer(g, canvas, true);
    stretch_blit(canvas, half, 0, 0, canvas->w, canvas->h, 0, 0, half->w, half->h);
    std::string err = write_png(half, path);
    destroy_bitmap(canvas);
    destroy_bitmap(half);
    return err;
}

std::string write_level_maps(game& g, const std::string& dir)
{
    for (int level = 1; level <= 10; level++) {
        std::string data;
        if (!read_whole_file(level_data_path(level), data)) continue;
        std::string err = draw_level(g, level, dir + "/level" + std::to_string(level) + ".png");
        if (!err.empty()) return err;
    }
    return "";
}
