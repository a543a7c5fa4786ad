// The fourteen enemy kinds, every frame facing left. Each kind keeps one
// size for all its frames and fills it to within 4 pixels (the hit box is
// the picture less 8 pixels wide and 4 high). Kinds that animate through
// four frames show frames 1, 2, 3, 2 in play, so the fourth is a spare
// in-between pose.
#include "art_common.h"
#include "painters.h"
#include "palette.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A material: highlight, base, shade and deep shade, lit from the top left.
struct tones {
    int hi, base, sh, deep;
};

const tones wing_purple = {pal::magenta_soft, pal::purple, pal::purple, pal::plum_dark};
const tones far_wing = {pal::purple, pal::plum_dark, pal::plum_dark, pal::ink};
const tones fish_blue = {pal::cyan, pal::blue, pal::blue_dark, pal::navy};
// A light, glossy green: a darker one read as a dark blob on the ice.
const tones slime_green = {pal::white, pal::green_light, pal::green, pal::green_dark};
const tones beetle_brown = {pal::tan, pal::brown_light, pal::brown, pal::plum_dark};
const tones beetle_head = {pal::brown_light, pal::brown, pal::plum_dark, pal::ink};
const tones frog_orange = {pal::gold, pal::orange, pal::rust, pal::brown};
const tones belly_sand = {pal::white, pal::sand, pal::tan, pal::skin_dark};
const tones hog_grey = {pal::grey_light, pal::grey, pal::slate, pal::slate_dark};
const tones hog_face = {pal::sand, pal::tan, pal::skin_dark, pal::brown_light};
const tones rabbit_pink = {pal::skin, pal::pink, pal::magenta_soft, pal::purple};
const tones armour_red = {pal::pink, pal::red, pal::red_dark, pal::plum_dark};
const tones gun_steel = {pal::grey_light, pal::grey, pal::slate, pal::slate_dark};
const tones storm = {pal::magenta_soft, pal::plum_dark, pal::plum_dark, pal::ink};
const tones ghost_white = {pal::white, pal::white, pal::grey_light, pal::grey};
// Light enough to stand out in the dark water it swims in.
const tones jelly_teal = {pal::green_light, pal::green, pal::green_dark, pal::teal_dark};
const tones lime = {pal::yellow, pal::green_light, pal::green, pal::green_dark};
const tones bone = {pal::white, pal::sand, pal::tan, pal::brown_light};
const tones far_bone = {pal::sand, pal::tan, pal::brown_light, pal::brown};
const tones spike_steel = {pal::grey_light, pal::grey, pal::slate, pal::slate_dark};

// Shapes are first filled in this key colour, then lit by shade_shape.
int shape_key()
{
    return makecol(250, 3, 9);
}

// Lights the key-coloured shape diagonally: pixels open to the upper left
// are highlights, those open to the lower right shade, the rim deep shade.
void shade_shape(BITMAP* b, const tones& t)
{
    int w = b->w, h = b->h, key = shape_key();
    std::vector<char> mask(w * h);
    for (int i = 0; i < w * h; i++) mask[i] = getpixel(b, i % w, i / w) == key;
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && mask[y * w + x]; };
    for (int i = 0; i < w * h; i++) {
        int x = i % w, y = i / w;
        if (!mask[i]) continue;
        int c = t.base;
        if (!inside(x - 1, y - 1) || !inside(x, y - 1)) c = t.hi;
        else if (!inside(x + 1, y + 1) || !inside(x, y + 1)) c = t.deep;
        else if (!inside(x + 2, y + 2) || !inside(x + 1, y)) c = t.sh;
        putpixel(b, x, y, pcol(c));
    }
}

void oval(BITMAP* b, int cx, int cy, int rx, int ry, const tones& t)
{
    ellipsefill(b, cx, cy, rx, ry, shape_key());
    shade_shape(b, t);
}

void box(BITMAP* b, int x1, int y1, int x2, int y2, const tones& t)
{
    rectfill(b, x1, y1, x2, y2, shape_key());
    shade_shape(b, t);
}

// A round-ended stroke of radius r from one point to another, in key colour.
void key_stroke(BITMAP* b, int x1, int y1, int x2, int y2, int r)
{
    int n = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    for (int i = 0; i <= n; i++) {
        int x = n ? x1 + (x2 - x1) * i / n : x1;
        int y = n ? y1 + (y2 - y1) * i / n : y1;
        if (r <= 0) putpixel(b, x, y, shape_key());
        else circlefill(b, x, y, r, shape_key());
    }
}

