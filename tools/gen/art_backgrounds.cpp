// Level backgrounds, 960 x 720: a banded sky with dithered seams, far
// silhouettes, near silhouettes and a few theme details. They keep to the
// cool, dark, grey ramps so that actors and items stand out in front.
#include "art_common.h"
#include "painters.h"

#include <cmath>

using namespace pal;

static const int bg_w = 960, bg_h = 720;

struct backdrop {
    const char* name;
    int sky[5];     // top to bottom
    int far_col;
    int mid_col;
    int near_col;
    int seed;
};

static const backdrop backdrops[10] = {
    {"meadow", {blue_dark, blue, grey, grey_light, grey_light}, grey, green_dark, teal_dark, 1},
    {"cave", {ink, ink, navy, slate_dark, navy}, slate_dark, navy, ink, 2},
    {"lake", {blue, blue_dark, blue_dark, navy, navy}, teal_dark, navy, ink, 3},
    {"ice", {ink, navy, slate_dark, slate, grey}, grey_light, slate, slate_dark, 4},
    {"foundry", {plum_dark, slate_dark, slate, grey, grey}, slate, slate_dark, navy, 5},
    {"volcano", {ink, plum_dark, red_dark, rust, rust}, plum_dark, ink, ink, 6},
    {"castle", {ink, navy, navy, slate_dark, slate_dark}, slate_dark, navy, ink, 7},
    {"storm", {ink, navy, slate_dark, slate, grey}, slate_dark, navy, ink, 8},
    {"jungle", {teal_dark, green_dark, teal_dark, green_dark, teal_dark}, green_dark, teal_dark, ink, 9},
    {"dream", {ink, plum_dark, purple, magenta_soft, pink}, purple, plum_dark, ink, 10},
};

