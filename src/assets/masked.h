// Pictures drawn with their mask: each row from its first pixel that is not
// the mask colour to its last, the mask colour within leaving the
// destination's pixel, copied sixteen or thirty-two bytes at a time. The
// same pixels as Allegro's draw_sprite, draw_sprite_h_flip and
// draw_sprite_v_flip (and draw_rle_sprite of the picture's RLE form), at a
// fraction of the cost of their pixel-by-pixel loops.
#pragma once
#include <allegro.h>
#include <cstdint>

// Which way a picture is turned over, as Allegro's draw_sprite,
// draw_sprite_h_flip and draw_sprite_v_flip do.
enum sprite_flip { flip_none, flip_horizontal, flip_vertical };

struct masked_row {
    uint16_t first, end;   // the row's pixels from first to end - 1 are drawn (none when equal)
    uint32_t at;           // where they start in the picture's own pixels (when it keeps them)
};

// A picture's rows, and its pixels: its own copy of each row's drawn run
// (pixels not null), or the bitmap's (source).
struct masked_picture {
    int w, h, depth;
    int mask;
    BITMAP* source;
    const unsigned char* pixels;
    const masked_row* rows;
};

// The picture's rows, found once; with keep_pixels its drawn runs are
// copied (the bitmap may then go), else the bitmap must outlive the result.
// Null for a picture it cannot draw (not a memory bitmap of 15, 16 or 32
// bits a pixel).
masked_picture* make_masked_picture(BITMAP* b, bool keep_pixels);
void free_masked_picture(masked_picture* p);

// How many bytes the picture takes.
size_t masked_picture_bytes(const masked_picture& p);

// True when the picture can be drawn onto dest directly (a memory bitmap of
// the picture's depth).
bool can_draw_masked(const masked_picture& p, BITMAP* dest);

// Draws the picture at (x, y) clipped to the destination's clipping
// rectangle, turned over as flip says. dest must pass can_draw_masked.
void draw_masked_picture(BITMAP* dest, const masked_picture& p, int x, int y, sprite_flip flip);

// The rectangle of source at (sx, sy), w x h, onto dest at (dx, dy), every
// pixel but the mask colour: both memory bitmaps of one depth of 15, 16 or
// 32 bits, the rectangle already inside both (copy_rect_masked clips it).
void draw_masked_rect(BITMAP* source, BITMAP* dest, int sx, int sy, int dx, int dy, int w, int h);

// Thirty-two bytes at a time where the processor has AVX2 (the default), or
// sixteen (off: for tests, as on a processor without it).
void use_wide_vectors(bool on);