void stroke(BITMAP* b, int x1, int y1, int x2, int y2, int r, const tones& t)
{
    key_stroke(b, x1, y1, x2, y2, r);
    shade_shape(b, t);
}

void poly(BITMAP* b, std::initializer_list<int> pts, const tones& t)
{
    std::vector<int> v(pts);
    polygon(b, (int)v.size() / 2, v.data(), shape_key());
    shade_shape(b, t);
}

// A 2 x 2 eye: white with the pupil toward the left, where the enemy looks.
void eye(BITMAP* b, int x, int y)
{
    rectfill(b, x, y, x + 1, y + 1, pcol(pal::white));
    vline(b, x, y, y + 1, pcol(pal::ink));
}

void dot(BITMAP* b, int x, int y, int c)
{
    putpixel(b, x, y, pcol(c));
}

// ---- the kinds ----

// Bat, 40 x 32, in profile: the head with its ear, eye and fanged snout on
// the left, the body behind it and a wing beating over it; frame 1 is the
// dive with the wings raised, 2 level (a flat back to ride), 3 wings down.
void bat_wing(BITMAP* b, int f, int dx, int dy, const tones& t)
{
    // shoulder, wrist, then three finger tips with the scallops between
    // them, and back to the body
    static const int shapes[4][16] = {
        {17, 13, 20, 2, 37, 1, 31, 6, 34, 10, 28, 9, 27, 14, 23, 15},
        {17, 13, 24, 7, 39, 9, 33, 11, 36, 15, 30, 13, 29, 18, 23, 17},
        {17, 16, 19, 27, 29, 31, 28, 26, 34, 26, 30, 22, 33, 19, 24, 19},
        {17, 14, 23, 10, 38, 15, 33, 15, 35, 20, 30, 17, 28, 21, 23, 18},
    };
    int v[16];
    for (int i = 0; i < 16; i += 2) v[i] = shapes[f][i] + dx, v[i + 1] = shapes[f][i + 1] + dy;
    polygon(b, 8, v, shape_key());
    shade_shape(b, t);
    // the arm to the wrist and a finger bone to each tip
    line(b, v[0], v[1], v[2], v[3], pcol(t.hi));
    for (int i = 4; i <= 12; i += 4) line(b, v[2], v[3], v[i], v[i + 1], pcol(t.hi));
}

void paint_bat(BITMAP* b, int f)
{
    static const int fur[4] = {pal::magenta_soft, pal::magenta_soft, pal::purple, pal::plum_dark};
    bat_wing(b, f, -4, -1, far_wing);
    poly(b, {25, 20, 31, 22, 26, 23}, wing_purple);  // the hind feet tucked back
    shaded_ellipse(b, 19, 17, 7, 5, fur);
    poly(b, {7, 11, 8, 4, 12, 10}, far_wing);         // far ear
    shaded_ellipse(b, 10, 15, 5, 5, fur);
    poly(b, {9, 11, 12, 2, 15, 12}, wing_purple);     // near ear
    line(b, 12, 5, 12, 10, pcol(pal::plum_dark));
    poly(b, {2, 17, 6, 13, 7, 19}, wing_purple);      // snout
    dot(b, 3, 16, pal::plum_dark);
    eye(b, 7, 13);
    dot(b, 5, 19, pal::white);  // fang
    bat_wing(b, f, 0, 0, wing_purple);
}

// Fish, 40 x 28: a blue body with a pale belly, fins and a tail that sways.
void paint_fish(BITMAP* b, int f)
{
    const int sway[3] = {-2, 0, 2};
    int s = sway[f];
    poly(b, {29, 14, 38, 4 + s, 35, 14 + s / 2, 38, 24 + s}, fish_blue);
    poly(b, {12, 7, 20, 1, 27, 7}, fish_blue);
    oval(b, 18, 14, 14, 9, fish_blue);
    ellipsefill(b, 17, 19, 10, 3, pcol(pal::sand));
    hline(b, 9, 22, 24, pcol(pal::tan));
    arc(b, 12, 14, itofix(-40), itofix(40), 5, pcol(pal::blue_dark));
    for (int i = 0; i < 3; i++) {
        dot(b, 18 + i * 4, 10 + (i & 1), pal::blue_dark);
        dot(b, 20 + i * 4, 14 - (i & 1), pal::blue_dark);
    }
    poly(b, {17, 16, 23, 16 + f, 21, 20}, fish_blue);
    rectfill(b, 7, 10, 9, 12, pcol(pal::white));
    rectfill(b, 7, 11, 8, 12, pcol(pal::ink));
    hline(b, 4, 16, 7, pcol(pal::navy));
}

