// Items, blocks, water, conveyors, springs, hazards, cannons, effects,
// projectiles, doors and climbables. Items bob or glint over their frames;
// hazards carry the red and orange that nothing friendly uses.
#include "art_common.h"
#include "painters.h"

#include <cmath>

using namespace pal;

static const int wood[4] = {pal::tan, brown_light, brown, plum_dark};
static const int steel[4] = {grey_light, grey, slate, slate_dark};
static const int glass[4] = {white, cyan, blue, blue_dark};
static const int lava_ramp[4] = {yellow, gold, orange, red};

// A white four-point glint, for fruit and gems.
static void glint(BITMAP* b, int x, int y, int size)
{
    put(b, x, y, white);
    for (int i = 1; i <= size; i++) {
        put(b, x - i, y, white), put(b, x + i, y, white);
        put(b, x, y - i, white), put(b, x, y + i, white);
    }
}

// Item frames bob: 0, -1, -2, -1 pixels.
static int bob(int frame)
{
    static const int dy[4] = {0, -1, -2, -1};
    return dy[(frame - 1) & 3];
}

// Each item frame: the item drawn and outlined, then a glint that travels.
static BITMAP* finish_item(BITMAP* b, int frame, int gx, int gy)
{
    ink_outline(b);
    if (frame == 2) glint(b, gx, gy, 2);
    if (frame == 3) glint(b, gx + 1, gy + 1, 1);
    return b;
}

// A bunch of three crescent bananas fanned out, the stalks meeting at the top right.
static BITMAP* bananas(int frame)
{
    BITMAP* b = new_canvas(32, 32);
    int y0 = bob(frame);
    for (int k = 2; k >= 0; k--) {
        BITMAP* one = new_canvas(32, 32);
        double cx = 13 + k * 3, cy = 6 + y0 + k * 3, r = 12 - k;
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 32; x++) {
                double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
                double a = std::atan2(dy, dx);  // 0 right, pi/2 down
                if (a < 0.25 || a > 2.7) continue;
                double thick = 1.5 + 3.5 * std::sin((a - 0.25) / 2.45 * 3.14159);
                if (d > r || d < r - thick) continue;
                double t = (d - (r - thick)) / thick;  // 0 inner edge .. 1 outer edge
                int c = t < 0.2 ? white : t < 0.75 ? yellow : pal::tan;
                if (a > 2.55 || a < 0.35) c = brown;
                put(one, x, y, c);
            }
        ink_outline(one);
        stamp(b, one, 0, 0);
        destroy_bitmap(one);
    }
    return finish_item(b, frame, 11, 20 + y0);
}

static BITMAP* apple(int frame)
{
    static const int ramp[4] = {green_light, green, green_dark, teal_dark};
    BITMAP* b = new_canvas(32, 32);
    int cy = 21 + bob(frame);
    shaded_ellipse(b, 16, cy, 8, 7, ramp);
    put(b, 16, cy - 7, green_dark);
    pline(b, 16, cy - 7, 17, cy - 11, brown);
    for (int i = 0; i < 4; i++) hline(b, 18 + i / 2, cy - 10 + i, 21 - i / 2 + (i == 1), pcol(i < 2 ? green_light : green));
    return finish_item(b, frame, 12, cy - 3);
}

static BITMAP* grapes(int frame)
{
    static const int ramp[4] = {pink, magenta_soft, purple, plum_dark};
    BITMAP* b = new_canvas(32, 32);
    int y0 = 13 + bob(frame);
    static const int spots[10][2] = {{10, 0}, {16, 0}, {22, 0}, {13, 5}, {19, 5}, {10, 5}, {22, 5}, {16, 10}, {13, 14}, {19, 14}};
    for (int i = 0; i < 10; i++) shaded_ellipse(b, spots[i][0], y0 + spots[i][1], 3, 3, ramp);
    pline(b, 16, y0 - 3, 16, y0 - 7, brown);
    box(b, 17, y0 - 7, 20, y0 - 5, green);
    return finish_item(b, frame, 9, y0 - 1);
}

static BITMAP* watermelon(int frame)
{
    BITMAP* b = new_canvas(32, 32);
    int cy = 14 + bob(frame);
    // A slice: rind at the bottom of a half disc, pink flesh with seeds.
    for (int y = 0; y <= 11; y++)
        for (int x = -12; x <= 12; x++) {
            double d = std::sqrt((double)x * x + (double)(y + 1) * (y + 1) * 1.1);
            if (d > 12.5) continue;
            int c = d > 11 ? green_dark : d > 9.8 ? green_light : d > 8.8 ? sand : ((x + y) & 1) && y > 5 ? pink : pink;
            if (d <= 8.8 && (x - y) % 7 == 0 && y > 2 && y < 8 && (x & 1)) c = ink;
            if (d <= 8.8 && y < 2 && x < 0) c = white;
            put(b, 16 + x, cy + y, c);
        }
    return finish_item(b, frame, 11, cy + 2);
}

static BITMAP* coffee(int frame)
{
    static const int cup[4] = {white, grey_light, grey, slate};
    BITMAP* b = new_canvas(32, 32);
    int y0 = 15 + bob(frame);
    box(b, 9, y0, 21, y0 + 12, white);
    circle(b, 23, y0 + 5, 3, pcol(white));
    circle(b, 23, y0 + 5, 2, pcol(white));
    light_opaque(b, cup, 9, y0, 26, y0 + 12);
    box(b, 10, y0 + 1, 20, y0 + 2, brown);
    hline(b, 10, y0 + 1, 20, pcol(plum_dark));
    box(b, 7, y0 + 13, 23, y0 + 14, grey);
    // Steam curls, shifted by the frame.
    for (int i = 0; i < 6; i++) {
        int sx = (int)std::lround(std::sin((i + frame) * 1.2) * 1.5);
        put(b, 12 + sx, y0 - 2 - i, grey_light), put(b, 18 - sx, y0 - 3 - i, white);
    }
    return finish_item(b, frame, 11, y0 + 6);
}

