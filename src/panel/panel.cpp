#include "panel/panel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "render/copy.h"
#include "base/alerts.h"
#include "base/game.h"
#include "base/view.h"

// Worked out at each call because makecol packs for the current colour depth. In the high and true
// colour modes this is Allegro's mask colour, the one masked_blit leaves out.
static int magenta() { return makecol(255, 0, 255); }

colour_rgb colour_components(int pixel)
{
    return { (uint8_t)getr(pixel), (uint8_t)getg(pixel), (uint8_t)getb(pixel) };
}

static uint8_t add_capped(int a, int b)
{
    // Capped at the top end: 100 + 185 = 285 gives 255. The sum has to be 0 or more, since the
    // cast would wrap a negative one.
    int v = a + b;
    return (uint8_t)(v > 255 ? 255 : v);
}

colour_rgb add_colour_clamped(colour_rgb c, int dr, int dg, int db)
{
    return { add_capped(c.r, dr), add_capped(c.g, dg), add_capped(c.b, db) };
}

int make_colour(colour_rgb c)
{
    return makecol(c.r, c.g, c.b);
}

static void clear_rect(BITMAP* b, int x1, int y1, int x2, int y2)
{
    // rectfill paints both corners too. The boxes are not told: they stay as large as before, and
    // the magenta inside them is skipped when copied.
    rectfill(b, x1, y1, x2, y2, magenta());
}

// Makes b the smallest rectangle around itself and the new one. Box 10,5 of 20 by 10 joined with
// 25,0 of 10 by 10 has its right edge at 35 and its bottom at 15, so it becomes 10,0 of 25 by 15.
static void grow_box(panel_box& b, int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0) return;
    // An empty box takes the new rectangle as it is; joining it with its zeros would stretch the
    // box to the panel's corner.
    if (b.w <= 0 || b.h <= 0) {
        b = { x, y, w, h };
        return;
    }
    // The far edges are taken first, while b.x and b.y still belong to the old width and height.
    int x2 = std::max(b.x + b.w, x + w), y2 = std::max(b.y + b.h, y + h);
    b.x = std::min(b.x, x);
    b.y = std::min(b.y, y);
    b.w = x2 - b.x;
    b.h = y2 - b.y;
}

// Draws a picture into the panel and grows the element's box by it.
static void draw_piece(BITMAP* panel, panel_box& box, RLE_SPRITE* s, int x, int y)
{
    draw_rle_sprite(panel, s, x, y);
    grow_box(box, x, y, s->w, s->h);
}

void clear_panel(BITMAP* status_panel, panel_content_record& content)
{
    // Bitmap and boxes are reset as a pair: boxes emptied alone would leave old pixels that are no
    // longer copied.
    clear_to_color(status_panel, magenta());
    content = {};
}

void draw_panel_content(BITMAP* back_buffer, BITMAP* status_panel, const panel_content_record& content)
{
    for (const panel_box& b : content.boxes)
        if (b.w > 0 && b.h > 0) copy_rect_masked(status_panel, back_buffer, b.x, b.y, b.x, b.y, b.w, b.h);
}

// Digits of value from the last one; answers how many (0 draws one "0").
static int digits_of(int value, int out[12])
{
    // Digits come out last first: 305 gives 5, 0, 3 and stops as p reaches 1000. p is a long long
    // because the tenth power of ten, needed to end a ten-digit value, does not fit an int. A
    // negative value gives one digit with its sign, -7 for -7.
    int n = 0;
    long long p = 1;
    for (int i = 0; i < 12; i++, p *= 10) {
        if (i > 0 && p > value) break;
        out[n++] = (int)((value / p) % 10);
    }
    return n;
}

// A digit is added to a role number to index the sprite table, so one outside 0 to 9 would pick a
// wrong sprite; the program ends instead.
static void check_digit(int d)
{
    if (d < 0 || d > 9) {
        show_alert("An error occured with draw_big_numbers (...) !");
        exit(1);
    }
}