// Slime, 36 x 32: a green dome that squashes and stretches as it bounces.
void paint_slime(BITMAP* b, int f)
{
    const int half_w[4] = {13, 16, 10, 14};
    const int height[4] = {21, 16, 27, 19};
    int hw = half_w[f], h = height[f], bottom = 28, cx = 18;
    ellipsefill(b, cx, bottom - h / 2, hw, h / 2, shape_key());
    rectfill(b, cx - hw + 1, bottom - h / 3, cx + hw - 1, bottom, shape_key());
    shade_shape(b, slime_green);
    int top = bottom - h;
    ellipsefill(b, cx - hw / 2, top + h / 4 + 1, 2, 1, pcol(pal::white));
    dot(b, cx - hw / 2 + 3, top + h / 4 + 1, pal::green_light);
    int ey = top + h / 2;
    rectfill(b, cx - hw + 3, ey, cx - hw + 4, ey + 2, pcol(pal::ink));
    rectfill(b, cx - hw + 8, ey, cx - hw + 9, ey + 2, pcol(pal::ink));
    dot(b, cx - hw + 3, ey, pal::white);
    dot(b, cx - hw + 8, ey, pal::white);
    hline(b, cx - hw + 5, ey + 4, cx - hw + 7, pcol(pal::green_dark));
    // drips of slime at the foot
    dot(b, cx + hw / 2, bottom, pal::green_dark);
    dot(b, cx - hw / 3, bottom, pal::green_dark);
}

// Beetle, 40 x 28: a domed brown shell, a dark head with feelers and three
// legs that step in turn.
void paint_beetle(BITMAP* b, int f)
{
    const int step[4] = {0, 2, 0, -2};
    int s = step[f];
    ellipsefill(b, 23, 21, 14, 16, shape_key());
    rectfill(b, 8, 22, 38, 40, mask_col());
    rectfill(b, 10, 20, 37, 22, shape_key());
    shade_shape(b, beetle_brown);
    arc(b, 23, 21, itofix(72), itofix(118), 12, pcol(pal::sand));
    arc(b, 23, 21, itofix(20), itofix(60), 10, pcol(pal::brown));
    hline(b, 11, 19, 36, pcol(pal::brown));
    dot(b, 20, 11, pal::brown);
    dot(b, 27, 13, pal::brown);
    dot(b, 31, 17, pal::brown);
    oval(b, 7, 18, 5, 5, beetle_head);
    key_stroke(b, 4, 14, 1, 8 + (f & 1), 0);
    key_stroke(b, 7, 13, 6, 6, 0);
    shade_shape(b, beetle_head);
    eye(b, 4, 16);
    dot(b, 2, 20, pal::tan);
    for (int i = 0; i < 3; i++) {
        int x = 14 + i * 8, sx = (i & 1) ? -s : s;
        line(b, x, 23, x - 2 + sx, 26, pcol(pal::plum_dark));
        line(b, x + 1, 23, x - 1 + sx, 26, pcol(pal::brown));
    }
}