static BITMAP* heart_item(int size)
{
    BITMAP* b = new_canvas(size == 16 ? 16 : 32, size == 16 ? 16 : 32);
    if (size == 16) pink_heart(b, 8, 7, 3);
    else pink_heart(b, 16, 18, 5);
    ink_outline(b);
    return b;
}

static BITMAP* key_item()
{
    static const int brass[4] = {white, yellow, pal::tan, brown_light};
    BITMAP* b = new_canvas(32, 32);
    circlefill(b, 9, 18, 5, pcol(yellow));
    circlefill(b, 9, 18, 2, mask_col());
    box(b, 13, 17, 27, 19, yellow);
    box(b, 22, 20, 23, 23, yellow), box(b, 26, 20, 27, 22, yellow);
    light_opaque(b, brass, 4, 13, 27, 23);
    ink_outline(b);
    return b;
}

static void bomb_ball(BITMAP* b, int cx, int cy, int r)
{
    static const int iron[4] = {grey, slate, slate_dark, navy};
    shaded_ellipse(b, cx, cy, r, r, iron);
    box(b, cx - 2, cy - r - 2, cx + 1, cy - r, slate);
}

static BITMAP* bomb_powerup()
{
    BITMAP* b = new_canvas(32, 32);
    bomb_ball(b, 14, 19, 8);
    pline(b, 14, 8, 18, 5, sand), pline(b, 18, 5, 20, 6, sand);
    ink_outline(b);
    glint(b, 21, 4, 2);
    put(b, 21, 4, yellow);
    // A small plus: more bombs.
    box(b, 24, 18, 28, 18, white), box(b, 26, 16, 26, 20, white);
    return b;
}

static BITMAP* gun_item()
{
    BITMAP* b = new_canvas(20, 12);
    box(b, 2, 2, 17, 5, grey);
    box(b, 2, 2, 17, 2, grey_light);
    box(b, 14, 1, 16, 6, slate);
    box(b, 3, 6, 7, 10, brown_light);
    box(b, 3, 6, 4, 10, pal::tan);
    box(b, 8, 6, 10, 7, slate_dark);
    put(b, 17, 3, white), put(b, 17, 4, blue);
    ink_outline(b);
    return b;
}

// The spear points left, so a quarter turn clockwise holds it upright.
static BITMAP* spear_item(int w, int h)
{
    BITMAP* b = new_canvas(w, h);
    int mid = h / 2;
    hline(b, 6, mid, w - 2, pcol(brown_light));
    hline(b, 6, mid - 1, w - 2, pcol(pal::tan));
    for (int i = 0; i < 6; i++) vline(b, 1 + i, mid - i / 2, mid + i / 2 - (i & 1 ? 0 : 0), pcol(i < 3 ? white : grey_light));
    put(b, w - 3, mid - 1, brown), put(b, w - 5, mid - 1, brown);
    ink_outline(b);
    return b;
}

// The spear to pick up lies on a low wooden stand at the bottom of its cell,
// so that it reads as a thing resting on the floor, never as a spear flying
// at the hero. Its shaft rows are the spear of spear_item(32, 8) unchanged,
// in the rows the hero's hand takes (the game draws the held spear from
// them, leaving the stand behind); the stand fills the bottom rows.
static BITMAP* spear_on_stand()
{
    BITMAP* b = new_canvas(32, 32);
    BITMAP* spear = spear_item(32, 8);
    blit(spear, b, 0, 0, 0, 32 - 4 - 8, 32, 8);
    destroy_bitmap(spear);
    BITMAP* stand = new_canvas(32, 4);
    for (int x : {8, 23}) {
        box(stand, x - 2, 1, x + 2, 1, brown_light);
        put(stand, x - 2, 2, brown), put(stand, x + 2, 2, brown);
        put(stand, x - 3, 3, plum_dark), put(stand, x + 3, 3, plum_dark);
        put(stand, x, 2, pal::tan);
    }
    ink_outline(stand);
    masked_blit(stand, b, 0, 0, 0, 28, 32, 4);
    destroy_bitmap(stand);
    return b;
}

static BITMAP* checkpoint()
{
    BITMAP* b = new_canvas(32, 32);
    box(b, 10, 3, 11, 30, grey_light);
    put(b, 11, 3, grey);
    box(b, 7, 29, 14, 31, slate);
    for (int y = 0; y < 10; y++) hline(b, 12, 4 + y, 12 + 13 - std::abs(y - 5) * 2, pcol(y < 5 ? cyan : blue));
    disc(b, 10, 2, 1, white);
    ink_outline(b);
    return b;
}

// The flag once touched: the same pole with a green pennant and a white
// tick, waving over three frames, and a few white glints about it, so the
// player sees that his place was kept (the flag itself leaves the map).
static BITMAP* checkpoint_kept(int frame)
{
    BITMAP* b = new_canvas(32, 32);
    box(b, 10, 3, 11, 30, grey_light);
    put(b, 11, 3, grey);
    box(b, 7, 29, 14, 31, slate);
    static const int lift[3][3] = {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}};
    for (int y = 0; y < 10; y++) {
        int len = 14 - std::abs(y - 5) * 2;
        for (int x = 0; x < len; x++) {
            int dy = lift[frame - 1][x * 3 / 14];
            put(b, 12 + x, 4 + y - dy, y < 5 ? green_light : green);
        }
    }
    // The tick on the pennant.
    static const int tick[5][2] = {{15, 8}, {16, 9}, {17, 8}, {18, 7}, {19, 6}};
    for (const auto& t : tick) put(b, t[0], t[1] - lift[frame - 1][1], white);
    disc(b, 10, 2, 1, white);
    ink_outline(b);
    static const int glint[3][2] = {{27, 3}, {4, 10}, {26, 17}};
    int gx = glint[frame - 1][0], gy = glint[frame - 1][1];
    put(b, gx, gy, white), put(b, gx - 1, gy, grey_light), put(b, gx + 1, gy, grey_light);
    put(b, gx, gy - 1, grey_light), put(b, gx, gy + 1, grey_light);
    return b;
}

