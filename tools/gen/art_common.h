// Drawing helpers shared by the painters: palette-indexed pixels and
// rectangles, shaded balls lit from the top left, tiling noise, mirrored and
// turned copies, and the name parsing every painter needs.
#pragma once
#include "palette.h"

#include <string>

// Pixel, rectangle, line and disc in a palette colour.
void put(BITMAP* b, int x, int y, int index);
void box(BITMAP* b, int x1, int y1, int x2, int y2, int index);
void pline(BITMAP* b, int x1, int y1, int x2, int y2, int index);
void disc(BITMAP* b, int cx, int cy, int r, int index);
// True when the pixel is the transparent colour (or outside the bitmap).
int is_clear(BITMAP* b, int x, int y);
// Outline of the darkest ink around every opaque pixel (items and actors).
void ink_outline(BITMAP* b);
// A ball or ellipse lit from the top left: ramp[0] highlight .. ramp[3] deep
// shade, with checker dithering where two tones meet.
void shaded_ellipse(BITMAP* b, int cx, int cy, int rx, int ry, const int ramp[4]);
// Recolours every opaque pixel by its distance along the light direction:
// pixels near the top left get ramp[0], the bottom right ramp[3].
void light_opaque(BITMAP* b, const int ramp[4], int x1, int y1, int x2, int y2);
// Value noise that repeats every 32 pixels in x and y, smoothed over a
// lattice of the given step (a divisor of 32); in [0, 1).
double tile_noise(int x, int y, int step, int seed);
// New copies: mirrored left-right, mirrored top-bottom, turned a quarter
// clockwise (quarters 1 to 3 times).
BITMAP* mirror_copy(BITMAP* b);
BITMAP* flip_copy(BITMAP* b);
BITMAP* turn_copy(BITMAP* b, int quarters);
// Copies every opaque pixel of src into dst at (x, y).
void stamp(BITMAP* dst, BITMAP* src, int x, int y);

// A pink heart (hearts are friendly, so never red) centred on (cx, cy),
// each lobe of radius r.
void pink_heart(BITMAP* b, int cx, int cy, int r);

// "stem N.bmp" -> N (1 .. 99), anything else -> 0.
int frame_number(const std::string& name, const std::string& stem);
// True when name begins with prefix.
int begins(const std::string& name, const char* prefix);

// The game's pixel font, shared by font.dat and the drawn screen texts.
// Draws text at (x, y) (top of the glyph cell) at the given pixel scale and
// answers the width drawn; a colour of -1 draws nothing (measures only).
int font_text(BITMAP* b, int x, int y, const char* text, int colour, int scale);
int font_height();
// Writes font.dat in game_dir from a glyph grid picture saved in work_dir;
// answers 0 on success, prints the reason and answers -1 on failure.
int build_font(const std::string& work_dir, const std::string& game_dir);
// Runs a program with an argument vector (no shell), its output going to
// log_path; answers its exit code or -1 when it could not be started.
int run_program(const char* const* argv, const char* log_path);
