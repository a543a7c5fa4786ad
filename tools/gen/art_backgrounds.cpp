// Level backgrounds, 960 x 720: a banded sky with dithered seams, far
// silhouettes, near silhouettes and a few theme details, lighter and bluer
// with distance, over dark depths that show through every gap in the
// ground. They keep to the cool, dark, grey ramps so that actors and items
// stand out in front.
#include "art_common.h"
#include "painters.h"

#include <cmath>

using namespace pal;

static const int bg_w = 960, bg_h = 720;

// 2 x 2 ordered dither: the share (0 .. 4 quarters) of the second colour.
static int dither_pick(int x, int y, int quarters, int c1, int c2)
{
    static const int bayer[2][2] = {{0, 2}, {3, 1}};
    return bayer[y & 1][x & 1] < quarters ? c2 : c1;
}

// 4 x 4 ordered dither for soft glows: true where a share (0 .. 1) of the
// pixels takes the glow colour.
static int haze_pick(int x, int y, double share)
{
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return bayer[y & 3][x & 3] < share * 16 ? -1 : 0;
}

// Bands of colour from y_start down to y_end, each seam dithered in three
// steps of four rows (a quarter, a half checker, three quarters); the last
// colour carries on to the bottom.
static void bands(BITMAP* b, const int* colours, int n, int y_start, int y_end)
{
    int band = (y_end - y_start) / n;
    for (int y = y_start; y < bg_h; y++) {
        int i = (y - y_start) / band, within = (y - y_start) % band;
        if (i >= n - 1) { hline(b, 0, y, bg_w - 1, pcol(colours[n - 1])); continue; }
        if (within < band - 12) { hline(b, 0, y, bg_w - 1, pcol(colours[i])); continue; }
        int q = (within - (band - 12)) / 4 + 1;
        for (int x = 0; x < bg_w; x++) put(b, x, y, dither_pick(x, y, q, colours[i], colours[i + 1]));
    }
}

// Sky bands from the top down to y_end.
static void sky(BITMAP* b, const int* colours, int n, int y_end)
{
    bands(b, colours, n, 0, y_end);
}

// Smooth 1-D noise from the shared hash, for ridge lines.
static double ridge_noise(double x, int seed)
{
    int i = (int)std::floor(x);
    double f = x - i;
    f = f * f * (3 - 2 * f);
    double a = hash_noise(i, 0, seed), c = hash_noise(i + 1, 0, seed);
    return a + (c - a) * f;
}

enum ridge_kind { hills, peaks, treeline, rocks };

static int ridge_top(ridge_kind kind, int x, int base, int height, double scale, int seed)
{
    double n = ridge_noise(x / scale, seed) * 0.7 + ridge_noise(x / (scale / 4), seed + 1) * 0.3;
    if (kind == peaks) n = 1.0 - std::fabs(ridge_noise(x / scale, seed) * 2 - 1) * 0.8 - ridge_noise(x / (scale / 5), seed + 1) * 0.2;
    int top = base - (int)(n * height);
    if (kind == treeline) {
        // Round tree crowns along the ridge.
        int cell = 18, cx = x % cell - cell / 2;
        int r = 7 + (int)(hash_noise(x / cell, 3, seed) * 5);
        int bump = cx * cx < r * r ? (int)std::sqrt((double)(r * r - cx * cx)) : 0;
        top -= bump;
    }
    if (kind == rocks) top -= (int)(hash_noise(x / 6, 4, seed) * 6);
    return top;
}

// A range of hills, peaks, trees or rocks: filled below its ridge, with a
// lit rim on the slopes that face the light and optional snow above snow_y.
static void ridge(BITMAP* b, int colour, int rim, ridge_kind kind, int base, int height, double scale, int seed, int snow_y = -1)
{
    int prev = ridge_top(kind, -1, base, height, scale, seed);
    for (int x = 0; x < bg_w; x++) {
        int top = ridge_top(kind, x, base, height, scale, seed);
        vline(b, x, top, bg_h - 1, pcol(colour));
        int lit = top <= prev ? 3 : 1;
        for (int y = top; y < top + lit; y++) put(b, x, y, rim);
        if (snow_y >= 0 && top < snow_y) {
            int depth = (snow_y - top) / 3 + (int)(ridge_noise(x / 7.0, seed + 6) * 12);
            for (int y = top; y < top + depth && y < bg_h; y++) put(b, x, y, y == top + depth - 1 ? grey_light : white);
        }
        prev = top;
    }
}

