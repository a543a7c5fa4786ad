// Sir, the hero: every pose of his, drawn facing left and mirrored for the
// right, the swimming, climbing, cartwheel and fainting pictures, his head
// peeking out of a cannon, and the burst drawn behind him when he faints.
//
// The body box of every 34 x 50 pose is 20 x 45 at (6, 3): parts are filled
// one pixel inside it and the ink outline brings them out to its edges, so
// the boots' outline lies on row 47.
#include "art_common.h"
#include "painters.h"
#include "palette.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const int hero_w = 34;
const int hero_h = 50;
const int mirror_sum = 31;  // x + x' for the left/right mirror about the body box

// Three palette entries lighting one material from the top left.
struct ramp {
    int hi, base, sh;
};

const ramp silver = {pal::white, pal::grey_light, pal::grey};
const ramp silver_dim = {pal::grey_light, pal::grey, pal::slate};
const ramp plume_red = {pal::pink, pal::red, pal::red_dark};
const ramp tunic_blue = {pal::cyan, pal::blue, pal::blue_dark};
const ramp tunic_far = {pal::blue, pal::blue_dark, pal::navy};
const ramp face_skin = {pal::skin, pal::skin, pal::skin_dark};
const ramp legging = {pal::grey_light, pal::grey, pal::slate};
const ramp legging_far = {pal::grey, pal::slate, pal::slate_dark};
const ramp boot = {pal::tan, pal::brown_light, pal::brown};
const ramp boot_far = {pal::brown_light, pal::brown, pal::plum_dark};
const ramp glove = {pal::brown_light, pal::brown, pal::plum_dark};

// Parts are filled in this key colour first, then lit by light_part.
int key_col()
{
    return makecol(3, 250, 7);
}

// Recolours the freshly filled key pixels: edges facing up or left catch
// the light, edges facing down or right fall into shade.
void light_part(BITMAP* b, const ramp& r)
{
    int key = key_col();
    std::vector<char> in(b->w * b->h, 0);
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) in[y * b->w + x] = getpixel(b, x, y) == key;
    auto at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < b->w && y < b->h && in[y * b->w + x];
    };
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            if (!at(x, y)) continue;
            int c = r.base;
            if (!at(x, y - 1) || !at(x - 1, y)) c = r.hi;
            else if (!at(x, y + 1) || !at(x + 1, y)) c = r.sh;
            putpixel(b, x, y, pcol(c));
        }
}

void fill_rect(BITMAP* b, int x1, int y1, int x2, int y2, const ramp& r)
{
    rectfill(b, x1, y1, x2, y2, key_col());
    light_part(b, r);
}

// An ellipse as wide as an even number of pixels: the union of two ellipses
// one pixel apart, centred between columns cx and cx + 1.
void key_ellipse2(BITMAP* b, int cx, int cy, int rx, int ry)
{
    ellipsefill(b, cx, cy, rx, ry, key_col());
    ellipsefill(b, cx + 1, cy, rx, ry, key_col());
}

// A limb of the given thickness from (x1, y1) to (x2, y2), in key colour.
void key_limb(BITMAP* b, int x1, int y1, int x2, int y2, int thick)
{
    int n = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    if (n == 0) n = 1;
    for (int i = 0; i <= n; i++) {
        int x = x1 + (x2 - x1) * i / n - thick / 2;
        int y = y1 + (y2 - y1) * i / n - thick / 2;
        rectfill(b, x, y, x + thick - 1, y + thick - 1, key_col());
    }
}

// An ink band under a limb segment, so that the limb reads in front of the
// tunic or the helmet.
void ink_band(BITMAP* b, int x1, int y1, int x2, int y2)
{
    int n = std::max(std::max(std::abs(x2 - x1), std::abs(y2 - y1)), 1);
    for (int i = 0; i <= n; i++)
        circlefill(b, x1 + (x2 - x1) * i / n, y1 + (y2 - y1) * i / n, 2, pcol(pal::ink));
}

// An arm bent at the elbow: sleeve from the shoulder, a gloved hand at its
// end, edged in ink.
void bent_arm(BITMAP* b, int sx, int sy, int ex, int ey, int hx, int hy, const ramp& sleeve)
{
    ink_band(b, sx + (ex - sx) / 4, sy + (ey - sy) / 4, ex, ey);
    ink_band(b, ex, ey, hx, hy);
    rectfill(b, hx - 2, hy - 2, hx + 2, hy + 2, pcol(pal::ink));
    key_limb(b, sx, sy, ex, ey, 3);
    key_limb(b, ex, ey, hx, hy, 3);
    light_part(b, sleeve);
    fill_rect(b, hx - 1, hy - 1, hx + 1, hy + 1, glove);
}