// Writes the number leftwards from its right edge x and returns where the next thing to the left
// may end. With digits 10 wide, 42 at x = 100 puts the 2 at 90 and the 4 at 77, and returns 74;
// draw_lives goes on from there.
static int draw_digits(int x, int y, int value, BITMAP* status_panel, panel_box& box, RLE_SPRITE* const rle[],
                       const tile_table_record& t)
{
    int d[12], n = digits_of(value, d);
    int h = rle[t.roles.number_big_0]->h;
    for (int i = 0; i < n; i++) {
        check_digit(d[i]);
        RLE_SPRITE* s = rle[t.roles.number_big_0 + d[i]];
        x -= s->w;
        // The sprite's transparent pixels would let the former digit show through, so its place is
        // cleared first. The 6 extra pixels on the left cover the gap of 3 and a little of a wider
        // old digit.
        clear_rect(status_panel, x - 6, y, x + s->w, y + h);
        draw_piece(status_panel, box, s, x, y);
        x -= 3;
    }
    return x;
}

int draw_big_numbers(int x, int y, int value, BITMAP* status_panel, RLE_SPRITE* const rle[], const tile_table_record& t)
{
    // The box is thrown away after the call, so these digits are not recorded in any
    // panel_content_record.
    panel_box unused{};
    return draw_digits(x, y, value, status_panel, unused, rle, t);
}

void draw_small_numbers(int x, int y, int value, BITMAP* bitmap, RLE_SPRITE* const rle[], const tile_table_record& t,
                        masked_picture* const masked[])
{
    int d[12], n = digits_of(value, d), total = 0;
    for (int i = 0; i < n; i++) {
        check_digit(d[i]);
        total += rle[t.roles.number_small_0 + d[i]]->w;
    }
    x += total / 2;
    for (int i = 0; i < n; i++) {
        RLE_SPRITE* s = rle[t.roles.number_small_0 + d[i]];
        const masked_picture* m = masked ? masked[t.roles.number_small_0 + d[i]] : nullptr;
        if (m && can_draw_masked(*m, bitmap)) draw_masked_picture(bitmap, *m, x, y, flip_none);
        else draw_rle_sprite(bitmap, s, x, y);
        x -= s->w + 1;
    }
}

// One bar's data. A unit of value or maximum is one pixel of length; extra lengthens the frame
// beyond maximum, and ammo picks the matching end of the fill.
struct bar_spec {
    int value, maximum, y, extra;
    colour_rgb tint;
    bool ammo;
};

// The pixels of a middle piece one pixel wide, row by row (the mask colour
// where it has none), and the piece and depth they were worked out for: the
// life bar is redrawn every tick while it eases, so they are worked out once.
struct bar_column {
    int depth = 0, mask = 0;
    std::vector<signed char> piece;   // the RLE sprite's bytes
    std::vector<int> pixels;
};

static bool column_is_for(const bar_column& c, const RLE_SPRITE* middle, int depth)
{
    return c.depth == depth && (int)c.pixels.size() == middle->h && (int)c.piece.size() == middle->size &&
           std::memcmp(c.piece.data(), middle->dat, (size_t)middle->size) == 0;
}

// The column for the piece at the depth; null when no bitmap can be made to
// work it out.
static const bar_column* middle_column(RLE_SPRITE* middle, int depth)
{
    static bar_column cached;
    if (column_is_for(cached, middle, depth)) return &cached;
    BITMAP* column = create_bitmap_ex(depth, 1, middle->h);
    if (!column) return nullptr;
    cached.depth = depth;
    cached.mask = bitmap_mask_color(column);
    cached.piece.assign(middle->dat, middle->dat + middle->size);
    clear_to_color(column, cached.mask);
    draw_rle_sprite(column, middle, 0, 0);
    cached.pixels.resize((size_t)middle->h);
    for (int r = 0; r < middle->h; r++) cached.pixels[(size_t)r] = getpixel(column, 0, r);
    destroy_bitmap(column);
    return &cached;
}

