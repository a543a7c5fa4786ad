#include "render/turns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// Angles kept: the game turns pictures by -512 to 511 at the most (bombs
// and planks 0 to 255, the swimming hero up to 383, a cartwheel 129 to 384).
constexpr int turn_angle_min = -512;
constexpr int turn_angle_count = 1024;
// Pictures kept: the game turns about a dozen.
constexpr int turned_sources_max = 64;

enum turn_state : uint8_t {
    turn_untried,
    turn_kept,
    turn_refused,   // tried and not kept: drawn by Allegro each time
};

struct turn {
    turn_state state = turn_untried;
    RLE_SPRITE* rle = nullptr;   // null when the turn puts no pixel
    int dx = 0, dy = 0;          // its top left corner from (x, y)
};

// One picture's turns, and the picture's pixels they were made from: a
// picture freed and another made at its address does not use them.
struct turned_source {
    BITMAP* sprite = nullptr;
    int w = 0, h = 0, depth = 0;
    std::vector<unsigned char> pixels;
    int canvas = 0, ox = 0, oy = 0;   // the square it is turned in, and where the picture stands in it
    std::vector<turn> turns;          // by flip, then angle
};

// Kept until the program ends, like the pictures they are made from: made
// once and never destroyed, so that nothing is freed behind Allegro's back
// while the program exits.
static std::vector<std::unique_ptr<turned_source>>& sources = *new std::vector<std::unique_ptr<turned_source>>;

static size_t row_bytes(BITMAP* b)
{
    return (size_t)b->w * (size_t)((bitmap_color_depth(b) + 7) / 8);
}

static bool same_pixels(const turned_source& s, BITMAP* b)
{
    if (s.w != b->w || s.h != b->h || s.depth != bitmap_color_depth(b)) return false;
    size_t n = row_bytes(b);
    for (int r = 0; r < b->h; r++)
        if (std::memcmp(&s.pixels[(size_t)r * n], b->line[r], n) != 0) return false;
    return true;
}

static void free_turns(turned_source& s)
{
    for (turn& t : s.turns)
        if (t.rle) destroy_rle_sprite(t.rle);
    s.turns.assign(2 * turn_angle_count, turn{});
}

// The picture's pixels as they are now, and a square large enough that
// any turn of the picture about its centre stays inside it.
static void take_picture(turned_source& s, BITMAP* b)
{
    free_turns(s);
    s.sprite = b;
    s.w = b->w;
    s.h = b->h;
    s.depth = bitmap_color_depth(b);
    size_t n = row_bytes(b);
    s.pixels.resize(n * (size_t)b->h);
    for (int r = 0; r < b->h; r++) std::memcpy(&s.pixels[(size_t)r * n], b->line[r], n);
    s.canvas = (int)std::ceil(std::sqrt((double)b->w * b->w + (double)b->h * b->h)) + 4;
    s.ox = (s.canvas - b->w) / 2;
    s.oy = (s.canvas - b->h) / 2;
}

static turned_source* source_for(BITMAP* b)
{
    for (auto& s : sources) {
        if (s->sprite != b) continue;
        if (!same_pixels(*s, b)) take_picture(*s, b);
        return s.get();
    }
    if ((int)sources.size() >= turned_sources_max) return nullptr;
    sources.push_back(std::make_unique<turned_source>());
    take_picture(*sources.back(), b);
    return sources.back().get();
}

static void turn_picture(BITMAP* dest, BITMAP* sprite, int x, int y, int angle, bool v_flip)
{
    if (v_flip) rotate_sprite_v_flip(dest, sprite, x, y, itofix(angle));
    else rotate_sprite(dest, sprite, x, y, itofix(angle));
}

// A pixel of a memory bitmap, read from its row.
static int pixel_at(BITMAP* b, int x, int y)
{
    switch (bitmap_color_depth(b)) {
    case 32: return (int)((const uint32_t*)b->line[y])[x];
    case 15:
    case 16: return ((const uint16_t*)b->line[y])[x];
    default: return getpixel(b, x, y);
    }
}

// Turns the picture in an empty square and keeps the pixels it put. A turn
// that reached the square's edge (none should) is not kept.
static bool make_turn(const turned_source& s, BITMAP* sprite, int angle, bool v_flip, turn& t)
{
    BITMAP* square = create_bitmap_ex(s.depth, s.canvas, s.canvas);
    if (!square) return false;
    int mask = bitmap_mask_color(square);
    clear_to_color(square, mask);
    turn_picture(square, sprite, s.ox, s.oy, angle, v_flip);
    int x1 = s.canvas, y1 = s.canvas, x2 = -1, y2 = -1;
    for (int y = 0; y < s.canvas; y++)
        for (int x = 0; x < s.canvas; x++) {
            if (pixel_at(square, x, y) == mask) continue;
            x1 = std::min(x1, x), x2 = std::max(x2, x);
            y1 = std::min(y1, y), y2 = std::max(y2, y);
        }
    bool inside = x2 < 0 || (x1 > 0 && y1 > 0 && x2 < s.canvas - 1 && y2 < s.canvas - 1);
    if (inside && x2 >= 0) {
        BITMAP* part = create_sub_bitmap(square, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
        t.rle = part ? get_rle_sprite(part) : nullptr;
        if (part) destroy_bitmap(part);
        inside = t.rle != nullptr;
        t.dx = x1 - s.ox;
        t.dy = y1 - s.oy;
    }
    destroy_bitmap(square);
    t.state = inside ? turn_kept : turn_refused;
    return inside;
}

// True when a turn drawn at (x, y) stays inside the destination's clipping
// rectangle wherever it could reach.
static bool reach_inside(const turned_source& s, BITMAP* dest, int x, int y)
{
    int cl = dest->clip ? dest->cl : 0, ct = dest->clip ? dest->ct : 0;
    int cr = dest->clip ? dest->cr : dest->w, cb = dest->clip ? dest->cb : dest->h;
    int left = x - s.ox, top = y - s.oy;
    return left >= cl && top >= ct && left + s.canvas <= cr && top + s.canvas <= cb;
}

void draw_turned(BITMAP* dest, BITMAP* sprite, int x, int y, int angle, bool v_flip)
{
    int slot = angle - turn_angle_min;
    bool keepable = sprite && is_memory_bitmap(sprite) && is_memory_bitmap(dest) &&
                    bitmap_color_depth(sprite) == bitmap_color_depth(dest) && slot >= 0 && slot < turn_angle_count;
    turned_source* s = keepable ? source_for(sprite) : nullptr;
    if (!s || !reach_inside(*s, dest, x, y)) return turn_picture(dest, sprite, x, y, angle, v_flip);
    turn& t = s->turns[(size_t)(v_flip ? turn_angle_count : 0) + (size_t)slot];
    bool kept = t.state == turn_kept || (t.state == turn_untried && make_turn(*s, sprite, angle, v_flip, t));
    if (!kept) return turn_picture(dest, sprite, x, y, angle, v_flip);
    if (t.rle) draw_rle_sprite(dest, t.rle, x + t.dx, y + t.dy);
}

void forget_turned_pictures()
{
    for (auto& s : sources) free_turns(*s);
    sources.clear();
}

int turned_picture_count()
{
    int n = 0;
    for (const auto& s : sources)
        for (const turn& t : s->turns) n += t.state == turn_kept;
    return n;
}
