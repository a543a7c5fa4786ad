#include "assets/backdrop.h"

#include <immintrin.h>

#include <algorithm>

#include <cstdlib>
#include <cstring>

// A row the same as one of this many rows above it shares that row's bytes.
constexpr int shared_row_reach = 4;

bool start_backdrop(backdrop_record& b, int w, int h, int depth)
{
    b = backdrop_record{};
    if ((depth != 15 && depth != 16 && depth != 32) || w <= 0 || h <= 0) return false;
    b.pitch = (w + 1) / 2;
    // Rows are written as they come: pages of rows that repeat are never made.
    b.bytes = (uint8_t*)std::malloc((size_t)b.pitch * h);
    b.line = (uint8_t**)std::malloc(sizeof(uint8_t*) * h);
    if (!b.bytes || !b.line) {
        free_backdrop(b);
        return false;
    }
    b.w = w;
    b.h = h;
    b.depth = depth;
    b.next = b.bytes;
    return true;
}

void free_backdrop(backdrop_record& b)
{
    std::free(b.bytes);
    std::free(b.line);
    b = backdrop_record{};
}

// The colour's number, a new one when there is room; -1 past 16 colours.
static int colour_number(backdrop_record& b, uint32_t pixel)
{
    for (int i = 0; i < b.colour_count; i++)
        if (b.colours[i] == pixel) return i;
    if (b.colour_count == backdrop_colour_max) return -1;
    int i = b.colour_count++;
    b.colours[i] = pixel;
    for (int k = 0; k < 4; k++) b.planes[k][i] = (uint8_t)(pixel >> (8 * k));
    return i;
}

template <typename pixel> static bool pack_row(backdrop_record& b, const pixel* p, uint8_t* out)
{
    // Runs of one colour and two colours dithered are most of a background:
    // the last two colours met are tried first.
    uint32_t last = ~0u, before = ~0u;
    int last_n = -1, before_n = -1;
    std::memset(out, 0, (size_t)b.pitch);
    for (int x = 0; x < b.w; x++) {
        uint32_t c = p[x];
        int n;
        if (c == last) {
            n = last_n;
        } else {
            n = c == before ? before_n : colour_number(b, c);
            if (n < 0) return false;
            before = last;
            before_n = last_n;
            last = c;
            last_n = n;
        }
        out[x / 2] |= (uint8_t)(x % 2 ? n << 4 : n);
    }
    return true;
}

bool add_backdrop_row(backdrop_record& b, int y, const void* pixels)
{
    uint8_t* out = b.next;
    bool ok = b.depth == 32 ? pack_row(b, (const uint32_t*)pixels, out) : pack_row(b, (const uint16_t*)pixels, out);
    if (!ok) {
        free_backdrop(b);
        return false;
    }
    b.line[y] = out;
    for (int up = 1; up <= shared_row_reach && up <= y; up++)
        if (std::memcmp(out, b.line[y - up], (size_t)b.pitch) == 0) {
            b.line[y] = b.line[y - up];
            return true;
        }
    b.next += b.pitch;
    return true;
}

bool backdrop_from_bitmap(backdrop_record& b, BITMAP* bmp)
{
    int depth = bitmap_color_depth(bmp);
    if (!is_memory_bitmap(bmp) || !start_backdrop(b, bmp->w, bmp->h, depth)) return false;
    for (int y = 0; y < bmp->h; y++)
        if (!add_backdrop_row(b, y, bmp->line[y])) return false;
    return true;
}

bool backdrop_fits(const backdrop_record& b, BITMAP* dest)
{
    return is_memory_bitmap(dest) && bitmap_color_depth(dest) == b.depth;
}

// Pixel x of a row.
static int colour_at(const uint8_t* row, int x)
{
    return x % 2 ? row[x / 2] >> 4 : row[x / 2] & 15;
}

// Sixteen pixels from eight bytes: each byte's halves become two colour
// numbers, and each byte of a pixel is looked up in its own table.
__attribute__((target("ssse3"))) static inline __m128i narrow_numbers(const uint8_t* s)
{
    const __m128i low = _mm_set1_epi8(15);
    __m128i packed = _mm_loadl_epi64((const __m128i*)s);
    return _mm_unpacklo_epi8(_mm_and_si128(packed, low), _mm_and_si128(_mm_srli_epi16(packed, 4), low));
}

