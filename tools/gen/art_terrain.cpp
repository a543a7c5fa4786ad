// Terrain tiles: the ten theme sets (edges, fill, block, platform, wall and
// two decorations each), the empty cell and the rock beyond the map edges.
// Every texture repeats every 32 pixels, so neighbouring tiles join without a
// seam; exposed edges get a rim in the material's darkest tone.
#include "art_common.h"
#include "painters.h"

#include <cmath>
#include <cstring>

enum texture { tex_dirt, tex_stone, tex_bricks, tex_plates, tex_ice, tex_candy, tex_roots, tex_basalt };
enum surface { top_grass, top_crust, top_sand, top_ice, top_tread, top_caps, top_cloud, top_leaves };

struct theme_look {
    const char* name;
    int body[4];     // highlight, base, shade, deep shade
    int rim;         // the material's darkest tone, for exposed edges
    int top[4];      // the surface layer on exposed tops
    int top_rim;
    int wall[4];     // background wall: darker, low contrast
    texture tex;
    surface top_kind;
    int seed;
};

using namespace pal;

static const theme_look themes[10] = {
    {"meadow", {pal::tan, brown_light, brown, plum_dark}, plum_dark, {green_light, green, green_dark, teal_dark}, teal_dark,
     {brown, brown, plum_dark, plum_dark}, tex_dirt, top_grass, 11},
    {"cave", {grey, slate, slate_dark, navy}, ink, {grey_light, grey, slate, slate_dark}, navy,
     {slate_dark, slate_dark, navy, navy}, tex_stone, top_crust, 23},
    {"lake", {grey_light, grey, slate, slate_dark}, navy, {sand, pal::tan, skin_dark, brown_light}, brown,
     {teal_dark, teal_dark, navy, navy}, tex_stone, top_sand, 37},
    {"ice", {cyan, blue, blue_dark, navy}, navy, {white, grey_light, cyan, blue}, blue_dark,
     {blue_dark, blue_dark, navy, navy}, tex_ice, top_ice, 41},
    {"foundry", {grey_light, grey, slate, slate_dark}, navy, {white, grey_light, grey, slate}, slate_dark,
     {slate_dark, slate_dark, navy, navy}, tex_plates, top_tread, 53},
    {"volcano", {brown_light, brown, plum_dark, ink}, ink, {grey, slate, slate_dark, navy}, ink,
     {plum_dark, plum_dark, ink, ink}, tex_basalt, top_crust, 67},
    {"castle", {grey_light, grey, slate, slate_dark}, navy, {white, grey_light, grey, slate}, slate_dark,
     {slate, slate, slate_dark, slate_dark}, tex_bricks, top_caps, 71},
    {"storm", {grey, slate, slate_dark, navy}, ink, {white, grey_light, grey, slate}, slate_dark,
     {navy, navy, ink, ink}, tex_stone, top_cloud, 83},
    {"jungle", {skin_dark, brown_light, brown, plum_dark}, plum_dark, {green_light, green, green_dark, teal_dark}, teal_dark,
     {brown, brown, plum_dark, plum_dark}, tex_roots, top_leaves, 97},
    {"dream", {pink, magenta_soft, purple, plum_dark}, plum_dark, {white, skin, pink, magenta_soft}, magenta_soft,
     {purple, purple, plum_dark, plum_dark}, tex_candy, top_cloud, 101},
};

// Exposed sides of a tile.
enum { side_top = 1, side_left = 2, side_right = 4, side_bottom = 8 };

static int tone(const int ramp[4], double v, int x, int y)
{
    v += ((x + y) & 1) ? 0.16 : -0.16;
    int i = (int)std::floor(v);
    return ramp[i < 0 ? 0 : i > 3 ? 3 : i];
}