static void stars(BITMAP* b, int count, int y1, int y2, int colour, int seed)
{
    for (int i = 0; i < count; i++) {
        int x = (int)(hash_noise(i, 1, seed) * bg_w), y = y1 + (int)(hash_noise(i, 2, seed) * (y2 - y1));
        put(b, x, y, colour);
        if (hash_noise(i, 3, seed) > 0.9) put(b, x - 1, y, colour), put(b, x + 1, y, colour), put(b, x, y - 1, colour), put(b, x, y + 1, colour);
    }
}

// A puffy cloud: overlapping discs, lit on top, a shaded flat base.
static void cloud(BITMAP* b, int x, int y, int w, int light, int base, int shade)
{
    for (int i = 0; i < 6; i++) {
        int cx = x + w * i / 6 + w / 12, r = w / 7 + (int)(hash_noise(x + i, y, 77) * w / 9);
        if (i == 0 || i == 5) r = r * 2 / 3;
        circlefill(b, cx, y - r / 3, r, pcol(light));
        circlefill(b, cx + 2, y - r / 3 + 3, r - 2, pcol(base));
    }
    for (int yy = y; yy < y + 8; yy++)
        for (int xx = x; xx < x + w; xx++) put(b, xx, yy, yy < y + 4 ? base : dither_pick(xx, yy, 2, base, shade));
}

static void castle_towers(BITMAP* b, int colour, int rim, int base, int count, int seed, int windows)
{
    for (int i = 0; i < count; i++) {
        int x = 20 + i * (bg_w - 60) / count + (int)(hash_noise(i, 6, seed) * 40), w = 34 + (int)(hash_noise(i, 6, seed) * 30);
        int h = 140 + (int)(hash_noise(i, 7, seed) * 200);
        int top = base - h;
        rectfill(b, x, top, x + w, bg_h - 1, pcol(colour));
        vline(b, x, top, bg_h - 1, pcol(rim));
        triangle(b, x - 5, top, x + w + 5, top, x + w / 2, top - w - 10, pcol(colour));
        line(b, x - 5, top, x + w / 2, top - w - 10, pcol(rim));
        vline(b, x + w / 2, top - w - 24, top - w - 10, pcol(rim));
        rectfill(b, x + w / 2 + 1, top - w - 24, x + w / 2 + 12, top - w - 18, pcol(blue_dark));
        if (windows)
            for (int k = 0; k < 3; k++) {
                int wy = top + 30 + k * 50;
                if (hash_noise(i, k, seed + 9) > 0.4) rectfill(b, x + w / 2 - 2, wy, x + w / 2 + 2, wy + 8, pcol(sand));
            }
    }
}

// Blunt stalactites far back: dark cones tapering to a round end, their
// lit left side only a checker of a slightly lighter tone, so nothing ends
// in a sharp light point.
static void stalactites(BITMAP* b, int colour, int edge, int max_len, int seed)
{
    for (int i = 0; i < 60; i++) {
        int x = (int)(hash_noise(i, 8, seed) * bg_w), w = 10 + (int)(hash_noise(i, 9, seed) * 22);
        int len = 30 + (int)(hash_noise(i, 10, seed) * max_len), r = w / 3 > 4 ? w / 3 : 4;
        for (int y = 0; y <= len + r; y++) {
            double half = y <= len ? w - (double)(w - r) * y / len : std::sqrt((double)(r * r - (y - len) * (y - len)));
            int h = (int)half;
            hline(b, x - h, y, x + h, pcol(colour));
            for (int k = 0; k < 3 && k <= h; k++)
                if (dither_pick(x - h + k, y, 2 - k, -1, 0) == 0) put(b, x - h + k, y, edge);
        }
    }
}

static void crystals(BITMAP* b, int count, int y1, int y2, int seed)
{
    static const int hue[2][3] = {{pink, magenta_soft, purple}, {green_light, green, teal_dark}};
    for (int i = 0; i < count; i++) {
        int x = (int)(hash_noise(i, 30, seed) * bg_w), y = y1 + (int)(hash_noise(i, 31, seed) * (y2 - y1));
        const int* h = hue[i & 1];
        int len = 8 + (int)(hash_noise(i, 32, seed) * 14);
        for (int k = -1; k <= 1; k++) {
            int tx = x + k * 6, ty = y - len + std::abs(k) * 5;
            triangle(b, tx - 3, y, tx + 3, y, tx, ty, pcol(h[1]));
            line(b, tx - 3, y, tx, ty, pcol(h[0]));
            line(b, tx + 3, y, tx, ty, pcol(h[2]));
        }
    }
}

