// A level's background kept at four bits a pixel. A background is bands of a
// few palette colours with dithering and silhouettes (at most 16 colours), so
// it is kept as each pixel's colour number, two to a byte: an eighth of its
// 32-bit size. A row the same as one of the few rows above it (bands of one
// colour, dithering that repeats every row or two) is kept once. Drawing it
// puts each pixel's colour, the same pixels a blit of the picture puts.
#pragma once
#include <allegro.h>
#include <cstdint>

constexpr int backdrop_colour_max = 16;
constexpr int backdrop_name_max = 64;

struct backdrop_record {
    int w, h;                        // 0 x 0: none
    int depth;                       // of the colours: 15, 16 or 32
    int colour_count;
    uint32_t colours[backdrop_colour_max];          // pixel values at depth
    uint8_t planes[4][backdrop_colour_max];         // byte k of each colour
    int pitch;                       // bytes a row: (w + 1) / 2, low half first
    uint8_t* bytes;                  // the rows kept
    uint8_t** line;                  // each row's bytes (rows may share)
    uint8_t* next;                   // where the next row kept goes
    char name[backdrop_name_max];    // the picture it was read from
};

// An empty backdrop of w x h at depth (15, 16 or 32) whose rows are added
// top to bottom; false (nothing kept) for another depth or without memory.
bool start_backdrop(backdrop_record& b, int w, int h, int depth);

// Adds row y (0, 1, ... in turn) from w pixels of the backdrop's depth
// (uint16_t at 15 and 16 bpp, uint32_t at 32). False when the row would
// bring a 17th colour; the backdrop is then freed.
bool add_backdrop_row(backdrop_record& b, int y, const void* pixels);

// The bitmap's pixels as a backdrop; false (nothing kept) when it has more
// than 16 colours or a depth a backdrop does not keep.
bool backdrop_from_bitmap(backdrop_record& b, BITMAP* bmp);

void free_backdrop(backdrop_record& b);

// True when the backdrop can be drawn onto dest: a memory bitmap of its depth.
bool backdrop_fits(const backdrop_record& b, BITMAP* dest);

// Line y of dest from x1 to x2 - 1 (inside its clipping rectangle) taken from
// the backdrop's row sy at sx; the span must lie inside the backdrop and
// dest must fit it.
void backdrop_span(const backdrop_record& b, BITMAP* dest, int sx, int sy, int x1, int x2, int y);

// blit of the whole picture to (dx, dy), cut by dest's clipping rectangle.
// A dest that does not fit it gets each pixel's colour through putpixel.
void draw_backdrop(BITMAP* dest, const backdrop_record& b, int dx, int dy);