__attribute__((target("ssse3"))) static int vector_span_32(const backdrop_record& b, uint32_t* d, const uint8_t* s,
                                                           int n)
{
    const __m128i p0 = _mm_loadu_si128((const __m128i*)b.planes[0]), p1 = _mm_loadu_si128((const __m128i*)b.planes[1]);
    const __m128i p2 = _mm_loadu_si128((const __m128i*)b.planes[2]), p3 = _mm_loadu_si128((const __m128i*)b.planes[3]);
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        __m128i numbers = narrow_numbers(s + x / 2);
        __m128i c0 = _mm_shuffle_epi8(p0, numbers), c1 = _mm_shuffle_epi8(p1, numbers);
        __m128i c2 = _mm_shuffle_epi8(p2, numbers), c3 = _mm_shuffle_epi8(p3, numbers);
        __m128i lo01 = _mm_unpacklo_epi8(c0, c1), hi01 = _mm_unpackhi_epi8(c0, c1);
        __m128i lo23 = _mm_unpacklo_epi8(c2, c3), hi23 = _mm_unpackhi_epi8(c2, c3);
        _mm_storeu_si128((__m128i*)(d + x), _mm_unpacklo_epi16(lo01, lo23));
        _mm_storeu_si128((__m128i*)(d + x + 4), _mm_unpackhi_epi16(lo01, lo23));
        _mm_storeu_si128((__m128i*)(d + x + 8), _mm_unpacklo_epi16(hi01, hi23));
        _mm_storeu_si128((__m128i*)(d + x + 12), _mm_unpackhi_epi16(hi01, hi23));
    }
    return x;
}

__attribute__((target("ssse3"))) static int vector_span_16(const backdrop_record& b, uint16_t* d, const uint8_t* s,
                                                           int n)
{
    const __m128i p0 = _mm_loadu_si128((const __m128i*)b.planes[0]), p1 = _mm_loadu_si128((const __m128i*)b.planes[1]);
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        __m128i numbers = narrow_numbers(s + x / 2);
        __m128i c0 = _mm_shuffle_epi8(p0, numbers), c1 = _mm_shuffle_epi8(p1, numbers);
        _mm_storeu_si128((__m128i*)(d + x), _mm_unpacklo_epi8(c0, c1));
        _mm_storeu_si128((__m128i*)(d + x + 8), _mm_unpackhi_epi8(c0, c1));
    }
    return x;
}

// The same, thirty-two pixels from sixteen bytes: each half of the register
// looks up its own sixteen pixels, and the halves are put in order when stored.
__attribute__((target("avx2"))) static inline __m256i wide_numbers(const uint8_t* s)
{
    const __m128i low = _mm_set1_epi8(15);
    __m128i packed = _mm_loadu_si128((const __m128i*)s);
    __m128i lo = _mm_and_si128(packed, low), hi = _mm_and_si128(_mm_srli_epi16(packed, 4), low);
    return _mm256_set_m128i(_mm_unpackhi_epi8(lo, hi), _mm_unpacklo_epi8(lo, hi));
}

__attribute__((target("avx2"))) static inline __m256i wide_plane(const backdrop_record& b, int k)
{
    return _mm256_broadcastsi128_si256(_mm_loadu_si128((const __m128i*)b.planes[k]));
}

__attribute__((target("avx2"))) static int wide_span_32(const backdrop_record& b, uint32_t* d, const uint8_t* s,
                                                        int n)
{
    const __m256i p0 = wide_plane(b, 0), p1 = wide_plane(b, 1), p2 = wide_plane(b, 2), p3 = wide_plane(b, 3);
    int x = 0;
    for (; x + 32 <= n; x += 32) {
        __m256i numbers = wide_numbers(s + x / 2);
        __m256i c0 = _mm256_shuffle_epi8(p0, numbers), c1 = _mm256_shuffle_epi8(p1, numbers);
        __m256i c2 = _mm256_shuffle_epi8(p2, numbers), c3 = _mm256_shuffle_epi8(p3, numbers);
        __m256i lo01 = _mm256_unpacklo_epi8(c0, c1), hi01 = _mm256_unpackhi_epi8(c0, c1);
        __m256i lo23 = _mm256_unpacklo_epi8(c2, c3), hi23 = _mm256_unpackhi_epi8(c2, c3);
        __m256i q0 = _mm256_unpacklo_epi16(lo01, lo23), q1 = _mm256_unpackhi_epi16(lo01, lo23);
        __m256i q2 = _mm256_unpacklo_epi16(hi01, hi23), q3 = _mm256_unpackhi_epi16(hi01, hi23);
        _mm256_storeu_si256((__m256i*)(d + x), _mm256_permute2x128_si256(q0, q1, 0x20));
        _mm256_storeu_si256((__m256i*)(d + x + 8), _mm256_permute2x128_si256(q2, q3, 0x20));
        _mm256_storeu_si256((__m256i*)(d + x + 16), _mm256_permute2x128_si256(q0, q1, 0x31));
        _mm256_storeu_si256((__m256i*)(d + x + 24), _mm256_permute2x128_si256(q2, q3, 0x31));
    }
    return x;
}

