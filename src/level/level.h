// Level files: the binary map ("Levels/levelN.dat") and the information file
// ("Levels/levelN.inf") with the background, enemy values, messages and doors.
#pragma once
#include <allegro.h>
#include <cstdint>
#include <string>

#include "enemies/enemy_table.h"
#include "player/player.h"

struct game;

// The game's levels are numbered 1 to 10.
constexpr int first_level = 1;
constexpr int last_level = 10;

constexpr int message_slots = 50;
constexpr int door_slots = 200;
constexpr int level_name_field = 50;
constexpr int level_header_size = 62;
// The most cells a map may have (width x height).
constexpr int64_t level_cell_limit = 16 * 1024 * 1024;
// The most bytes a level data file can hold: the header and the most cells.
constexpr size_t level_data_most = level_header_size + 4 * (size_t)level_cell_limit;
// An information file holds 18 lines, 50 messages and a door line of fewer
// than 5000 characters each, and comment lines: 4 MiB is far more than any.
constexpr size_t level_info_most = 4u << 20;

// The largest hit points, speed and contact damage an information file may
// give an enemy kind, either way: no level needs more than a few, and beyond
// some millions the arithmetic of play overflows.
constexpr int32_t enemy_value_limit = 1000000;

struct level_map_record {
    int32_t width, height;
    int32_t reserved;
    char* name;
    int32_t** rows;
    int32_t message_count;
    char* message_text[message_slots];
    int32_t message_col[message_slots];
    int32_t message_row[message_slots];
};

struct door_record {
    int32_t src_col, src_row;
    int32_t target_level;
    int32_t target_col, target_row;
};

// The decoded information file.
struct level_info {
    std::string background;
    int32_t kind_values[enemy_kind_count][4];   // hit points, speed, spare, contact damage
    int message_count;
    int32_t message_col[message_slots], message_row[message_slots];
    std::string message_raw[message_slots];    // text after ')', line end included
    int door_count;
    door_record doors[door_slots];
    bool door_invalid[door_slots];               // a negative value ("Invalid door!")
};

// Writes the level number's digits, no leading zeros ("" for 0).
void level_number_text(char* buffer, int level);
std::string level_data_path(int level);
std::string level_info_path(int level);

// Parses a level data file from memory into the map (rows allocated here).
// Answers "" or a message naming the file; level is the number a failed row
// allocation reports.
std::string parse_level_data(const std::string& bytes, const std::string& file_name,
                             level_map_record& map, int level = 0);

// The bytes of a level data file: the name in a 50-byte field (cut to 49
// characters, NUL-filled), width, height and reserved, then the cells row by
// row, all little-endian signed 32-bit. The level compiler writes levels with
// it and the checkpoint writes its map image with it.
std::string write_level_data(const char* name, int32_t width, int32_t height, int32_t reserved,
                             const int32_t* const* rows);
std::string write_level_data(const level_map_record& map);

// The map image: the level as its data file lays it out, with every live
// enemy put back on the cell it was placed from, so enemies alive at the
// checkpoint would be placed again and killed ones would not.
std::string map_image_bytes(const level_map_record& map, const enemy_record enemies[enemy_slot_count],
                            const enemy_kind_record enemy_kinds[enemy_kind_count]);

// Parses an information file from memory. Answers "" or a message naming the file.
std::string parse_level_info(const std::string& bytes, const std::string& file_name,
                             level_info& info);

// Puts a parsed information file into the loaded level: the enemy kinds'
// values, the messages (expanded) and the doors, warning "Invalid door!" for
// each door with a negative value.
void apply_level_info(const level_info& info, game& g);

// Parses one door line; answers the number of doors, or -1 with err set.
int parse_door_line(door_record doors[door_slots], bool invalid[door_slots],
                    const std::string& line, std::string& err);

// '^l' becomes the level name, '^p' the hero's name, '^' + any other
// character is dropped. The result is a new heap string (free with delete[]).
char* expand_message(const char* text, const player_record& p, const level_map_record& map);

// Frees the map's name, messages and rows, and leaves it empty.
void free_level_map(level_map_record& map);

// Checks each cell against the sprite catalogue: every value in 0..499, every
// drawn cell with a picture for each of its frames, every enemy start cell the
// first frame of a kind. "" or a message naming the file and the cell.
struct sprite_bank_record;
std::string check_level_cells(const level_map_record& map, const sprite_bank_record& bank,
                              const tile_table_record& t, const std::string& file_name);

// The start marker must exist and must not lie on the last row, whose cell
// below is cleared. "" or a message naming the file.
std::string check_start_marker(const level_map_record& map, const tile_table_record& t,
                               const std::string& file_name);

// Puts the hero on the last start marker in row order and centres the camera.
struct camera_record;
void place_player_at_start(level_map_record& map, player_record& p, camera_record& cam,
                           tile_table_record& t);

// Loads level number level: map, information, background, enemies of the
// first window, status panel. Any problem ends the program with a message.
void load_level(int level, game& g);