// The goal: a vial of cyan antidote in a pulsing glow.
static BITMAP* antidote(int frame)
{
    BITMAP* b = new_canvas(32, 32);
    int glow = 11 + (frame == 2 || frame == 4 ? 1 : frame == 3 ? 2 : 0);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            double d = std::sqrt((x - 16.0) * (x - 16.0) + (y - 18.0) * (y - 18.0));
            if (d < glow - 3 && ((x + y) & 1) == 0) put(b, x, y, cyan);
            else if (d < glow && ((x & 1) == 0 && (y & 1) == 0)) put(b, x, y, d < glow - 1.5 ? cyan : blue);
        }
    BITMAP* v = new_canvas(32, 32);
    box(v, 14, 6, 18, 11, white);
    box(v, 13, 5, 19, 6, brown_light);
    ellipsefill(v, 16, 20, 7, 8, pcol(cyan));
    box(v, 10, 16, 22, 16, white);
    ellipsefill(v, 16, 22, 5, 5, pcol(cyan));
    box(v, 12, 14, 13, 20, white);
    ellipsefill(v, 16, 23, 5, 4, pcol(frame == 3 ? white : cyan));
    ink_outline(v);
    stamp(b, v, 0, 0);
    destroy_bitmap(v);
    glint(b, 12 + frame, 13 + (frame & 1), 1);
    return b;
}

// A solid block face lit from the top left, in the given ramp.
static void block_face(BITMAP* b, const int ramp[4], int rim)
{
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            int c = ramp[1];
            if (x == 0 || y == 0 || x == 31 || y == 31) c = rim;
            else if (x == 1 || y == 1) c = ramp[0];
            else if (x == 30 || y == 30) c = ramp[3];
            else if (x == 2 || y == 2) c = ((x + y) & 1) ? ramp[0] : ramp[1];
            else if (x == 29 || y == 29) c = ramp[2];
            put(b, x, y, c);
        }
}

static BITMAP* talkblock()
{
    static const int stone[4] = {cyan, blue, blue_dark, navy};
    BITMAP* b = new_canvas(32, 32);
    block_face(b, stone, ink);
    // A speech balloon with three dots.
    ellipsefill(b, 16, 14, 10, 7, pcol(white));
    triangle(b, 10, 18, 15, 20, 9, 25, pcol(white));
    ellipse(b, 16, 14, 10, 7, pcol(grey));
    for (int i = 0; i < 3; i++) box(b, 11 + i * 4, 13, 12 + i * 4, 14, navy);
    return b;
}

static BITMAP* crate(int k)
{
    BITMAP* b = new_canvas(32, 32);
    block_face(b, wood, plum_dark);
    for (int y = 3; y < 29; y++) {
        if (y == 10 || y == 20) { hline(b, 3, y, 28, pcol(brown)); continue; }
        hline(b, 3, y, 28, pcol((y % 10 == 1) ? pal::tan : brown_light));
    }
    // The cross brace.
    for (int i = 3; i < 29; i++) {
        put(b, i, i, brown), put(b, i + 1, i, pal::tan), put(b, i - 1, i, plum_dark);
    }
    box(b, 3, 3, 28, 4, pal::tan), box(b, 3, 27, 28, 28, brown);
    // Nails: one of them sits a pixel off on a few crates.
    int off = (k % 5 == 0) ? 1 : 0;
    put(b, 5, 5 + off, slate_dark), put(b, 26, 5, slate_dark), put(b, 5, 26, slate_dark), put(b, 26 - off, 26, slate_dark);
    return b;
}

// The three switch colours. The third set keeps its "red" file names but is
// purple: red means danger, and bright cyan belongs to the antidote.
static const int blue_ramp[4] = {white, blue, blue_dark, navy};
static const int green_ramp[4] = {green_light, green, green_dark, teal_dark};
static const int purple_ramp[4] = {pink, magenta_soft, purple, plum_dark};

static const int* switch_ramp(const std::string& colour)
{
    return colour == "blue" ? blue_ramp : colour == "green" ? green_ramp : purple_ramp;
}

static BITMAP* switch_block(const int ramp[4])
{
    BITMAP* b = new_canvas(32, 32);
    block_face(b, steel, ink);
    box(b, 6, 6, 25, 25, ramp[1]);
    box(b, 6, 6, 25, 7, ramp[0]), box(b, 6, 6, 7, 25, ramp[0]);
    box(b, 6, 24, 25, 25, ramp[3]), box(b, 24, 6, 25, 25, ramp[3]);
    // An exclamation mark: hit me.
    box(b, 14, 10, 17, 18, white), box(b, 14, 20, 17, 22, white);
    box(b, 16, 10, 17, 18, grey_light), box(b, 16, 20, 17, 22, grey_light);
    return b;
}

static BITMAP* dotted_outline(const int ramp[4])
{
    BITMAP* b = new_canvas(32, 32);
    for (int i = 0; i < 32; i++) {
        if ((i / 3) % 2) continue;
        put(b, i, 1, ramp[0]), put(b, i, 30, ramp[1]), put(b, 1, i, ramp[0]), put(b, 30, i, ramp[1]);
        put(b, i, 2, ramp[1]), put(b, i, 29, ramp[2]), put(b, 2, i, ramp[1]), put(b, 29, i, ramp[2]);
    }
    return b;
}

static BITMAP* filled_block(const int ramp[4])
{
    BITMAP* b = new_canvas(32, 32);
    block_face(b, ramp, ink);
    for (int y = 6; y < 26; y++)
        for (int x = 6; x < 26; x++)
            if (((x + y) % 8) == 0) put(b, x, y, ramp[0]);
    return b;
}

// Water: a deep blue body, lighter streaks that drift, and on the surface
// cell crests that scroll four pixels a frame.
static int water_body_colour(int x, int y, int shift)
{
    // Short light ripples on a deep body, in rows 8 pixels apart.
    int row = y / 8, rx = ((x + shift + row * 11) % 32 + 32) % 32;
    if (y % 8 == 4 && rx < 6 + (int)(hash_noise(row, 0, 301) * 6)) return blue;
    if (y % 8 == 4 && rx < 9 + (int)(hash_noise(row, 0, 301) * 6) && (x & 1)) return blue;
    return blue_dark;
}