// The body texture at tile pixel (x, y); the value picks a ramp tone 0 .. 3.
static double body_value(const theme_look& t, int x, int y)
{
    double n = tile_noise(x, y, 8, t.seed) * 0.6 + tile_noise(x, y, 4, t.seed + 1) * 0.4;
    switch (t.tex) {
    case tex_dirt: {
        // Earth: soft patches, darker clumps and a few lit pebbles.
        double v = 1.0 + n * 1.0;
        double clump = hash_noise(x / 2, y / 2, t.seed + 3);
        if (clump > 0.93) v = 2.2;
        double p = hash_noise(x / 4, y / 4, t.seed + 2);
        if (p > 0.88 && (x % 4) == 1 && (y % 4) == 1) v = 0.0;
        if (p > 0.88 && (x % 4) == 2 && (y % 4) == 1) v = 0.6;
        if (p > 0.88 && (x % 4) == 2 && (y % 4) == 2) v = 2.6;
        return v;
    }
    case tex_stone:
    case tex_basalt: {
        // Boulders: the lattice cell nearest in a jittered grid, lit on its top-left.
        double best = 1e9, second = 1e9;
        int bx = 0, by = 0;
        for (int cy = -1; cy <= 2; cy++)
            for (int cx = -1; cx <= 2; cx++) {
                int gx = ((cx % 2) + 2) % 2, gy = ((cy % 2) + 2) % 2;
                double px = cx * 16 + 4 + hash_noise(gx, gy, t.seed + 3) * 8, py = cy * 16 + 4 + hash_noise(gx, gy, t.seed + 4) * 8;
                double d = (x - px) * (x - px) + (y - py) * (y - py);
                if (d < best) { second = best; best = d; bx = (int)px; by = (int)py; }
                else if (d < second) second = d;
            }
        if (std::sqrt(second) - std::sqrt(best) < 1.2) return 3.2;
        double v = 1.2 + ((x - bx) + (y - by)) / 12.0 + n * 0.5;
        if (t.tex == tex_basalt && ((x * 7 + y * 3) % 11) == 0 && n > 0.55) v = 0.2;
        return v;
    }
    case tex_bricks: {
        int row = y / 8, bx = (x + (row & 1) * 8) % 16, by = y % 8;
        if (by == 7 || bx == 15) return 3.3;
        if (by == 0 || bx == 0) return 0.3;
        if (by == 6 || bx == 14) return 2.3;
        return 1.1 + n * 0.9;
    }
    case tex_plates: {
        int px = x % 16, py = y % 16;
        if (px == 15 || py == 15) return 3.3;
        if (px == 0 || py == 0) return 0.2;
        if ((px == 2 || px == 13) && (py == 2 || py == 13)) return 0.0;
        if ((px == 3 || px == 14) && (py == 3 || py == 14)) return 3.0;
        return 1.3 + n * 0.4;
    }
    case tex_ice: {
        double v = 1.3 + n * 1.3;
        int d = (x + 2 * y) % 32;
        if (d == 5 && n > 0.35) return 0.0;
        if (d == 6 && n > 0.35) return 2.6;
        return v;
    }
    case tex_candy: {
        double v = 1.0 + n * 1.2;
        int sx = (x + 5) % 16, sy = (y + 3) % 16;
        if ((sx == 8 && sy >= 7 && sy <= 9) || (sy == 8 && sx >= 7 && sx <= 9)) return 0.0;
        if ((x + y * 3) % 16 == 0 && n < 0.4) return 0.1;
        return v;
    }
    case tex_roots: {
        double v = 1.2 + n * 1.2;
        double r = std::sin((y + 32.0 * tile_noise(x, 0, 16, t.seed + 5)) * 3.14159 / 16.0 + x * 0.2);
        if (std::fabs(r) < 0.12) return 0.3;
        return v;
    }
    }
    return 1.5;
}

// How deep the surface layer reaches at column x (repeats every 32 px).
static int surface_depth(const theme_look& t, int x)
{
    int base = t.top_kind == top_caps ? 7 : t.top_kind == top_tread ? 6 : 6;
    if (t.top_kind == top_caps || t.top_kind == top_tread) return base;
    double n = tile_noise(x, 0, 4, t.seed + 7);
    int d = base + (int)(n * 3.0);
    if (t.top_kind == top_grass || t.top_kind == top_leaves)
        if (hash_noise(x, 1, t.seed + 8) > 0.7) d += 2;
    if (t.top_kind == top_ice && hash_noise(x / 2, 2, t.seed + 9) > 0.82) d += 3;  // a drip
    return d;
}

