// Loading a level: map, information, background, enemies and panel.
#include "level/level.h"

#include <algorithm>
#include <cstring>

#include "assets/sprites.h"
#include "enemies/placement.h"
#include "level/camera.h"
#include "panel/panel.h"
#include "render/turns.h"
#include "base/alerts.h"
#include "base/files.h"
#include "base/game.h"
#include "base/view.h"

// A cell whose sprite the tile list left out, or gave an enemy start or
// frames that the catalogue cannot back, is the tile list's fault: the
// message names "tilelst" rather than the level.
static std::string check_cell(int32_t v, int c, int r, const sprite_bank_record& bank, const tile_table_record& t,
                              const char* f)
{
    if (t.listed[v] != -1)
        return format_text("tilelst has no line for sprite %d, which level data file \"%s\" uses at cell (%d, %d)",
                           v, f, c, r);
    if (t.attribute[v] >= attr_enemy_start) {
        bool kind = false;
        for (int k = 0; k < enemy_kind_count; k++) kind |= t.roles.enemy_first_sprite[k] == v;
        if (!kind)
            return format_text("No enemy of sprite index %d exists at cell (%d, %d). (tilelst gives sprite %d "
                               "attribute %d, an enemy start, in level data file \"%s\")", v, c, r, v,
                               t.attribute[v], f);
        return "";
    }
    int w, h;
    if (!cell_picture_size(bank, v, w, h))
        return format_text("Level data file \"%s\": cell (%d, %d) holds sprite %d, which has no picture to draw",
                           f, c, r, v);
    for (int k = 1; k < t.anim_frames[v]; k++) {
        if (v + k >= sprite_slots || !cell_picture_size(bank, v + k, w, h))
            return format_text("tilelst gives sprite %d %d animation frames, but sprite %d has no picture to draw "
                               "(level data file \"%s\", cell (%d, %d))", v, t.anim_frames[v], v + k, f, c, r);
    }
    return "";
}

// Stops at the first bad cell in row order, so one message is reported even when several cells are
// wrong. The cell values must have passed the range test of parse_level_data first.
std::string check_level_cells(const level_map_record& map, const sprite_bank_record& bank,
                              const tile_table_record& t, const std::string& file_name)
{
    for (int r = 0; r < map.height; r++) {
        for (int c = 0; c < map.width; c++) {
            std::string err = check_cell(map.rows[r][c], c, r, bank, t, file_name.c_str());
            if (!err.empty()) return err;
        }
    }
    return "";
}

// Changes the map as well as the hero, and relies on check_start_marker having passed: without a
// marker nothing is reset, and one on the last row would write below the map. Each further marker
// repeats the whole reset, so the last one reached decides.
void place_player_at_start(level_map_record& map, player_record& p, camera_record& cam, tile_table_record& t)
{
    for (int r = 0; r < map.height; r++) {
        for (int c = 0; c < map.width; c++) {
            if (map.rows[r][c] != t.roles.player_front) continue;
            p.col = c;
            p.row = r;
            p.x_off = 0.0;
            // Offset plus height comes to 64, two cells of 32 pixels. A hero 60 high gets offset 4
            // and so ends at the bottom of the cell below the marker.
            p.y_off = 64 - p.height;
            p.vx = p.vy = 0.0;
            p.facing = facing_front;
            p.saved_facing = 0;
            p.invulnerable = 0;
            p.jumping = p.falling = p.on_ice = p.in_water = p.in_waterfall = p.in_cannon = 0;
            p.at_climbable = p.climbing = p.on_conveyor_right = p.on_conveyor_left = p.level_done = 0;
            p.anim_clock = 0.0;
            p.frame = 0;
            p.cannon_angle = 0;
            p.cannon_col = p.cannon_row = -1;
            p.fire_pose_ticks = 0;
            p.throw_angle = 32;
            p.stomp_chain = 0;
            for (int s = 0; s < spring_slot_count; s++) t.spring_active[s] = 0;
            // The camera is centred from the hero's new cell, so this follows the position
            // assignments.
            center_camera(map, p, cam);
            // The marker and the cell below become empty space, or the marker would remain in the
            // map as a tile. A second marker directly below is wiped before the scan reaches it:
            // with markers in rows 3 and 4 of one column, the hero stays in row 3.
            map.rows[r][c] = t.roles.empty_space;
            map.rows[r + 1][c] = t.roles.empty_space;
            t.tile_clock = 0;
        }
    }
}

// The start marker must exist and must not lie in the last row, whose cell
// below would be written.
std::string check_start_marker(const level_map_record& map, const tile_table_record& t,
                               const std::string& file_name)
{
    // The scan goes on after the first marker, because a later one on the last row must be refused
    // too.
    bool found = false;
    for (int r = 0; r < map.height; r++)
        for (int c = 0; c < map.width; c++) {
            if (map.rows[r][c] != t.roles.player_front) continue;
            if (r == map.height - 1)
                return format_text("Level data file \"%s\": the start marker at (%d, %d) is on the last row",
                                   file_name.c_str(), c, r);
            found = true;
        }
    if (!found) return format_text("Level data file \"%s\" has no start marker", file_name.c_str());
    return "";
}

