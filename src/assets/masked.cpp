#include "assets/masked.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

static bool has_avx2 = __builtin_cpu_supports("avx2");

void use_wide_vectors(bool on)
{
    has_avx2 = on && __builtin_cpu_supports("avx2");
}

static int bytes_per_pixel(int depth)
{
    return (depth + 7) / 8;
}

static bool drawable_depth(int depth)
{
    return depth == 32 || depth == 16 || depth == 15;
}

template <typename pixel, int bytes> struct vector_of {
    typedef pixel lanes __attribute__((vector_size(bytes)));
};

// The vector's lanes in the other order.
template <typename lanes, int... i> static inline lanes reversed_lanes(lanes a, std::integer_sequence<int, i...>)
{
    return __builtin_shufflevector(a, a, ((int)sizeof...(i) - 1 - i)...);
}

// One vector of lanes of d, given s's pixel wherever s's is not the mask
// colour (reversed: s is read from right to left, ending at s).
template <typename pixel, int bytes, bool reversed>
static inline __attribute__((always_inline)) void blend(const pixel* d, const pixel* s, pixel mask,
                                                        typename vector_of<pixel, bytes>::lanes& out)
{
    typedef typename vector_of<pixel, bytes>::lanes lanes;
    constexpr int n = bytes / (int)sizeof(pixel);
    lanes a, b;
    if constexpr (reversed) {
        std::memcpy(&a, s - (n - 1), bytes);
        a = reversed_lanes(a, std::make_integer_sequence<int, n>{});
    } else {
        std::memcpy(&a, s, bytes);
    }
    std::memcpy(&b, d, bytes);
    lanes keep = (lanes)(a == (lanes{} + mask));
    out = (b & keep) | (a & ~keep);
}

// n pixels of one row: d[i] takes s[i] (s[-i] reversed) unless it is the
// mask colour. The last vector overlaps the one before it instead of
// finishing pixel by pixel; it is worked out before the others are stored
// (where the mask is it writes back the destination's pixel as it was, the
// same as the vector before it puts there) so that no read waits for the
// store before it.
template <typename pixel, int bytes, bool reversed>
static inline __attribute__((always_inline)) void blend_row(pixel* d, const pixel* s, int n, pixel mask)
{
    constexpr int lanes = bytes / (int)sizeof(pixel);
    if (n < lanes) {
        // Narrower rows (a small digit is 7 pixels) in halves as wide, down
        // to 8 bytes; below that pixel by pixel.
        if constexpr (bytes > 8) {
            blend_row<pixel, bytes / 2, reversed>(d, s, n, mask);
        } else {
            for (int i = 0; i < n; i++) {
                pixel c = reversed ? s[-i] : s[i];
                if (c != mask) d[i] = c;
            }
        }
        return;
    }
    int last = n - lanes;
    typename vector_of<pixel, bytes>::lanes tail, out;
    blend<pixel, bytes, reversed>(d + last, reversed ? s - last : s + last, mask, tail);
    for (int i = 0; i < last; i += lanes) {
        blend<pixel, bytes, reversed>(d + i, reversed ? s - i : s + i, mask, out);
        std::memcpy(d + i, &out, bytes);
    }
    std::memcpy(d + last, &tail, bytes);
}

// Where the destination's rows from y1 to y2 - 1 and columns from cl to
// cr - 1 are drawn.
struct drawn_area {
    int x, y;
    int y1, y2, cl, cr;
};

