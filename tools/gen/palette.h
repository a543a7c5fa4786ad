// The master palette of every picture (Endesga 32) and the few drawing
// helpers every painter shares. Magenta is the transparent colour and is
// never drawn as a colour.
#pragma once
#include <allegro.h>

namespace pal {
// Indices into the palette, named by what they mostly paint.
enum {
    rust, clay, sand, tan, brown_light, brown, plum_dark, red_dark,
    red, orange, gold, yellow, green_light, green, green_dark, teal_dark,
    blue_dark, blue, cyan, white, grey_light, grey, slate, slate_dark,
    navy, ink, hot_pink, purple, magenta_soft, pink, skin, skin_dark,
    count
};
extern const int rgb[count][3];
}

// makecol of a palette entry, at the current colour depth.
int pcol(int index);
// The transparent colour, makecol(255, 0, 255).
int mask_col();
// A new bitmap filled with the transparent colour.
BITMAP* new_canvas(int w, int h);
// Draws a 1-pixel outline of the given colour around every opaque pixel,
// on transparent pixels that touch an opaque one (4-neighbourhood).
void outline(BITMAP* b, int colour);
// 2 x 2 checker dither between two colours over a rectangle.
void dither_rect(BITMAP* b, int x1, int y1, int x2, int y2, int c1, int c2);
// Deterministic value noise in [0, 1) for (x, y, seed), for textures that
// repeat across tiles (the same x, y give the same value in every tile).
double hash_noise(int x, int y, int seed);
