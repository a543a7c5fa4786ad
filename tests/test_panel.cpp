// The status panel: numbers, bars, keys, the weapon icon and the easing of
// the life bar, checked pixel by pixel against the panel's layout rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "bitmap_compare.h"
#include "fixture.h"
#include "panel/panel.h"

namespace {

// Allegro treats this as the mask colour in true-colour bitmaps: sprite drawing skips it, so a
// pixel still magenta counts as empty in these tests.
const int magenta_rgb[3] = { 255, 0, 255 };

// Where the panels drawn into bitmaps of the tests' own hold anything.
panel_content_record scratch_content;

// makecol packs the components for the colour depth in force at the moment of the call, so the
// value is worked out at each use and not once at load time.
int magenta()
{
    return makecol(magenta_rgb[0], magenta_rgb[1], magenta_rgb[2]);
}

// The sprite stays the property of the game's bank, so callers must not destroy it or keep it
// longer than the game. The index is not range-checked.
RLE_SPRITE* role_rle(const game& g, int32_t index)
{
    return g.sprite_bank.rle[index];
}

// A fresh magenta bitmap of the panel's size with something drawn on it.
BITMAP* panel_with(const std::function<void(BITMAP*)>& draw)
{
    // Ownership passes to the caller, who has to call destroy_bitmap on the result.
    BITMAP* b = create_bitmap(640, 95);
    // create_bitmap leaves the pixels undefined. Without this clear, two panels with the same
    // drawing could still differ where nothing was drawn.
    clear_to_color(b, magenta());
    draw(b);
    return b;
}


// Both corners belong to the rectangle. An empty range, with x2 < x1 or y2 < y1, gives true; a
// pixel outside the bitmap reads as -1 and so fails against a real colour.
bool all_of_colour(BITMAP* b, int x1, int y1, int x2, int y2, int colour)
{
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (getpixel(b, x, y) != colour) return false;
    return true;
}

}  // namespace

TEST(Panel, BigNumbersAreRightAlignedDigitByDigit)
{
    auto g = fresh_game();
    const int32_t big0 = g->tile_table.roles.number_big_0;
    // Digits are listed last one first, the order they are drawn in: 1050 becomes 0, 5, 0, 1. A
    // value of -20 ends in 0 and is expected to show just that single 0.
    struct { int value; std::vector<int> digits; } cases[] = {
        { 0, { 0 } },          { 7, { 7 } },           { 10, { 0, 1 } },
        { 99999, { 9, 9, 9, 9, 9 } },                  { 1050, { 0, 5, 0, 1 } },
        { -20, { 0 } },
    };
    for (auto& k : cases) {
        // The digits from the last one leftwards, each 3 pixels apart.
        int x = 636;
        // The lambda moves the outer x while it draws, so this has to run before x is compared
        // below. For 10 it puts the 0 at 636 - w0 and the 1 at 636 - w0 - 3 - w1, leaving x 3
        // pixels left of the 1.
        BITMAP* expected = panel_with([&](BITMAP* b) {
            for (int d : k.digits) {
                x -= role_rle(*g, big0 + d)->w;
                draw_rle_sprite(b, role_rle(*g, big0 + d), x, 3);
                x -= 3;
            }
        });
        BITMAP* panel = panel_with([](BITMAP*) {});
        // The return value matters as well as the pixels: it is the x at which something further
        // left can continue, with the 3-pixel gap already taken off.
        EXPECT_EQ(draw_big_numbers(636, 3, k.value, panel, g->sprite_bank.rle, g->tile_table), x) << k.value;
        EXPECT_EQ(first_difference(panel, expected), "") << k.value;
        destroy_bitmap(panel);
        destroy_bitmap(expected);
    }
}

TEST(Panel, NegativeNumberWithALastDigitStopsTheProgram)
{
    auto g = fresh_game();
    // In C++ the remainder keeps the sign of the dividend, so -7 % 10 is -7 and -31 % 10 is -1:
    // neither names a digit sprite. EXPECT_EXIT runs the call in a child process, so the exit does
    // not end the test run.
    EXPECT_EXIT(draw_big_numbers(636, 3, -7, g->status_panel, g->sprite_bank.rle, g->tile_table),
                testing::ExitedWithCode(1), "");
    EXPECT_EXIT(draw_small_numbers(100, 100, -31, g->back_buffer, g->sprite_bank.rle, g->tile_table),
                testing::ExitedWithCode(1), "");
}