// The destination's rows from y1 to y2 - 1 of the picture at (x, y), its
// columns from cl to cr - 1. Destination column X shows the picture's
// column X - x, or w - 1 - (X - x) turned over; row Y its row Y - y, or
// h - 1 - (Y - y) turned upside down.
template <typename pixel, int bytes, sprite_flip flip>
static inline __attribute__((always_inline)) void draw_rows(BITMAP* dest, const masked_picture& p, const drawn_area& a)
{
    pixel mask = (pixel)p.mask;
    for (int dy = a.y1; dy < a.y2; dy++) {
        int r = flip == flip_vertical ? p.h - 1 - (dy - a.y) : dy - a.y;
        masked_row row = p.rows[r];
        int left = flip == flip_horizontal ? a.x + p.w - row.end : a.x + row.first;
        int right = flip == flip_horizontal ? a.x + p.w - row.first : a.x + row.end;
        int x1 = std::max(left, a.cl), x2 = std::min(right, a.cr);
        if (x1 >= x2) continue;
        pixel* d = (pixel*)dest->line[dy] + x1;
        const pixel* s = p.pixels ? (const pixel*)p.pixels + row.at : (const pixel*)p.source->line[r] + row.first;
        if (flip == flip_horizontal) blend_row<pixel, bytes, true>(d, s + (p.w - 1 - (x1 - a.x) - row.first), x2 - x1, mask);
        else blend_row<pixel, bytes, false>(d, s + (x1 - a.x - row.first), x2 - x1, mask);
    }
}

template <typename pixel, int bytes>
static inline __attribute__((always_inline)) void draw_rows_turned(BITMAP* dest, const masked_picture& p,
                                                                   const drawn_area& a, sprite_flip flip)
{
    if (flip == flip_horizontal) draw_rows<pixel, bytes, flip_horizontal>(dest, p, a);
    else if (flip == flip_vertical) draw_rows<pixel, bytes, flip_vertical>(dest, p, a);
    else draw_rows<pixel, bytes, flip_none>(dest, p, a);
}

__attribute__((target("avx2"))) static void draw_rows_wide_32(BITMAP* dest, const masked_picture& p,
                                                               const drawn_area& a, sprite_flip flip)
{
    draw_rows_turned<uint32_t, 32>(dest, p, a, flip);
}

__attribute__((target("avx2"))) static void draw_rows_wide_16(BITMAP* dest, const masked_picture& p,
                                                               const drawn_area& a, sprite_flip flip)
{
    draw_rows_turned<uint16_t, 32>(dest, p, a, flip);
}

static void draw_rows_any(BITMAP* dest, const masked_picture& p, const drawn_area& a, sprite_flip flip)
{
    if (p.depth == 32) {
        if (has_avx2) draw_rows_wide_32(dest, p, a, flip);
        else draw_rows_turned<uint32_t, 16>(dest, p, a, flip);
    } else {
        if (has_avx2) draw_rows_wide_16(dest, p, a, flip);
        else draw_rows_turned<uint16_t, 16>(dest, p, a, flip);
    }
}

// Whole rows of a rectangle, source and destination already clipped.
template <typename pixel, int bytes>
static inline __attribute__((always_inline)) void blend_rect(BITMAP* source, BITMAP* dest, int sx, int sy, int dx,
                                                             int dy, int w, int h)
{
    pixel mask = (pixel)bitmap_mask_color(source);
    for (int r = 0; r < h; r++)
        blend_row<pixel, bytes, false>((pixel*)dest->line[dy + r] + dx, (const pixel*)source->line[sy + r] + sx, w,
                                       mask);
}

__attribute__((target("avx2"))) static void blend_rect_wide_32(BITMAP* source, BITMAP* dest, int sx, int sy, int dx,
                                                                int dy, int w, int h)
{
    blend_rect<uint32_t, 32>(source, dest, sx, sy, dx, dy, w, h);
}

__attribute__((target("avx2"))) static void blend_rect_wide_16(BITMAP* source, BITMAP* dest, int sx, int sy, int dx,
                                                                int dy, int w, int h)
{
    blend_rect<uint16_t, 32>(source, dest, sx, sy, dx, dy, w, h);
}

void draw_masked_rect(BITMAP* source, BITMAP* dest, int sx, int sy, int dx, int dy, int w, int h)
{
    if (bitmap_color_depth(dest) == 32) {
        if (has_avx2) blend_rect_wide_32(source, dest, sx, sy, dx, dy, w, h);
        else blend_rect<uint32_t, 16>(source, dest, sx, sy, dx, dy, w, h);
    } else {
        if (has_avx2) blend_rect_wide_16(source, dest, sx, sy, dx, dy, w, h);
        else blend_rect<uint16_t, 16>(source, dest, sx, sy, dx, dy, w, h);
    }
}