static int surface_tone(const theme_look& t, int x, int y, int depth)
{
    const int* r = t.top;
    switch (t.top_kind) {
    case top_ice:
        // Glossy: a bright rim, long white streaks, a smooth blue base.
        if (y == 1) return white;
        if (y == 2) return ((x / 2) % 5 == 0) ? cyan : white;
        if (((x - 2 * y) % 16 + 16) % 16 < 3 && y < depth - 1) return white;
        return tone(r, 1.0 + (double)y / depth * 2.2, x, y);
    case top_tread:
        if (y == 1) return r[0];
        if (y == depth - 1) return r[3];
        return (((x + (y & 1) * 2) % 4) == 0) ? r[0] : r[2];
    case top_caps: {
        int cx = x % 16;
        if (cx == 15) return r[3];
        if (y == 1 || cx == 0) return r[0];
        if (y == depth - 1) return r[3];
        return tone(r, 1.0 + tile_noise(x, y, 4, t.seed) * 1.0, x, y);
    }
    case top_leaves: {
        // Scalloped leaves lit from the top left.
        int lx = (x + (y / 4) * 3) % 6;
        if (y == 1) return r[0];
        if (lx == 0) return r[2];
        return tone(r, 0.6 + (double)y / depth * 2.2 + (lx > 3 ? 0.6 : 0), x, y);
    }
    default: {
        double v = 0.4 + (double)y / depth * 2.4 + tile_noise(x, y, 4, t.seed + 10) * 0.6;
        if (y == 1) v = 0;
        if (t.top_kind == top_grass && hash_noise(x, y, t.seed + 11) > 0.9) v = 0;
        if (t.top_kind == top_sand && hash_noise(x / 2, y / 2, t.seed + 12) > 0.94) return white;
        return tone(r, v, x, y);
    }
    }
}

// Pixel (x, y) of a tile with the given exposed sides, or -1 for clear.
static int tile_pixel(const theme_look& t, int sides, int x, int y)
{
    int top = sides & side_top, left = sides & side_left, right = sides & side_right, bottom = sides & side_bottom;
    // Rounded corners where two exposed sides meet.
    if ((top && left && x + y < 2) || (top && right && (31 - x) + y < 2) || (bottom && left && x + (31 - y) < 2) ||
        (bottom && right && (31 - x) + (31 - y) < 2))
        return -1;
    if (top && left && x + y == 2) return t.top_rim;
    if (top && right && (31 - x) + y == 2) return t.top_rim;
    if (bottom && left && x + (31 - y) == 2) return t.rim;
    if (bottom && right && (31 - x) + (31 - y) == 2) return t.rim;
    if (top) {
        int depth = surface_depth(t, x);
        if (y == 0) return t.top_rim;
        if (left && x == 0 && y < depth) return t.top_rim;
        if (right && x == 31 && y < depth) return t.top_rim;
        if (y < depth) return surface_tone(t, x, y, depth);
        if (y == depth) return t.body[3];
    }
    if ((left && x == 0) || (right && x == 31) || (bottom && y == 31)) return t.rim;
    double v = body_value(t, x, y);
    if (left && x <= 2) v -= 0.9 / (x + 1);
    if (top && y <= surface_depth(t, x) + 2) v += 0.5;
    if (right && x >= 29) v += 0.8 / (32 - x);
    if (bottom && y >= 29) v += 0.8 / (32 - y);
    return tone(t.body, v, x, y);
}

static BITMAP* terrain_tile(const theme_look& t, int sides)
{
    BITMAP* b = new_canvas(32, 32);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            int c = tile_pixel(t, sides, x, y);
            if (c >= 0) put(b, x, y, c);
        }
    return b;
}

// A one-way ledge: the surface and a thin underside, open below.
static BITMAP* platform_tile(const theme_look& t)
{
    BITMAP* b = new_canvas(32, 32);
    for (int x = 0; x < 32; x++) {
        int under = 8 + (int)(tile_noise(x, 5, 8, t.seed + 13) * 3.0);
        for (int y = 0; y <= under; y++) {
            int c;
            if (y == 0) c = t.top_rim;
            else if (y < 5) c = surface_tone(t, x, y, 5);
            else if (y == under) c = t.rim;
            else c = tone(t.body, 1.0 + (y - 5) * 0.5, x, y);
            put(b, x, y, c);
        }
    }
    return b;
}

// The wall behind: the body texture in dark, close tones, no rims.
static BITMAP* wall_tile(const theme_look& t)
{
    BITMAP* b = new_canvas(32, 32);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) put(b, x, y, tone(t.wall, body_value(t, x, y), x, y));
    return b;
}

static void flower(BITMAP* b, int x, int y, int stem, int petal)
{
    pline(b, x, y, x, y + stem, green);
    put(b, x + 1, y + stem / 2, green_light);
    put(b, x - 1, y, petal), put(b, x + 1, y, petal), put(b, x, y - 1, petal), put(b, x, y + 1, petal);
    put(b, x, y, yellow);
}