TEST(Panel, SmallNumbersStartHalfTheirWidthRightOfTheCentre)
{
    auto g = fresh_game();
    const int32_t small0 = g->tile_table.roles.number_small_0;
    int w1 = role_rle(*g, small0 + 1)->w, w2 = role_rle(*g, small0 + 2)->w;
    BITMAP* expected = create_bitmap(200, 60);
    BITMAP* drawn = create_bitmap(200, 60);
    clear_to_color(expected, magenta());
    clear_to_color(drawn, magenta());
    // This is the left edge of the last digit, not of the number. With both digits 6 wide it is
    // 100 + 6 = 106, and the 1 then lands at 106 - 7 = 99.
    int x = 100 + (w1 + w2) / 2;
    draw_rle_sprite(expected, role_rle(*g, small0 + 2), x, 20);
    // The step left is the width of the 2 just drawn plus 1, not the width of the 1 about to be
    // drawn; the two differ when the digits are not equally wide.
    draw_rle_sprite(expected, role_rle(*g, small0 + 1), x - (w2 + 1), 20);
    draw_small_numbers(100, 20, 12, drawn, g->sprite_bank.rle, g->tile_table);
    EXPECT_EQ(first_difference(drawn, expected), "");
    destroy_bitmap(expected);
    destroy_bitmap(drawn);
}

// Each bar: its frame from the maximum, and the filled length tinted.
TEST(Panel, BarsFillTheirLengthWithTheirTint)
{
    auto g = fresh_game();
    const role_slots& r = g->tile_table.roles;
    const int icon_w = role_rle(*g, r.lifebar_icon)->w, icon_h = role_rle(*g, r.lifebar_icon)->h;
    const int mid_h = role_rle(*g, r.lifebar_middle)->h;
    // A bar begins after the 4-pixel margin, the icon and a gap of 6. The oxygen and ammunition
    // bars share the second row, 4 pixels below the life icon.
    const int x0 = 4 + icon_w + 6, row2 = 3 + icon_h + 4;
    // The fourth case sets both bar bits with weapon 3 and still expects the ammunition fill: for
    // 20 it ends at x0 + 23 in red, where an oxygen fill of 20 would end at x0 + 19 in blue.
    struct bar_case {
        const char* what;
        int mask, weapon, value;
        int y, fill_end;         // the bar's row and the last filled column
        int tint[3];
    } cases[] = {
        { "life bar", 0x008, 0, 100, 3, x0 + 99, { 25, 185, 25 } },
        { "oxygen bar", 0x040, 0, 70, row2, x0 + 69, { 25, 25, 185 } },
        { "ammunition bar", 0x080, 2, 20, row2, x0 + 23, { 185, 25, 25 } },
        { "ammunition bar with the spear", 0x0C0, 3, 20, row2, x0 + 23, { 185, 25, 25 } },
    };
    for (const bar_case& k : cases) {
        player_record p = g->player;
        p.weapon = k.weapon;
        p.max_health = 150;
        p.max_oxygen = 150;
        p.max_ammo = 50;
        // All three values are set together, so whichever bar the mask selects reads the same
        // number.
        auto set_value = [&](int v) { p.shown_health = v; p.oxygen = v; p.ammo = v; };
        // The same bar with nothing filled: the life and oxygen bars fill up
        // to value - 1, the ammunition bar up to value + 3.
        set_value(k.mask == 0x008 || k.mask == 0x040 ? 0 : -4);
        BITMAP* empty = panel_with([&](BITMAP* b) { redraw_panel(k.mask, b, scratch_content, g->sprite_bank.rle, p, g->camera, g->tile_table); });
        set_value(k.value);
        BITMAP* full = panel_with([&](BITMAP* b) { redraw_panel(k.mask, b, scratch_content, g->sprite_bank.rle, p, g->camera, g->tile_table); });
        int tinted = 0;
        for (int y = 0; y < 95; y++)
            for (int x = 0; x < 640; x++) {
                int before = getpixel(empty, x, y);
                int expected = before;
                // The fill starts 4 columns into the bar. Life 100 covers x0 + 4 to x0 + 99, which
                // is 96 columns; ammunition 20 covers x0 + 4 to x0 + 23, exactly 20.
                bool inside = x >= x0 + 4 && x <= k.fill_end && y >= k.y + 5 && y <= k.y + mid_h - 3;
                colour_rgb c = colour_components(before);
                bool black = c.r == 0 && c.g == 0 && c.b == 0;
                // All three components must reach 100 for a pixel to keep its colour as bright.
                // One of (200, 50, 50) does not qualify and is tinted.
                bool bright = c.r >= 100 && c.g >= 100 && c.b >= 100;
                if (inside && !black && !bright) {
                    // The tint is added to what was there and does not replace it: (20, 30, 40) in
                    // the life bar becomes (45, 215, 65).
                    expected = make_colour(add_colour_clamped(c, k.tint[0], k.tint[1], k.tint[2]));
                    tinted++;
                }
                // ASSERT stops at the first wrong pixel, where EXPECT could report up to 60800 of
                // them for one bar.
                ASSERT_EQ(getpixel(full, x, y), expected) << k.what << " at " << x << "," << y;
            }
        // Without this the comparison would also pass if both drawings were the same and no pixel
        // qualified for the tint.
        EXPECT_GT(tinted, 0) << k.what;
        destroy_bitmap(empty);
        destroy_bitmap(full);
    }
}