// Sky: equal bands top to bottom, each seam dithered over 16 rows.
static void sky(BITMAP* b, const int colours[5])
{
    int band = bg_h / 5;
    for (int y = 0; y < bg_h; y++) {
        int i = y / band, within = y % band;
        if (i > 4) i = 4;
        int c = colours[i];
        if (i < 4 && within >= band - 16) {
            int level = (within - (band - 16)) / 4;  // 0..3: more of the next colour
            int pattern[4] = {0, 1, 2, 3};
            (void)pattern;
            for (int x = 0; x < bg_w; x++) {
                int bayer = ((x & 1) << 1 | (y & 1)) ^ ((y & 1) << 1);
                putpixel(b, x, y, pcol(bayer < level + 1 ? colours[i + 1] : c));
            }
            continue;
        }
        hline(b, 0, y, bg_w - 1, pcol(c));
    }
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

// A range of hills or mountains: everything below the ridge line.
static void ridge(BITMAP* b, int colour, int base, int height, double scale, int sharp, int seed)
{
    for (int x = 0; x < bg_w; x++) {
        double n = ridge_noise(x / scale, seed) * 0.65 + ridge_noise(x / (scale / 3), seed + 1) * 0.35;
        if (sharp) n = 1.0 - std::fabs(n * 2 - 1) * 0.9;
        int top = base - (int)(n * height);
        vline(b, x, top, bg_h - 1, pcol(colour));
    }
}

static void dots(BITMAP* b, int count, int y1, int y2, int colour, int seed)
{
    for (int i = 0; i < count; i++) {
        int x = (int)(hash_noise(i, 1, seed) * bg_w), y = y1 + (int)(hash_noise(i, 2, seed) * (y2 - y1));
        put(b, x, y, colour);
        if (hash_noise(i, 3, seed) > 0.85) put(b, x + 1, y, colour), put(b, x, y + 1, colour);
    }
}

static void cloud(BITMAP* b, int x, int y, int w, int colour, int shade)
{
    for (int i = 0; i < 5; i++) {
        int cx = x + w * i / 5, r = w / 6 + (int)(hash_noise(x, i, 77) * w / 8);
        circlefill(b, cx, y - r / 3, r, pcol(colour));
    }
    rectfill(b, x - w / 8, y, x + w, y + w / 10, pcol(colour));
    hline(b, x - w / 8, y + w / 10, x + w, pcol(shade));
}

static void towers(BITMAP* b, int colour, int base, int count, int seed, int banners)
{
    for (int i = 0; i < count; i++) {
        int x = (int)(hash_noise(i, 5, seed) * (bg_w - 60)), w = 30 + (int)(hash_noise(i, 6, seed) * 40);
        int h = 120 + (int)(hash_noise(i, 7, seed) * 220);
        rectfill(b, x, base - h, x + w, bg_h - 1, pcol(colour));
        for (int k = 0; k < w; k += 10) rectfill(b, x + k, base - h - 8, x + k + 5, base - h, pcol(colour));
        triangle(b, x - 4, base - h - 8, x + w + 4, base - h - 8, x + w / 2, base - h - 8 - w, pcol(colour));
        rectfill(b, x + w / 2 - 2, base - h + 30, x + w / 2 + 2, base - h + 40, pcol(banners ? gold : colour));
        if (banners) rectfill(b, x + w / 2 - 1, base - h + 31, x + w / 2 + 1, base - h + 39, pcol(yellow));
    }
}

static void stalactites(BITMAP* b, int colour, int max_len, int seed, int from_top)
{
    for (int i = 0; i < 60; i++) {
        int x = (int)(hash_noise(i, 8, seed) * bg_w), w = 8 + (int)(hash_noise(i, 9, seed) * 30);
        int len = 30 + (int)(hash_noise(i, 10, seed) * max_len);
        if (from_top) triangle(b, x - w, 0, x + w, 0, x, len, pcol(colour));
        else triangle(b, x - w, bg_h - 1, x + w, bg_h - 1, x, bg_h - 1 - len, pcol(colour));
    }
}

static void light_shafts(BITMAP* b, int colour, int seed)
{
    for (int i = 0; i < 6; i++) {
        int x0 = (int)(hash_noise(i, 11, seed) * bg_w), w = 20 + (int)(hash_noise(i, 12, seed) * 40);
        for (int y = 0; y < bg_h * 2 / 3; y++)
            for (int x = x0 + y / 3; x < x0 + y / 3 + w - y / 20; x++)
                if (x >= 0 && x < bg_w && ((x + y) & 1) == 0 && (y & 1) == 0) put(b, x, y, colour);
    }
}

static void aurora(BITMAP* b, int seed)
{
    for (int x = 0; x < bg_w; x++) {
        int y0 = 120 + (int)(std::sin(x / 90.0) * 40 + ridge_noise(x / 60.0, seed) * 40);
        for (int y = y0; y < y0 + 60; y++)
            if (((x + y) & 1) == 0 && (y - y0) < 60 - (int)(hash_noise(x / 4, 0, seed + 1) * 30))
                put(b, x, y, (y - y0) < 20 ? green_light : green);
    }
}

static void bolt(BITMAP* b, int x, int y, int len, int seed)
{
    for (int i = 0; i < 10; i++) {
        int nx = x + (int)((hash_noise(i, 13, seed) - 0.5) * 40), ny = y + len / 10;
        line(b, x, y, nx, ny, pcol(white));
        line(b, x + 1, y, nx + 1, ny, pcol(yellow));
        x = nx, y = ny;
    }
}

static void trunks(BITMAP* b, int colour, int seed)
{
    for (int i = 0; i < 9; i++) {
        int x = (int)(hash_noise(i, 14, seed) * bg_w), w = 14 + (int)(hash_noise(i, 15, seed) * 20);
        rectfill(b, x, 0, x + w, bg_h - 1, pcol(colour));
    }
}

static void chimneys(BITMAP* b, int colour, int smoke, int seed)
{
    for (int i = 0; i < 7; i++) {
        int x = 40 + i * 135 + (int)(hash_noise(i, 16, seed) * 40), w = 24 + (int)(hash_noise(i, 17, seed) * 16);
        int top = 260 + (int)(hash_noise(i, 18, seed) * 160);
        rectfill(b, x, top, x + w, bg_h - 1, pcol(colour));
        for (int k = 0; k < 6; k++) circlefill(b, x + w / 2 + k * 12, top - 20 - k * 22, 12 + k * 3, pcol(smoke));
    }
}

static void paint_theme(BITMAP* b, const backdrop& d, int k)
{
    sky(b, d.sky);
    switch (k) {
    case 0:
        cloud(b, 100, 120, 160, white, grey_light), cloud(b, 520, 80, 200, white, grey_light), cloud(b, 780, 180, 120, grey_light, grey);
        ridge(b, d.far_col, 470, 130, 240, 0, d.seed);
        ridge(b, d.mid_col, 560, 110, 160, 0, d.seed + 2);
        ridge(b, d.near_col, 660, 70, 90, 0, d.seed + 4);
        break;
    case 1:
        ridge(b, d.far_col, 520, 160, 120, -1, d.seed);
        stalactites(b, d.far_col, 200, d.seed, -1);
        dots(b, 90, 100, 650, purple, d.seed + 5);
        dots(b, 60, 100, 650, teal_dark, d.seed + 6);
        stalactites(b, d.near_col, 120, d.seed + 7, -1);
        ridge(b, d.near_col, 680, 90, 80, -1, d.seed + 8);
        break;
    case 2:
        light_shafts(b, blue, d.seed);
        ridge(b, d.far_col, 560, 120, 200, 0, d.seed);
        for (int i = 0; i < 40; i++) {
            int x = (int)(hash_noise(i, 19, d.seed) * bg_w), h = 80 + (int)(hash_noise(i, 20, d.seed) * 140);
            for (int y = 0; y < h; y++) put(b, x + (int)(std::sin(y / 12.0 + i) * 4), bg_h - 60 - y, green_dark);
        }
        dots(b, 120, 0, 600, blue, d.seed + 3);
        ridge(b, d.near_col, 680, 60, 100, 0, d.seed + 2);
        break;
    case 3:
        dots(b, 200, 0, 300, grey_light, d.seed);
        aurora(b, d.seed);
        ridge(b, d.far_col, 500, 260, 220, -1, d.seed + 1);
        ridge(b, grey, 540, 200, 140, -1, d.seed + 2);
        ridge(b, d.near_col, 650, 90, 100, 0, d.seed + 3);
        break;
    case 4:
        chimneys(b, d.far_col, grey, d.seed);
        dither_rect(b, 0, 420, bg_w - 1, 460, pcol(grey), pcol(slate));
        ridge(b, d.mid_col, 600, 40, 300, 0, d.seed + 1);
        for (int i = 0; i < 5; i++) rectfill(b, 0, 600 + i * 22, bg_w - 1, 608 + i * 22, pcol(d.near_col));
        break;
    case 5:
        dots(b, 300, 0, 700, grey, d.seed);
        triangle(b, 280, 620, 700, 620, 490, 220, pcol(d.far_col));
        rectfill(b, 460, 220, 520, 240, pcol(d.far_col));
        dither_rect(b, 462, 222, 518, 232, pcol(red_dark), pcol(d.far_col));
        ridge(b, d.far_col, 640, 60, 200, 0, d.seed + 1);
        ridge(b, d.near_col, 690, 60, 90, -1, d.seed + 2);
        break;
    case 6:
        dots(b, 220, 0, 400, grey_light, d.seed);
        circlefill(b, 760, 130, 46, pcol(grey_light));
        circlefill(b, 742, 120, 40, pcol(d.sky[0]));
        towers(b, d.far_col, 560, 8, d.seed, 0);
        towers(b, d.mid_col, 660, 5, d.seed + 1, -1);
        ridge(b, d.near_col, 700, 30, 200, 0, d.seed + 2);
        break;
    case 7:
        for (int i = 0; i < 6; i++) cloud(b, i * 170 - 40, 90 + (i % 3) * 50, 220, slate_dark, navy);
        bolt(b, 620, 160, 380, d.seed);
        ridge(b, d.far_col, 560, 140, 180, -1, d.seed + 1);
        for (int i = 0; i < 400; i++) {
            int x = (int)(hash_noise(i, 21, d.seed) * bg_w), y = (int)(hash_noise(i, 22, d.seed) * bg_h);
            line(b, x, y, x - 3, y + 9, pcol(slate));
        }
        ridge(b, d.near_col, 680, 80, 90, 0, d.seed + 2);
        break;
    case 8:
        ridge(b, d.far_col, 420, 140, 200, 0, d.seed);
        for (int x = 400; x < 470; x++)
            for (int y = 250; y < bg_h; y++)
                if (hash_noise(x, (y / 6), d.seed) > 0.45) put(b, x, y, (x + y) & 1 ? grey_light : grey);
        trunks(b, d.mid_col, d.seed + 1);
        for (int i = 0; i < 30; i++) circlefill(b, i * 34, 10 + (int)(hash_noise(i, 23, d.seed) * 60), 50, pcol(d.near_col));
        ridge(b, d.near_col, 700, 70, 80, 0, d.seed + 2);
        break;
    default:
        dots(b, 260, 0, 450, white, d.seed);
        dots(b, 80, 0, 450, yellow, d.seed + 1);
        ridge(b, purple, 520, 160, 200, -1, d.seed + 2);
        for (int i = 0; i < 5; i++) {
            int x = 80 + i * 190, y = 180 + (i % 2) * 90;
            ellipsefill(b, x, y, 60, 16, pcol(plum_dark));
            triangle(b, x - 60, y, x + 60, y, x, y + 70, pcol(plum_dark));
        }
        towers(b, d.mid_col, 640, 3, d.seed + 3, 0);
        ridge(b, d.near_col, 690, 60, 90, 0, d.seed + 4);
        break;
    }
}

BITMAP* paint_background(const std::string& name)
{
    for (int k = 0; k < 10; k++)
        if (name == std::string("bg ") + backdrops[k].name + ".bmp") {
            BITMAP* b = create_bitmap(bg_w, bg_h);
            paint_theme(b, backdrops[k], k);
            return b;
        }
    return nullptr;
}