// Slanting shafts of light under the water, from y0 down to y1, a half
// share of pixels near the surface thinning to none.
static void light_shafts(BITMAP* b, int colour, int y0, int y1, int seed)
{
    for (int i = 0; i < 7; i++) {
        int x0 = (int)(hash_noise(i, 11, seed) * bg_w) - 100, w = 24 + (int)(hash_noise(i, 12, seed) * 40);
        for (int y = y0; y < y1; y++) {
            double share = 0.5 * (y1 - y) / (y1 - y0);
            for (int x = x0 + y / 3; x < x0 + y / 3 + w; x++)
                if (x >= 0 && x < bg_w && haze_pick(x, y, share)) put(b, x, y, colour);
        }
    }
}

static void aurora(BITMAP* b, int seed)
{
    for (int x = 0; x < bg_w; x++) {
        int y0 = 90 + (int)(std::sin(x / 110.0) * 40 + ridge_noise(x / 50.0, seed) * 40);
        int len = 70 + (int)(ridge_noise(x / 23.0, seed + 1) * 60);
        for (int y = y0; y < y0 + len; y++) {
            int q = (y - y0) < len / 4 ? 3 : (y - y0) < len / 2 ? 2 : 1;
            int c = dither_pick(x, y, q, -1, (y - y0) < 10 ? green_light : green);
            if (c >= 0) put(b, x, y, c);
        }
    }
}

// A bolt far off in the storm's sky: dull slate on the dark clouds, never
// the white or yellow of the bolts the clouds drop on the hero.
static void bolt(BITMAP* b, int x, int y, int len, int seed)
{
    for (int i = 0; i < 12; i++) {
        int nx = x + (int)((hash_noise(i, 13, seed) - 0.5) * 50), ny = y + len / 12;
        line(b, x - 1, y, nx - 1, ny, pcol(slate_dark));
        line(b, x, y, nx, ny, pcol(slate));
        line(b, x + 1, y, nx + 1, ny, pcol(slate_dark));
        if (i == 5) line(b, nx, ny, nx + 40, ny + 60, pcol(slate_dark));
        x = nx, y = ny;
    }
}

static void trunks(BITMAP* b, int colour, int rim, int count, int width, int seed)
{
    for (int i = 0; i < count; i++) {
        int x = (int)(hash_noise(i, 14, seed) * bg_w), w = width + (int)(hash_noise(i, 15, seed) * width);
        rectfill(b, x, 0, x + w, bg_h - 1, pcol(colour));
        vline(b, x, 0, bg_h - 1, pcol(rim));
        for (int y = 0; y < bg_h; y += 40) line(b, x + w / 2, y, x + w / 2 + 4, y + 14, pcol(rim));
    }
}

static void canopy(BITMAP* b, int colour, int rim, int depth, int seed)
{
    for (int i = 0; i < 60; i++) {
        int x = i * 17 - 10, y = depth - 30 + (int)(hash_noise(i, 23, seed) * 50), r = 26 + (int)(hash_noise(i, 24, seed) * 20);
        circlefill(b, x, y, r, pcol(rim));
        circlefill(b, x + 3, y + 3, r - 1, pcol(colour));
    }
    rectfill(b, 0, 0, bg_w - 1, depth - 30, pcol(colour));
    for (int i = 0; i < 40; i++) {
        int x = (int)(hash_noise(i, 25, seed) * bg_w), len = 40 + (int)(hash_noise(i, 26, seed) * 160);
        for (int y = depth; y < depth + len; y++) put(b, x + (int)(std::sin(y / 15.0 + i) * 3), y, colour);
    }
}

// A distant fall in the jungle's mist: dull slate and navy, so that only the
// bright blue and white falls of the map look like water the hero can ride.
static void falls(BITMAP* b, int x0, int w, int top, int seed)
{
    for (int x = x0; x < x0 + w; x++)
        for (int y = top; y < bg_h; y++) {
            double n = hash_noise(x, y / 12, seed) * 0.6 + hash_noise(x / 3, y / 40, seed + 1) * 0.4;
            put(b, x, y, n > 0.7 ? slate : n > 0.35 ? slate_dark : navy);
        }
    for (int x = x0 - 30; x < x0 + w + 30; x++)
        for (int y = bg_h - 140; y < bg_h - 100; y++)
            if (hash_noise(x, y, seed + 2) > 0.6) put(b, x, y, slate_dark);
}