static BITMAP* water(int frame, int surface)
{
    BITMAP* b = new_canvas(32, 32);
    int shift = surface ? frame * 4 : 0;
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) put(b, x, y, water_body_colour(x, y, shift / 2));
    if (surface) {
        for (int x = 0; x < 32; x++) {
            double w = std::sin((x + shift) * 3.14159 / 8.0);
            int crest = 2 + (int)std::lround(w * 1.5);
            for (int y = 0; y < crest; y++) putpixel(b, x, y, mask_col());
            put(b, x, crest, white);
            put(b, x, crest + 1, w > 0.3 ? cyan : blue);
            if (((x + shift) % 16) < 5) put(b, x, crest + 2, blue);
        }
    }
    return b;
}

// Air sits in water cells, so the picture carries the same still water as
// "water middle.bmp" behind the ring and joins the pool around it.
static BITMAP* air_bubble(int frame)
{
    static const int film[4] = {white, grey_light, blue, blue_dark};
    BITMAP* b = new_canvas(32, 32);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) put(b, x, y, water_body_colour(x, y, 0));
    BITMAP* ring = new_canvas(32, 32);
    int rx = 7 + (frame == 2), ry = 7 + (frame == 4);
    int cy = 17 + bob(frame);
    ellipsefill(ring, 16, cy, rx, ry, pcol(blue));
    ellipsefill(ring, 16, cy, rx - 2, ry - 2, mask_col());
    for (int y = -ry; y <= ry; y++)
        for (int x = -rx; x <= rx; x++) {
            if (is_clear(ring, 16 + x, cy + y)) continue;
            int t = x + y < -4 ? 0 : x + y < 2 ? 1 : x + y < 7 ? 2 : 3;
            if (t == 1 && ((x + y) & 1)) t = x + y < -1 ? 0 : 2;
            put(ring, 16 + x, cy + y, film[t]);
        }
    ink_outline(ring);
    stamp(b, ring, 0, 0);
    destroy_bitmap(ring);
    // A glint on the film inside the ring, and a speck of light opposite.
    box(b, 12, cy - 3, 13, cy - 3, white), put(b, 12, cy - 2, white);
    put(b, 19, cy + 3, grey_light);
    return b;
}

// Falling water: vertical streaks, each column with its own phase and
// length, moving down 2 pixels a frame and repeating every 16 frames; the
// long streaks carry a white foam head.
static BITMAP* waterfall(int frame)
{
    BITMAP* b = new_canvas(32, 32);
    for (int x = 0; x < 32; x++) {
        int phase = (int)(hash_noise(x, 0, 401) * 32), len = 4 + (int)(hash_noise(x, 1, 401) * 10);
        int deep = x % 5 == 0 || x == 0 || x == 31;
        for (int y = 0; y < 32; y++) {
            int yy = ((y - frame * 2 + phase) % 32 + 32) % 32;
            int c = deep ? navy : blue_dark;
            if (yy < len) c = deep ? blue_dark : blue;
            if (yy < 2 && len > 10 && !deep) c = white;
            else if (yy < 3 && len > 8 && !deep) c = grey_light;
            if (yy >= 16 && yy < 16 + len / 3) c = deep ? blue_dark : blue;
            put(b, x, y, c);
        }
    }
    return b;
}

static BITMAP* splash(int frame)
{
    BITMAP* b = new_canvas(32, 24);
    double t = (frame - 1) / 6.0;
    for (int i = 0; i < 12; i++) {
        double a = 3.14159 * (0.1 + 0.8 * i / 11.0);
        double r = 3 + t * 13 + (i % 3);
        int x = 16 + (int)std::lround(std::cos(a) * r * 1.1);
        int y = 22 - (int)std::lround(std::sin(a) * r * (1.2 - t * 0.5)) + (int)(t * t * 10);
        if (y < 0 || y > 23) continue;
        int c = frame <= 3 ? white : frame <= 5 ? cyan : blue;
        int s = frame <= 4 ? 1 : 0;
        box(b, x, y, x + s, y + s, c);
    }
    if (frame <= 4) box(b, 16 - 8 + frame, 22, 16 + 8 - frame, 23, frame < 3 ? white : cyan);
    return b;
}

static BITMAP* bubble(int size)
{
    BITMAP* b = new_canvas(size, size);
    int r = size / 2 - 1;
    circle(b, size / 2, size / 2, r, pcol(cyan));
    put(b, size / 2 - 1, size / 2 - 1, white);
    put(b, size / 2 - r / 2 - 1, size / 2 - r / 2, white);
    return b;
}

// A conveyor: a rubber belt round a steel frame. The top run is the floor
// and carries yellow chevrons pointing the way it moves; the end pieces wrap
// the belt round a drum. Frame k shifts everything 4 pixels along the belt,
// whose pattern repeats every 16, so frames 1-4 carry the top run right and
// the same frames played 4-1 (as the left belts list them) carry it left.
static const int belt_period = 16, belt_step = 4;
// The drum radius the belt's pattern is measured on: half a turn is exactly
// three periods, so the treads meet the straight runs.
static const double drum_radius = 3.0 * belt_period / M_PI;

// Position along the belt in its direction of travel, for a belt pixel at
// (dx, dy) from the drum axis at the middle of the cell.
static double belt_position(int x, double dx, double dy, int on_drum)
{
    if (!on_drum) return dy < 0 ? x : -x;  // the top run goes right, the return run left
    double a = std::atan2(dy, dx);
    if (dx < 0 && a < 0) a += 2 * M_PI;
    if (dx < 0) return (a - 1.5 * M_PI) * drum_radius + 16;
    return (a + 0.5 * M_PI) * drum_radius + 16;
}

