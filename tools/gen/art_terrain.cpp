// Terrain tiles: the ten theme sets (edges, fill, block, platform, wall and
// two decorations each), the empty cell and the rock beyond the map edges.
// Every texture repeats every 32 pixels, so neighbouring tiles join without a
// seam; exposed edges get a rim in the material's darkest tone.
#include "art_common.h"
#include "painters.h"

#include <cmath>
#include <cstring>

enum texture { tex_dirt, tex_stone, tex_bricks, tex_plates, tex_ice, tex_candy, tex_roots, tex_basalt, tex_silt, tex_strata };
enum surface { top_grass, top_crust, top_sand, top_ice, top_tread, top_caps, top_cloud, top_leaves, top_snow };
// Patterns of the passable wall behind: each differs from its theme's ground.
enum wall_pattern { wall_bricks, wall_stones, wall_planks_down, wall_planks_across, wall_snow_blocks,
                    wall_sheets, wall_ashlar, wall_bamboo, wall_lattice };

struct theme_look {
    const char* name;
    int body[4];     // highlight, base, shade, deep shade
    int rim;         // the material's darkest tone, for exposed edges
    int top[4];      // the surface layer on exposed tops
    int top_rim;
    texture tex;
    surface top_kind;
    int seed;
    wall_pattern wall;
    int wall_tones[3];  // fleck, face, joint: dark, cool and close together
};

using namespace pal;

static const theme_look themes[10] = {
    {"meadow", {pal::tan, brown_light, brown, plum_dark}, plum_dark, {green_light, green, green_dark, teal_dark}, teal_dark,
     tex_dirt, top_grass, 11, wall_planks_down, {teal_dark, slate_dark, navy}},
    {"cave", {grey, slate, slate_dark, navy}, ink, {grey_light, grey, slate, slate_dark}, navy,
     tex_stone, top_crust, 23, wall_stones, {slate_dark, navy, ink}},
    {"lake", {skin_dark, brown_light, brown, plum_dark}, plum_dark, {sand, pal::tan, skin_dark, brown_light}, brown,
     tex_silt, top_sand, 37, wall_planks_across, {brown, plum_dark, ink}},
    {"ice", {cyan, blue, blue_dark, navy}, navy, {white, grey_light, cyan, blue}, blue_dark,
     tex_ice, top_ice, 41, wall_snow_blocks, {blue_dark, navy, ink}},
    {"foundry", {grey_light, grey, slate, slate_dark}, navy, {white, grey_light, grey, slate}, slate_dark,
     tex_plates, top_tread, 53, wall_sheets, {slate_dark, navy, ink}},
    {"volcano", {brown_light, brown, plum_dark, ink}, ink, {grey, slate, slate_dark, navy}, ink,
     tex_basalt, top_crust, 67, wall_bricks, {navy, plum_dark, ink}},
    {"castle", {grey_light, grey, slate, slate_dark}, navy, {white, grey_light, grey, slate}, slate_dark,
     tex_bricks, top_caps, 71, wall_ashlar, {plum_dark, navy, ink}},
    {"storm", {slate, slate_dark, navy, ink}, ink, {white, grey_light, grey, slate}, slate_dark,
     tex_strata, top_cloud, 83, wall_planks_across, {plum_dark, navy, ink}},
    {"jungle", {green, green_dark, teal_dark, ink}, ink, {green_light, green, green_dark, teal_dark}, teal_dark,
     tex_roots, top_leaves, 97, wall_bamboo, {teal_dark, navy, ink}},
    {"dream", {pink, magenta_soft, purple, plum_dark}, plum_dark, {white, skin, pink, magenta_soft}, magenta_soft,
     tex_candy, top_cloud, 101, wall_lattice, {plum_dark, plum_dark, ink}},
};

// Exposed sides of a tile.
enum { side_top = 1, side_left = 2, side_right = 4, side_bottom = 8 };

static int tone(const int ramp[4], double v, int x, int y)
{
    v += ((x + y) & 1) ? 0.16 : -0.16;
    int i = (int)std::floor(v);
    return ramp[i < 0 ? 0 : i > 3 ? 3 : i];
}