static void crystal(BITMAP* b, int x, int bottom, int h, int w, const int ramp[4])
{
    for (int yy = 0; yy < h; yy++) {
        int half = yy < w ? yy : w;
        for (int xx = -half; xx <= half; xx++) put(b, x + xx, bottom - h + yy, xx < 0 ? ramp[0] : xx == 0 ? ramp[1] : ramp[2]);
    }
}

static void blade(BITMAP* b, int x, int bottom, int h, int lean, int c1, int c2)
{
    for (int i = 0; i < h; i++) put(b, x + lean * i / h, bottom - i, i < h / 2 ? c2 : c1);
}

// Background decoration of each theme, standing on the cell's floor.
static BITMAP* deco_back(const theme_look& t, int k)
{
    static const int cyan_glow[4] = {white, cyan, blue, blue_dark};
    static const int lilac[4] = {white, pink, magenta_soft, purple};
    static const int ice_glow[4] = {white, grey_light, cyan, blue};
    static const int pipe[4] = {grey_light, grey, slate, slate_dark};
    BITMAP* b = new_canvas(32, 32);
    switch (k) {
    case 0:  // meadow flowers
        for (int i = 0; i < 3; i++) blade(b, 6 + i * 9, 31, 8 + i * 2, i - 1, green, green_dark);
        flower(b, 7, 20, 11, white), flower(b, 16, 16, 15, yellow), flower(b, 25, 22, 9, sand);
        break;
    case 1:  // cave crystals
        crystal(b, 10, 31, 16, 3, cyan_glow), crystal(b, 18, 31, 22, 4, lilac), crystal(b, 25, 31, 12, 2, cyan_glow);
        break;
    case 2:  // lake reeds
        for (int i = 0; i < 4; i++) blade(b, 7 + i * 6, 31, 18 + (i % 2) * 6, (i % 2) * 2 - 1, green_light, green);
        box(b, 12, 7, 13, 12, brown), box(b, 24, 9, 25, 14, brown);
        break;
    case 3:  // ice crystals
        crystal(b, 9, 31, 14, 3, ice_glow), crystal(b, 17, 31, 24, 4, ice_glow), crystal(b, 24, 31, 10, 2, ice_glow);
        break;
    case 4:  // a pipe with a valve
        box(b, 12, 0, 19, 31, grey);
        light_opaque(b, pipe, 12, 0, 19, 31);
        box(b, 10, 12, 21, 15, slate), box(b, 10, 12, 21, 12, grey_light);
        disc(b, 15, 22, 4, teal_dark), circle(b, 15, 22, 4, pcol(grey_light)), pline(b, 12, 22, 19, 22, grey_light);
        break;
    case 5:  // a charred dead tree
        box(b, 14, 10, 17, 31, plum_dark);
        pline(b, 15, 14, 8, 6, plum_dark), pline(b, 16, 12, 24, 5, plum_dark), pline(b, 17, 18, 25, 14, plum_dark);
        pline(b, 14, 11, 14, 31, brown);
        break;
    case 6:  // castle banner
        box(b, 9, 2, 22, 3, brown_light);
        box(b, 10, 4, 21, 24, blue_dark);
        for (int y = 25; y < 30; y++) { hline(b, 10, y, 15 - (y - 25), pcol(blue_dark)); hline(b, 16 + (y - 25), y, 21, pcol(blue_dark)); }
        box(b, 10, 4, 11, 28, blue);
        pink_heart(b, 16, 13, 2);
        break;
    case 7:  // storm: a bent lightning rod
        box(b, 15, 4, 16, 31, grey), pline(b, 15, 4, 15, 31, grey_light);
        pline(b, 16, 4, 20, 1, grey), disc(b, 15, 28, 3, slate);
        break;
    case 8:  // jungle ferns
        for (int i = 0; i < 6; i++) {
            int lean = (i - 3) * 3;
            pline(b, 16, 31, 16 + lean, 12 + (i % 3) * 3, green);
            for (int j = 0; j < 5; j++) put(b, 16 + lean * (j + 1) / 6 - 1, 31 - (j + 1) * 3, green_light);
        }
        break;
    default:  // dream: floating stars and a candy mushroom
        box(b, 14, 22, 17, 31, skin);
        for (int y = 0; y < 7; y++) hline(b, 16 - 3 - y, 15 + y, 16 + 2 + y, pcol(y < 2 ? pink : magenta_soft));
        put(b, 12, 18, white), put(b, 18, 19, white);
        put(b, 6, 6, yellow), put(b, 5, 6, white), put(b, 7, 6, white), put(b, 6, 5, white), put(b, 6, 7, white);
        put(b, 25, 9, white), put(b, 26, 4, yellow);
        break;
    }
    (void)t;
    return b;
}