// A belt pixel at depth t (0 at the outer face .. 8 at the inside).
static int belt_colour(int x, int y, double dx, double dy, double t, int on_drum, int frame, int dir, int part)
{
    int u = (int)std::floor(belt_position(x, dx, dy, on_drum)) - frame * belt_step;
    int phase = ((u % belt_period) + belt_period) % belt_period;
    int top_run = !on_drum && dy < 0;
    if (t < 1) return ink;
    if (t >= 7) return ink;
    if (t < 2) {  // the lip, lit from above
        if (top_run) return phase == 10 ? grey : grey_light;
        if (!on_drum) return slate;
        return dy < -6 ? grey_light : dy < 2 ? grey : slate;
    }
    // A chevron is drawn only where all of it lies on the straight run: it
    // goes round the drum hidden.
    int x0 = x - phase;
    if (top_run && !(part == 0 && x0 < 16) && !(part == 2 && x0 + 4 > 15)) {
        int r = y - 2, off = dir > 0 ? 2 - std::abs(r - 2) : std::abs(r - 2);
        int k = phase - off;
        if (k >= 0 && k < 3) return yellow;
    }
    if (phase == 10 || phase == 11) return top_run ? slate : slate_dark;
    return top_run ? slate_dark : navy;
}

// The frame between the runs: a steel plate, bolted every 16 pixels.
static int plate_colour(int x, int y)
{
    if (y == 8) return grey;
    if (y == 23) return slate_dark;
    if ((x % 16 == 0 || x % 16 == 15) && (y == 11 || y == 20)) return x % 16 == 0 ? grey_light : slate_dark;
    return slate;
}

// A wheel turning with the belt: a steel disc with a dark rim lit at the
// top left and a bright axle. Idlers show a spoke across; the drum at a
// belt's end shows six bolts.
static void belt_wheel(BITMAP* b, int cx, int cy, int r, int drum, double angle)
{
    disc(b, cx, cy, r, grey);
    circle(b, cx, cy, r, pcol(slate_dark));
    arc(b, cx, cy, itofix(100), itofix(170), r - 1, pcol(grey_light));
    if (drum) {
        for (int i = 0; i < 6; i++) {
            double a = angle + i * M_PI / 3;
            int ex = cx + (int)std::lround(std::cos(a) * 4.2), ey = cy + (int)std::lround(std::sin(a) * 4.2);
            put(b, ex, ey, slate_dark);
        }
        circle(b, cx, cy, 2, pcol(slate));
    } else {
        int ex = (int)std::lround(std::cos(angle) * (r - 1.5)), ey = (int)std::lround(std::sin(angle) * (r - 1.5));
        pline(b, cx - ex, cy - ey, cx + ex, cy + ey, slate);
    }
    put(b, cx, cy, grey_light);
}

static BITMAP* conveyor(int part, int frame, int dir)
{
    BITMAP* b = new_canvas(32, 32);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            double dx = x + 0.5 - 16, dy = y + 0.5 - 16, r = std::sqrt(dx * dx + dy * dy);
            int on_drum = (part == 0 && x < 16) || (part == 2 && x >= 16);
            double d = on_drum ? r : std::fabs(dy);
            if (d > 16) continue;
            put(b, x, y, d > 8 ? belt_colour(x, y, dx, dy, 16 - d, on_drum, frame, dir, part) : plate_colour(x, y));
        }
    // The drum at an end turns as fast as the belt; the idlers under the top
    // run sit every 16 pixels and turn a quarter in four frames.
    if (part != 1) belt_wheel(b, 16, 16, 7, -1, frame * belt_step / drum_radius);
    else
        for (int cx = 8; cx < 32; cx += 16) belt_wheel(b, cx, 16, 5, 0, frame * M_PI / 4);
    return b;
}

// A spring pointing up: the base, a coil squeezed by the press and the pad.
static BITMAP* spring_up(int press)
{
    BITMAP* b = new_canvas(32, 32);
    int top = 12 + press * 6;
    box(b, 4, 27, 27, 31, slate), box(b, 4, 27, 27, 27, grey);
    int turns = 4, h = 27 - (top + 4);
    for (int i = 0; i < turns * 2; i++) {
        int y = top + 4 + h * i / (turns * 2);
        int x1 = (i & 1) ? 22 : 9, x2 = (i & 1) ? 9 : 22;
        pline(b, x1, y, x2, y + h / (turns * 2), (i & 1) ? grey : grey_light);
    }
    box(b, 5, top, 26, top + 3, blue);
    box(b, 5, top, 26, top, cyan);
    box(b, 5, top + 3, 26, top + 3, blue_dark);
    ink_outline(b);
    return b;
}

// Spikes pointing up from the floor: grey blades whose upper third is
// red, lit orange on the left, with a gold glint at each point, so they
// read as danger at a glance even at the bottom of a dark pit.
static BITMAP* spikes_up()
{
    BITMAP* b = new_canvas(32, 32);
    box(b, 1, 28, 30, 31, slate);
    box(b, 1, 28, 30, 28, grey);
    for (int s = 0; s < 4; s++) {
        int cx = 4 + s * 8;
        for (int y = 0; y < 16; y++) {
            int half = y / 4;
            for (int x = -half; x <= half; x++) {
                int c = x < 0 ? grey_light : x == 0 ? grey : slate;
                if (y < 8) c = x < 0 ? orange : x == 0 ? red : red_dark;
                if (y < 2) c = gold;
                put(b, cx + x, 12 + y, c);
            }
        }
    }
    ink_outline(b);
    return b;
}

static BITMAP* lava(int frame, int surface)
{
    BITMAP* b = new_canvas(32, 32);
    int shift = frame * 3;
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            double n = tile_noise(x + shift, y + (surface ? 0 : frame * 4), 8, 501) * 0.7 + tile_noise(x - shift, y, 4, 502) * 0.3;
            double v = 0.6 + n * 2.6 + (surface ? y / 32.0 : 0.6);
            int c = ((x + y) & 1) ? (int)(v + 0.15) : (int)(v - 0.15);
            put(b, x, y, lava_ramp[c < 0 ? 0 : c > 3 ? 3 : c]);
        }
    if (surface) {
        for (int x = 0; x < 32; x++) {
            int crest = 2 + (int)std::lround(std::sin((x + shift) * 3.14159 / 16.0) * 1.5);
            for (int y = 0; y < crest; y++) putpixel(b, x, y, mask_col());
            put(b, x, crest, yellow), put(b, x, crest + 1, yellow);
        }
        int bx = (frame * 11) % 24 + 4;
        circle(b, bx, 10, 2, pcol(yellow));
        put(b, bx, 10, gold);
    }
    return b;
}