// Wraps a row or column into the 32-pixel repeat.
static int wrap32(int v)
{
    return ((v % 32) + 32) % 32;
}

// Wet earth of the lake bed: dark mottled mud with broken wet seams, lit
// just above each seam, and a few smooth pebbles.
static double silt_value(const theme_look& t, int x, int y, double n)
{
    int wave = (int)(tile_noise(x, 0, 8, t.seed + 5) * 4.0);
    int layer = wrap32(y + wave) % 16;
    double v = 1.7 + n * 0.9;
    int seam = tile_noise(x, y - layer, 16, t.seed + 6) > 0.45;
    if (seam && layer == 0) return 3.0;
    if (seam && layer == 15) return v - 0.8;
    double p = hash_noise(x / 4, y / 4, t.seed + 2);
    int px = x % 4, py = y % 4;
    if (p > 0.88 && px >= 1 && py >= 1 && py <= 2) return px == 1 && py == 1 ? 0.0 : px == 3 || py == 2 ? 2.6 : 0.8;
    return v;
}

// Dark storm rock: slabs eight rows high, split by cracks and a leaning
// joint in each slab; the face under a crack and right of a joint is lit.
static double strata_value(const theme_look& t, int x, int y, double n)
{
    int wave = (int)(tile_noise(x, 0, 16, t.seed + 5) * 3.0);
    int ly = wrap32(y + wave), slab = ly / 8, row = ly % 8;
    if (row == 7) return 3.3;
    int joint = (int)(hash_noise(slab, 0, t.seed + 6) * 32) + row / 3;
    int jx = wrap32(x - joint);
    if (jx == 0) return 3.3;
    if (row == 0 || jx == 1) return 0.2;
    return 0.5 + row * 0.16 + n * 0.8 + (jx > 28 ? 0.6 : 0);
}

// Mossy earth threaded with roots: one wandering across and two crossing
// it diagonally, each lit on its upper side with a dark line below; moss
// flecks between them.
static double roots_value(const theme_look& t, int x, int y, double n)
{
    static const int slope[3] = {0, 1, -1};
    for (int k = 0; k < 3; k++) {
        double c = 4 + k * 13 + slope[k] * x + 2.5 * std::sin((x + k * 9) * 3.14159265 / 16.0);
        double d = std::fmod(y - c + 64.0, 32.0) - 16.0;
        if (d >= -1.0 && d < 0.0) return 0.1;
        if (d >= 0.0 && d < 1.0) return 0.9;
        if (d >= 1.0 && d < 2.0) return 3.2;
    }
    if (hash_noise(x, y, t.seed + 3) > 0.94) return 0.6;
    return 1.4 + n * 1.2;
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
    case tex_roots: return roots_value(t, x, y, n);
    case tex_silt: return silt_value(t, x, y, n);
    case tex_strata: return strata_value(t, x, y, n);
    }
    return 1.5;
}

// Cloud tops are a row of puffs, 18 and 14 pixels wide in every 32:
// the distance of column x from its puff's nearer end, and where the puff
// starts and how wide it is.
static int puff_edge(int x, int* start, int* width)
{
    static const int starts[3] = {0, 18, 32};
    int gx = wrap32(x), i = gx < starts[1] ? 0 : 1;
    *start = starts[i];
    *width = starts[i + 1] - starts[i];
    int a = gx - starts[i], b = starts[i + 1] - 1 - gx;
    return a < b ? a : b;
}

// Rows left clear above the surface at column x: cloud puffs are rounded,
// every other top is flat.
static int surface_lift(const theme_look& t, int x)
{
    if (t.top_kind != top_cloud) return 0;
    int start, width;
    puff_edge(x, &start, &width);
    double a = std::fabs(wrap32(x) - start - (width - 1) / 2.0) / (width / 2.0);
    return (int)(3.6 * a * a * a);
}

