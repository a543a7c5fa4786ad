// The checkpoint file ("save1.dat": the restart cell and the hero's block)
// and the map image written beside it ("save2.dat").
#pragma once
#include <cstdint>
#include <string>

#include "assets/tiles.h"
#include "enemies/enemy_table.h"
#include "level/level.h"
#include "player/player.h"

struct game;
struct camera_record;

constexpr const char* checkpoint_file = "save1.dat";
constexpr const char* map_image_file = "save2.dat";
constexpr int hero_block_offset = 8;
constexpr int hero_block_size = 440;
constexpr int checkpoint_size = hero_block_offset + hero_block_size;   // 448

// What a checkpoint brings back: the restart cell and the hero fields read
// from his block (the other bytes of the block are never read).
struct checkpoint_record {
    int32_t col, row;
    int32_t level, health;
    int8_t weapon, last_fired;
    int32_t ammo, max_ammo, keys;
};

// The 448 bytes of the checkpoint file: column, row, then the hero's block.
std::string checkpoint_bytes(int32_t col, int32_t row, const player_record& p);

// Reads a checkpoint from the file's bytes; false when they are too short.
// Bytes past the 448th are never read: a file with more still restores.
bool parse_checkpoint(const std::string& bytes, checkpoint_record& out);

// "" when the checkpoint belongs to the loaded level, the hero carried no
// fewer than no keys and its cell lies in the map, otherwise a message naming
// the checkpoint file.
std::string check_checkpoint(const checkpoint_record& c, int32_t loaded_level, const level_map_record& map);


// Writes the checkpoint file with (col, row) as the restart cell, then the
// map image (map_image_bytes, level/level.h). A file that cannot be written
// ends the program with a message.
// The same from bytes already made: the checkpoint file's, then the map image's.
void write_snapshot_files(const std::string& checkpoint, const std::string& map_image);
void save_snapshot(const level_map_record& map, const player_record& p, const enemy_record enemies[enemy_slot_count],
                   const enemy_kind_record enemy_kinds[enemy_kind_count], int32_t col, int32_t row);

// Puts the hero on a checked checkpoint with what he carried there: the
// checkpoint marker under him is emptied, he stands a row higher over
// anything but empty space, and the camera is centred on him. Answers the
// panel parts to redraw.
int put_hero_on_checkpoint(const checkpoint_record& c, level_map_record& map, const tile_table_record& t,
                           player_record& p, camera_record& cam);

// Fruit, coffee and hearts taken before the checkpoint, and the crates of
// them broken before it, are as the checkpoint's map image has them: gone,
// or (a crate) what it held, still lying there. Weapons, keys, air and every
// other cell stay as the level file has them: a weapon is lost with a life
// and must lie there again, and a key must come back with the door the
// reload has locked again. Nothing changes when the image is of another size.
void keep_taken_keepsakes(level_map_record& map, const level_map_record& image, const role_slots& r);

// Reloads the hero's level from its level files and puts him on the last
// checkpoint with the keys, ammunition and weapon he had there. What he took
// for good before it stays taken (keep_taken_keepsakes, by the map image the
// checkpoint wrote; an image that cannot be read, or of another level,
// keeps nothing).
void restore_snapshot(game& g);
// The same from a checkpoint's and a map image's bytes (a recorded life's)
// instead of the files.
void restore_snapshot_from(game& g, const std::string& checkpoint, const std::string& map_image);

// The map image file's bytes as the restore reads them ("" when it cannot be
// read: then nothing taken is kept).
std::string read_map_image_file();
