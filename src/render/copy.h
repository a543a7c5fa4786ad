// Copying rectangles of pixels between memory bitmaps of one depth, the
// way blit does it, without its per-line bank switching: the world's
// background and its opaque cells are most of a frame's pixels.
#pragma once
#include <allegro.h>

// True when copy_rect can copy between the two directly (both memory
// bitmaps of one depth of 8, 15, 16, 24 or 32 bits).
bool can_copy_directly(BITMAP* source, BITMAP* dest);

// blit(source, dest, sx, sy, dx, dy, w, h): the same rectangle is clipped
// to the source's size and to the destination's clipping rectangle, and the
// same pixels land. Falls back to blit for bitmaps it cannot copy directly
// and for a bitmap copied onto itself.
void copy_rect(BITMAP* source, BITMAP* dest, int sx, int sy, int dx, int dy, int w, int h);

// The part of one line of the destination from x1 to x2 - 1 (already
// inside its clipping rectangle) taken from the source line sy at sx.
// Both bitmaps must pass can_copy_directly and the source span must lie
// inside the source.
void copy_span(BITMAP* source, BITMAP* dest, int sx, int sy, int x1, int x2, int y);

// masked_blit(source, dest, sx, sy, dx, dy, w, h): the same clipping, and
// every pixel of the source but its mask colour copied. Falls back to
// masked_blit for bitmaps it cannot copy directly.
void copy_rect_masked(BITMAP* source, BITMAP* dest, int sx, int sy, int dx, int dy, int w, int h);
