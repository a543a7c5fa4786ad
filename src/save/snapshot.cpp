#include "save/snapshot.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "level/camera.h"
#include "panel/panel.h"
#include "base/alerts.h"
#include "base/bytes.h"
#include "base/files.h"
#include "base/game.h"
#include "effects/pool.h"
#include "effects/weapons.h"

// Offsets of the fields read back, within the hero's block.
constexpr int block_level = 148;
// Counted from the start of the block, so health lies at file byte 8 + 152 = 160. These offsets
// must agree with where player_to_bytes puts the fields.
constexpr int block_health = 152;
constexpr int block_weapon = 188;
constexpr int block_last_fired = 189;
constexpr int block_ammo = 200;
constexpr int block_max_ammo = 204;
constexpr int block_keys = 208;

std::string checkpoint_bytes(int32_t col, int32_t row, const player_record& p)
{
    std::string out;
    // Column and row take four bytes each, which is why the block starts at hero_block_offset, 8.
    put_le32(out, col);
    put_le32(out, row);
    unsigned char block[hero_block_size];
    player_to_bytes(p, block);
    out.append((const char*)block, hero_block_size);
    return out;
}

bool parse_checkpoint(const std::string& bytes, checkpoint_record& out)
{
    // One length test covers every read below: the furthest, keys, ends at 8 + 208 + 4 = 220 of
    // the 448 bytes. On failure out is left untouched.
    if (bytes.size() < (size_t)checkpoint_size) return false;
    const size_t b = hero_block_offset;
    out.col = read_le32(bytes, 0);
    out.row = read_le32(bytes, 4);
    out.level = read_le32(bytes, b + block_level);
    out.health = read_le32(bytes, b + block_health);
    // The cast to int8_t keeps a negative value negative even where plain char is unsigned.
    out.weapon = (int8_t)bytes[b + block_weapon];
    out.last_fired = (int8_t)bytes[b + block_last_fired];
    out.ammo = read_le32(bytes, b + block_ammo);
    out.max_ammo = read_le32(bytes, b + block_max_ammo);
    out.keys = read_le32(bytes, b + block_keys);
    return true;
}

std::string check_checkpoint(const checkpoint_record& c, int32_t loaded_level, const level_map_record& map)
{
    if (c.level != loaded_level)
        return format_text("The snapshot file %s belongs to level %d, but level %d is being played", checkpoint_file,
                           c.level, loaded_level);
    // Keys are counted up from none: fewer than none opened locked doors
    // for free, and counting down from the bottom of an int overflowed.
    if (c.keys < 0)
        return format_text("The snapshot file %s says the hero carried %d keys", checkpoint_file, c.keys);
    if (!in_map(map, c.col, c.row))
        return format_text("The snapshot file %s puts the checkpoint at cell (%d, %d), outside the %d x %d map of "
                           "level %d",
                           checkpoint_file, c.col, c.row, map.width, map.height, loaded_level);
    return "";
}

static void write_snapshot_file(const char* path, const std::string& bytes)
{
    // The stepwise call tells a file that could not be created from one that could not be filled,
    // so each case gets its own message.
    write_outcome w = write_file_atomically_step(path, bytes);
    if (w == write_not_created)
        raise_error(format_text("Could not open the snapshot file  for write access!\n%s: %s", path, std::strerror(errno)));
    if (w == write_not_written)
        raise_error(format_text("Could not write to the snapshot file!\n%s: %s", path, std::strerror(errno)));
}

void write_snapshot_files(const std::string& checkpoint, const std::string& map_image)
{
    write_snapshot_file(checkpoint_file, checkpoint);
    write_snapshot_file(map_image_file, map_image);
}

void save_snapshot(const level_map_record& map, const player_record& p, const enemy_record enemies[enemy_slot_count],
                   const enemy_kind_record enemy_kinds[enemy_kind_count], int32_t col, int32_t row)
{
    write_snapshot_files(checkpoint_bytes(col, row, p), map_image_bytes(map, enemies, enemy_kinds));
}

static checkpoint_record read_checkpoint()
{
    std::string bytes;
    read_result r = read_file(checkpoint_file, { .most = checkpoint_size, .keep_first = true, .player_file = true },
                              bytes);
    if (!r)
        raise_error(read_refusal(r.outcome == read_failed ? "Could not read from the snapshot file!"
                                                          : "Could not open the snapshot file  for read access!",
                                 checkpoint_file, r));
    checkpoint_record c{};
    if (!parse_checkpoint(bytes, c))
        raise_error(format_text("Could not read from the snapshot file!\n%s holds %zu bytes; a checkpoint has %d",
                                checkpoint_file, bytes.size(), checkpoint_size));
    return c;
}

