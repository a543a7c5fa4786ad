// Comparing a drawn picture with one composed by the rules.
#pragma once
#include <allegro.h>

#include <string>

// The first pixel where two bitmaps of the same size differ, as "x,y", or "".
inline std::string first_difference(BITMAP* a, BITMAP* b)
{
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++)
            if (getpixel(a, x, y) != getpixel(b, x, y)) return std::to_string(x) + "," + std::to_string(y);
    return "";
}