TEST(Panel, BarFrameIsAsLongAsTheMaximum)
{
    auto g = fresh_game();
    const role_slots& r = g->tile_table.roles;
    RLE_SPRITE* right = role_rle(*g, r.lifebar_right);
    const int x0 = 4 + role_rle(*g, r.lifebar_icon)->w + 6;
    // The right end piece alone shows where its last opaque column lies.
    BITMAP* piece = panel_with([&](BITMAP* b) { draw_rle_sprite(b, right, 0, 0); });
    // Transparent columns at the right of the end piece cannot be seen in a drawn bar, so the
    // piece's width alone would not tell where the frame visibly ends.
    int last = -1;
    for (int x = 0; x < right->w; x++)
        if (!all_of_colour(piece, x, 0, x, right->h - 1, magenta())) last = x;
    destroy_bitmap(piece);
    ASSERT_GE(last, 0);
    // The end piece stops at x0 + maximum + extra. A full life bar of 150 fills to x0 + 149 and
    // its piece ends with column x0 + 153; full ammunition of 50 fills to x0 + 53 and ends with x0
    // + 57. Both leave 4 columns, hence the extra of 8 for ammunition.
    struct { int mask, maximum, extra; } cases[] = { { 0x008, 150, 4 }, { 0x008, 80, 4 }, { 0x080, 50, 8 }, { 0x040, 150, 4 } };
    for (auto& k : cases) {
        player_record p = g->player;
        // Any weapon but the spear would do for the 0x080 case; with weapon 3 that bit alone draws
        // nothing.
        p.weapon = 1;
        p.max_health = p.max_oxygen = p.max_ammo = k.maximum;
        // Nothing is filled at 0: the ammunition fill would end at x0 + 3 and the others at x0 -
        // 1, both before the first filled column x0 + 4.
        p.shown_health = p.oxygen = p.ammo = 0;
        BITMAP* b = panel_with([&](BITMAP* b) { redraw_panel(k.mask, b, scratch_content, g->sprite_bank.rle, p, g->camera, g->tile_table); });
        int rightmost = -1;
        for (int x = 0; x < 640; x++)
            if (!all_of_colour(b, x, 0, x, 94, magenta())) rightmost = x;
        EXPECT_EQ(rightmost, x0 + k.maximum - right->w + k.extra + last) << k.mask << " " << k.maximum;
        destroy_bitmap(b);
    }
}

TEST(Panel, SpearShowsNoIconAndNoBarOfItsOwn)
{
    auto g = fresh_game();
    const role_slots& r = g->tile_table.roles;
    const int grey = makecol(90, 90, 90);
    player_record p = g->player;
    p.weapon = 3;
    p.max_oxygen = 150;
    BITMAP* b = panel_with([&](BITMAP* b) {
        // Grey over the magenta from panel_with tells an area the panel cleared from one it never
        // touched.
        clear_to_color(b, grey);
        redraw_panel(0x004, b, scratch_content, g->sprite_bank.rle, p, g->camera, g->tile_table);
    });
    int top = 3 + role_rle(*g, r.lifebar_icon)->h;
    // The right edge comes to 197, its 150 matching the max_oxygen set above.
    int bottom = top + role_rle(*g, r.o2_icon)->h + 8, right = 4 + 6 + 32 + 150 + 5;
    EXPECT_TRUE(all_of_colour(b, 0, top, right, bottom, magenta())) << "the block left of the second bar is cleared";
    EXPECT_TRUE(all_of_colour(b, right + 1, 0, 639, 94, grey));
    EXPECT_TRUE(all_of_colour(b, 0, 0, 639, top - 1, grey));
    destroy_bitmap(b);

    BITMAP* bar = panel_with([&](BITMAP* b) {
        clear_to_color(b, grey);
        redraw_panel(0x080, b, scratch_content, g->sprite_bank.rle, p, g->camera, g->tile_table);
    });
    EXPECT_TRUE(all_of_colour(bar, 0, 0, 639, 94, grey)) << "0x080 alone draws nothing for the spear";
    destroy_bitmap(bar);
}