// The bar's middle piece at every x from x to xe - 1. A piece one pixel wide
// (the game's) becomes one line per row of its pixels: the same pixels as
// drawing it once per column, without a hundred sprite draws per bar.
static void draw_bar_middle(BITMAP* panel, panel_box& box, RLE_SPRITE* middle, int x, int xe, int y)
{
    if (xe <= x) return;
    grow_box(box, x, y, xe - 1 - x + middle->w, middle->h);
    const bar_column* column = middle->w == 1 ? middle_column(middle, bitmap_color_depth(panel)) : nullptr;
    if (!column) {
        for (int c = x; c < xe; c++) draw_rle_sprite(panel, middle, c, y);
        return;
    }
    for (int r = 0; r < middle->h; r++) {
        int pixel = column->pixels[(size_t)r];
        if (pixel != column->mask) hline(panel, x, y + r, xe - 1, pixel);
    }
}

// A pixel of the bar's fill: black and bright pixels (the frame, the shine)
// stay, every other gets the tint added.
static int tinted(int pixel, colour_rgb tint)
{
    // Bright needs all three parts at 100 or more. With the tint 25,185,25 the pixel 60,20,20
    // becomes 85,205,45, and a second tinting would make it 110,255,70. So draw_bar repaints the
    // pieces before each tinting.
    colour_rgb c = colour_components(pixel);
    bool black = c.r == 0 && c.g == 0 && c.b == 0;
    bool bright = c.r >= 100 && c.g >= 100 && c.b >= 100;
    if (black || bright) return pixel;
    return make_colour(add_colour_clamped(c, tint.r, tint.g, tint.b));
}

// One row of a memory bitmap's pixels from x1 to x2 (included) tinted by
// runs: the bar's rows are a few runs of one colour each (the middle piece
// repeated, the ends), so each run is read once and filled at once.
template <typename pixel_t>
static void tint_row(pixel_t* row, int x1, int x2, colour_rgb tint, int& last_in, int& last_out)
{
    for (int x = x1; x <= x2;) {
        pixel_t v = row[x];
        int end = x + 1;
        while (end <= x2 && row[end] == v) end++;
        if ((int)v != last_in) {
            last_in = (int)v;
            last_out = tinted((int)v, tint);
        }
        if (last_out != (int)v) std::fill(row + x, row + end, (pixel_t)last_out);
        x = end;
    }
}