// An electric barrier: the emitter post on one side of the cell, bolts
// crackling across towards the other side.
static BITMAP* electricity(int frame, int right)
{
    BITMAP* b = new_canvas(32, 32);
    for (int bolt = 0; bolt < 2; bolt++) {
        int y = 8 + bolt * 14, x = 6;
        for (int step = 0; step < 7; step++) {
            int ny = 8 + bolt * 14 + (int)std::lround((hash_noise(step, bolt, frame * 7 + 900) - 0.5) * 12);
            int nx = x + 4 + (step == 6 ? 3 : 0);
            if (nx > 31) nx = 31;
            pline(b, x, y - 1, nx, ny - 1, orange);
            pline(b, x, y + 1, nx, ny + 1, orange);
            pline(b, x, y, nx, ny, frame == 2 ? white : yellow);
            x = nx, y = ny;
        }
    }
    box(b, 0, 0, 5, 31, slate);
    box(b, 0, 0, 1, 31, grey);
    for (int y = 4; y < 32; y += 8) box(b, 2, y, 5, y + 2, red);
    box(b, 5, 0, 5, 31, ink);
    if (right) {
        BITMAP* m = mirror_copy(b);
        destroy_bitmap(b);
        return m;
    }
    return b;
}

// An icicle hurts, hanging or fallen: like a spike's, the third of it
// nearest its point is lit orange with a gold glint at the tip.
static void icicle_shape(BITMAP* b, int cx, int top, int len, int w)
{
    for (int y = 0; y < len; y++) {
        int half = w * (len - y) / len;
        bool point = y >= len - len / 3;
        for (int x = -half; x <= half; x++) {
            int ice = x < 0 ? white : x == 0 ? grey_light : cyan;
            put(b, cx + x, top + y, !point ? ice : y >= len - 2 ? gold : x < 0 ? gold : orange);
        }
    }
}

static BITMAP* icicle(int falling)
{
    if (falling) {
        BITMAP* b = new_canvas(12, 28);
        icicle_shape(b, 5, 1, 26, 4);
        ink_outline(b);
        return b;
    }
    BITMAP* b = new_canvas(32, 32);
    box(b, 6, 0, 25, 2, grey_light);
    icicle_shape(b, 16, 0, 28, 5);
    icicle_shape(b, 9, 0, 12, 2);
    icicle_shape(b, 23, 0, 16, 3);
    ink_outline(b);
    return b;
}

static BITMAP* cannon_base()
{
    static const int iron[4] = {grey, slate, slate_dark, navy};
    BITMAP* b = new_canvas(32, 32);
    shaded_ellipse(b, 16, 12, 9, 9, iron);
    box(b, 3, 18, 28, 31, slate_dark);
    box(b, 3, 18, 28, 19, grey);
    box(b, 3, 18, 4, 31, slate);
    for (int x = 6; x < 28; x += 6) put(b, x, 25, grey_light);
    disc(b, 16, 10, 2, grey_light);
    ink_outline(b);
    return b;
}

// The barrel, 40 x 40, turning about its centre: the tube runs from the
// centre straight up to the top edge.
static BITMAP* cannon_barrel()
{
    BITMAP* b = new_canvas(40, 40);
    box(b, 15, 1, 24, 22, slate);
    light_opaque(b, steel, 15, 1, 24, 22);
    box(b, 14, 1, 25, 4, grey);
    box(b, 14, 1, 25, 1, grey_light);
    box(b, 14, 12, 25, 13, slate_dark);
    box(b, 17, 0, 22, 0, ink);
    disc(b, 20, 20, 4, slate_dark);
    ink_outline(b);
    return b;
}

static void burst(BITMAP* b, int cx, int cy, int r, int rays, int c_out, int c_in, int c_core)
{
    for (int i = 0; i < rays; i++) {
        double a = i * 2 * 3.14159 / rays + 0.2;
        int len = (i & 1) ? r * 2 / 3 : r;
        triangle(b, cx + (int)std::lround(std::cos(a) * len), cy + (int)std::lround(std::sin(a) * len),
                 cx + (int)std::lround(std::cos(a + 0.4) * r / 3), cy + (int)std::lround(std::sin(a + 0.4) * r / 3),
                 cx + (int)std::lround(std::cos(a - 0.4) * r / 3), cy + (int)std::lround(std::sin(a - 0.4) * r / 3), pcol(c_out));
    }
    disc(b, cx, cy, r / 3, c_in);
    disc(b, cx, cy, r / 5, c_core);
}

static BITMAP* smack()
{
    BITMAP* b = new_canvas(28, 28);
    burst(b, 14, 14, 13, 10, yellow, white, white);
    return b;
}

static BITMAP* smack_cannon()
{
    BITMAP* b = new_canvas(32, 92);
    burst(b, 16, 13, 13, 12, orange, yellow, white);
    disc(b, 9, 20, 4, grey_light), disc(b, 23, 21, 3, grey_light);
    return b;
}

static BITMAP* crosshair()
{
    BITMAP* b = new_canvas(15, 15);
    circle(b, 7, 7, 5, pcol(white));
    pline(b, 7, 0, 7, 4, white), pline(b, 7, 10, 7, 14, white);
    pline(b, 0, 7, 4, 7, white), pline(b, 10, 7, 14, 7, white);
    return b;
}

static BITMAP* bomb_small()
{
    BITMAP* b = new_canvas(14, 14);
    bomb_ball(b, 6, 8, 5);
    pline(b, 7, 2, 9, 0, sand);
    ink_outline(b);
    put(b, 10, 0, yellow);
    return b;
}

static BITMAP* explosion()
{
    BITMAP* b = new_canvas(48, 48);
    for (int y = 0; y < 48; y++)
        for (int x = 0; x < 48; x++) {
            double dx = x - 23.5, dy = y - 23.5, d = std::sqrt(dx * dx + dy * dy);
            double edge = 20 + (hash_noise((int)(std::atan2(dy, dx) * 4 + 20), 0, 601) - 0.5) * 8;
            if (d > edge) continue;
            double v = d / edge * 3.2 + ((x + y) & 1 ? 0.15 : -0.15) + tile_noise(x, y, 8, 602) * 0.6 - 0.3;
            int i = (int)v;
            put(b, x, y, lava_ramp[i < 0 ? 0 : i > 3 ? 3 : i]);
        }
    disc(b, 20, 20, 4, white);
    return b;
}

