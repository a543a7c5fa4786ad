#include "render/turns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "assets/masked.h"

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
    masked_picture* picture = nullptr;   // null when the turn puts no pixel
    int dx = 0, dy = 0;          // its top left corner from (x, y)
};

// A turn that also scales the picture, by its angle and scale as given.
struct scaled_turn {
    fixed angle, scale;
    turn kept;
};

// Scaled turns kept of one picture: an explosion has one a tick of its life.
constexpr size_t scaled_turns_max = 256;

// The square a picture is turned in, large enough that the turn stays
// inside it, and where the picture's top left corner stands in it.
struct turn_square {
    int size, ox, oy;
};

// One picture's turns, and the picture's pixels they were made from: a
// picture freed and another made at its address does not use them.
struct turned_source {
    BITMAP* sprite = nullptr;
    int w = 0, h = 0, depth = 0;
    std::vector<unsigned char> pixels;
    turn_square square{};             // for the turns that keep its size
    std::vector<turn> turns;          // by flip, then angle
    std::vector<scaled_turn> scaled;  // in the order they were first drawn
};

// Kept turns are drawn clipped like any sprite (Allegro's turns put the same
// pixels cut by the clipping rectangle as whole): only far beyond it, where
// its fixed-point coordinates would overflow, is a turn left to Allegro.
constexpr int turn_reach_max = 8192;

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
    for (turn& t : s.turns) free_masked_picture(t.picture);
    for (scaled_turn& t : s.scaled) free_masked_picture(t.kept.picture);
    s.turns.assign(2 * turn_angle_count, turn{});
    s.scaled.clear();
}

// The square for the picture scaled by scale (its size when 1): the turn's
// centre, (w, h) * scale / 2 from where the picture is drawn, at its middle.
static turn_square square_for(int w, int h, double scale)
{
    double reach = std::sqrt((double)w * w + (double)h * h) * std::fabs(scale);
    turn_square q;
    q.size = (int)std::ceil(reach) + 4;
    q.ox = q.size / 2 - (int)std::floor(w * scale / 2);
    q.oy = q.size / 2 - (int)std::floor(h * scale / 2);
    return q;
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
    s.square.size = (int)std::ceil(std::sqrt((double)b->w * b->w + (double)b->h * b->h)) + 4;
    s.square.ox = (s.square.size - b->w) / 2;
    s.square.oy = (s.square.size - b->h) / 2;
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

// How a turn is drawn: by whole angle, flipped or not, or scaled.
struct turn_kind {
    fixed angle;
    bool v_flip;
    bool scaled;
    fixed scale;
};

static void turn_picture(BITMAP* dest, BITMAP* sprite, int x, int y, const turn_kind& k)
{
    if (k.scaled) rotate_scaled_sprite(dest, sprite, x, y, k.angle, k.scale);
    else if (k.v_flip) rotate_sprite_v_flip(dest, sprite, x, y, k.angle);
    else rotate_sprite(dest, sprite, x, y, k.angle);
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
static bool make_turn(const turned_source& s, const turn_square& q, BITMAP* sprite, const turn_kind& k, turn& t)
{
    BITMAP* square = create_bitmap_ex(s.depth, q.size, q.size);
    if (!square) return false;
    int mask = bitmap_mask_color(square);
    clear_to_color(square, mask);
    turn_picture(square, sprite, q.ox, q.oy, k);
    int x1 = q.size, y1 = q.size, x2 = -1, y2 = -1;
    for (int y = 0; y < q.size; y++)
        for (int x = 0; x < q.size; x++) {
            if (pixel_at(square, x, y) == mask) continue;
            x1 = std::min(x1, x), x2 = std::max(x2, x);
            y1 = std::min(y1, y), y2 = std::max(y2, y);
        }
    bool inside = x2 < 0 || (x1 > 0 && y1 > 0 && x2 < q.size - 1 && y2 < q.size - 1);
    if (inside && x2 >= 0) {
        BITMAP* part = create_sub_bitmap(square, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
        t.picture = part ? make_masked_picture(part, true) : nullptr;
        if (part) destroy_bitmap(part);
        inside = t.picture != nullptr;
        t.dx = x1 - q.ox;
        t.dy = y1 - q.oy;
    }
    destroy_bitmap(square);
    t.state = inside ? turn_kept : turn_refused;
    return inside;
}

static bool within_reach(int x, int y)
{
    return x > -turn_reach_max && x < turn_reach_max && y > -turn_reach_max && y < turn_reach_max;
}

// The picture's kept source when its turns can be kept for this destination.
static turned_source* keepable_source(BITMAP* dest, BITMAP* sprite, int x, int y)
{
    bool keepable = sprite && is_memory_bitmap(sprite) && is_memory_bitmap(dest) &&
                    bitmap_color_depth(sprite) == bitmap_color_depth(dest) && within_reach(x, y);
    return keepable ? source_for(sprite) : nullptr;
}

// Draws the kept turn t, making it first when it is untried; Allegro turns
// the picture itself when it cannot be kept.
static void draw_kept(BITMAP* dest, BITMAP* sprite, int x, int y, const turned_source& s, const turn_square& q,
                      const turn_kind& k, turn& t)
{
    bool kept = t.state == turn_kept || (t.state == turn_untried && make_turn(s, q, sprite, k, t));
    if (!kept) return turn_picture(dest, sprite, x, y, k);
    if (t.picture) draw_masked_picture(dest, *t.picture, x + t.dx, y + t.dy, flip_none);
}

void draw_turned(BITMAP* dest, BITMAP* sprite, int x, int y, int angle, bool v_flip)
{
    turn_kind k{ itofix(angle), v_flip, false, 0 };
    int slot = angle - turn_angle_min;
    turned_source* s = slot >= 0 && slot < turn_angle_count ? keepable_source(dest, sprite, x, y) : nullptr;
    if (!s) return turn_picture(dest, sprite, x, y, k);
    turn& t = s->turns[(size_t)(v_flip ? turn_angle_count : 0) + (size_t)slot];
    draw_kept(dest, sprite, x, y, *s, s->square, k, t);
}

void draw_turned_scaled(BITMAP* dest, BITMAP* sprite, int x, int y, fixed angle, fixed scale)
{
    turn_kind k{ angle, false, true, scale };
    turned_source* s = keepable_source(dest, sprite, x, y);
    if (!s) return turn_picture(dest, sprite, x, y, k);
    scaled_turn* found = nullptr;
    for (scaled_turn& t : s->scaled)
        if (t.angle == angle && t.scale == scale) found = &t;
    if (!found) {
        if (s->scaled.size() >= scaled_turns_max) return turn_picture(dest, sprite, x, y, k);
        s->scaled.push_back({ angle, scale, turn{} });
        found = &s->scaled.back();
    }
    draw_kept(dest, sprite, x, y, *s, square_for(s->w, s->h, fixtof(scale)), k, found->kept);
}

void forget_turned_pictures()
{
    for (auto& s : sources) free_turns(*s);
    sources.clear();
}

int turned_picture_count()
{
    int n = 0;
    for (const auto& s : sources) {
        for (const turn& t : s->turns) n += t.state == turn_kept;
        for (const scaled_turn& t : s->scaled) n += t.kept.state == turn_kept;
    }
    return n;
}
