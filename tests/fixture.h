// Shared test fixtures: the real generated data loaded once, fresh game
// records built from it, and small maps written as text.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/game.h"

// A game record with the real sprite catalogue, tile attributes and game font
// (loaded once from the working directory), start-up defaults, and memory bitmaps for
// the back buffer and the status panel. The record is freshly allocated.
std::unique_ptr<game> fresh_game();

// The sprite index of a picture name in the real "sprlst" (-1 when absent).
int32_t sprite_index(const std::string& name);

// Replaces the level map by rows of characters; each character names a
// picture through the legend ('.' is empty space unless the legend says
// otherwise). The map owns new rows; the level name is "Test".
void set_map(game& g, const std::vector<std::string>& rows, const std::map<char, std::string>& legend);

// The first cell of the map holding value, row by row; false when none does.
bool find_cell(const game& g, int32_t value, int32_t& col, int32_t& row);

// How many pixels of the rectangle (x2, y2 excluded) are not black.
int lit_pixels(BITMAP* b, int x1, int y1, int x2, int y2);

// Reads a file of the working directory into bytes ("" when missing).
std::string file_bytes(const std::string& path);

// Writes bytes to a file (tests only; false on failure).
bool write_bytes(const std::string& path, const std::string& bytes);

// A private run folder for tests that write the game's files or need level
// files of their own: links to the data files and to every level of the
// game folder, made the working directory until the object goes away (each
// test runs in its own process, so parallel tests never share one).
struct scratch_folder {
    std::string path, previous;
    scratch_folder();
    ~scratch_folder();
    // Makes level number `as` a copy of the game's level `from`.
    void copy_level(int from, int as);
};

// A plain empty folder, removed with everything in it at the end; in memory
// (/dev/shm) for tests that write many small files, else under /tmp.
struct temp_folder {
    std::string path;
    explicit temp_folder(bool in_memory = false);
    ~temp_folder();
    temp_folder(const temp_folder&) = delete;
    temp_folder& operator=(const temp_folder&) = delete;
    // Writes bytes to a file of the folder; answers its path.
    std::string write(const std::string& name, const std::string& bytes) const;
    // How many files and folders it holds.
    int entries() const;
};