// The hero stands on the checkpoint cell in the front view, at rest, with
// what he carried there.
static void set_hero_from_checkpoint(player_record& p, const checkpoint_record& c)
{
    p.col = c.col;
    p.row = c.row;
    p.x_off = 0.0;
    // y_off and height add up to 64: a hero 60 high gets an offset of 4.
    p.y_off = 64 - p.height;
    p.facing = facing_front;
    p.saved_facing = facing_right;
    p.vx = p.vy = 0.0;
    p.fire_pose_ticks = 0;
    p.cartwheel = 0;
    p.level = c.level;
    p.health = c.health;
    p.weapon = c.weapon;
    p.last_fired = c.last_fired;
    p.ammo = c.ammo;
    p.max_ammo = c.max_ammo;
    p.keys = c.keys;
    p.shown_health = 0;
}

int put_hero_on_checkpoint(const checkpoint_record& c, level_map_record& map, const tile_table_record& t,
                           player_record& p, camera_record& cam)
{
    set_hero_from_checkpoint(p, c);
    // The checkpoint marker the level file brought back is gone.
    set_cell(map, c.col, c.row, t.roles.empty_space);
    // Two cells tall, the hero stands one row higher over anything but empty space.
    if (cell_at(map, t, c.col, c.row + 1) != t.roles.empty_space) p.row -= 1;
    // Centred only now that the row is final: a checkpoint at row 10 with ground in row 11 leaves
    // p.row at 9.
    center_camera(map, p, cam);
    // The life parts are redrawn each time; the weapon and key parts join the mask only when he
    // carries some.
    int mask = panel_life_icon | panel_life_bar | panel_lives;
    if (p.weapon != weapon_none) mask |= panel_weapon_icon | panel_ammo_bar;
    if (p.keys > 0) mask |= panel_keys;
    return mask;
}

// Fruit, coffee and hearts: what is taken for good.
static bool is_keepsake(const role_slots& r, int32_t cell)
{
    return cell == r.apple_little || cell == r.bananas || cell == r.grapes || cell == r.watermelon ||
           cell == r.coffee || cell == r.heart;
}

void keep_taken_keepsakes(level_map_record& map, const level_map_record& image, const role_slots& r)
{
    if (image.width != map.width || image.height != map.height) return;
    for (int32_t row = 0; row < map.height; row++)
        for (int32_t col = 0; col < map.width; col++) {
            int32_t here = map.rows[row][col], then = image.rows[row][col];
            int crate = here - r.crate;
            bool crate_of_keepsakes = crate >= 0 && crate <= 12 && is_keepsake(r, crate_content(r, crate));
            if (is_keepsake(r, here) && then == r.empty_space) set_cell(map, col, row, then);
            if (crate_of_keepsakes && (then == r.empty_space || then == crate_content(r, crate)))
                set_cell(map, col, row, then);
        }
}

std::string read_map_image_file()
{
    std::string bytes;
    if (!read_file(map_image_file, { .most = level_data_most, .player_file = true }, bytes)) bytes.clear();
    return bytes;
}

// The map image of the last checkpoint, when it can be read and belongs to
// the level loaded; otherwise nothing is kept.
static void keep_what_was_taken(level_map_record& map, const std::string& bytes, const role_slots& r)
{
    level_map_record image{};
    if (parse_level_data(bytes, map_image_file, image).empty() && image.name && map.name &&
        std::strcmp(image.name, map.name) == 0)
        keep_taken_keepsakes(map, image, r);
    free_level_map(image);
}

static void restore_snapshot_with(game& g, const std::string* checkpoint, const std::string* map_image)
{
    player_record& p = g.player;
    load_level(p.level, g);
    keep_what_was_taken(g.level_map, map_image ? *map_image : read_map_image_file(), g.tile_table.roles);
    checkpoint_record c{};
    if (!checkpoint) c = read_checkpoint();
    else if (!parse_checkpoint(*checkpoint, c)) raise_error("The recorded checkpoint is too short");
    std::string err = check_checkpoint(c, p.level, g.level_map);
    if (!err.empty()) raise_error(err);
    // A life that starts at a flag (not at the level's start) sees it waving.
    bool at_flag = g.level_map.rows[c.row][c.col] == g.tile_table.roles.checkpoint;
    redraw_panel(g, put_hero_on_checkpoint(c, g.level_map, g.tile_table, p, g.camera));
    if (at_flag) show_kept_flag(c.col, c.row, g.tile_table.roles.checkpoint_kept, g.effects, g.sprite_bank);
}

void restore_snapshot(game& g)
{
    restore_snapshot_with(g, nullptr, nullptr);
}

void restore_snapshot_from(game& g, const std::string& checkpoint, const std::string& map_image)
{
    restore_snapshot_with(g, &checkpoint, &map_image);
}