// Frog, 36 x 32: squat and orange with a pale belly; frame 2 puffs its
// throat, frame 3 is the leap, legs stretched out behind.
void paint_frog(BITMAP* b, int f)
{
    if (f == 2) {
        stroke(b, 24, 18, 33, 27, 2, frog_orange);
        stroke(b, 26, 16, 30, 29, 2, frog_orange);
        stroke(b, 8, 18, 3, 26, 1, frog_orange);
        key_stroke(b, 10, 11, 22, 16, 7);
        shade_shape(b, frog_orange);
        ellipsefill(b, 14, 18, 6, 2, pcol(pal::sand));
        oval(b, 9, 5, 3, 3, frog_orange);
        eye(b, 7, 4);
        dot(b, 9, 4, pal::white);
        hline(b, 3, 12, 8, pcol(pal::brown));
        return;
    }
    oval(b, 24, 22, 8, 6, frog_orange);
    oval(b, 17, 21, 12, 8, frog_orange);
    oval(b, 11, 16, 8, 6, frog_orange);
    ellipsefill(b, 14, 25, 8, 3, pcol(pal::sand));
    if (f == 1) {
        ellipsefill(b, 7, 23, 5, 4, pcol(pal::gold));
        ellipsefill(b, 6, 22, 2, 1, pcol(pal::yellow));
    }
    oval(b, 11, 9, 4, 4, frog_orange);
    rectfill(b, 8, 8, 10, 10, pcol(pal::white));
    rectfill(b, 8, 9, 9, 10, pcol(pal::ink));
    hline(b, 4, 18, 12, pcol(pal::brown));
    stroke(b, 8, 24, 6, 28, 1, frog_orange);
    box(b, 2, 29, 9, 29, frog_orange);
    box(b, 20, 28, 31, 29, frog_orange);
    oval(b, 26, 23, 6, 5, frog_orange);
    for (int i = 0; i < 3; i++) dot(b, 20 + i * 3, 15 + (i & 1) * 2, pal::rust);
}

// Hedgehog, 40 x 28: a round grey back of soft, scalloped fur tufts (no
// points: it is a walker to stomp, and spikes are what hurts from above) over
// a tan face and pointed snout, little feet pattering underneath.
void paint_hedgehog(BITMAP* b, int f)
{
    const int step[4] = {0, 2, 0, -2};
    int s = step[f];
    ellipsefill(b, 23, 18, 13, 8, shape_key());
    for (int i = 0; i < 8; i++) {
        double a = M_PI * (0.92 - i * 0.12);
        circlefill(b, 23 + (int)std::lround(12 * std::cos(a)), 18 - (int)std::lround(8 * std::sin(a)), 3, shape_key());
    }
    rectfill(b, 0, 24, 39, 27, mask_col());
    shade_shape(b, hog_grey);
    // the fur's curls: short arcs across the back
    for (int i = 0; i < 6; i++) {
        double a = M_PI * (0.86 - i * 0.13);
        int cx = 23 + (int)std::lround(8 * std::cos(a)), cy = 18 - (int)std::lround(5 * std::sin(a));
        arc(b, cx, cy, itofix(20), itofix(108), 3, pcol(i & 1 ? pal::slate : pal::slate_dark));
    }
    box(b, 14 + s, 24, 17 + s, 25, beetle_head);
    box(b, 27 - s, 24, 30 - s, 25, beetle_head);
    oval(b, 11, 19, 6, 5, hog_face);
    poly(b, {7, 16, 1, 21, 7, 23}, hog_face);
    hline(b, 4, 23, 14, pcol(pal::skin_dark));
    rectfill(b, 7, 17, 8, 18, pcol(pal::ink));
    dot(b, 8, 17, pal::white);
    rectfill(b, 0, 20, 1, 21, pcol(pal::ink));
}

// Rabbit, 36 x 32: pink with long ears and a white tail; frame 3 is the hop.
void paint_rabbit(BITMAP* b, int f)
{
    if (f == 2) {
        stroke(b, 24, 20, 33, 27, 2, rabbit_pink);
        stroke(b, 13, 8, 26, 4, 1, rabbit_pink);
        stroke(b, 14, 10, 27, 8, 1, rabbit_pink);
        key_stroke(b, 12, 15, 24, 18, 6);
        shade_shape(b, rabbit_pink);
        oval(b, 8, 14, 6, 5, rabbit_pink);
        stroke(b, 7, 19, 3, 25, 1, rabbit_pink);
        oval(b, 30, 15, 3, 3, ghost_white);
        eye(b, 6, 12);
        dot(b, 2, 14, pal::hot_pink);
        return;
    }
    int twitch = f;
    key_stroke(b, 13, 12, 14 + twitch, 3, 2);
    shade_shape(b, rabbit_pink);
    key_stroke(b, 16, 12, 20, 4 - twitch, 2);
    shade_shape(b, rabbit_pink);
    line(b, 14, 10, 15, 4, pcol(pal::magenta_soft));
    oval(b, 31, 20, 3, 3, ghost_white);
    oval(b, 21, 21, 10, 8, rabbit_pink);
    oval(b, 11, 15, 7, 6, rabbit_pink);
    box(b, 17, 28, 29, 29, rabbit_pink);
    box(b, 9, 26, 13, 29, rabbit_pink);
    eye(b, 8, 13);
    dot(b, 4, 16 - f, pal::hot_pink);
    dot(b, 5, 18, pal::magenta_soft);
}

