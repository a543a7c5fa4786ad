// Walks an Allegro datafile ("artwork.dat", "font.dat") from its bytes before
// Allegro builds objects from it, so that a damaged file ends the game with a
// message instead of a crash inside Allegro's loader.
#pragma once
#include <allegro.h>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Every glyph of the game font is this many pixels high.
constexpr int game_font_height = 13;
// The first and last character the text boxes draw.
constexpr int game_font_first_char = 32;
constexpr int game_font_last_char = 126;

// What the datafile must hold: only bitmaps (the artwork), only fonts (at
// least one, mono, glyphs 32..126 of the game font's height), or samples and
// data objects (the sounds: 8- or 16-bit mono samples, the music's note data).
enum datafile_use { datafile_pictures, datafile_font, datafile_sounds };

// Checks the layout: the "slh." magic of an unpacked file, the "ALL." magic,
// the object count, every property chunk, every object's type and sizes
// against the bytes that remain, bitmap depths and dimensions, font ranges
// and glyphs. Answers "" or a message naming file_name and what is wrong.
std::string check_datafile(std::string_view bytes, const std::string& file_name, datafile_use use);

// One object of a checked datafile: its name (NAME property, "" if none),
// type, and where its data lies in the file's bytes.
struct datafile_entry {
    std::string name;
    uint32_t type;
    size_t at, size;
};

// The objects of a datafile check_datafile passed, in file order.
std::vector<datafile_entry> datafile_entries(std::string_view bytes);

// Checks a font Allegro loaded: mono, every glyph 32..126 present and of the
// game font's height. "" or a message naming file_name.
std::string check_game_font(FONT* f, const std::string& file_name);

// Reads, checks and loads a datafile. Answers the datafile, or null with err
// set to a message naming the file.
DATAFILE* load_checked_datafile(const std::string& path, datafile_use use, std::string& err);

// The entry of a datafile of pictures named name, found as Allegro's
// find_datafile_object finds it (the names compared ignoring case, a name
// holding '#' or '/' naming an object inside a nested datafile, which a file
// of pictures never holds), for a name of any length: Allegro's lookup
// copies the name into a 512-byte buffer of its own first, and a longer one
// (a line of the sprite list, a level's background) overflowed it.
DATAFILE* find_picture(DATAFILE* d, const std::string& name);

struct open_file;

// Where a picture waiting in its file lies: its pixels' offset and its size.
struct waiting_picture {
    size_t pixels_at;
    int w, h;
};

// A checked picture datafile whose pictures are read when first asked for.
// At 32 bpp with every picture at 24 bits (the game's artwork) the file stays
// open and each entry's bitmap is made from the file on demand; otherwise
// every picture is loaded at once and waiting is empty.
struct picture_file {
    DATAFILE* d = nullptr;                  // every entry named, in file order
    open_file* file = nullptr;
    std::string path;
    std::vector<waiting_picture> waiting;   // by entry
};

// One row of w pixels stored red, green, blue as makecol32 of the three, as
// Allegro's blit from 24 to 32 bits makes them.
void row_24_as_32(const uint8_t* p, uint32_t* line, int w);

// Checks the whole file's layout and names its entries into f, which holds
// nothing of its own yet. False with err set to a message naming the file.
bool open_picture_file(const std::string& path, picture_file& f, std::string& err);

// The entry's bitmap, read from the file first when it waits there. Null
// with err set when the file no longer holds it or memory runs out. In a
// large picture (a background, a screen) rows that repeat one of the few
// rows above them share that row's memory: such a bitmap is only read.
BITMAP* picture_file_bitmap(picture_file& f, DATAFILE* entry, std::string& err);

// Hands the entry's rows to row as 32-bit pixels, top to bottom, straight
// from the file without making its bitmap, when it waits there: 1 when every
// row went, 0 when it does not wait there or row answered false, -1 with err
// set when the file no longer holds it.
int picture_file_rows(picture_file& f, DATAFILE* entry, const std::function<bool(int y, uint32_t* pixels)>& row,
                      std::string& err);

// Frees b when it is a picture of f that can be read again; true if so.
bool release_picture(picture_file& f, BITMAP* b);

// Frees every picture and closes the file.
void close_picture_file(picture_file& f);

// Reads, checks and loads the game font. Answers the font, or null with err
// set ("Could not load the game font from file <path> !" and, for a damaged
// file, what is wrong with it).
FONT* load_checked_font(const std::string& path, std::string& err);