static void factory(BITMAP* b, int colour, int rim, int seed)
{
    for (int i = 0; i < 7; i++) {
        int x = 20 + i * 140 + (int)(hash_noise(i, 16, seed) * 40), w = 26 + (int)(hash_noise(i, 17, seed) * 14);
        int top = 150 + (int)(hash_noise(i, 18, seed) * 150);
        rectfill(b, x, top, x + w, bg_h - 1, pcol(colour));
        vline(b, x, top, bg_h - 1, pcol(rim));
        rectfill(b, x - 3, top, x + w + 3, top + 6, pcol(rim));
        for (int k = 0; k < 7; k++) {
            int r = 10 + k * 4, cx = x + w / 2 + k * 14, cy = top - 16 - k * 24;
            for (int yy = cy - r; yy <= cy + r; yy++)
                for (int xx = cx - r; xx <= cx + r; xx++)
                    if ((xx - cx) * (xx - cx) + (yy - cy) * (yy - cy) <= r * r && xx >= 0 && xx < bg_w && yy >= 0)
                        if (dither_pick(xx, yy, k < 3 ? 3 : k < 5 ? 2 : 1, -1, 0) == 0) put(b, xx, yy, slate);
        }
    }
    // A long hall with a saw-tooth roof and dim windows.
    for (int x = 0; x < bg_w; x++) {
        int top = 390 - (x % 60 < 40 ? (x % 60) / 2 : (60 - x % 60));
        vline(b, x, top, bg_h - 1, pcol(slate_dark));
        put(b, x, top, slate);
    }
    for (int x = 20; x < bg_w; x += 60) rectfill(b, x, 440, x + 24, 460, pcol((x / 60) % 3 ? navy : sand));
}

static void pipes(BITMAP* b, int y, int colour, int rim)
{
    rectfill(b, 0, y, bg_w - 1, y + 18, pcol(colour));
    hline(b, 0, y + 2, bg_w - 1, pcol(rim));
    for (int x = 40; x < bg_w; x += 160) {
        rectfill(b, x, y - 3, x + 10, y + 21, pcol(rim));
        rectfill(b, x + 70, y - 200, x + 86, y, pcol(colour));
        vline(b, x + 72, y - 200, y, pcol(rim));
    }
}

// A dim haze of lava glow far off: dithered rings of dark red thinning
// outward, a faint orange core, and nothing drawn as a line.
static void lava_haze(BITMAP* b, int cx, int cy, int rx, int ry)
{
    for (int y = cy - ry; y <= cy + ry; y++)
        for (int x = cx - rx; x <= cx + rx; x++) {
            if (x < 0 || y < 0 || x >= bg_w || y >= bg_h) continue;
            double nx = (double)(x - cx) / rx, ny = (double)(y - cy) / ry, d = std::sqrt(nx * nx + ny * ny);
            if (d >= 1) continue;
            if (d < 0.3 && haze_pick(x, y, (0.3 - d) * 0.6)) put(b, x, y, orange);
            else if (haze_pick(x, y, (1 - d) * 0.45)) put(b, x, y, red_dark);
        }
}

// The volcano far off: a dark cone, its crater lost in the haze.
static void volcano_cone(BITMAP* b, int cx, int base, int h, int w, int seed)
{
    for (int x = cx - w; x <= cx + w; x++) {
        double t = std::fabs((double)(x - cx)) / w;
        int top = base - (int)(h * (1 - t) * (1 - t * 0.3)) + (int)(hash_noise(x / 5, 2, seed) * 6);
        if (std::abs(x - cx) < w / 10) top = base - (int)(h * 0.88);
        vline(b, x, top, bg_h - 1, pcol(plum_dark));
        if (x < cx) put(b, x, top, brown);
    }
}