// A bolt from a storm cloud: a thick zigzag of yellow with a white-hot core
// and an orange rim, the brightest thing under a cloud (the bolts painted in
// the storm's sky are dull slate, so that only this one reads as a hazard).
static BITMAP* lightning()
{
    BITMAP* b = new_canvas(12, 32);
    static const int pts[][2] = {{7, 0}, {3, 10}, {7, 12}, {2, 22}, {6, 23}, {3, 31}};
    for (int i = 0; i + 1 < 6; i++)
        for (int dx = -2; dx <= 2; dx++)
            pline(b, pts[i][0] + dx, pts[i][1], pts[i + 1][0] + dx, pts[i + 1][1], std::abs(dx) == 2 ? gold : yellow);
    for (int i = 0; i + 1 < 6; i++) pline(b, pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], white);
    outline(b, pcol(orange));
    return b;
}

static BITMAP* plank()
{
    BITMAP* b = new_canvas(14, 5);
    box(b, 0, 0, 13, 4, brown_light);
    hline(b, 0, 0, 13, pcol(pal::tan));
    hline(b, 0, 4, 13, pcol(brown));
    put(b, 3, 2, plum_dark), put(b, 10, 2, plum_dark);
    return b;
}

// The gunner's shot: a hot slug, hazard orange round a yellow core.
static BITMAP* blast(int frame)
{
    BITMAP* b = new_canvas(22, 10);
    int len = frame == 1 ? 16 : 20;
    ellipsefill(b, 21 - len / 2, 5, len / 2, frame == 1 ? 4 : 3, pcol(orange));
    ellipsefill(b, 21 - len / 2 + 1, 5, len / 2 - 2, 2, pcol(gold));
    ellipsefill(b, 21 - len / 3, 5, len / 3, 1, pcol(yellow));
    box(b, 21 - len / 3 - 2, 4, 21 - len / 3 + 3, 4, white);
    if (frame == 2) put(b, 2, 2, gold), put(b, 4, 8, orange);
    outline(b, pcol(red));
    return b;
}

// Stone door: a 64 x 64 arch cut in four quarters (1 top-left, 2 top-right,
// 3 bottom-left, 4 bottom-right).
static BITMAP* whole_door(int kind)
{
    BITMAP* b = new_canvas(64, 64);
    if (kind == 0) {
        static const int stone[4] = {grey_light, grey, slate, slate_dark};
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++) {
                double dx = x - 31.5, dy = y - 26.0;
                int inside = y >= 26 ? (x >= 10 && x <= 53) : dx * dx + dy * dy <= 22.0 * 22.0;
                int outer = y >= 26 ? (x >= 2 && x <= 61) : dx * dx + dy * dy <= 30.0 * 30.0;
                if (!outer) continue;
                if (inside) {
                    put(b, x, y, y < 30 ? ink : ((x / 2 + y / 2) & 1) && y > 56 ? navy : ink);
                    continue;
                }
                int row = y / 8, bx = (x + (row & 1) * 6) % 12;
                int c = (y % 8 == 7 || bx == 11) ? stone[3] : (y % 8 == 0 || bx == 0) ? stone[0] : stone[1];
                put(b, x, y, c);
            }
        // A glowing rune over the arch: doors lead to other worlds.
        box(b, 30, 1, 33, 3, cyan);
        outline(b, pcol(navy));
        return b;
    }
    // Wooden doors in a stone frame.
    box(b, 4, 0, 59, 63, slate_dark);
    box(b, 4, 0, 59, 1, grey);
    box(b, 4, 0, 5, 63, grey);
    if (kind == 3) {
        box(b, 9, 5, 54, 63, ink);
        dither_rect(b, 9, 5, 54, 14, pcol(navy), pcol(ink));
        box(b, 6, 5, 10, 63, brown);  // the door swung open against the frame
        box(b, 6, 5, 7, 63, brown_light);
        return b;
    }
    for (int y = 5; y < 64; y++)
        for (int x = 9; x <= 54; x++) {
            int plank_x = (x - 9) % 12;
            int c = plank_x == 11 ? plum_dark : plank_x == 0 ? pal::tan : brown_light;
            if (plank_x > 6 && ((x + y) & 1) && y % 9 == 3) c = brown;
            put(b, x, y, c);
        }
    for (int band = 0; band < 2; band++) {
        int y = band ? 48 : 14;
        box(b, 9, y, 54, y + 3, slate), hline(b, 9, y, 54, pcol(grey));
        for (int x = 12; x < 54; x += 10) put(b, x, y + 2, grey_light);
    }
    box(b, 46, 32, 49, 35, yellow), put(b, 46, 32, white);
    if (kind == 1) {
        // A padlock.
        circle(b, 31, 27, 4, pcol(grey_light)), circle(b, 31, 27, 3, pcol(grey));
        box(b, 25, 29, 37, 40, yellow), box(b, 25, 29, 37, 29, white), box(b, 35, 30, 37, 40, pal::tan);
        box(b, 30, 32, 32, 37, ink);
    }
    return b;
}

static BITMAP* door_quarter(int kind, int quarter)
{
    BITMAP* whole = whole_door(kind);
    BITMAP* b = new_canvas(32, 32);
    blit(whole, b, (quarter & 1) ? 0 : 32, quarter <= 2 ? 0 : 32, 0, 0, 32, 32);
    destroy_bitmap(whole);
    return b;
}

