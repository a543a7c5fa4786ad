#include "render/copy.h"

#include "assets/masked.h"

#include <cstdint>
#include <cstring>

static int bytes_per_pixel(BITMAP* b)
{
    return (bitmap_color_depth(b) + 7) / 8;
}

bool can_copy_directly(BITMAP* source, BITMAP* dest)
{
    if (!is_memory_bitmap(source) || !is_memory_bitmap(dest)) return false;
    int depth = bitmap_color_depth(source);
    if (depth != bitmap_color_depth(dest)) return false;
    return depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

// A cell's row is 32 pixels: a copy of a size known here becomes a few
// vector moves instead of a call.
template <int bytes> static void copy_rows_fixed(BITMAP* source, BITMAP* dest, int sx, int sy, int dx, int dy, int h)
{
    int bpp = bytes / 32;
    for (int r = 0; r < h; r++)
        std::memcpy(dest->line[dy + r] + dx * bpp, source->line[sy + r] + sx * bpp, bytes);
}

// The rectangle as blit and masked_blit cut it: to the source's size, then
// to the destination's clipping rectangle, each cut moving the other side.
// False when nothing is left.
static bool clip_copy(BITMAP* source, BITMAP* dest, int& sx, int& sy, int& dx, int& dy, int& w, int& h)
{
    if (sx < 0) { w += sx; dx -= sx; sx = 0; }
    if (sy < 0) { h += sy; dy -= sy; sy = 0; }
    if (sx + w > source->w) w = source->w - sx;
    if (sy + h > source->h) h = source->h - sy;
    int cl = dest->clip ? dest->cl : 0, ct = dest->clip ? dest->ct : 0;
    int cr = dest->clip ? dest->cr : dest->w, cb = dest->clip ? dest->cb : dest->h;
    if (dx < cl) { w -= cl - dx; sx += cl - dx; dx = cl; }
    if (dy < ct) { h -= ct - dy; sy += ct - dy; dy = ct; }
    if (dx + w > cr) w = cr - dx;
    if (dy + h > cb) h = cb - dy;
    return w > 0 && h > 0;
}

void copy_rect(BITMAP* source, BITMAP* dest, int sx, int sy, int dx, int dy, int w, int h)
{
    // A bitmap copied onto itself (never done by the game) is left to blit,
    // which minds overlapping rows.
    if (!can_copy_directly(source, dest) || source == dest) {
        blit(source, dest, sx, sy, dx, dy, w, h);
        return;
    }
    if (!clip_copy(source, dest, sx, sy, dx, dy, w, h)) return;
    int bpp = bytes_per_pixel(dest);
    if (w == 32 && bpp == 4) return copy_rows_fixed<128>(source, dest, sx, sy, dx, dy, h);
    if (w == 32 && bpp == 2) return copy_rows_fixed<64>(source, dest, sx, sy, dx, dy, h);
    for (int r = 0; r < h; r++)
        std::memcpy(dest->line[dy + r] + dx * bpp, source->line[sy + r] + sx * bpp, (size_t)w * bpp);
}

void copy_rect_masked(BITMAP* source, BITMAP* dest, int sx, int sy, int dx, int dy, int w, int h)
{
    int depth = bitmap_color_depth(dest);
    if (!can_copy_directly(source, dest) || source == dest || (depth != 32 && depth != 16 && depth != 15)) {
        masked_blit(source, dest, sx, sy, dx, dy, w, h);
        return;
    }
    if (clip_copy(source, dest, sx, sy, dx, dy, w, h)) draw_masked_rect(source, dest, sx, sy, dx, dy, w, h);
}

void copy_span(BITMAP* source, BITMAP* dest, int sx, int sy, int x1, int x2, int y)
{
    int bpp = bytes_per_pixel(dest);
    std::memcpy(dest->line[y] + x1 * bpp, source->line[sy] + sx * bpp, (size_t)(x2 - x1) * bpp);
}