// Tints the fill rectangle (both corners included). Pixels outside the
// panel or its clipping rectangle are left alone, as putpixel would; rows
// of a memory bitmap are read and written in place.
static void tint_fill(BITMAP* panel, panel_box& box, int x1, int y1, int x2, int y2, colour_rgb tint)
{
    bool clipped = panel->clip;
    x1 = std::max(x1, clipped ? panel->cl : 0);
    y1 = std::max(y1, clipped ? panel->ct : 0);
    x2 = std::min(x2, (clipped ? panel->cr : panel->w) - 1);
    y2 = std::min(y2, (clipped ? panel->cb : panel->h) - 1);
    if (x2 < x1 || y2 < y1) return;
    grow_box(box, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
    int depth = bitmap_color_depth(panel);
    bool memory = is_memory_bitmap(panel), wide = memory && depth == 32, narrow = memory && (depth == 15 || depth == 16);
    int last_in = 0, last_out = tinted(0, tint);
    for (int y = y1; y <= y2; y++) {
        if (wide) tint_row((uint32_t*)panel->line[y], x1, x2, tint, last_in, last_out);
        else if (narrow) tint_row((uint16_t*)panel->line[y], x1, x2, tint, last_in, last_out);
        else
            for (int x = x1; x <= x2; x++) {
                int pixel = getpixel(panel, x, y), out = tinted(pixel, tint);
                if (out != pixel) putpixel(panel, x, y, out);
            }
    }
}

static void draw_bar(BITMAP* panel, panel_box& box, const bar_spec& b, const camera_record& cam,
                     RLE_SPRITE* const rle[], const tile_table_record& t)
{
    RLE_SPRITE* left = rle[t.roles.lifebar_left];
    RLE_SPRITE* middle = rle[t.roles.lifebar_middle];
    RLE_SPRITE* right = rle[t.roles.lifebar_right];
    int x0 = cam.panel_left + rle[t.roles.lifebar_icon]->w + cam.panel_gap;
    draw_piece(panel, box, left, x0, b.y + 1);
    // Values from a hand-edited save can be anything: the bar is drawn as if
    // they lay between 0 and just past the panel's edge.
    int limit = view_w() + 16;
    // The frame spans maximum + extra pixels from x0, right piece included: a maximum of 100 with
    // extra 4 ends at x0 + 104.
    int xe = x0 + std::clamp(b.maximum, 0, limit) - right->w + b.extra;
    draw_bar_middle(panel, box, middle, x0 + left->w, xe, b.y + 1);
    draw_piece(panel, box, right, xe, b.y + 1);
    int value = std::clamp(b.value, 0, limit);
    // The fill starts at x0 + 4 either way. Ammunition gets one column per unit; the others end at
    // x0 + value - 1, so 5 fills one column and 4 or less none. A full bar of either kind leaves
    // four columns of frame on the right.
    int fill_end = b.ammo ? x0 + value + 3 : x0 + value - 1;
    tint_fill(panel, box, x0 + 4, b.y + 5, fill_end, b.y + middle->h - 3, b.tint);
}

void draw_panel_bars(int mask, BITMAP* status_panel, panel_content_record& content, const player_record& p,
                     const camera_record& cam, RLE_SPRITE* const rle[], const tile_table_record& t)
{
    panel_box* boxes = content.boxes;
    if (!(mask & (panel_life_bar | panel_o2_bar | panel_ammo_bar))) return;
    int top = cam.panel_top;
    if (mask & panel_life_bar)
        draw_bar(status_panel, boxes[box_life_bar], { p.shown_health, p.max_health, top, 4, { 25, 185, 25 }, false },
                 cam, rle, t);
    // The second row is shared. The ammunition bit alone draws nothing for a spear; with both bits
    // set, ammunition takes the row.
    bool second = (mask & panel_o2_bar) || ((mask & panel_ammo_bar) && p.weapon != weapon_spear);
    if (!second) return;
    int y = top + rle[t.roles.lifebar_icon]->h + 4;
    if (mask & panel_ammo_bar)
        draw_bar(status_panel, boxes[box_second_bar], { p.ammo, p.max_ammo, y, 8, { 185, 25, 25 }, true }, cam, rle, t);
    else
        draw_bar(status_panel, boxes[box_second_bar], { p.oxygen, p.max_oxygen, y, 4, { 25, 25, 185 }, false }, cam,
                 rle, t);
}

static void clear_second_row(BITMAP* panel, const player_record& p, const camera_record& cam, RLE_SPRITE* const rle[],
                             const tile_table_record& t)
{
    int icon_h = rle[t.roles.lifebar_icon]->h;
    clear_rect(panel, 0, cam.panel_top + icon_h, cam.panel_left + cam.panel_gap + 32 + p.max_oxygen + 5,
               cam.panel_top + icon_h + rle[t.roles.o2_icon]->h + 8);
}

static void draw_weapon_icon(BITMAP* panel, panel_box& box, const player_record& p, const camera_record& cam,
                             RLE_SPRITE* const rle[], const tile_table_record& t)
{
    if (p.weapon == weapon_spear) {
        clear_second_row(panel, p, cam, rle, t);
        return;
    }
    int32_t role = p.weapon == weapon_bomb ? t.roles.bomb_powerup : p.weapon == weapon_gun ? t.roles.gun : t.roles.empty_space;
    RLE_SPRITE* s = rle[role];
    RLE_SPRITE* icon = rle[t.roles.lifebar_icon];
    // Centres the weapon where the oxygen icon would be. With an icon of 32 by 32, panel_left 10,
    // panel_top 5 and a weapon of 20 by 16, x is 10 + 16 - 10 = 16 and y is 5 + 32 + 16 + 4 - 8 =
    // 49.
    int x = cam.panel_left + icon->w / 2 - s->w / 2;
    int y = cam.panel_top + icon->h + icon->h / 2 + 4 - s->h / 2;
    clear_rect(panel, x, y, x + icon->w + cam.panel_gap, y + 32);
    draw_piece(panel, box, s, x, y);
}

static void draw_keys(BITMAP* panel, panel_box& box, const player_record& p, const camera_record& cam,
                      RLE_SPRITE* const rle[], const tile_table_record& t)
{
    if (p.keys < 0) return;
    RLE_SPRITE* k = rle[t.roles.key];
    int y = cam.panel_top + 2 * rle[t.roles.number_big_0]->h + 10;
    int shown = p.keys > 40 ? 40 : p.keys;   // a row of keys wider than the panel is cut at the left
    // Clears one key more than is drawn, so going from 3 keys to 2 wipes the third, and 0 keys
    // still wipes the last one.
    clear_rect(panel, view_w() - (shown + 1) * k->w, y, view_w() - 1, y + k->h);
    for (int i = 0; i < shown; i++) draw_piece(panel, box, k, view_w() - k->w - i * k->w, y);
}

static void draw_lives(BITMAP* panel, panel_box& box, const player_record& p, const camera_record& cam,
                       RLE_SPRITE* const rle[], const tile_table_record& t)
{
    RLE_SPRITE* digit = rle[t.roles.number_big_0];
    int n = digit->h, top = cam.panel_top;
    // Built from the right: number, cross, heart. A shorter number shifts the other two, so the
    // whole row is cleared first.
    clear_rect(panel, view_w() - 5 * digit->w, top + n + 1, view_w() - 1, top + 2 * n + 6);
    int x = draw_digits(view_w() - 4, top + n + 5, p.lives, panel, box, rle, t);
    RLE_SPRITE* cross = rle[t.roles.x_icon];
    x -= cross->w + 2;
    draw_piece(panel, box, cross, x, top + n + 7);
    RLE_SPRITE* heart = rle[t.roles.heart + 1];
    x -= heart->w;
    draw_piece(panel, box, heart, x, top + n + 1);
}

void redraw_panel(game& g, int mask)
{
    redraw_panel(mask, g.status_panel, g.panel_content, g.sprite_bank.rle, g.player, g.camera, g.tile_table);
}

void redraw_panel(int mask, BITMAP* status_panel, panel_content_record& content, RLE_SPRITE* const rle[],
                  const player_record& p, const camera_record& cam, const tile_table_record& t)
{
    panel_box* boxes = content.boxes;
    // The oxygen icon shares its place with the weapon's, so asking for it also empties the row.
    if (mask & panel_o2_icon) mask |= panel_second_row;
    if (mask & panel_second_row) clear_second_row(status_panel, p, cam, rle, t);
    RLE_SPRITE* icon = rle[t.roles.lifebar_icon];
    if (mask & panel_life_icon) draw_piece(status_panel, boxes[box_life_icon], icon, cam.panel_left, cam.panel_top);
    if (mask & panel_o2_icon)
        draw_piece(status_panel, boxes[box_second_icon], rle[t.roles.o2_icon], cam.panel_left,
                   cam.panel_top + icon->h + 4);
    // Goes before the bars: its clearing can reach the column where the second bar begins, and for
    // a spear it wipes the entire row.
    if (mask & panel_weapon_icon) draw_weapon_icon(status_panel, boxes[box_second_icon], p, cam, rle, t);
    draw_panel_bars(mask, status_panel, content, p, cam, rle, t);
    if (mask & panel_keys) draw_keys(status_panel, boxes[box_keys], p, cam, rle, t);
    if (mask & panel_score)
        draw_digits(view_w() - 4, cam.panel_top, p.score, status_panel, boxes[box_score], rle, t);
    if (mask & panel_lives) draw_lives(status_panel, boxes[box_lives], p, cam, rle, t);
}

void ease_health_bar(player_record& p, BITMAP* status_panel, panel_content_record& content, RLE_SPRITE* const rle[],
                     const camera_record& cam, const tile_table_record& t)
{
    // Moves the shown health one unit per call, redrawing just the life bar: from 50 to 40 takes
    // ten calls. A shown value outside 0 to max_health jumps straight to the real one.
    if (p.shown_health == p.health) return;
    if (p.shown_health < 0 || p.shown_health > p.max_health) p.shown_health = p.health;
    else p.shown_health += p.shown_health < p.health ? 1 : -1;
    redraw_panel(panel_life_bar, status_panel, content, rle, p, cam, t);
}