// Gunner, 36 x 40: a red armoured soldier holding a long gun to the left at
// the height its shots leave from.
void paint_gunner(BITMAP* b, int f)
{
    const int stride[4] = {0, 2, 4, -2};
    int s = stride[f], bob = (s == 4 || s == -2) ? 1 : 0;
    stroke(b, 21, 29, 21 + s, 33, 2, armour_red);
    box(b, 18 + s, 35, 24 + s, 36, gun_steel);
    stroke(b, 17, 29, 17 - s, 33, 2, armour_red);
    box(b, 13 - s, 35, 19 - s, 36, gun_steel);
    box(b, 24, 14 + bob, 31, 27 + bob, gun_steel);  // ammunition pack
    hline(b, 25, 20 + bob, 30, pcol(pal::slate_dark));
    box(b, 12, 15 + bob, 26, 29 + bob, armour_red);
    hline(b, 12, 26 + bob, 26, pcol(pal::plum_dark));
    oval(b, 19, 9 + bob, 8, 7, armour_red);
    box(b, 11, 8 + bob, 18, 11 + bob, gun_steel);
    hline(b, 12, 9 + bob, 16, pcol(pal::yellow));
    dot(b, 12, 9 + bob, pal::white);
    poly(b, {21, 2 + bob, 25, 0 + bob, 24, 4 + bob}, gun_steel);
    box(b, 1, 20, 20, 23, gun_steel);
    box(b, 14, 24, 17, 27, gun_steel);
    hline(b, 1, 21, 12, pcol(pal::white));
    vline(b, 4, 19, 20, pcol(pal::slate));
    oval(b, 22, 18 + bob, 5, 4, armour_red);
    stroke(b, 21, 20 + bob, 15, 22, 1, armour_red);
}

// Storm cloud, 56 x 32: an inky purple thunderhead with a bright rim along
// its crown, angry yellow eyes and lightning flickering inside and below.
// Darker and warmer than any storm sky, it stands out against one.
void paint_cloud(BITMAP* b, int f)
{
    ellipsefill(b, 14, 18, 10, 8, shape_key());
    ellipsefill(b, 26, 12, 11, 10, shape_key());
    ellipsefill(b, 39, 13, 10, 9, shape_key());
    ellipsefill(b, 47, 19, 7, 7, shape_key());
    rectfill(b, 8, 17, 49, 26, shape_key());
    shade_shape(b, storm);
    // the body darkens downward: purple under the rim, dithered into the
    // plum of the belly
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            if (getpixel(b, x, y) != pcol(storm.base)) continue;
            double t = y - 16 - 1.5 * std::sin(x * 0.35);
            if (t < -1 || (t < 1 && ((x + y) & 1))) putpixel(b, x, y, pcol(pal::purple));
        }
    // glints where the light catches the tops of the puffs
    for (int cx : {23, 24, 36, 37}) dot(b, cx, cx < 30 ? 2 : 4, pal::pink);
    dot(b, 9, 11, pal::pink);
    const int glow = f == 0 ? pal::gold : pal::yellow;
    int zx = 30 + f * 5;
    static const int zig[4][2] = {{0, 9}, {-3, 14}, {1, 15}, {-2, 21}};
    for (int i = 0; i < 3; i++) {
        line(b, zx + zig[i][0] + 1, zig[i][1], zx + zig[i + 1][0] + 1, zig[i + 1][1], pcol(pal::orange));
        line(b, zx + zig[i][0], zig[i][1], zx + zig[i + 1][0], zig[i + 1][1], pcol(glow));
    }
    if (f == 1) dot(b, zx - 2, 13, pal::white), dot(b, zx, 16, pal::white);
    rectfill(b, 11, 15, 13, 17, pcol(pal::yellow));
    rectfill(b, 17, 15, 19, 17, pcol(pal::yellow));
    dot(b, 11, 15, pal::white);
    dot(b, 17, 15, pal::white);
    line(b, 10, 13, 14, 14, pcol(pal::ink));
    line(b, 20, 13, 17, 14, pcol(pal::ink));
    hline(b, 13, 21, 18, pcol(pal::ink));
    if (f == 1) {
        int bolt[4][2] = {{39, 25}, {35, 28}, {39, 28}, {36, 31}};
        for (int i = 0; i < 3; i++) {
            line(b, bolt[i][0], bolt[i][1], bolt[i + 1][0], bolt[i + 1][1], pcol(pal::yellow));
            line(b, bolt[i][0] + 1, bolt[i][1], bolt[i + 1][0] + 1, bolt[i + 1][1], pcol(pal::white));
        }
    }
    if (f == 2) {
        dot(b, 22, 28, pal::yellow);
        dot(b, 44, 28, pal::gold);
    }
}