// Front decoration: small, low in the cell, so it never hides the hero.
static BITMAP* deco_front(const theme_look& t, int k)
{
    BITMAP* b = new_canvas(32, 32);
    const int* r = t.top;
    switch (k) {
    case 0: case 8:  // grass and fern tufts
        for (int i = 0; i < 9; i++) blade(b, 8 + i * 2, 31, 4 + (i * 5) % 6, (i % 3) - 1, r[0], r[1]);
        break;
    case 1:  // small mushrooms
        for (int i = 0; i < 2; i++) {
            int x = 11 + i * 9, h = 5 + i * 2;
            box(b, x, 31 - h, x + 1, 31, grey_light);
            hline(b, x - 3, 31 - h, x + 4, pcol(cyan)), hline(b, x - 2, 30 - h, x + 3, pcol(cyan)), hline(b, x - 1, 29 - h, x + 2, pcol(white));
        }
        break;
    case 2:  // short reeds
        for (int i = 0; i < 5; i++) blade(b, 10 + i * 3, 31, 6 + (i % 2) * 3, (i % 2) * 2 - 1, green_light, green);
        break;
    case 3:  // a snow drift
        for (int x = 6; x < 26; x++) {
            int h = 5 - std::abs(x - 15) / 2;
            if (h < 1) h = 1;
            vline(b, x, 31 - h, 31, pcol(x < 14 ? white : grey_light));
        }
        break;
    case 4:  // nuts and a cog
        disc(b, 14, 27, 4, slate), disc(b, 14, 27, 2, grey_light), put(b, 14, 27, slate_dark);
        for (int a = 0; a < 8; a++) put(b, 14 + (int)std::lround(5 * std::cos(a * 0.785)), 27 + (int)std::lround(5 * std::sin(a * 0.785)), slate);
        box(b, 21, 29, 23, 31, grey);
        break;
    case 5: case 6:  // rubble
        for (int i = 0; i < 4; i++) {
            int x = 8 + i * 5, s = 1 + (i % 2);
            box(b, x, 31 - s, x + s + 1, 31, r[1]);
            put(b, x, 31 - s, r[0]);
        }
        break;
    case 7: case 9:  // a puff of cloud
        disc(b, 12, 29, 3, r[1]), disc(b, 17, 28, 4, r[0]), disc(b, 22, 29, 3, r[1]);
        box(b, 9, 30, 25, 31, r[2]);
        break;
    }
    outline(b, pcol(t.top_rim));
    return b;
}

// The rock beyond the map's left and right edges: dark cut stone in a
// diamond pattern, plainly solid.
static BITMAP* rock_diamond()
{
    static const int ramp[4] = {grey, slate, slate_dark, navy};
    BITMAP* b = new_canvas(32, 32);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            int u = (x + y) % 16, v = (x - y + 32) % 16;
            double val;
            if (u == 0 || v == 0) val = 3.4;
            else if (u == 1 || v == 1) val = 0.2;
            else val = 1.2 + tile_noise(x, y, 4, 5) * 0.8 + (u > 12 || v > 12 ? 0.8 : 0);
            put(b, x, y, tone(ramp, val, x, y));
        }
    return b;
}

static const struct { const char* suffix; int sides; } tile_kinds[] = {
    {"top", side_top}, {"top left", side_top | side_left}, {"top right", side_top | side_right},
    {"left", side_left}, {"right", side_right}, {"fill", 0}, {"bottom", side_bottom},
    {"bottom left", side_bottom | side_left}, {"bottom right", side_bottom | side_right},
    {"block", side_top | side_left | side_right | side_bottom},
};

BITMAP* paint_terrain(const std::string& name)
{
    if (name == "empty space.bmp") return new_canvas(32, 32);
    if (name == "rock diamond square.bmp") return rock_diamond();
    for (int i = 0; i < 10; i++) {
        const theme_look& t = themes[i];
        std::string stem = std::string(t.name) + " ";
        if (!begins(name, stem.c_str())) continue;
        for (const auto& k : tile_kinds)
            if (name == stem + k.suffix + ".bmp") return terrain_tile(t, k.sides);
        if (name == stem + "platform.bmp") return platform_tile(t);
        if (name == stem + "wall.bmp") return wall_tile(t);
        if (name == stem + "deco 1.bmp") return deco_back(t, i);
        if (name == stem + "deco 2.bmp") return deco_front(t, i);
    }
    return nullptr;
}