void arm(BITMAP* b, int sx, int sy, int hx, int hy, const ramp& sleeve)
{
    bent_arm(b, sx, sy, (sx + hx) / 2, (sy + hy) / 2, hx, hy, sleeve);
}

// A leg seen from the side: a legging from the hip to the ankle and a boot
// whose toe points left.
void side_leg(BITMAP* b, int hx, int hy, int ax, int ay, bool far)
{
    key_limb(b, hx, hy, ax, ay, 4);
    light_part(b, far ? legging_far : legging);
    rectfill(b, ax - 2, ay, ax + 2, ay + 5, key_col());
    rectfill(b, ax - 3, ay + 3, ax - 2, ay + 5, key_col());
    light_part(b, far ? boot_far : boot);
    hline(b, ax - 3, ay + 5, ax + 2, pcol(far ? pal::plum_dark : pal::brown));
}

// A leg seen from the front or back: legging and boot, toes toward the viewer.
void front_leg(BITMAP* b, int hx, int hy, int ax, int ay)
{
    key_limb(b, hx, hy, ax, ay, 4);
    light_part(b, legging);
    rectfill(b, ax - 2, ay, ax + 2, ay + 5, key_col());
    light_part(b, boot);
    hline(b, ax - 2, ay + 5, ax + 2, pcol(pal::brown));
}

// The plume: a red tuft on the crest sweeping back to the right, its tip
// bobbing by sway pixels.
void plume(BITMAP* b, int cx, int top, int sway)
{
    ellipsefill(b, cx, top + 2, 4, 2, key_col());
    triangle(b, cx + 2, top + 1, cx + 9, top + 3 + sway, cx + 2, top + 4, key_col());
    light_part(b, plume_red);
    putpixel(b, cx - 1, top + 1, pcol(pal::white));
}

// The tunic from the shoulders to the skirt, with belt and buckle.
void tunic(BITMAP* b, int x1, int x2, int top, int buckle_x)
{
    rectfill(b, x1, top, x2, top + 12, key_col());
    rectfill(b, x1 - 1, top + 9, x2 + 1, top + 13, key_col());
    light_part(b, tunic_blue);
    hline(b, x1, top + 8, x2, pcol(pal::brown));
    putpixel(b, buckle_x, top + 8, pcol(pal::yellow));
    putpixel(b, buckle_x + 1, top + 8, pcol(pal::gold));
}

// ---- side view ----

struct side_pose {
    int bob;                       // head and body lowered by this much
    int near_ax, near_lift;        // near ankle column and how far the foot is lifted
    int far_ax, far_lift;
    int near_hx, near_hy;          // near hand, relative to the unbobbed body
    int far_hx, far_hy;
    int sway;                      // plume tip sway
};

void draw_side(BITMAP* b, const side_pose& p)
{
    int d = p.bob;
    arm(b, 17, 23 + d, p.far_hx, p.far_hy + d, tunic_far);
    side_leg(b, 17, 33 + d, p.far_ax, 41 - p.far_lift, true);
    side_leg(b, 13, 33 + d, p.near_ax, 41 - p.near_lift, false);
    tunic(b, 10, 20, 21 + d, 11);
    // helmet, the face window on the left
    ellipsefill(b, 15, 13 + d, 7, 6, key_col());
    rectfill(b, 8, 13 + d, 22, 20 + d, key_col());
    light_part(b, silver);
    fill_rect(b, 8, 14 + d, 13, 18 + d, face_skin);
    hline(b, 8, 13 + d, 14, pcol(pal::slate));
    vline(b, 14, 13 + d, 19 + d, pcol(pal::grey));
    vline(b, 9, 15 + d, 16 + d, pcol(pal::ink));
    vline(b, 12, 15 + d, 16 + d, pcol(pal::ink));
    hline(b, 8, 20 + d, 22, pcol(pal::grey));   // rim
    plume(b, 15, 4 + d, p.sway);
    arm(b, 15, 23 + d, p.near_hx, p.near_hy + d, tunic_blue);
}

// The seven left-facing poses: 1 standing, 2..5 walking (2, 3 one stride,
// 4, 5 the other), 6 rising, 7 throwing.
const side_pose side_poses[7] = {
    {0, 13, 0, 18, 0, 13, 31, 19, 31, 0},
    {0, 11, 1, 19, 0, 15, 31, 14, 30, 1},
    {1, 9, 0, 21, 1, 18, 30, 11, 30, 1},
    {0, 15, 0, 16, 1, 11, 30, 20, 31, -1},
    {1, 18, 1, 12, 0, 9, 30, 21, 30, -1},
    {0, 11, 3, 19, 0, 4, 15, 25, 14, 2},
    {0, 12, 0, 19, 0, 3, 24, 20, 28, 0},
};