// The cell pictures of the map's cells and their animation frames held,
// the last level's others let go.
static void hold_cells_of_map(const level_map_record& map, sprite_bank_record& bank, const tile_table_record& t)
{
    bool in_use[sprite_slots] = {};
    for (int r = 0; r < map.height; r++)
        for (int c = 0; c < map.width; c++) {
            int32_t v = map.rows[r][c];
            if (v < 0 || v >= sprite_slots) continue;
            for (int k = 0; k < std::max<int>(t.anim_frames[v], 1) && v + k < sprite_slots; k++) in_use[v + k] = true;
        }
    hold_level_cells(bank, in_use, t);
}

static void load_level_map(int level, game& g)
{
    std::string path = level_data_path(level), bytes;
    read_result r = read_file(path, { level_data_most }, bytes);
    if (!r) raise_error(read_refusal(format_text("Could not open level data file \"%s\"!", path.c_str()), path, r));
    std::string err = parse_level_data(bytes, path, g.level_map, level);
    if (err.empty()) hold_cells_of_map(g.level_map, g.sprite_bank, g.tile_table);
    if (err.empty()) err = check_level_cells(g.level_map, g.sprite_bank, g.tile_table, path);
    if (err.empty()) err = check_start_marker(g.level_map, g.tile_table, path);
    if (!err.empty()) raise_error(err);
}

void apply_level_info(const level_info& info, game& g)
{
    for (int k = 0; k < enemy_kind_count; k++) {
        g.enemy_kinds[k].hit_points = info.kind_values[k][0];
        g.enemy_kinds[k].speed = info.kind_values[k][1];
        g.enemy_kinds[k].spare = info.kind_values[k][2];
        g.enemy_kinds[k].contact_damage = info.kind_values[k][3];
    }
    level_map_record& map = g.level_map;
    map.message_count = info.message_count;
    for (int k = 0; k < info.message_count; k++) {
        map.message_col[k] = info.message_col[k];
        map.message_row[k] = info.message_row[k];
        map.message_text[k] = expand_message(info.message_raw[k].c_str(), g.player, map);
    }
    g.door_count = info.door_count;
    for (int k = 0; k < info.door_count; k++) {
        g.doors[k] = info.doors[k];
        if (info.door_invalid[k]) show_alert("Invalid door!");
    }
}

static std::string read_level_info(int level, game& g)
{
    std::string path = level_info_path(level), bytes;
    read_result r = read_file(path, { level_info_most }, bytes);
    if (!r)
        raise_error(read_refusal(format_text("Could not open level information file \"%s\"!", path.c_str()), path, r));
    static level_info info;
    info = level_info{};
    std::string err = parse_level_info(bytes, path, info);
    if (!err.empty()) raise_error(err);
    apply_level_info(info, g);
    return info.background;
}

static void load_background(const std::string& name, int level, game& g)
{
    char path[2100];
    std::snprintf(path, sizeof path, "Levels/%s", name.c_str());
    fix_filename_slashes(path);
    std::string info = level_info_path(level);
    if (!artwork_has(path))
        fatal_message(format_text("Couldn't find artwork in datafile!\n%s names the background \"%s\", which "
                                  "artwork.dat does not hold", info.c_str(), name.c_str()));
    // One background in memory at a time: the last level's is freed before
    // this one is read, unless it is the same picture.
    if (g.backdrop.w && std::strcmp(g.backdrop.name, path) == 0) return;
    free_backdrop(g.backdrop);
    BITMAP* previous = g.level_background;
    g.level_background = nullptr;
    if (previous && previous != artwork_in_memory(path)) release_artwork(previous);
    if (std::strlen(path) < sizeof g.backdrop.name && read_artwork_backdrop(path, g.backdrop)) {
        std::strcpy(g.backdrop.name, path);
        return;
    }
    BITMAP* b = load_artwork(path, 0);
    if (!b)
        fatal_message(format_text("Couldn't load level background bitmap %s (named by %s; artwork.dat holds no "
                                  "bitmap by that name)", path, info.c_str()));
    g.level_background = b;
}

void load_level(int level, game& g)
{
    if (g.level_map.width != 0 && g.level_map.height != 0) free_level_map(g.level_map);
    // The turns the last level drew are made again as this one draws them:
    // kept from level to level, every world's planks, cannons and swims
    // would add up over a whole game.
    forget_turned_pictures();
    load_level_map(level, g);
    clear_panel(g.status_panel, g.panel_content);
    place_player_at_start(g.level_map, g.player, g.camera, g.tile_table);
    std::string background = read_level_info(level, g);
    load_background(background, level, g);
    for (enemy_record& e : g.enemies) e.active = 0;
    for (effect_record& e : g.effects) e.active = 0;
    place_enemies_in_rect(g.camera.col, g.camera.row, g.camera.col + view_w() / 32, g.camera.row + view_h() / 32, g);
    redraw_panel(g, panel_level_start | (g.player.weapon != weapon_none ? panel_level_start_weapon : 0));
}