// A small island far off in the dusk: a pale rounded lump with a soft
// dithered underside, never a flat top.
static void floating_island(BITMAP* b, int x, int y, int w)
{
    ellipsefill(b, x, y, w, w / 2, pcol(magenta_soft));
    for (int yy = y; yy <= y + w / 2 + w / 3; yy++)
        for (int xx = x - w; xx <= x + w; xx++) {
            double nx = (double)(xx - x) / w, ny = (double)(yy - y) / (w / 2 + w / 3);
            if (nx * nx + ny * ny > 1) continue;
            put(b, xx, yy, dither_pick(xx, yy, ny > 0.6 ? 3 : 2, magenta_soft, purple));
        }
    // A soft lit patch up and to the left.
    for (int yy = y - w / 2; yy < y; yy++)
        for (int xx = x - w; xx < x; xx++) {
            double nx = (xx - x + w / 3.0) / (w / 2.5), ny = (yy - y + w / 4.0) / (w / 6.0);
            if (nx * nx + ny * ny < 1 && dither_pick(xx, yy, 2, -1, 0) == 0) put(b, xx, yy, pink);
        }
}

// The depths under the play. The background scrolls by (720 - 480) times
// the camera's height over the map's, so a gap in the ground shows its rows
// from about 380 down: 384 to 480 on a map one window high, 420 to 550 on a
// map of 21 rows. Down there every theme dissolves into dark falls with thin
// wisps of mist, so a gap with nothing below reads as a drop and never as a
// friendly valley; the scenery above keeps its theme.
static const int depth_top = 370, depth_dark = 460;

struct depth_look {
    int fall[3];  // the scenery dissolves into fall[0], then fall[1], fall[2] to the bottom
    int mist;     // thin streaks of haze over the drop, sparser deeper down
    int glow;     // a dim glow far below (-1 for none): only heat lies at the bottom
};

static void depths(BITMAP* b, const depth_look& d, int seed)
{
    for (int y = depth_top; y < depth_dark; y++) {
        double share = (double)(y - depth_top) / (depth_dark - depth_top);
        for (int x = 0; x < bg_w; x++)
            if (haze_pick(x, y, share)) put(b, x, y, d.fall[0]);
    }
    bands(b, d.fall, 3, depth_dark, depth_dark + 120);
    for (int k = 0; k < 5; k++) {
        int centre = depth_top + 30 + k * 60;
        double peak = 0.45 - k * 0.07;
        for (int x = 0; x < bg_w; x++) {
            int wave = (int)((ridge_noise(x / 120.0, seed + k) - 0.5) * 40);
            int half = 3 + (int)(ridge_noise(x / 45.0, seed + 10 + k) * 7);
            for (int dy = -half; dy <= half; dy++) {
                int y = centre + wave + dy;
                double share = peak * (1.0 - (double)std::abs(dy) / (half + 1));
                if (y >= 0 && y < bg_h && haze_pick(x, y, share)) put(b, x, y, d.mist);
            }
        }
    }
    if (d.glow < 0) return;
    for (int y = bg_h - 120; y < bg_h; y++) {
        double share = (double)(y - (bg_h - 120)) / 120 * 0.6;
        for (int x = 0; x < bg_w; x++)
            if (haze_pick(x, y, share * (0.6 + 0.4 * ridge_noise(x / 60.0, seed + 20)))) put(b, x, y, d.glow);
    }
}