TEST(Panel, KeysLineUpAtTheRightEdge)
{
    auto g = fresh_game();
    RLE_SPRITE* k = role_rle(*g, g->tile_table.roles.key);
    const int grey = makecol(90, 90, 90);
    // The keys sit below two rows of big numbers, so their y follows the height of the digit 0.
    const int y = 3 + 2 * role_rle(*g, g->tile_table.roles.number_big_0)->h + 10;
    for (int keys : { 0, 1, 3 }) {
        player_record p = g->player;
        p.keys = keys;
        BITMAP* drawn = panel_with([&](BITMAP* b) {
            clear_to_color(b, grey);
            redraw_panel(0x100, b, scratch_content, g->sprite_bank.rle, p, g->camera, g->tile_table);
        });
        BITMAP* expected = panel_with([&](BITMAP* b) {
            clear_to_color(b, grey);
            // The cleared strip is one key wider than the keys drawn, so going from one key to
            // none still wipes the last one. rectfill includes both corners, which makes the strip
            // k->h + 1 rows high.
            rectfill(b, 640 - (keys + 1) * k->w, y, 639, y + k->h, magenta());
            for (int i = 0; i < keys; i++) draw_rle_sprite(b, k, 640 - k->w - i * k->w, y);
        });
        EXPECT_EQ(first_difference(drawn, expected), "") << keys << " keys";
        destroy_bitmap(drawn);
        destroy_bitmap(expected);
    }
}

TEST(Panel, LivesLineReadsHeartCrossNumber)
{
    auto g = fresh_game();
    const role_slots& r = g->tile_table.roles;
    RLE_SPRITE* digit3 = role_rle(*g, r.number_big_0 + 3);
    RLE_SPRITE* cross = role_rle(*g, r.x_icon);
    RLE_SPRITE* heart = role_rle(*g, r.heart + 1);
    const int n = role_rle(*g, r.number_big_0)->h, w0 = role_rle(*g, r.number_big_0)->w;
    player_record p = g->player;
    p.lives = 3;
    BITMAP* drawn = panel_with([&](BITMAP* b) { redraw_panel(0x010, b, scratch_content, g->sprite_bank.rle, p, g->camera, g->tile_table); });
    // The line is built from the right edge leftwards, each piece placed by the width of the one
    // before, so a wider number pushes the cross and heart left.
    BITMAP* expected = panel_with([&](BITMAP* b) {
        int x = 636 - digit3->w;
        rectfill(b, 640 - 5 * w0, 3 + n + 1, 639, 3 + 2 * n + 6, magenta());
        draw_rle_sprite(b, digit3, x, 3 + n + 5);
        // These 3 pixels are the gap draw_big_numbers leaves after its leftmost digit; the cross
        // adds 2 of its own, and the heart then touches the cross.
        x -= 3;
        x -= cross->w + 2;
        draw_rle_sprite(b, cross, x, 3 + n + 7);
        x -= heart->w;
        draw_rle_sprite(b, heart, x, 3 + n + 1);
    });
    EXPECT_EQ(first_difference(drawn, expected), "");
    destroy_bitmap(drawn);
    destroy_bitmap(expected);
}

TEST(Panel, LifeBarEasesOnePointPerTick)
{
    auto g = fresh_game();
    // A reference, so the easing changes the game's own hero and each call starts from the value
    // the last one left.
    player_record& p = g->player;
    p.max_health = 150;
    p.health = 120;
    p.shown_health = 150;
    int steps = 0;
    for (int t = 0; t < 40; t++) {
        int before = p.shown_health;
        ease_health_bar(p, g->status_panel, g->panel_content, g->sprite_bank.rle, g->camera, g->tile_table);
        if (p.shown_health != before) {
            EXPECT_EQ(p.shown_health, before - 1);
            steps++;
        }
    }
    // From 150 to 120 takes 30 calls. The last 10 of the 40 must leave the value alone once it has
    // reached the health.
    EXPECT_EQ(steps, 30);
    EXPECT_EQ(p.shown_health, 120);

    // A shown value outside 0 to max_health jumps straight to the health: -4 and 151 do, with a
    // maximum of 150. The ends 0 and 150 are still in range and move by one point.
    struct { int shown, health, after; } jumps[] = { { -4, 120, 120 }, { 151, 20, 20 }, { 0, 150, 1 }, { 150, 0, 149 } };
    for (auto& k : jumps) {
        p.shown_health = k.shown;
        p.health = k.health;
        ease_health_bar(p, g->status_panel, g->panel_content, g->sprite_bank.rle, g->camera, g->tile_table);
        EXPECT_EQ(p.shown_health, k.after) << k.shown << " -> " << k.health;
    }
}