// Ghost, 36 x 40: a white sheet whose tail trails behind it and ripples.
void paint_ghost(BITMAP* b, int f)
{
    ellipsefill(b, 18, 14, 12, 11, shape_key());
    rectfill(b, 6, 14, 30, 28, shape_key());
    for (int x = 6; x <= 33; x++) {
        int y = 29 + (int)std::lround(3 * std::sin((x + f * 3) * 0.55)) + (x - 6) / 4;
        vline(b, x, 20, std::min(y, 37), shape_key());
    }
    stroke(b, 7, 19, 2, 22 + (f & 1), 2, ghost_white);
    shade_shape(b, ghost_white);
    rectfill(b, 10, 10, 12, 14, pcol(pal::ink));
    rectfill(b, 16, 10, 18, 14, pcol(pal::ink));
    dot(b, 10, 10, pal::slate);
    dot(b, 16, 10, pal::slate);
    ellipsefill(b, 13, 19, 2, 2 - (f & 1), pcol(pal::slate_dark));
    dot(b, 8, 17, pal::pink);
}

// Jellyfish, 32 x 40: a teal bell that pulses over pale trailing tentacles.
void paint_jellyfish(BITMAP* b, int f)
{
    const int rx[4] = {13, 11, 10, 12};
    const int ry[4] = {10, 12, 13, 11};
    int bottom = 18;
    ellipsefill(b, 16, bottom, rx[f], ry[f], shape_key());
    rectfill(b, 0, bottom + 1, 31, bottom + ry[f], mask_col());
    for (int x = 16 - rx[f]; x <= 16 + rx[f]; x++)
        if ((x & 3) != 0) vline(b, x, bottom, bottom + 1, shape_key());
    shade_shape(b, jelly_teal);
    for (int i = 0; i < 5; i++) {
        int x0 = 16 - rx[f] + 3 + i * (2 * rx[f] - 6) / 4;
        for (int y = bottom + 2; y <= 37; y++) {
            int x = x0 + (int)std::lround(1.6 * std::sin((y + f * 3 + i * 2) * 0.45));
            putpixel(b, x, y, pcol(y < 27 ? pal::white : y < 33 ? pal::green_light : pal::green));
            if (i % 2 == 0 && y < 31) putpixel(b, x + 1, y, pcol(pal::green));
        }
    }
    // the bell's glassy dome, lighter at the top left
    int top = bottom - ry[f];
    for (int y = top + 2; y < bottom - 2; y++)
        for (int x = 16 - rx[f] + 2; x < 16; x++) {
            double nx = (x - 16.0 + rx[f] * 0.35) / (rx[f] * 0.55), ny = (y - top - ry[f] * 0.4) / (ry[f] * 0.35);
            if (nx * nx + ny * ny < 1.0 && ((x + y) & 1)) putpixel(b, x, y, pcol(pal::green_light));
        }
    hline(b, 16 - rx[f] + 2, bottom - 1, 16 + rx[f] - 2, pcol(pal::teal_dark));
    dot(b, 16 - rx[f] / 2, top + 3, pal::white);
    dot(b, 16 - rx[f] / 2 + 1, top + 3, pal::white);
    dot(b, 16 - rx[f] / 2, top + 4, pal::white);
    eye(b, 10, bottom - 5);
    eye(b, 15, bottom - 5);
}

