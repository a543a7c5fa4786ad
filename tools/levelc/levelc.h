// The level compiler: a readable text level (levels/levelN.txt, format in
// levels/README.md) becomes the game's binary map "levelN.dat" and its
// information file "levelN.inf".
#pragma once
#include <string>
#include <vector>

// What the compiler knows of the pictures: the sprite list numbering, the
// tile list attributes and the enemy kinds found in the sprite list.
constexpr int levelc_sprite_max = 500;
constexpr int levelc_kind_count = 14;

struct levelc_catalogue {
    std::vector<std::string> names;      // sprite list lines, index = sprite index
    std::vector<int> attribute;          // tile list attribute per index
    std::vector<int> frames;             // tile list frame count per index
    std::vector<char> listed;            // -1 when the tile list has a line for the index
    int kind_count;
    int kind_first[levelc_kind_count];   // sprite index of each kind's first frame
    std::string kind_label[levelc_kind_count];   // "enemy bat 1.bmp" -> "bat"
};

struct levelc_output {
    std::string dat;   // the binary map
    std::string inf;   // the information file
};

// Numbers the sprite list and reads the tile list (both as raw bytes).
void read_catalogue(const std::string& sprlst, const std::string& tilelst, levelc_catalogue& cat);

// First sprite index whose list line equals name, or -1.
int find_sprite(const levelc_catalogue& cat, const std::string& name);

// "levels/level1.txt" -> "level1"; the level number (1) from the digits at
// the end of that stem, or 0 when there are none.
std::string level_stem(const std::string& path);
int level_number_of(const std::string& stem);

// Compiles one level source. Answers "" and fills out, or a message naming
// source_name and the line at fault (out is then untouched).
std::string compile_level(const std::string& source_name, const std::string& source,
                          const std::string& sprlst, const std::string& tilelst,
                          levelc_output& out);
