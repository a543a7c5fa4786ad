// F2: the back buffer as "screenshot.bmp".
#pragma once
#include <allegro.h>
#include <string>

// The bitmap encoded as a BMP file in memory (what save_bitmap would write).
std::string bmp_bytes(BITMAP* b);

// Writes the bitmap as a BMP over path in one go; on failure the old file
// stays and the answer is false.
bool save_screenshot(BITMAP* b, const std::string& path);