// Caterpillar, 44 x 24: lime segments rippling from the tail to the head.
void paint_caterpillar(BITMAP* b, int f)
{
    for (int i = 4; i >= 0; i--) {
        int x = 36 - i * 6;
        int lift = (int)std::lround(2 * std::sin((i + f) * M_PI / 2));
        box(b, x - 1, 19, x, 21, tones{pal::green, pal::green_dark, pal::green_dark, pal::teal_dark});
        oval(b, x, 15 - std::max(lift, 0), 5, 5, lime);
        dot(b, x - 1, 12 - std::max(lift, 0), pal::yellow);
    }
    oval(b, 7, 13, 6, 6, lime);
    key_stroke(b, 6, 7, 3, 3 + (f & 1), 0);
    key_stroke(b, 9, 7, 10, 3, 0);
    shade_shape(b, lime);
    eye(b, 4, 11);
    eye(b, 8, 11);
    hline(b, 3, 16, 6, pcol(pal::green_dark));
}

// A bone two pixels thick, lit on its left, in a near or a far tone.
void bone_line(BITMAP* b, int x1, int y1, int x2, int y2, bool far)
{
    line(b, x1 + 1, y1, x2 + 1, y2, pcol(far ? pal::brown_light : pal::tan));
    line(b, x1, y1, x2, y2, pcol(far ? pal::tan : pal::white));
}

// A leg from the hip: thigh, shin and a foot pointing left.
void skeleton_leg(BITMAP* b, int knee_dx, int foot_dx, bool far)
{
    int hx = 17, kx = 16 + knee_dx, fx = 17 + foot_dx;
    bone_line(b, hx, 28, kx, 32, far);
    bone_line(b, kx, 32, fx, 36, far);
    box(b, fx - 3, 36, fx + 1, 37, far ? far_bone : bone);
}

// An arm reaching forward (left) from the shoulder: upper arm down to the
// elbow, forearm out to a clawed hand; reach shifts the hand a little.
void skeleton_arm(BITMAP* b, int reach, int dy, bool far)
{
    int sx = 18, sy = 15 + dy, ex = 15, ey = 19 + dy, hx = 10 - reach, hy = 18 + dy;
    bone_line(b, sx, sy, ex, ey, far);
    bone_line(b, ex, ey, hx, hy, far);
    box(b, hx - 2, hy - 1, hx, hy, far ? far_bone : bone);
    dot(b, hx - 2, hy + 1, far ? pal::tan : pal::sand);
}

// Skeleton, 32 x 40, in profile walking left: the skull with its eye socket,
// nose and grinning jaw toward the left, a spine with the ribs curving
// forward, both arms reaching ahead and the legs striding, the far limbs
// darker.
void paint_skeleton(BITMAP* b, int f)
{
    const int stride[4] = {0, 3, 5, -3};
    int s = stride[f];
    skeleton_arm(b, (f & 1) ? 1 : 0, -1, true);
    skeleton_leg(b, s / 2, s, true);
    for (int y = 14; y <= 26; y += 2) box(b, 19, y, 20, y, bone);  // spine
    // ribs curving forward and down from the spine
    for (int r = 0; r < 4; r++) {
        int y = 15 + r * 2, tip = 13 + r;
        line(b, 19, y, tip + 1, y, pcol(pal::white));
        dot(b, tip, y + 1, pal::white);
        line(b, 19, y + 1, tip + 1, y + 1, pcol(r == 3 ? pal::tan : pal::brown_light));
    }
    box(b, 15, 25, 21, 27, bone);  // pelvis
    skeleton_leg(b, -s / 2, -s, false);
    // the skull, drawn pixel by pixel: cranium behind, the eye socket and
    // nose in front, the grinning jaw below
    static const char* const skull[12] = {
        "...WWWWW....",
        "..WWWWSSS...",
        ".WWSSSSSSS..",
        ".WKKKSSSSST.",
        "WWKKKSSSSST.",
        "WSKKSSSSSST.",
        "WSSSSSSSSST.",
        "KWSSSSSSSTT.",
        ".WSSSSSSTT..",
        ".WKWKWKTT...",
        "..WKWKWT....",
        "..TTTTTB....",
    };
    for (int y = 0; y < 12; y++)
        for (int x = 0; x < 12; x++) {
            char c = skull[y][x];
            if (c == '.') continue;
            int col = c == 'W' ? pal::white : c == 'S' ? pal::sand : c == 'T' ? pal::tan : c == 'B' ? pal::brown_light : pal::ink;
            dot(b, 9 + x, 2 + y, col);
        }
    skeleton_arm(b, (f & 1) ? 0 : 1, 1, false);
}

