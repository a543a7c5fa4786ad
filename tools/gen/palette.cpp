/*
 * Turns palette indices into Allegro colours and gives the painters their canvas, outline, dither
 * and noise. Colours come from makecol, so they hold for the colour depth in force at the call. A
 * canvas starts filled with the mask colour, and outline compares with that same colour to find
 * empty pixels, so it belongs after the shapes are drawn.
 */
#include "palette.h"

#include <cstdint>

namespace pal {
const int rgb[count][3] = {
    {0xbe, 0x4a, 0x2f}, {0xd7, 0x76, 0x43}, {0xea, 0xd4, 0xaa}, {0xe4, 0xa6, 0x72},
    {0xb8, 0x6f, 0x50}, {0x73, 0x3e, 0x39}, {0x3e, 0x27, 0x31}, {0xa2, 0x26, 0x33},
    {0xe4, 0x3b, 0x44}, {0xf7, 0x76, 0x22}, {0xfe, 0xae, 0x34}, {0xfe, 0xe7, 0x61},
    {0x63, 0xc7, 0x4d}, {0x3e, 0x89, 0x48}, {0x26, 0x5c, 0x42}, {0x19, 0x3c, 0x3e},
    {0x12, 0x4e, 0x89}, {0x00, 0x99, 0xdb}, {0x2c, 0xe8, 0xf5}, {0xff, 0xff, 0xff},
    {0xc0, 0xcb, 0xdc}, {0x8b, 0x9b, 0xb4}, {0x5a, 0x69, 0x88}, {0x3a, 0x44, 0x66},
    {0x26, 0x2b, 0x44}, {0x18, 0x14, 0x25}, {0xff, 0x00, 0x44}, {0x68, 0x38, 0x6c},
    {0xb5, 0x50, 0x88}, {0xf6, 0x75, 0x7a}, {0xe8, 0xb7, 0x96}, {0xc2, 0x85, 0x69},
};
}

int pcol(int index)
{
    return makecol(pal::rgb[index][0], pal::rgb[index][1], pal::rgb[index][2]);
}

int mask_col()
{
    return makecol(255, 0, 255);
}

BITMAP* new_canvas(int w, int h)
{
    BITMAP* b = create_bitmap(w, h);
    clear_to_color(b, mask_col());
    return b;
}

void outline(BITMAP* b, int colour)
{
    int m = mask_col();
    // Neighbours are read from a copy; in b itself, fresh outline pixels would count as opaque and
    // the line would spread.
    BITMAP* src = create_bitmap(b->w, b->h);
    blit(b, src, 0, 0, 0, 0, b->w, b->h);
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            if (getpixel(src, x, y) != m) continue;
            bool touch = (x > 0 && getpixel(src, x - 1, y) != m) ||
                         (x + 1 < b->w && getpixel(src, x + 1, y) != m) ||
                         (y > 0 && getpixel(src, x, y - 1) != m) ||
                         (y + 1 < b->h && getpixel(src, x, y + 1) != m);
            if (touch) putpixel(b, x, y, colour);
        }
    destroy_bitmap(src);
}

void dither_rect(BITMAP* b, int x1, int y1, int x2, int y2, int c1, int c2)
{
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            putpixel(b, x, y, (((x >> 1) + (y >> 1)) & 1) ? c2 : c1);
}

double hash_noise(int x, int y, int seed)
{
    uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u + (uint32_t)seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps 24 bits and divides by 2 to the 24th, so the largest result stays just below 1.
    return (h & 0xffffff) / 16777216.0;
}