// The world draws the panel by its content boxes: over any picture, they
// must give the same pixels as the whole panel drawn as a sprite, whatever
// was drawn into it and rubbed out again since the level began.
TEST(Panel, ContentBoxesHoldEverythingDrawn)
{
    auto g = fresh_game();
    player_record& p = g->player;
    BITMAP* scene = create_bitmap(640, 95);
    // A varied picture makes a missing or extra panel pixel show up, which a single flat colour
    // could hide where the panel happens to match it.
    for (int y = 0; y < 95; y++)
        for (int x = 0; x < 640; x++) putpixel(scene, x, y, makecol(x * 7 % 256, y * 13 % 256, (x + y) % 256));
    BITMAP* by_boxes = create_bitmap(640, 95);
    BITMAP* whole = create_bitmap(640, 95);
    // The steps share one game and build on each other, so their order matters. Where a change
    // calls redraw_panel itself, the larger content is really in the panel before the smaller
    // replaces it. The mask names what is redrawn after the change.
    struct step {
        const char* what;
        std::function<void()> change;
        int mask;
    } steps[] = {
        { "level start", [] {}, panel_level_start },
        { "the gun", [&] { p.weapon = weapon_gun; p.ammo = 30; p.max_ammo = 50; }, panel_level_start_weapon },
        { "bombs", [&] { p.weapon = weapon_bomb; p.ammo = 3; p.max_ammo = 10; }, panel_weapon_icon | panel_ammo_bar },
        { "the spear", [&] { p.weapon = weapon_spear; }, panel_weapon_icon | panel_ammo_bar },
        { "under water", [&] { p.oxygen = 90; }, panel_o2_icon | panel_o2_bar },
        { "three keys, then one", [&] { p.keys = 3; redraw_panel(*g, panel_keys); p.keys = 1; }, panel_keys },
        { "ten lives, then nine", [&] { p.lives = 10; redraw_panel(*g, panel_lives); p.lives = 9; }, panel_lives },
        { "a long score", [&] { p.score = 123456789; }, panel_score },
        { "a hand-edited save", [&] { p.weapon = weapon_gun; p.ammo = p.max_ammo = 1 << 30; p.keys = 1000; },
          panel_weapon_icon | panel_ammo_bar | panel_keys },
        { "a hand-edited save with ammunition far below 0", [&] { p.ammo = INT32_MIN + 5; p.max_ammo = -2147483543; },
          panel_weapon_icon | panel_ammo_bar },
        { "the life bar easing over its maximum", [&] {
              // shown past the maximum jumps to the health: the fill runs to the panel's edge
              p.shown_health = p.max_health + 1;
              // This is 1073741824, far beyond any panel width, so the fill has to be cut at the
              // bitmap's edge and the content box along with it.
              p.health = 1 << 30;
              // Draws into the panel and updates its content boxes by itself, which is why the
              // mask of this step is 0.
              ease_health_bar(p, g->status_panel, g->panel_content, g->sprite_bank.rle, g->camera, g->tile_table);
          }, 0 },
    };
    for (const step& k : steps) {
        k.change();
        redraw_panel(*g, k.mask);
        // Both targets get the clean scene again at each step; otherwise pixels from an earlier
        // step could cover up a gap in the boxes.
        blit(scene, by_boxes, 0, 0, 0, 0, 640, 95);
        blit(scene, whole, 0, 0, 0, 0, 640, 95);
        // A pixel drawn outside the recorded boxes stays scene here but appears in the whole
        // sprite below, and the comparison then reports it.
        draw_panel_content(by_boxes, g->status_panel, g->panel_content);
        draw_sprite(whole, g->status_panel, 0, 0);
        EXPECT_EQ(first_difference(by_boxes, whole), "") << k.what;
    }
    destroy_bitmap(scene);
    destroy_bitmap(by_boxes);
    destroy_bitmap(whole);
}