// Mine, 32 x 32: a light steel ball with red-tipped spikes and a warning
// lamp that blinks between the two frames.
void paint_mine(BITMAP* b, int f)
{
    for (int i = 0; i < 8; i++) {
        double a = i * M_PI / 4;
        int x1 = 16 + (int)std::lround(8 * std::cos(a)), y1 = 17 + (int)std::lround(8 * std::sin(a));
        int x2 = 16 + (int)std::lround(13 * std::cos(a)), y2 = 17 + (int)std::lround(13 * std::sin(a));
        if (i == 6) y2 += 1;
        key_stroke(b, x1, y1, x2, y2, 1);
    }
    shade_shape(b, spike_steel);
    for (int i = 0; i < 8; i++) {
        double a = i * M_PI / 4;
        int x2 = 16 + (int)std::lround(13 * std::cos(a)), y2 = 17 + (int)std::lround(13 * std::sin(a));
        int x3 = 16 + (int)std::lround(11.5 * std::cos(a)), y3 = 17 + (int)std::lround(11.5 * std::sin(a));
        if (i == 6) y2 += 1;
        dot(b, x3, y3, pal::red_dark);
        dot(b, x2, y2, pal::red);
    }
    static const int steel[4] = {pal::grey_light, pal::grey, pal::slate, pal::slate_dark};
    shaded_ellipse(b, 16, 17, 9, 9, steel);
    ellipsefill(b, 12, 13, 2, 1, pcol(pal::white));
    dot(b, 10, 14, pal::grey_light);
    hline(b, 8, 19, 24, pcol(pal::slate_dark));
    hline(b, 9, 20, 23, pcol(pal::grey_light));
    for (int x = 10; x <= 22; x += 4) dot(b, x, 19, pal::grey);
    // the lamp: dark red when off, lit with a white heart and a red halo when on
    rectfill(b, 14, 6, 18, 8, pcol(pal::slate_dark));
    rectfill(b, 15, 6, 17, 8, pcol(f ? pal::red : pal::red_dark));
    if (f) {
        dot(b, 15, 6, pal::white);
        dot(b, 16, 6, pal::pink);
        hline(b, 15, 5, 17, pcol(pal::red));
    } else {
        dot(b, 15, 6, pal::plum_dark);
    }
}

struct enemy_art {
    const char* kind;
    int frames, w, h;
    int lift;  // rows the painting is raised so that walkers' feet end on the hit box's bottom row
    void (*paint)(BITMAP*, int);
};

const enemy_art kinds[] = {
    {"bat", 4, 40, 32, 0, paint_bat},
    {"fish", 3, 40, 28, 0, paint_fish},
    {"slime", 4, 36, 32, 0, paint_slime},
    {"beetle", 4, 40, 28, 2, paint_beetle},
    {"frog", 3, 36, 32, 1, paint_frog},
    {"hedgehog", 4, 40, 28, 1, paint_hedgehog},
    {"rabbit", 3, 36, 32, 1, paint_rabbit},
    {"gunner", 4, 36, 40, 0, paint_gunner},
    {"cloud", 3, 56, 32, 0, paint_cloud},
    {"ghost", 4, 36, 40, 0, paint_ghost},
    {"jellyfish", 4, 32, 40, 0, paint_jellyfish},
    {"caterpillar", 4, 44, 24, 1, paint_caterpillar},
    {"skeleton", 4, 32, 40, 1, paint_skeleton},
    {"mine", 2, 32, 32, 2, paint_mine},
};

}  // namespace

BITMAP* paint_enemy(const std::string& name)
{
    for (const enemy_art& k : kinds) {
        int n = frame_number(name, std::string("enemy ") + k.kind);
        if (n < 1 || n > k.frames) continue;
        BITMAP* painted = new_canvas(k.w, k.h);
        k.paint(painted, n - 1);
        BITMAP* b = new_canvas(k.w, k.h);
        blit(painted, b, 0, k.lift, 0, 0, k.w, k.h - k.lift);
        destroy_bitmap(painted);
        ink_outline(b);
        return b;
    }
    return nullptr;
}