// True where the surface rim runs at (x, y): the first row under the clear
// part, and down the side of a step to a lower neighbour column.
static int on_surface_rim(const theme_look& t, int x, int y)
{
    int lift = surface_lift(t, x), next = surface_lift(t, x - 1);
    if (surface_lift(t, x + 1) > next) next = surface_lift(t, x + 1);
    return y == lift || y < next ? -1 : 0;
}

// How deep the surface layer reaches at column x (repeats every 32 px).
static int surface_depth(const theme_look& t, int x)
{
    int base = t.top_kind == top_caps ? 7 : 6;
    if (t.top_kind == top_caps || t.top_kind == top_tread) return base;
    if (t.top_kind == top_cloud) {
        // Each puff bulges down most in its middle.
        int start, width, e = puff_edge(x, &start, &width);
        return base + 1 + (e < 4 ? e : 4);
    }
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
    case top_snow:
        // Matte and grainy, no streaks: it grips where the ice slides.
        if (y == 1) return white;
        if (hash_noise(x, y, t.seed + 13) > 0.86) return r[2];
        return tone(r, 0.3 + (double)y / depth * 1.6 + tile_noise(x, y, 4, t.seed + 14) * 0.8, x, y);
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
    case top_cloud: {
        // Puffs lit on top and to the left, greyer toward their scalloped base.
        int start, width;
        puff_edge(x, &start, &width);
        int lift = surface_lift(t, x);
        if (y == lift + 1) return r[0];
        if (y == depth - 1) return r[3];
        double across = (double)(wrap32(x) - start) / width;
        return tone(r, 0.2 + (double)(y - lift) / (depth - lift) * 2.2 + across * 1.0, x, y);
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
        if (y < surface_lift(t, x)) return -1;
        if (on_surface_rim(t, x, y)) return t.top_rim;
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

// A one-way ledge about ten rows deep: a rim on top, the lit surface, a
// band of the body shaded downward and a rim underneath, open below. The
// ends stay open so a row of ledges joins into one.
static BITMAP* platform_tile(const theme_look& t)
{
    BITMAP* b = new_canvas(32, 32);
    const int skin = 6;
    for (int x = 0; x < 32; x++) {
        int under = 10 + (int)(tile_noise(x, 5, 8, t.seed + 13) * 2.0);
        for (int y = surface_lift(t, x); y <= under; y++) {
            int c;
            if (on_surface_rim(t, x, y)) c = t.top_rim;
            else if (y < skin) c = surface_tone(t, x, y, skin + 2);
            else if (y == under) c = t.rim;
            else c = tone(t.body, 0.3 + (y - skin) * 0.45 + tile_noise(x, y, 4, t.seed) * 0.5, x, y);
            put(b, x, y, c);
        }
    }
    return b;
}

// Value 0 (fleck), 1 (face) or 2 (joint) of a wall pattern. There is no
// lit edge anywhere: the wall stands back in the shadow of the ground.
static double brick_value(int x, int y, int round)
{
    int row = y / 8, bx = (x + (row & 1) * 8) % 16, by = y % 8;
    if (by == 7 || bx == 15) return 2;
    if (round && (bx == 0 || bx == 14) && (by == 0 || by == 6)) return 2;
    return 1;
}

static double stone_value(int x, int y, int seed)
{
    int course = y / 8, row = y % 8;
    if (row == 7) return 2;
    int j0 = (int)(hash_noise(course, 1, seed) * 10), j1 = j0 + 9 + (int)(hash_noise(course, 2, seed) * 6);
    int j2 = j1 + 7 + (int)(hash_noise(course, 3, seed) * 5);
    int near = 32;
    for (int j : {j0, j1, j2}) {
        int d = std::abs(x - j);
        if (32 - d < d) d = 32 - d;
        if (d < near) near = d;
    }
    return near == 0 || (near == 1 && (row == 0 || row == 6)) ? 2 : 1;
}

static double plank_value(int along, int across, int seed)
{
    int board = across / 8, bx = across % 8, end = (int)(hash_noise(board, 4, seed) * 32);
    if (bx == 7 || along == end) return 2;
    return bx == 1 && (wrap32(along - end) == 2 || wrap32(end - along) == 2) ? 0 : 1;
}

static double wall_value(const theme_look& t, int x, int y)
{
    switch (t.wall) {
    case wall_bricks: return brick_value(x, y, 0);
    case wall_snow_blocks: return brick_value(x, y, -1);
    case wall_stones: return stone_value(x, y, t.seed);
    case wall_planks_down: return plank_value(y, x, t.seed);
    case wall_planks_across: return plank_value(x, y, t.seed);
    case wall_ashlar: {
        int row = y / 16, bx = (x + (row & 1) * 16) % 32, by = y % 16;
        return by == 15 || bx == 31 ? 2 : 1;
    }
    case wall_sheets:
        // Corrugated sheets with a riveted seam at the foot.
        if (y == 31) return 2;
        if (y == 29 && x % 8 == 3) return 0;
        return x % 4 == 3 ? 2 : 1;
    case wall_bamboo: {
        int stalk = x / 8, bx = x % 8, node = (int)(hash_noise(stalk, 5, t.seed) * 16);
        if (bx == 7 || (y % 16) == node) return 2;
        return bx == 2 && tile_noise(x, y, 4, t.seed + 20) > 0.5 ? 0 : 1;
    }
    case wall_lattice: {
        int u = (x + y) % 16, v = (x - y + 32) % 16;
        if (u == 0 || v == 0) return 2;
        return u == 8 && v == 8 ? 0 : 1;
    }
    }
    return 1;
}

// The wall behind a passage: its own pattern in three dark, close tones
// with a few flecks, no rim and no lit edge.
static BITMAP* wall_tile(const theme_look& t)
{
    BITMAP* b = new_canvas(32, 32);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            double v = wall_value(t, x, y);
            if (v == 1 && hash_noise(x, y, t.seed + 21) > 0.985) v = 0;
            v += ((x + y) & 1) ? 0.2 : -0.2;
            int i = (int)std::floor(v + 0.5);
            put(b, x, y, t.wall_tones[i < 0 ? 0 : i > 2 ? 2 : i]);
        }
    return b;
}

static void flower(BITMAP* b, int x, int y, int stem, int petal, int heart)
{
    pline(b, x, y, x, y + stem, teal_dark);
    put(b, x - 1, y, petal), put(b, x + 1, y, petal), put(b, x, y - 1, petal), put(b, x, y + 1, petal);
    put(b, x, y, heart);
}

static void crystal(BITMAP* b, int x, int bottom, int h, int w, const int ramp[3])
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

// Background decoration of each theme, standing on the cell's floor. It is
// passable, so like the wall it keeps to dark, dull tones close together,
// with no lit edge: a shape in the shade behind the play.
static BITMAP* deco_back(int k)
{
    static const int cave_glint[3] = {slate_dark, navy, ink};
    static const int ice_glint[3] = {blue_dark, navy, navy};
    static const int pipe[4] = {navy, plum_dark, plum_dark, ink};
    BITMAP* b = new_canvas(32, 32);
    switch (k) {
    case 0:  // meadow flowers in the shade
        for (int i = 0; i < 3; i++) blade(b, 6 + i * 9, 31, 8 + i * 2, i - 1, teal_dark, teal_dark);
        flower(b, 7, 20, 11, purple, plum_dark), flower(b, 16, 16, 15, purple, plum_dark), flower(b, 25, 22, 9, purple, plum_dark);
        break;
    case 1:  // dull cave crystals
        crystal(b, 10, 31, 16, 3, cave_glint), crystal(b, 18, 31, 22, 4, cave_glint), crystal(b, 25, 31, 12, 2, cave_glint);
        break;
    case 2:  // lake reeds with brown heads
        for (int i = 0; i < 4; i++) blade(b, 7 + i * 6, 31, 18 + (i % 2) * 6, (i % 2) * 2 - 1, teal_dark, teal_dark);
        box(b, 12, 7, 13, 12, brown), box(b, 24, 9, 25, 14, brown);
        break;
    case 3:  // ice crystals deep in the shade
        crystal(b, 9, 31, 14, 3, ice_glint), crystal(b, 17, 31, 24, 4, ice_glint), crystal(b, 24, 31, 10, 2, ice_glint);
        break;
    case 4:  // a rusty pipe with a valve
        box(b, 12, 0, 19, 31, navy);
        light_opaque(b, pipe, 12, 0, 19, 31);
        box(b, 10, 12, 21, 15, plum_dark);
        disc(b, 15, 22, 4, ink), circle(b, 15, 22, 4, pcol(navy)), pline(b, 12, 22, 19, 22, navy);
        break;
    case 5:  // a charred dead tree
        box(b, 14, 10, 17, 31, plum_dark);
        pline(b, 15, 14, 8, 6, plum_dark), pline(b, 16, 12, 24, 5, plum_dark), pline(b, 17, 18, 25, 14, plum_dark);
        pline(b, 17, 11, 17, 31, ink);
        break;
    case 6:  // castle banner, wine red in the night
        box(b, 9, 2, 22, 3, navy);
        box(b, 10, 4, 21, 24, plum_dark);
        for (int y = 25; y < 30; y++) { hline(b, 10, y, 15 - (y - 25), pcol(plum_dark)); hline(b, 16 + (y - 25), y, 21, pcol(plum_dark)); }
        box(b, 20, 4, 21, 28, ink);
        disc(b, 15, 12, 2, purple), disc(b, 17, 12, 2, purple), triangle(b, 13, 13, 19, 13, 16, 17, pcol(purple));
        break;
    case 7:  // storm: a bent lightning rod
        box(b, 15, 4, 16, 31, ink), pline(b, 15, 4, 15, 31, navy);
        pline(b, 16, 4, 20, 1, ink), disc(b, 15, 28, 3, navy);
        break;
    case 8:  // jungle ferns
        for (int i = 0; i < 6; i++) {
            int lean = (i - 3) * 3;
            pline(b, 16, 31, 16 + lean, 12 + (i % 3) * 3, ink);
            for (int j = 0; j < 5; j++) put(b, 16 + lean * (j + 1) / 6 - 1, 31 - (j + 1) * 3, teal_dark);
        }
        break;
    default:  // dream: a candy mushroom under two dim stars
        box(b, 14, 22, 17, 31, purple);
        for (int y = 0; y < 7; y++) hline(b, 16 - 3 - y, 15 + y, 16 + 2 + y, pcol(purple));
        put(b, 13, 18, plum_dark), put(b, 18, 19, plum_dark);
        put(b, 6, 6, purple), put(b, 5, 6, purple), put(b, 7, 6, purple), put(b, 6, 5, purple), put(b, 6, 7, purple);
        put(b, 25, 9, purple);
        break;
    }
    return b;
}

// Front decoration: small, low in the cell, so it never hides the hero; it
// is drawn over him, so it too stays dark and flat, with no outline.
static BITMAP* deco_front(int k)
{
    BITMAP* b = new_canvas(32, 32);
    switch (k) {
    case 0:  // grass tufts
        for (int i = 0; i < 9; i++) blade(b, 8 + i * 2, 31, 4 + (i * 5) % 6, (i % 3) - 1, i % 4 ? teal_dark : green_dark, teal_dark);
        break;
    case 8:  // fern tufts
        for (int i = 0; i < 9; i++) blade(b, 8 + i * 2, 31, 4 + (i * 5) % 6, (i % 3) - 1, teal_dark, ink);
        break;
    case 1:  // small mushrooms
        for (int i = 0; i < 2; i++) {
            int x = 11 + i * 9, h = 5 + i * 2;
            box(b, x, 31 - h, x + 1, 31, navy);
            hline(b, x - 3, 31 - h, x + 4, pcol(navy)), hline(b, x - 2, 30 - h, x + 3, pcol(slate_dark)), hline(b, x - 1, 29 - h, x + 2, pcol(slate_dark));
        }
        break;
    case 2:  // short reeds
        for (int i = 0; i < 5; i++) blade(b, 10 + i * 3, 31, 6 + (i % 2) * 3, (i % 2) * 2 - 1, teal_dark, teal_dark);
        break;
    case 3: {  // a small bush under a cap of snow in the shade, in a drift
        static const int leaf[4] = {teal_dark, teal_dark, navy, navy};
        shaded_ellipse(b, 19, 28, 7, 4, leaf);
        shaded_ellipse(b, 13, 27, 7, 5, leaf);
        for (int x = 7; x <= 25; x++) {
            int y = 20;
            while (y < 31 && is_clear(b, x, y)) y++;
            int cap = 2 + (x % 3 == 0) + (x > 12 && x < 18);
            for (int k = 0; k < cap && y + k < 31; k++) put(b, x, y + k, slate_dark);
        }
        for (int x = 5; x <= 27; x++) {
            put(b, x, 31, slate_dark);
            if (x > 7 && x < 25) put(b, x, 30, slate_dark);
        }
        break;
    }
    case 4:  // nuts and a cog
        disc(b, 14, 27, 4, ink), disc(b, 14, 27, 2, navy), put(b, 14, 27, ink);
        for (int a = 0; a < 8; a++) put(b, 14 + (int)std::lround(5 * std::cos(a * 0.785)), 27 + (int)std::lround(5 * std::sin(a * 0.785)), ink);
        box(b, 21, 29, 23, 31, plum_dark);
        break;
    case 5: case 6:  // rubble
        for (int i = 0; i < 4; i++) {
            int x = 8 + i * 5, s = 1 + (i % 2);
            box(b, x, 31 - s, x + s + 1, 31, plum_dark);
            box(b, x + s + 1, 31 - s, x + s + 1, 31, ink);
        }
        break;
    case 7:  // a rain puddle with a ripple, and two pebbles
        ellipsefill(b, 12, 28, 10, 3, pcol(ink));
        hline(b, 5, 27, 11, pcol(navy)), hline(b, 4, 28, 6, pcol(navy));
        ellipse(b, 14, 28, 4, 1, pcol(navy));
        box(b, 23, 24, 27, 30, navy), box(b, 26, 28, 27, 30, plum_dark);
        box(b, 28, 28, 30, 30, navy), put(b, 30, 30, plum_dark);
        break;
    case 9:  // a puff of cloud
        disc(b, 12, 29, 3, purple), disc(b, 17, 28, 4, purple), disc(b, 22, 29, 3, purple);
        hline(b, 14, 31, 20, pcol(plum_dark));
        break;
    }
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

// Snow on the ice peak's rock: the ice's body under a matte top the hero
// does not slide on.
static theme_look snow_look()
{
    theme_look t = themes[3];
    t.name = "snow";
    const int top[4] = {white, grey_light, grey, slate};
    for (int i = 0; i < 4; i++) t.top[i] = top[i];
    t.top_rim = slate;
    t.top_kind = top_snow;
    return t;
}

BITMAP* paint_terrain(const std::string& name)
{
    if (name == "empty space.bmp") return new_canvas(32, 32);
    if (name == "rock diamond square.bmp") return rock_diamond();
    if (begins(name, "snow ")) {
        theme_look t = snow_look();
        for (const char* k : {"top", "top left", "top right"})
            for (const auto& kind : tile_kinds)
                if (std::string(k) == kind.suffix && name == std::string("snow ") + k + ".bmp")
                    return terrain_tile(t, kind.sides);
    }
    for (int i = 0; i < 10; i++) {
        const theme_look& t = themes[i];
        std::string stem = std::string(t.name) + " ";
        if (!begins(name, stem.c_str())) continue;
        for (const auto& k : tile_kinds)
            if (name == stem + k.suffix + ".bmp") return terrain_tile(t, k.sides);
        if (name == stem + "platform.bmp") return platform_tile(t);
        if (name == stem + "wall.bmp") return wall_tile(t);
        if (name == stem + "deco 1.bmp") return deco_back(i);
        if (name == stem + "deco 2.bmp") return deco_front(i);
    }
    return nullptr;
}