// Copies the left pose mirrored about the body box into a new canvas.
BITMAP* mirror_pose(BITMAP* left)
{
    BITMAP* b = new_canvas(left->w, left->h);
    for (int y = 0; y < left->h; y++)
        for (int x = 0; x < left->w; x++) {
            int mx = mirror_sum - x;
            if (mx >= 0 && mx < b->w) putpixel(b, mx, y, getpixel(left, x, y));
        }
    return b;
}

// ---- front and back views ----

enum { view_front, view_back, view_dazed };

struct front_pose {
    int view;
    int lhx, lhy, rhx, rhy;  // hands
    int lax, lay, rax, ray;  // ankles
    int sway;
};

void face(BITMAP* b, int view)
{
    if (view == view_back) {
        // the crest ridge down the back of the helmet and the neck guard
        vline(b, 15, 8, 17, pcol(pal::white));
        vline(b, 16, 8, 17, pcol(pal::grey));
        hline(b, 10, 18, 21, pcol(pal::grey));
        return;
    }
    fill_rect(b, 11, 14, 20, 19, face_skin);
    hline(b, 10, 13, 21, pcol(pal::slate));
    rectfill(b, 15, 13, 16, 16, pcol(pal::grey_light));  // nose guard
    vline(b, 16, 14, 16, pcol(pal::grey));
    if (view == view_front) {
        vline(b, 13, 15, 16, pcol(pal::ink));
        vline(b, 18, 15, 16, pcol(pal::ink));
        hline(b, 15, 18, 16, pcol(pal::skin_dark));
        return;
    }
    // dazed: crossed eyes and an open mouth
    for (int e = 12; e <= 17; e += 5) {
        putpixel(b, e, 15, pcol(pal::ink));
        putpixel(b, e + 2, 15, pcol(pal::ink));
        putpixel(b, e + 1, 16, pcol(pal::ink));
        putpixel(b, e, 17, pcol(pal::ink));
        putpixel(b, e + 2, 17, pcol(pal::ink));
    }
    rectfill(b, 15, 18, 16, 19, pcol(pal::plum_dark));
}

// Legs, tunic and helmet of a front or back view, without the arms.
void draw_front_body(BITMAP* b, const front_pose& p)
{
    front_leg(b, 13, 33, p.lax, p.lay);
    front_leg(b, 18, 33, p.rax, p.ray);
    tunic(b, 11, 20, 21, 15);
    if (p.view == view_back) hline(b, 11, 29, 20, pcol(pal::brown));
    key_ellipse2(b, 15, 13, 6, 6);
    rectfill(b, 9, 13, 22, 20, key_col());
    light_part(b, silver);
    hline(b, 9, 20, 22, pcol(pal::grey));
    face(b, p.view);
    plume(b, 16, 4, p.sway);
}

void draw_front(BITMAP* b, const front_pose& p)
{
    draw_front_body(b, p);
    arm(b, 10, 23, p.lhx, p.lhy, tunic_blue);
    arm(b, 21, 23, p.rhx, p.rhy, tunic_blue);
}

BITMAP* front_picture(const front_pose& p)
{
    BITMAP* b = new_canvas(hero_w, hero_h);
    draw_front(b, p);
    outline(b, pcol(pal::ink));
    return b;
}

// Swimming head up, seen from behind: a breaststroke over five frames.
const front_pose swim_poses[5] = {
    {view_back, 9, 5, 22, 5, 12, 41, 19, 41, 0},
    {view_back, 3, 12, 28, 12, 10, 40, 21, 40, 1},
    {view_back, 1, 23, 30, 23, 8, 39, 23, 39, 2},
    {view_back, 4, 31, 27, 31, 10, 40, 21, 40, 1},
    {view_back, 8, 34, 23, 34, 13, 41, 18, 41, 0},
};

// Climbing, seen from behind, hands on a rope down the middle: one hand
// reaches over the helmet while the other grips at the chest, hidden by the
// body but for the elbow, then they change over.
const front_pose climb_poses[3] = {
    {view_back, 0, 0, 0, 0, 13, 41, 18, 37, 0},
    {view_back, 0, 0, 0, 0, 13, 39, 18, 39, 1},
    {view_back, 0, 0, 0, 0, 13, 37, 18, 41, 0},
};