static void paint_theme(BITMAP* b, int k)
{
    switch (k) {
    case 0: {  // meadow: green hills and clouds
        // A deep afternoon blue, the clouds high up and the far peaks in
        // slate: the middle of the window, where a talk block's box opens,
        // stays dark enough for its white text.
        static const int s[] = {navy, blue_dark, blue_dark, slate};
        sky(b, s, 4, 360);
        cloud(b, 60, 90, 180, white, grey_light, grey), cloud(b, 420, 50, 240, white, grey_light, grey);
        cloud(b, 760, 120, 150, grey_light, grey, slate);
        ridge(b, grey, grey_light, peaks, 380, 170, 260, 1);
        ridge(b, teal_dark, green_dark, treeline, 450, 90, 200, 3);
        ridge(b, green_dark, green, hills, 520, 80, 160, 5);
        ridge(b, teal_dark, green_dark, treeline, 600, 40, 90, 7);
        break;
    }
    case 1: {  // cave: stalactites and glowing crystals
        static const int s[] = {ink, ink, navy, navy};
        sky(b, s, 4, 720);
        ridge(b, slate_dark, slate, rocks, 430, 200, 110, 2);
        stalactites(b, navy, blue_dark, 220, 11);
        crystals(b, 26, 400, 640, 12);
        stalactites(b, ink, navy, 120, 13);
        ridge(b, navy, slate_dark, rocks, 600, 90, 70, 14);
        crystals(b, 10, 660, 715, 15);
        break;
    }
    case 2: {  // lake: sky and a far shore above, light shafts in the depths below
        // The air a deep blue over a far shore in slate, its clouds high,
        // so talk boxes read over it as over the meadow.
        static const int air[] = {navy, blue_dark, blue_dark, slate};
        static const int deep[] = {blue_dark, blue_dark, navy, navy};
        sky(b, air, 4, 400);
        // Dusky clouds low in the sky, so that a wide stretch of it seen
        // from the lake's caves never reads as a flat sheet of water.
        for (int i = 0; i < 7; i++)
            cloud(b, i * 150 - 40 + (int)(hash_noise(i, 44, 27) * 60), 170 + (i % 3) * 55 + (int)(hash_noise(i, 45, 27) * 30),
                  120 + (int)(hash_noise(i, 46, 27) * 80), slate, slate_dark, navy);
        cloud(b, 90, 90, 170, white, grey_light, grey), cloud(b, 620, 50, 210, white, grey_light, grey);
        ridge(b, grey, grey_light, hills, 380, 70, 240, 21);
        ridge(b, teal_dark, green_dark, treeline, 410, 24, 110, 22);
        bands(b, deep, 4, 412, 720);
        for (int x = 0; x < bg_w; x++) {
            put(b, x, 412, blue), put(b, x, 413, dither_pick(x, 413, 2, blue, blue_dark));
            if (hash_noise(x / 6, 5, 26) > 0.55) put(b, x, 412 + (x / 6) % 3 * 2, grey_light);
        }
        for (int i = 0; i < 40; i++) {
            int x = (int)(hash_noise(i, 19, 22) * bg_w), h = 50 + (int)(hash_noise(i, 20, 22) * 110);
            for (int y = 0; y < h; y++) {
                int sx = x + (int)(std::sin(y / 14.0 + i) * 5);
                put(b, sx, bg_h - 60 - y, teal_dark), put(b, sx + 1, bg_h - 60 - y, y % 20 < 3 ? green_dark : teal_dark);
            }
        }
        ridge(b, slate_dark, slate, rocks, 620, 60, 120, 23);
        stars(b, 90, 470, 700, blue, 24);
        ridge(b, navy, slate_dark, rocks, 660, 40, 70, 25);
        break;
    }
    case 3: {  // ice peak: aurora and snowy mountains
        static const int s[] = {ink, navy, slate_dark, slate};
        sky(b, s, 4, 440);
        stars(b, 250, 0, 360, grey_light, 31);
        aurora(b, 32);
        // Snow only on the highest tips: wider caps lay white behind the talk
        // boxes of the summit.
        ridge(b, slate, grey, peaks, 410, 260, 240, 33, 190);
        ridge(b, slate_dark, slate, peaks, 490, 170, 150, 34, 380);
        ridge(b, navy, slate_dark, hills, 580, 70, 110, 35, 530);
        break;
    }
    case 4: {  // foundry: chimneys, pipes, haze
        static const int s[] = {ink, plum_dark, navy, slate_dark};
        sky(b, s, 4, 480);
        factory(b, navy, slate_dark, 41);
        pipes(b, 530, navy, slate_dark);
        ridge(b, ink, navy, rocks, 620, 30, 200, 42);
        break;
    }
    case 5: {  // volcano: red sky, ash, lava glow
        static const int s[] = {ink, plum_dark, plum_dark, brown, red_dark};
        sky(b, s, 5, 560);
        stars(b, 400, 0, 700, grey, 51);
        lava_haze(b, 600, 230, 240, 150);
        volcano_cone(b, 600, 540, 360, 380, 52);
        ridge(b, ink, plum_dark, rocks, 560, 70, 150, 53);
        break;
    }
    case 6: {  // castle: towers, banners, night
        static const int s[] = {ink, navy, navy, slate_dark};
        sky(b, s, 4, 520);
        stars(b, 260, 0, 420, grey_light, 61);
        circlefill(b, 780, 120, 46, pcol(grey_light));
        circlefill(b, 766, 112, 40, pcol(white));
        circlefill(b, 752, 104, 38, pcol(ink));
        castle_towers(b, slate_dark, slate, 470, 9, 62, 0);
        castle_towers(b, navy, slate_dark, 570, 5, 63, -1);
        ridge(b, ink, navy, hills, 610, 30, 200, 64);
        break;
    }
    case 7: {  // storm: dark clouds and lightning
        static const int s[] = {ink, ink, navy, slate_dark};
        sky(b, s, 4, 520);
        bolt(b, 640, 140, 420, 71);
        for (int i = 0; i < 7; i++) cloud(b, i * 150 - 60, 110 + (i % 3) * 60, 240, slate_dark, navy, ink);
        for (int i = 0; i < 6; i++) cloud(b, i * 180 - 20, 40 + (i % 2) * 30, 260, navy, ink, ink);
        ridge(b, navy, slate_dark, peaks, 490, 140, 180, 72);
        for (int i = 0; i < 500; i++) {
            int x = (int)(hash_noise(i, 21, 73) * bg_w), y = 120 + (int)(hash_noise(i, 22, 73) * (bg_h - 120));
            line(b, x, y, x - 3, y + 9, pcol(slate_dark));
        }
        ridge(b, navy, slate_dark, rocks, 600, 60, 90, 74);
        break;
    }
    case 8: {  // jungle falls: canopy and a distant fall in grey-blue mist
        static const int s[] = {navy, slate_dark, slate_dark, slate};
        sky(b, s, 4, 600);
        ridge(b, slate, grey, peaks, 240, 120, 200, 81);
        falls(b, 420, 60, 160, 82);
        ridge(b, teal_dark, green_dark, treeline, 510, 60, 140, 83);
        trunks(b, navy, teal_dark, 8, 14, 84);
        canopy(b, ink, teal_dark, 90, 85);
        ridge(b, ink, teal_dark, treeline, 610, 40, 80, 86);
        break;
    }
    default: {  // dream: all worlds at once in a purple dusk
        static const int s[] = {ink, plum_dark, purple, magenta_soft, pink};
        sky(b, s, 5, 520);
        stars(b, 260, 0, 420, white, 91);
        stars(b, 60, 0, 360, yellow, 92);
        circlefill(b, 200, 130, 40, pcol(pink));
        circlefill(b, 188, 120, 36, pcol(skin));
        ridge(b, purple, magenta_soft, peaks, 430, 220, 220, 93, 240);
        for (int i = 0; i < 6; i++) floating_island(b, 80 + i * 160, 170 + (i % 3) * 55, 12 + (i % 3) * 4);
        castle_towers(b, plum_dark, purple, 550, 3, 94, 0);
        ridge(b, ink, plum_dark, treeline, 610, 50, 90, 95);
        break;
    }
    }
}