__attribute__((target("avx2"))) static int wide_span_16(const backdrop_record& b, uint16_t* d, const uint8_t* s,
                                                        int n)
{
    const __m256i p0 = wide_plane(b, 0), p1 = wide_plane(b, 1);
    int x = 0;
    for (; x + 32 <= n; x += 32) {
        __m256i numbers = wide_numbers(s + x / 2);
        __m256i c0 = _mm256_shuffle_epi8(p0, numbers), c1 = _mm256_shuffle_epi8(p1, numbers);
        __m256i q0 = _mm256_unpacklo_epi8(c0, c1), q1 = _mm256_unpackhi_epi8(c0, c1);
        _mm256_storeu_si256((__m256i*)(d + x), _mm256_permute2x128_si256(q0, q1, 0x20));
        _mm256_storeu_si256((__m256i*)(d + x + 16), _mm256_permute2x128_si256(q0, q1, 0x31));
    }
    return x;
}

static const bool has_ssse3 = __builtin_cpu_supports("ssse3");
static const bool has_avx2 = __builtin_cpu_supports("avx2");

template <typename pixel>
static void span(const backdrop_record& b, pixel* d, const uint8_t* row, int sx, int n)
{
    if (n > 0 && sx % 2) {
        *d++ = (pixel)b.colours[colour_at(row, sx++)];
        n--;
    }
    int x = 0;
    const uint8_t* s = row + sx / 2;
    if (has_avx2) {
        if constexpr (sizeof(pixel) == 4) x = wide_span_32(b, d, s, n);
        else x = wide_span_16(b, d, s, n);
    }
    if (has_ssse3) {
        if constexpr (sizeof(pixel) == 4) x += vector_span_32(b, d + x, s + x / 2, n - x);
        else x += vector_span_16(b, d + x, s + x / 2, n - x);
        // The tail as one more step of sixteen, from the even pixel at or
        // before n - 16: it puts the same pixels again over those before it.
        // The background between cells is many short spans.
        if (x < n && n >= 16) {
            int last = (n - 16) & ~1;
            if constexpr (sizeof(pixel) == 4) vector_span_32(b, d + last, s + last / 2, 16);
            else vector_span_16(b, d + last, s + last / 2, 16);
            x = last + 16;
        }
    }
    // Two pixels from each byte (x is even here).
    for (; x + 2 <= n; x += 2) {
        uint8_t two = s[x / 2];
        d[x] = (pixel)b.colours[two & 15];
        d[x + 1] = (pixel)b.colours[two >> 4];
    }
    if (x < n) d[x] = (pixel)b.colours[s[x / 2] & 15];
}

void backdrop_span(const backdrop_record& b, BITMAP* dest, int sx, int sy, int x1, int x2, int y)
{
    if (b.depth == 32) span(b, (uint32_t*)dest->line[y] + x1, b.line[sy], sx, x2 - x1);
    else span(b, (uint16_t*)dest->line[y] + x1, b.line[sy], sx, x2 - x1);
}

void draw_backdrop(BITMAP* dest, const backdrop_record& b, int dx, int dy)
{
    int cl = dest->clip ? dest->cl : 0, ct = dest->clip ? dest->ct : 0;
    int cr = dest->clip ? dest->cr : dest->w, cb = dest->clip ? dest->cb : dest->h;
    int x1 = std::max(cl, dx), x2 = std::min(cr, dx + b.w);
    int y1 = std::max(ct, dy), y2 = std::min(cb, dy + b.h);
    if (x1 >= x2) return;
    bool fits = backdrop_fits(b, dest);
    int depth = bitmap_color_depth(dest);
    for (int y = y1; y < y2; y++) {
        if (fits) {
            backdrop_span(b, dest, x1 - dx, y - dy, x1, x2, y);
            continue;
        }
        for (int x = x1; x < x2; x++) {
            int c = (int)b.colours[colour_at(b.line[y - dy], x - dx)];
            putpixel(dest, x, y,
                     makecol_depth(depth, getr_depth(b.depth, c), getg_depth(b.depth, c), getb_depth(b.depth, c)));
        }
    }
}