BITMAP* climb_picture(int n)
{
    BITMAP* b = new_canvas(hero_w, hero_h);
    if (n == 1) {
        bent_arm(b, 10, 23, 6, 16, 14, 9, tunic_blue);
        bent_arm(b, 21, 23, 25, 16, 17, 9, tunic_blue);
        draw_front_body(b, climb_poses[n]);
        hline(b, 13, 8, 18, pcol(pal::ink));
        fill_rect(b, 13, 8, 15, 10, glove);
        fill_rect(b, 16, 8, 18, 10, glove);
        outline(b, pcol(pal::ink));
        return b;
    }
    bool left_up = n == 0;
    int sx = left_up ? 21 : 10, s = left_up ? 1 : -1;
    bent_arm(b, sx, 23, sx + 4 * s, 28, 16, 26, tunic_far);
    draw_front_body(b, climb_poses[n]);
    int ux = left_up ? 10 : 21;
    bent_arm(b, ux, 23, ux - 4 * s, 12, left_up ? 15 : 16, 2, tunic_blue);
    outline(b, pcol(pal::ink));
    return b;
}

const front_pose front_idle = {view_front, 8, 31, 23, 31, 13, 41, 18, 41, 0};
const front_pose back_idle = {view_back, 8, 31, 23, 31, 13, 41, 18, 41, 0};
const front_pose cartwheel_pose = {view_front, 3, 9, 28, 9, 7, 41, 24, 41, 1};
const front_pose fainting = {view_dazed, 4, 33, 27, 33, 11, 41, 20, 41, 3};

// Little stars circling a fainting head.
void daze_stars(BITMAP* b)
{
    const int at[3][2] = {{5, 9}, {26, 6}, {28, 16}};
    for (auto& s : at) {
        int x = s[0], y = s[1];
        hline(b, x - 1, y, x + 1, pcol(pal::yellow));
        vline(b, x, y - 1, y + 1, pcol(pal::yellow));
        putpixel(b, x, y, pcol(pal::white));
    }
}

BITMAP* death_picture()
{
    BITMAP* b = new_canvas(hero_w, hero_h);
    draw_front(b, fainting);
    daze_stars(b);
    outline(b, pcol(pal::ink));
    return b;
}

// The hero's helmeted head and shoulders sticking out of a cannon's muzzle:
// the top rows of a 32 x 92 picture turned about its centre.
BITMAP* cannon_picture()
{
    BITMAP* full = new_canvas(hero_w, hero_h);
    draw_front(full, front_idle);
    BITMAP* b = new_canvas(32, 92);
    blit(full, b, 0, 3, 0, 0, 32, 18);
    blit(full, b, 11, 21, 11, 18, 10, 8);  // only as much chest as fits the muzzle
    destroy_bitmap(full);
    outline(b, pcol(pal::ink));
    return b;
}

// A many-pointed burst, 100 x 100: rings of rays from orange outside to
// white at the heart.
void burst(BITMAP* b, double outer, double inner, double turn, int colour)
{
    const int points = 12;
    int v[points * 4];
    for (int i = 0; i < points * 2; i++) {
        double r = (i % 2 == 0) ? outer * ((i / 2) % 2 == 0 ? 1.0 : 0.8) : inner;
        double a = (i * M_PI / points) + turn;
        v[i * 2] = 50 + (int)std::lround(r * std::cos(a));
        v[i * 2 + 1] = 50 + (int)std::lround(r * std::sin(a));
    }
    polygon(b, points * 2, v, colour);
}

BITMAP* deathstar_picture()
{
    BITMAP* b = new_canvas(100, 100);
    burst(b, 48, 24, 0.0, pcol(pal::orange));
    burst(b, 38, 19, 0.13, pcol(pal::gold));
    burst(b, 27, 14, 0.0, pcol(pal::yellow));
    circlefill(b, 50, 50, 10, pcol(pal::white));
    outline(b, pcol(pal::ink));
    return b;
}

BITMAP* side_picture(int n, bool right)
{
    BITMAP* b = new_canvas(hero_w, hero_h);
    draw_side(b, side_poses[n - 1]);
    outline(b, pcol(pal::ink));
    if (!right) return b;
    BITMAP* m = mirror_pose(b);
    destroy_bitmap(b);
    return m;
}

}  // namespace

BITMAP* paint_hero(const std::string& name)
{
    if (name == "player front.bmp") return front_picture(front_idle);
    if (name == "player back.bmp") return front_picture(back_idle);
    if (name == "player cartwheel.bmp") return front_picture(cartwheel_pose);
    if (name == "player death.bmp") return death_picture();
    if (name == "player in cannon.bmp") return cannon_picture();
    if (name == "deathstar.bmp") return deathstar_picture();
    int n = frame_number(name, "player left");
    if (n >= 1 && n <= 7) return side_picture(n, false);
    n = frame_number(name, "player right");
    if (n >= 1 && n <= 7) return side_picture(n, true);
    n = frame_number(name, "player swim");
    if (n >= 1 && n <= 5) return front_picture(swim_poses[n - 1]);
    n = frame_number(name, "player climbing");
    if (n >= 1 && n <= 3) return climb_picture(n - 1);
    return nullptr;
}