static const depth_look theme_depths[10] = {
    {{navy, ink, ink}, slate, -1},               // meadow
    {{ink, ink, ink}, slate_dark, -1},           // cave
    {{navy, ink, ink}, blue_dark, -1},           // lake
    {{navy, ink, ink}, slate, -1},               // ice
    {{ink, ink, ink}, slate_dark, red_dark},     // foundry
    {{plum_dark, ink, ink}, brown, red_dark},    // volcano
    {{ink, ink, ink}, slate_dark, -1},           // castle
    {{ink, ink, ink}, slate_dark, -1},           // storm
    {{navy, ink, ink}, slate, -1},               // jungle
    {{plum_dark, ink, ink}, magenta_soft, -1},   // dream
};

// Light that reaches into the depths: the lake's shafts fade out in the
// deep water, and the dream's falls are a night of far stars.
static void over_depths(BITMAP* b, int k)
{
    if (k == 2) light_shafts(b, blue, 414, 620, 21);
    if (k == 9) stars(b, 80, depth_dark, bg_h, pink, 96);
}

static const char* const backdrop_names[10] = {
    "meadow", "cave", "lake", "ice", "foundry", "volcano", "castle", "storm", "jungle", "dream",
};

BITMAP* paint_background(const std::string& name)
{
    for (int k = 0; k < 10; k++)
        if (name == std::string("bg ") + backdrop_names[k] + ".bmp") {
            BITMAP* b = create_bitmap(bg_w, bg_h);
            paint_theme(b, k);
            depths(b, theme_depths[k], 100 + k);
            over_depths(b, k);
            return b;
        }
    return nullptr;
}