// The destination rows and columns the picture at (x, y) reaches inside the
// clipping rectangle; false when none.
static bool clip_area(BITMAP* dest, const masked_picture& p, int x, int y, drawn_area& a)
{
    int cl = dest->clip ? dest->cl : 0, ct = dest->clip ? dest->ct : 0;
    int cr = dest->clip ? dest->cr : dest->w, cb = dest->clip ? dest->cb : dest->h;
    a = { x, y, std::max(y, ct), std::min(y + p.h, cb), std::max(x, cl), std::min(x + p.w, cr) };
    return a.y1 < a.y2 && a.cl < a.cr;
}

bool can_draw_masked(const masked_picture& p, BITMAP* dest)
{
    return is_memory_bitmap(dest) && bitmap_color_depth(dest) == p.depth;
}

void draw_masked_picture(BITMAP* dest, const masked_picture& p, int x, int y, sprite_flip flip)
{
    drawn_area a;
    if (clip_area(dest, p, x, y, a)) draw_rows_any(dest, p, a, flip);
}

static int pixel_of(const unsigned char* row, int x, int bpp)
{
    if (bpp == 4) {
        uint32_t c;
        std::memcpy(&c, row + 4 * x, 4);
        return (int)c;
    }
    uint16_t c;
    std::memcpy(&c, row + 2 * x, 2);
    return c;
}

masked_picture* make_masked_picture(BITMAP* b, bool keep_pixels)
{
    int depth = bitmap_color_depth(b);
    if (!is_memory_bitmap(b) || !drawable_depth(depth) || b->w > UINT16_MAX) return nullptr;
    int bpp = bytes_per_pixel(depth), mask = bitmap_mask_color(b);
    // The rows first (into the block's place for them), then the block.
    size_t rows_at = (sizeof(masked_picture) + alignof(masked_row) - 1) / alignof(masked_row) * alignof(masked_row);
    size_t rows_bytes = (size_t)b->h * sizeof(masked_row);
    masked_row* found = new masked_row[(size_t)b->h > 0 ? (size_t)b->h : 1];
    size_t drawn = 0;
    for (int r = 0; r < b->h; r++) {
        const unsigned char* line = b->line[r];
        int first = 0, end = b->w;
        while (first < end && pixel_of(line, first, bpp) == mask) first++;
        while (end > first && pixel_of(line, end - 1, bpp) == mask) end--;
        found[r] = { (uint16_t)first, (uint16_t)end, (uint32_t)drawn };
        if (keep_pixels) drawn += (size_t)(end - first);
    }
    size_t pixels_at = (rows_at + rows_bytes + 31) / 32 * 32;
    size_t total = pixels_at + drawn * (size_t)bpp;
    unsigned char* block = new (std::nothrow) unsigned char[total];
    if (!block) {
        delete[] found;
        return nullptr;
    }
    masked_picture* p = new (block) masked_picture{ b->w, b->h, depth, mask, keep_pixels ? nullptr : b, nullptr, nullptr };
    masked_row* rows = (masked_row*)(block + rows_at);
    std::memcpy((void*)rows, found, rows_bytes);
    delete[] found;
    p->rows = rows;
    if (keep_pixels) {
        unsigned char* pixels = block + pixels_at;
        for (int r = 0; r < b->h; r++)
            std::memcpy(pixels + (size_t)rows[r].at * bpp, b->line[r] + (size_t)rows[r].first * bpp,
                        (size_t)(rows[r].end - rows[r].first) * bpp);
        p->pixels = pixels;
    }
    return p;
}

void free_masked_picture(masked_picture* p)
{
    if (!p) return;
    p->~masked_picture();
    delete[] (unsigned char*)p;
}

size_t masked_picture_bytes(const masked_picture& p)
{
    size_t drawn = 0;
    if (p.pixels)
        for (int r = 0; r < p.h; r++) drawn += (size_t)(p.rows[r].end - p.rows[r].first);
    return sizeof(masked_picture) + (size_t)p.h * sizeof(masked_row) + drawn * (size_t)bytes_per_pixel(p.depth);
}