// Climbables: a 6-pixel strand in the middle of the cell that repeats.
static BITMAP* climbable(int kind)
{
    BITMAP* b = new_canvas(32, 32);
    for (int y = 0; y < 32; y++) {
        if (kind == 0) {  // rope: a twisted strand
            int t = (y + 0) % 6;
            for (int x = 13; x <= 18; x++) put(b, x, y, ((x - 13 + t) % 6) < 2 ? pal::tan : ((x - 13 + t) % 6) < 4 ? brown_light : brown);
        } else if (kind == 1) {  // vine: a stem with leaves
            int sx = 15 + (int)std::lround(std::sin(y * 3.14159 / 16.0));
            box(b, sx, y, sx + 1, y, green_dark);
            put(b, sx, y, green);
            if (y % 8 == 2) box(b, sx + 2, y, sx + 4, y + 1, green_light), put(b, sx + 5, y + 1, green);
            if (y % 8 == 6) box(b, sx - 3, y, sx - 1, y + 1, green), put(b, sx - 4, y, green_light);
        } else {  // chain: links of 8 pixels
            int ly = y % 8;
            if ((y / 8) & 1) {
                if (ly == 0 || ly == 7) box(b, 15, y, 16, y, grey);
                else box(b, 15, y, 16, y, ly < 4 ? grey_light : grey);
            } else {
                if (ly == 0 || ly == 7) box(b, 14, y, 17, y, grey);
                else { put(b, 13, y, grey_light); put(b, 18, y, slate); }
            }
        }
    }
    outline(b, pcol(ink));
    return b;
}

struct quarter_name { const char* stem; int kind; };

BITMAP* paint_object(const std::string& name)
{
    int f;
    if ((f = frame_number(name, "bananas")) && f <= 4) return bananas(f);
    if ((f = frame_number(name, "apple little")) && f <= 4) return apple(f);
    if ((f = frame_number(name, "grapes")) && f <= 4) return grapes(f);
    if ((f = frame_number(name, "watermelon")) && f <= 4) return watermelon(f);
    if ((f = frame_number(name, "coffee")) && f <= 4) return coffee(f);
    if (name == "heart 1.bmp") return heart_item(32);
    if (name == "heart 2.bmp") return heart_item(16);
    if (name == "key.bmp") return key_item();
    if (name == "bomb powerup.bmp") return bomb_powerup();
    if (name == "gun.bmp") return gun_item();
    if (name == "spear.bmp") return spear_on_stand();
    if (name == "spear horizontal.bmp") return spear_item(34, 6);
    if ((f = frame_number(name, "air bubble")) && f <= 4) return air_bubble(f);
    if (name == "checkpoint.bmp") return checkpoint();
    if ((f = frame_number(name, "checkpoint kept")) && f <= 3) return checkpoint_kept(f);
    if (name == "antidote.bmp") return antidote(1);
    if ((f = frame_number(name, "antidote")) >= 2 && f <= 4) return antidote(f);
    if (name == "talkblock.bmp") return talkblock();
    if ((f = frame_number(name, "crate")) && f <= 13) return crate(f);
    for (const char* c : {"blue", "green", "red"}) {
        std::string colour = c;
        if (name == "switch block " + colour + ".bmp") return switch_block(switch_ramp(colour));
        if (name == "dotted outline " + colour + ".bmp") return dotted_outline(switch_ramp(colour));
        if (name == "filled block " + colour + ".bmp") return filled_block(switch_ramp(colour));
    }
    if ((f = frame_number(name, "water")) && f <= 8) return water(f - 1, -1);
    if (name == "water middle.bmp") return water(0, 0);
    if ((f = frame_number(name, "waterfall")) && f <= 16) return waterfall(f - 1);
    if ((f = frame_number(name, "splash")) && f <= 7) return splash(f);
    if (name == "bubble 1.bmp") return bubble(8);
    if (name == "bubble 2.bmp") return bubble(6);
    static const char* const belts[2] = {"conveyor right", "conveyor left"};
    static const char* const parts[3] = {"left end", "middle", "right end"};
    for (int k = 0; k < 2; k++)
        for (int p = 0; p < 3; p++)
            if ((f = frame_number(name, std::string(belts[k]) + " " + parts[p])) && f <= 4) return conveyor(p, f - 1, k ? -1 : 1);
    static const char* const dirs[4] = {"up", "right", "down", "left"};
    for (int d = 0; d < 4; d++) {
        if ((f = frame_number(name, std::string("spring ") + dirs[d])) && f <= 3) {
            BITMAP* up = spring_up(f - 1);
            if (d == 0) return up;
            BITMAP* r = turn_copy(up, d);
            destroy_bitmap(up);
            return r;
        }
        if (name == std::string("spikes ") + dirs[d] + ".bmp") {
            BITMAP* up = spikes_up();
            if (d == 0) return up;
            BITMAP* r = turn_copy(up, d);
            destroy_bitmap(up);
            return r;
        }
    }
    if ((f = frame_number(name, "lava")) && f <= 5) return lava(f <= 3 ? f - 1 : f - 4, f <= 3 ? -1 : 0);
    for (int k = 1; k <= 3; k++) {
        if (name == "electricity " + std::to_string(k) + " left.bmp") return electricity(k, 0);
        if (name == "electricity " + std::to_string(k) + " right.bmp") return electricity(k, -1);
    }
    if (name == "icicle.bmp") return icicle(0);
    if (name == "icicle falling.bmp") return icicle(-1);
    if (name == "cannon base.bmp") return cannon_base();
    if (name == "cannon active.bmp") return cannon_barrel();
    if (name == "smack.bmp") return smack();
    if (name == "smack cannon.bmp") return smack_cannon();
    if (name == "crosshair angles.bmp") return crosshair();
    if (name == "bomb.bmp") return bomb_small();
    if (name == "bomb explosion 1.bmp") return explosion();
    if (name == "lightning.bmp") return lightning();
    if (name == "plank.bmp") return plank();
    if ((f = frame_number(name, "blast")) && f <= 2) return blast(f);
    static const quarter_name doors[4] = {
        {"stone door", 0}, {"door wooden locked", 1}, {"door wooden shut", 2}, {"door wooden open", 3}};
    for (const quarter_name& d : doors)
        if ((f = frame_number(name, d.stem)) && f <= 4) return door_quarter(d.kind, f);
    if (name == "rope.bmp") return climbable(0);
    if (name == "vine.bmp") return climbable(1);
    if (name == "chain.bmp") return climbable(2);
    return nullptr;
}
