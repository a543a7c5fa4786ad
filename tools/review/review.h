// The review images: every picture of the sprite list on one contact sheet,
// and a small scene per level theme drawn by the game's own draw_world.
#pragma once
#include <allegro.h>

#include <string>
#include <vector>

struct game;

// The picture names of "sprlst", one per sprite index ("" for an empty line).
struct sprite_names {
    std::vector<std::string> lines;
};

// Sprite index of a picture name, -1 when the list does not hold it.
int name_index(const sprite_names& names, const std::string& name);

// Small text with a dark shadow, in Allegro's own 8 x 8 font.
void draw_label(BITMAP* b, int x, int y, const std::string& text, int colour);

// Writes the bitmap as a PNG; answers "" or a message naming the file.
std::string write_png(BITMAP* b, const std::string& path);

// contact-sheet.png: every sprite index at 2x on a grey checker.
std::string write_contact_sheet(const game& g, const sprite_names& names, const std::string& path);

// levelN.png for every level of the game folder: the whole map at half size.
std::string write_level_maps(game& g, const std::string& dir);

// level-summary.png, ending.png and game-over.png: the screens between
// levels, as the headless host shows them when they wait for a key.
std::string write_sequence_screens(game& g, const std::string& dir);

// themes.png: the ten theme scenes, each at half size, two columns by five
// rows; the full-size scenes go beside it as theme-<name>.png.
std::string write_theme_scenes(game& g, const sprite_names& names, const std::string& dir);
