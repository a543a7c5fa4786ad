// The sprite catalogue: every picture by sprite index, from "sprlst" and the
// artwork datafile.
#pragma once
#include <allegro.h>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assets/backdrop.h"
#include "assets/masked.h"
#include "assets/tiles.h"
#include "enemies/enemy_table.h"
#include "player/player.h"

constexpr int sprite_list_line_max = 2000;
// The sprite list and the tile list name one picture a line, 500 at most:
// 4 MiB is far more than either can use.
constexpr size_t picture_list_most = 4u << 20;

struct sprite_bank_record {
    BITMAP* sprites[sprite_slots];
    // Null for an opaque or dense cell no role reaches: it is drawn from its
    // bitmap (opaque, dense) alone.
    RLE_SPRITE* rle[sprite_slots];
    uint8_t sprite_kind[sprite_slots];   // 255: draw as a cell (RLE form or kept bitmap); 0: the bitmap
    // Map cell pictures without a transparent pixel, kept as bitmaps: a blit
    // puts the same pixels as their RLE form at a fraction of the cost (null
    // for every other picture).
    BITMAP* opaque[sprite_slots];
    // Map cell pictures with a few transparent pixels (a quarter of them or
    // fewer, like the water's surface), kept as bitmaps: copying them with
    // their mask puts the same pixels as their RLE form, faster (else null).
    BITMAP* dense[sprite_slots];
    int8_t blank[sprite_slots];          // -1: a map cell picture with no pixel to draw
    // Every picture kept as a bitmap, with each row's run from its first to
    // its last pixel to draw found once: drawn with its mask this way, it
    // puts the same pixels as draw_sprite and its flipped forms (else null).
    masked_picture* masked[sprite_slots];
};

// An opaque or dense map cell's kept bitmap, else null.
inline BITMAP* cell_bitmap(const sprite_bank_record& bank, int i)
{
    return bank.opaque[i] ? bank.opaque[i] : bank.dense[i];
}

// The size of a picture of kind 255 (map cells and the effects drawn like
// them): its RLE form's, or its kept bitmap's when it keeps no RLE form.
// False when it has neither.
inline bool cell_picture_size(const sprite_bank_record& bank, int i, int& w, int& h)
{
    if (const RLE_SPRITE* r = bank.rle[i]) {
        w = r->w;
        h = r->h;
        return true;
    }
    if (const BITMAP* b = cell_bitmap(bank, i)) {
        w = b->w;
        h = b->h;
        return true;
    }
    return false;
}

// How many of the picture's pixels are its mask colour; -1 when it is not a
// memory bitmap (its pixels are not read).
int transparent_pixel_count(BITMAP* b);

// Splits a text list ("sprlst", "tilelst") into lines, each cut at its first
// carriage return and line feed. A final line without a line feed counts; an
// empty file has no lines. The views point into bytes.
std::vector<std::string_view> list_line_views(std::string_view bytes);

// The same lines as strings of their own.
std::vector<std::string> split_list_lines(const std::string& bytes);

bool starts_with(std::string_view s, std::string_view prefix);

// Stores index in the role slot named by the picture name; false when the
// name gives no role.
bool assign_role(std::string_view name, int index, tile_table_record& t);

// mode -1 checks and keeps the datafile name open and answers null; any other
// mode looks a picture up in the kept datafile (after "Images" or "Levels" and
// any slashes), reading its pixels on the first look-up, and ends the program
// when it is missing or cannot be read.
BITMAP* load_artwork(const std::string& name, int mode);

// True when the kept datafile holds an object for the path (as load_artwork
// looks it up).
bool artwork_has(const std::string& path);

// The picture name load_artwork looks up for a path ("Images\\key.bmp" -> "key.bmp").
std::string artwork_object_name(const std::string& path);

// Uses a datafile already loaded (tests), which stays the caller's; an artwork
// file load_artwork opened is freed first. load_artwork with mode -1 opens one.
void set_artwork_datafile(DATAFILE* d);

// The picture for a path when its pixels are already in memory, else null.
BITMAP* artwork_in_memory(const std::string& path);

// Frees a picture load_artwork answered when the artwork can read it again
// (the artwork file the game opens); the next load_artwork of its name reads
// it anew. Pictures of a datafile loaded whole stay.
void release_artwork(BITMAP* b);

// The picture for a path as a backdrop (at most 16 colours), read straight
// from the file when it waits there (the game's artwork at 32 bpp) without
// its bitmap being made. False, with nothing kept, when it has more colours,
// is no bitmap or is already in memory (at other depths every picture is,
// and a backdrop would sit beside it); a file that no longer holds it ends
// the program with a message.
bool read_artwork_backdrop(const std::string& path, backdrop_record& b);

// What the catalogue needs of a picture, so that building it can be tested
// without a datafile: lookup answers the bitmap for a name, or null.
typedef BITMAP* (*picture_lookup)(const std::string& name);

// Hands back a picture the catalogue keeps no use for.
typedef void (*picture_release)(BITMAP* b);

// Builds the catalogue from the sprite list bytes. Answers "" on success or a
// message naming what is wrong (too many lines, too many enemy kinds, ...).
// Map cell pictures drawn only from their RLE form go to release, if given.
// With hold_by_level (and release: the game's artwork read from its file),
// map cells no role reaches are not read here: hold_level_cells reads those
// a level uses.
std::string build_sprite_catalogue(const std::string& sprlst_bytes, picture_lookup lookup,
                                   sprite_bank_record& bank, player_record& p,
                                   enemy_kind_record kinds[enemy_kind_count],
                                   tile_table_record& t, picture_release release = nullptr,
                                   bool hold_by_level = false);

// For a catalogue built with hold_by_level: reads the pictures of the cells
// in use by a level's map (by sprite index, with their animation frames) it
// holds by level, and those of the animation frames of every cell a role
// reaches, and frees the others; a picture that can no longer be read ends
// the program with a message. Nothing for any other catalogue (every cell
// held from the start).
void hold_level_cells(sprite_bank_record& bank, const bool in_use_by_map[sprite_slots], const tile_table_record& t);

// Checks that every role and every neighbour picture the game draws is
// present in the forms it is drawn in; "" or a message.
std::string check_catalogue(const sprite_bank_record& bank, const tile_table_record& t,
                            const enemy_kind_record kinds[enemy_kind_count]);

// Loads "artwork.dat" (unless the game has opened it already) and "sprlst"
// and builds the catalogue; any problem ends the program with a message.
void load_sprites(sprite_bank_record& bank, player_record& p,
                  enemy_kind_record kinds[enemy_kind_count], tile_table_record& t);
