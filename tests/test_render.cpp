// Drawing a frame of play into the back buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "effects/pool.h"
#include "enemies/placement.h"
#include "bitmap_compare.h"
#include "fixture.h"
#include "assets/backdrop.h"
#include "assets/masked.h"
#include "level/camera.h"
#include "level/level.h"
#include "panel/panel.h"
#include "render/copy.h"
#include "render/turns.h"
#include "render/world.h"

namespace {

// A cell's picture as Allegro draws it: its RLE form, or draw_sprite of its
// kept bitmap when it keeps no RLE form (the reference the game's own cell
// drawing is checked against).
void draw_cell_as_allegro(BITMAP* b, const sprite_bank_record& bank, int i, int x, int y)
{
    if (bank.rle[i]) draw_rle_sprite(b, bank.rle[i], x, y);
    else if (BITMAP* kept = cell_bitmap(bank, i)) draw_sprite(b, kept, x, y);
}

// A small level with a background, ready to draw.
std::unique_ptr<game> drawable(const std::vector<std::string>& rows, const std::map<char, std::string>& legend)
{
    auto g = fresh_game();
    set_map(*g, rows, legend);
    g->level_background = load_artwork("Levels/bg meadow.bmp", 0);
    // With row 1 and this y_off the hero's feet end at 32 + 64 = 96, the top edge of row 3, so
    // maps passed in should have their floor in row 3.
    g->player.col = 1;
    g->player.row = 1;
    g->player.y_off = 64 - g->player.height;
    g->player.health = 150;
    return g;
}

// Both corners are inclusive. Allegro's getpixel returns -1 outside the bitmap, which no makecol
// value equals, so a region that overlaps the edge is harmless.
bool region_has_colour(BITMAP* b, int x1, int y1, int x2, int y2, int colour)
{
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (getpixel(b, x, y) == colour) return true;
    return false;
}

}  // namespace

TEST(Render, CellAnimationFollowsTheTileClockByRole)
{
    auto g = fresh_game();
    tile_table_record& t = g->tile_table;
    // Frame counts of this test's own: a waterfall of 16 frames steps every
    // tick, water and belts of 8 and 4 every third tick, fruit every tenth.
    t.anim_frames[t.roles.waterfall] = 16;
    // anim_frames is indexed by cell number and each role holds one, so a test can set frame
    // counts without knowing where a picture sits in the bank.
    t.anim_frames[t.roles.water] = 8;
    t.anim_frames[t.roles.conveyor_left_middle] = 4;
    t.anim_frames[t.roles.bananas] = 4;
    t.anim_frames[t.roles.spring_up] = 3;
    // The step comes first and the frame count wraps it: 1859 % 16 = 3 for the waterfall, 29 / 3 =
    // 9 and 9 % 8 = 1 for water, 45 / 10 = 4 and 4 % 4 = 0 for fruit. The spring has 3 frames but
    // must stay at 0; at clock 35 a step on every tick or every third tick would give 2.
    struct { int32_t cell; int clock, frame; } cases[] = {
        { t.roles.waterfall, 21, 5 },    { t.roles.waterfall, 1859, 3 },
        { t.roles.water, 29, 1 },        { t.roles.water, 23, 7 },
        { t.roles.conveyor_left_middle, 10, 3 }, { t.roles.conveyor_left_middle, 12, 0 },
        { t.roles.bananas, 35, 3 },      { t.roles.bananas, 45, 0 },
        { t.roles.spring_up, 35, 0 },    { t.roles.empty_space, 999, 0 },
    };
    for (auto& k : cases) {
        t.tile_clock = k.clock;
        EXPECT_EQ(cell_anim_frame(k.cell, t), k.frame) << "cell " << k.cell;
    }
    // A count of 0 would be a division by zero if it were used as the modulus directly.
    t.anim_frames[t.roles.key] = 0;
    EXPECT_EQ(cell_anim_frame(t.roles.key, t), 0) << "a cell with no frames counts as one frame";
}

TEST(Render, FrameHasBackgroundCellsHeroAndPanel)
{
    auto g = drawable({ "......", "......", "......", "######" }, { { '#', "meadow fill.bmp" } });
    clear_panel(g->status_panel, g->panel_content);
    redraw_panel(*g, panel_life_icon);
    draw_world(*g);
    BITMAP* bb = g->back_buffer;
    EXPECT_EQ(getpixel(bb, 10, 10), getpixel(g->status_panel, 10, 10)) << "the panel lies over the picture";
    EXPECT_NE(getpixel(bb, 10, 10), makecol(255, 0, 255));
    EXPECT_NE(getpixel(bb, 300, 300), makecol(255, 0, 255)) << "the background shows through empty cells";
    BITMAP* fill = create_bitmap(32, 32);
    clear_to_color(fill, makecol(255, 0, 255));
    draw_cell_as_allegro(fill, g->sprite_bank, sprite_index("meadow fill.bmp"), 0, 0);
    EXPECT_EQ(getpixel(bb, 16, 96 + 16), getpixel(fill, 16, 16)) << "row 3 shows the fill cell";
    destroy_bitmap(fill);
    int ink = makecol(0x18, 0x14, 0x25);
    EXPECT_TRUE(region_has_colour(bb, 32, 32, 32 + 34, 32 + 64, ink)) << "the hero's outline is drawn";
}

TEST(Render, EnemyStartCellsBecomeEnemiesWhenDrawn)
{
    // The beetle's picture in the map only marks a start position. Drawing the cell turns it into
    // an entry in the enemy list and empties the cell, so the same beetle is not created again on
    // the next frame.
    auto g = drawable({ "......", "....b.", "......", "######" },
                      { { '#', "meadow fill.bmp" }, { 'b', "enemy beetle 1.bmp" } });
    draw_world(*g);
    // Flags in these records use -1 for true, so tests compare with -1 and not with 1.
    EXPECT_EQ(g->enemies[0].active, -1);
    EXPECT_EQ(g->enemies[0].col, 4);
    EXPECT_EQ(g->enemies[0].facing, 1) << "the enemy starts facing the hero on its left";
    EXPECT_EQ(g->level_map.rows[1][4], g->tile_table.roles.empty_space);
}

TEST(Render, PlacementFillsFortySlotsAndClearsWaterCells)
{
    auto g = fresh_game();
    // Forty fish in one row are exactly as many as the enemy list has slots. The rectangle's
    // corners are inclusive, so columns 0 to 39 cover them all, and the last fish lands in slot
    // 39.
    std::vector<std::string> rows(1, std::string(40, 'f'));
    set_map(*g, rows, { { 'f', "enemy fish 1.bmp" } });
    place_enemies_in_rect(0, 0, 39, 0, *g);
    EXPECT_EQ(g->enemies[39].active, -1);
    // A fish leaves water behind and not empty space, otherwise each start cell would be a hole in
    // the pool.
    EXPECT_EQ(g->level_map.rows[0][39], g->tile_table.roles.water_middle);
    // Kind 1 is the fish. The loop below finds the smallest multiple of 32 that holds its height,
    // and y_off is what is left above it: a height of 60 would give 64 - 60 = 4.
    const enemy_kind_record& k = g->enemy_kinds[1];
    int bottom = 32;
    while (bottom < k.height) bottom += 32;
    EXPECT_EQ(g->enemies[0].y_off, bottom - k.height);
}

TEST(Render, BlinkingHeroIsAbsentOnEvenFifths)
{
    auto g = drawable({ "......", "......", "......", "######" }, { { '#', "meadow fill.bmp" } });
    int ink = makecol(0x18, 0x14, 0x25);
    g->player.invulnerable = -1;
    g->player.invulnerable_ticks = 10;   // 10 / 5 = 2: even, hidden
    // The buffer is cleared so that the outline colour can only come from draw_player. The hidden
    // draw leaves it clean, which lets the second draw go on the same buffer.
    clear_bitmap(g->back_buffer);
    draw_player(g->back_buffer, g->sprite_bank, g->player, g->camera, g->tile_table, false);
    EXPECT_FALSE(region_has_colour(g->back_buffer, 0, 0, 120, 120, ink));
    // 5 / 5 = 1 is odd, so the hero is visible although he is still invulnerable.
    g->player.invulnerable_ticks = 5;
    draw_player(g->back_buffer, g->sprite_bank, g->player, g->camera, g->tile_table, false);
    EXPECT_TRUE(region_has_colour(g->back_buffer, 0, 0, 120, 120, ink));
}

namespace {

// A level on a plain background of one colour, the hero hidden (blinking)
// unless a test shows him, the camera at the top-left corner.
const int plain = 0x102030;

// With a background of one colour, a test can build the expected frame with a few sprite calls and
// compare every pixel of the window. The hero stays invisible because invulnerable is set and 0 /
// 5 = 0 is even; a test that wants him sets invulnerable to 0.
std::unique_ptr<game> plain_world(const std::vector<std::string>& rows, const std::map<char, std::string>& legend)
{
    auto g = fresh_game();
    set_map(*g, rows, legend);
    BITMAP* bg = create_bitmap(640, 480);
    clear_to_color(bg, plain);
    // The game holds this bitmap from here on. A test that puts another background in its place
    // destroys this one first.
    g->level_background = bg;
    g->camera.col = g->camera.row = 0;
    g->camera.x_off = g->camera.y_off = 0.0;
    player_record& p = g->player;
    p.health = 150;
    p.invulnerable = -1;
    p.invulnerable_ticks = 0;
    return g;
}

// A window-sized reference in the same colour as the plain background. The caller owns it and must
// call destroy_bitmap on it.
BITMAP* plain_frame()
{
    BITMAP* b = create_bitmap(640, 480);
    clear_to_color(b, plain);
    return b;
}


}  // namespace

// Back cells go under the hero and front cells over him; spring-up, spikes-up
// and front cells sit 2 pixels low, chains, ropes and vines never do.
TEST(Render, CellLayersAndTheirPlace)
{
    struct cell_case {
        const char* name;
        int attribute;   // -1: as the tile list says
        bool front;
        int low;
    } cases[] = {
        { "meadow fill.bmp", -1, false, 0 }, { "spikes up.bmp", -1, false, 2 }, { "spring up 1.bmp", -1, false, 2 },
        { "spikes down.bmp", -1, false, 0 }, { "lava 1.bmp", -1, true, 2 },     { "lava 4.bmp", -1, true, 2 },
        { "lava 2.bmp", -1, false, 0 },      { "meadow fill.bmp", 8, true, 2 }, { "rope.bmp", 8, true, 0 },
        { "rope.bmp", -1, false, 0 },
    };
    for (const cell_case& k : cases) {
        auto g = plain_world({ "......", "......", "......", "......", "......", "...c..", "......" },
                             { { 'c', k.name } });
        int32_t cell = sprite_index(k.name);
        if (k.attribute >= 0) g->tile_table.attribute[cell] = (int8_t)k.attribute;
        g->camera.x_off = 5.5;
        g->tile_table.tile_clock = 0;
        player_record& p = g->player;
        p.col = 3;
        p.row = 4;
        p.x_off = 2.0;
        p.y_off = 64 - p.height;
        p.invulnerable = 0;
        p.frame = 8;
        draw_world(*g);
        // Cells: x = trunc(32 c - camera x_off) = trunc(96 - 5.5) = 90.
        BITMAP* expected = plain_frame();
        if (!k.front) draw_cell_as_allegro(expected, g->sprite_bank, cell, 90, 160 + k.low);
        draw_player(expected, g->sprite_bank, p, g->camera, g->tile_table, false);
        if (k.front) draw_cell_as_allegro(expected, g->sprite_bank, cell, 90, 160 + k.low);
        EXPECT_EQ(first_difference(g->back_buffer, expected), "") << k.name << " attribute " << k.attribute;
        destroy_bitmap(expected);
    }
}

TEST(Render, OnlyTheBumpedBlockMoves)
{
    auto g = plain_world({ "......", "......", "......", "......", "......", "..##..", "......" },
                         { { '#', "meadow fill.bmp" } });
    g->bumped_block = { -1, 3, 5, -7.6, 10 };
    draw_world(*g);
    int fill = sprite_index("meadow fill.bmp");
    BITMAP* expected = plain_frame();
    draw_cell_as_allegro(expected, g->sprite_bank, fill, 64, 160);
    draw_cell_as_allegro(expected, g->sprite_bank, fill, 96, 152);   // trunc(160 - 7.6)
    EXPECT_EQ(first_difference(g->back_buffer, expected), "");
    destroy_bitmap(expected);
}

TEST(Render, BackgroundScrollsByTheWholeMapWidth)
{
    // The map is 100 by 40 cells, which is 3200 by 1280 pixels, so it can scroll both ways in a
    // 640 by 480 window.
    auto g = plain_world(std::vector<std::string>(40, std::string(100, '.')), {});
    // Every background pixel tells where it lies: red and green the column,
    // blue the row.
    BITMAP* bg = create_bitmap(800, 600);
    // A column can reach 799 and needs two colour channels. The row keeps only its low byte, which
    // is enough because the lowest row sampled is 150 + 75 = 225.
    for (int y = 0; y < 600; y++)
        for (int x = 0; x < 800; x++) putpixel(bg, x, y, makecol(x % 256, x / 256, y % 256));
    destroy_bitmap(g->level_background);
    g->level_background = bg;
    // The bitmap has 800 - 640 = 160 spare columns and 600 - 480 = 120 spare rows, scaled by
    // camera position over whole map size. Column 80 is the rightmost camera position (2560 + 640
    // = 3200), yet the background has moved by 128 and not by the full 160. The third case shows
    // that fractions are dropped.
    struct { int col, row; double x_off, y_off; int bx, by; } cases[] = {
        { 0, 0, 0.0, 0.0, 0, 0 },
        { 80, 25, 0.0, 0.0, 128, 75 },       // 160 * 2560 / 3200, 120 * 800 / 1280
        { 3, 2, 17.5, 31.0, 5, 8 },          // 160 * 113.5 / 3200 = 5.675, 120 * 95 / 1280 = 8.9
    };
    for (auto& k : cases) {
        g->camera.col = k.col;
        g->camera.row = k.row;
        g->camera.x_off = k.x_off;
        g->camera.y_off = k.y_off;
        draw_world(*g);
        // Window pixel 100, 150 must show bitmap pixel 100 + bx, 150 + by; red and green put
        // together give back the column.
        int c = getpixel(g->back_buffer, 100, 150);
        EXPECT_EQ(getr(c) + 256 * getg(c), 100 + k.bx) << k.col;
        EXPECT_EQ(getb(c), 150 + k.by) << k.row;
    }
}

TEST(Render, WaterfallsSplashAtTheirFootAndAboveTheirHead)
{
    // Column 3 holds a fall of three cells in rows 2 to 4, with its head at row 2 and its foot at
    // row 4. Column 5 holds a single cell that is head and foot at once.
    auto g = plain_world({ "......", "......", "...f..", "...f.f", "...f..", "......" }, { { 'f', "waterfall 1.bmp" } });
    while (draw_frame_counter_value() % 15 != 0) draw_world(*g);
    // The frames drawn to bring the counter to a multiple of 15 may have left effects behind. They
    // are cleared so that the list holds only what the next frame adds.
    for (effect_record& e : g->effects) e.active = 0;
    draw_world(*g);
    std::vector<std::pair<int, int>> splashes;
    for (const effect_record& e : g->effects) {
        if (e.active != -1) continue;
        splashes.push_back({ e.col, e.row });
        EXPECT_EQ(e.sprite, g->tile_table.roles.splash);
        EXPECT_EQ(e.x_off, 0.0);
        EXPECT_EQ(e.y_off, 15.0);
        EXPECT_EQ(e.frame_ticks, 8);
        // Seven frames of 8 ticks make 56, so a splash ends just as its animation has run through
        // once.
        EXPECT_EQ(e.lifetime, 56);
        EXPECT_EQ(e.frame_count, 7);
    }
    // The pairs are compared in slot order, which follows the rows of the map: the head in row 2
    // splashes one row up at row 1, then the single cell in row 3, then the foot in row 4. A
    // different scan order would fail here even with the same splashes.
    std::vector<std::pair<int, int>> expected = { { 3, 1 }, { 5, 3 }, { 3, 4 } };
    EXPECT_EQ(splashes, expected) << "a column of three splashes above its head and at its foot; one cell at its own row";
    // The next frame is not a multiple of 15: no more splashes.
    for (effect_record& e : g->effects) e.active = 0;
    draw_world(*g);
    for (const effect_record& e : g->effects) EXPECT_EQ(e.active, 0);
}

TEST(Render, CannonsShowTheHerosLastAngleOnlyOnHisCannon)
{
    auto g = plain_world({ "......", "......", "......", "......", ".C..C.", "......" }, { { 'C', "cannon base.bmp" } });
    const role_slots& r = g->tile_table.roles;
    player_record& p = g->player;
    // Cell and angle are set once for both rounds. With in_cannon at 0 the cannon at column 4
    // still shows angle 40, so the angle outlives the ride; the one at column 1 stays at 0.
    p.cannon_col = 4;
    p.cannon_row = 4;
    p.cannon_angle = 40;
    for (int inside : { 0, -1 }) {
        p.in_cannon = (int8_t)inside;
        draw_world(*g);
        BITMAP* expected = plain_frame();
        // The barrel is the picture right after the base in the bank, drawn 4 pixels left of and 8
        // above the cell's corner: 32 - 4 = 28 and 128 - 8 = 120.
        BITMAP* barrel = g->sprite_bank.sprites[r.cannon_base + 1];
        // Cannon bases are front cells, drawn 2 pixels low.
        draw_rle_sprite(expected, g->sprite_bank.rle[r.cannon_base], 32, 130);
        rotate_sprite(expected, barrel, 28, 120, itofix(0));
        draw_rle_sprite(expected, g->sprite_bank.rle[r.cannon_base], 128, 130);
        // The hero goes between base and barrel, so the barrel covers him. Allegro counts 256
        // angle steps to a circle, and he is turned one step further than the barrel, 41 against
        // 40.
        if (inside) rotate_sprite(expected, g->sprite_bank.sprites[r.player_in_cannon], 128, 94, itofix(41));
        rotate_sprite(expected, barrel, 124, 120, itofix(40));
        EXPECT_EQ(first_difference(g->back_buffer, expected), "") << "in_cannon " << inside;
        destroy_bitmap(expected);
    }
}

TEST(Render, DeadHeroOnlyInTheOverlay)
{
    auto g = plain_world({ "......", "......", "......", "......", "......" }, {});
    const role_slots& r = g->tile_table.roles;
    player_record& p = g->player;
    p.invulnerable = 0;
    p.col = 3;
    p.row = 3;
    p.x_off = p.y_off = 0.0;
    BITMAP* death = g->sprite_bank.sprites[r.player_death];
    // The halves are whole-number divisions. The picture and the star behind it share the centre x
    // + hw, y + hh, so a rounding change in one place would shift them against each other.
    int x = 96 - p.margin_left, y = 96 - p.margin_top, hw = death->w / 2, hh = death->h / 2;
    // The picture grows by 1/32 a tick up to three times its size at tick 64 (1 + 32/32 = 2 at
    // tick 32), then shrinks to nothing at tick 128, passing 1.5 at tick 96.
    struct { int t; double scale; } cases[] = { { 1, 1.03125 }, { 32, 2.0 }, { 64, 3.0 }, { 96, 1.5 }, { 128, 0.0 } };
    for (auto& k : cases) {
        // Below zero, health doubles as the clock of the death animation: -32 means tick 32.
        p.health = -k.t;
        BITMAP* drawn = plain_frame();
        draw_player(drawn, g->sprite_bank, p, g->camera, g->tile_table, false);
        BITMAP* empty = plain_frame();
        EXPECT_EQ(first_difference(drawn, empty), "") << "nothing in the normal pass";
        // The last argument selects the overlay pass. Drawing onto the bitmap the normal pass left
        // untouched shows that all of the death picture comes from this call.
        draw_player(drawn, g->sprite_bank, p, g->camera, g->tile_table, true);
        BITMAP* expected = plain_frame();
        draw_rle_sprite(expected, g->sprite_bank.rle[r.deathstar], x + hw - 50, y + hh - 50);
        // At scale 0 only the star is expected. The turn is 6 steps a tick, wrapped at 256, so at
        // tick 64 it is 384 - 256 = 128, half a circle.
        if (k.scale > 0)
            pivot_scaled_sprite(expected, death, x + hw, y + hh, hw, hh, itofix((6 * k.t) % 256), ftofix(k.scale));
        EXPECT_EQ(first_difference(drawn, expected), "") << "t " << k.t;
        destroy_bitmap(drawn);
        destroy_bitmap(empty);
        destroy_bitmap(expected);
    }
}

TEST(Render, PlainEffectsPickTheirFormAndFrame)
{
    auto g = plain_world({ "......", "......", "......", "......", "......" }, {});
    const role_slots& r = g->tile_table.roles;
    const sprite_bank_record& bank = g->sprite_bank;
    // Kind 3 is stored as plain bitmaps, while the splash is run-length encoded. The last two
    // cases differ only in param, where -10 marks a defeated enemy.
    int32_t body = g->enemy_kinds[3].first_sprite;
    struct { const char* what; int32_t sprite; int frame, param; } cases[] = {
        { "an RLE picture shows its frame", r.splash, 2, 0 },
        { "a defeated enemy falls upside down in its frame", body, 1, -10 },
        { "another bitmap shows its first picture", body, 1, 0 },
    };
    for (auto& k : cases) {
        for (effect_record& e : g->effects) e.active = 0;
        // The corner is 96 + 4.7 and 96 + 2.2, truncated to 100 and 98. The frame is written to
        // the returned slot afterwards, as the initialiser leaves it at its default.
        int i = spawn_effect({ .col = 3, .row = 3, .x_off = 4.7, .y_off = 2.2, .sprite = k.sprite, .frame_ticks = 10,
                               .lifetime = -1, .frame_count = 3, .param = k.param },
                             g->effects, g->sprite_bank);
        g->effects[i].frame = k.frame;
        BITMAP* drawn = plain_frame();
        draw_effects(drawn, bank, g->player, g->camera, g->tile_table, g->effects);
        BITMAP* expected = plain_frame();
        // A sprite_kind of 255 means the picture lives in the rle table; otherwise it is a bitmap
        // in sprites. Reading the wrong table would give no usable picture.
        if (bank.sprite_kind[k.sprite] == 255) draw_rle_sprite(expected, bank.rle[k.sprite + k.frame], 100, 98);
        else if (k.param == -10) draw_sprite_v_flip(expected, bank.sprites[k.sprite + k.frame], 100, 98);
        else draw_sprite(expected, bank.sprites[k.sprite], 100, 98);
        EXPECT_EQ(first_difference(drawn, expected), "") << k.what;
        destroy_bitmap(drawn);
        destroy_bitmap(expected);
    }
}

TEST(Placement, EnemiesFaceTheHeroAndStartBySpeedAndKind)
{
    // The enemy stands at x = 320. Only a hero strictly to its left makes it face 1: 9 * 32 + 31.9
    // = 319.9 does, while exactly 320 counts as right.
    struct { int hero_col; double hero_x_off; int facing; } sides[] = {
        { 5, 0.0, 1 }, { 10, 0.0, 2 }, { 10, 0.9, 2 }, { 9, 31.9, 1 }, { 12, 0.0, 2 },
    };
    for (int k = 0; k < enemy_kind_count; k++)
        for (auto& s : sides) {
            auto g = fresh_game();
            set_map(*g, { "............", "............", "............", "............" }, {});
            g->camera.col = g->camera.row = 0;
            g->camera.x_off = g->camera.y_off = 0.0;
            // Speed and hit points get values of the test's own, so it doesn't depend on the enemy
            // data. 1.25 is exact in binary, which allows a plain equality check.
            g->enemy_kinds[k].speed = 1.25;
            g->enemy_kinds[k].hit_points = 7;
            g->player.col = s.hero_col;
            g->player.x_off = s.hero_x_off;
            int32_t cell = g->tile_table.roles.enemy_first_sprite[k];
            g->level_map.rows[2][10] = cell;
            place_enemy(10, 2, cell, *g);
            const enemy_record& e = g->enemies[0];
            ASSERT_EQ(e.active, -1);
            EXPECT_EQ(e.kind, k);
            EXPECT_EQ(e.hit_points, 7);
            EXPECT_EQ(e.home_col, 10);
            EXPECT_EQ(e.home_row, 2);
            EXPECT_EQ(e.facing, s.facing) << "kind " << k << " hero at " << s.hero_col << "+" << s.hero_x_off;
            // These kinds start with a small downward speed, the others with none.
            bool sinks = k == 2 || k == 3 || k == 4 || k == 5 || k == 6 || k == 7 || k == 11 || k == 12;
            // Kind 9 ignores both its speed and the hero's side: it starts with the same velocity
            // in all five cases, even when it faces right.
            if (k == 9) {
                EXPECT_EQ(e.vx, -1.5);
                EXPECT_EQ(e.vy, 4.0);
            } else {
                EXPECT_EQ(e.vx, s.facing == 1 ? -1.25 : 1.25) << "kind " << k;
                EXPECT_EQ(e.vy, sinks ? 0.075 : 0.0) << "kind " << k;
            }
            bool water = k == 1 || k == 10;
            EXPECT_EQ(g->level_map.rows[2][10], water ? g->tile_table.roles.water_middle : g->tile_table.roles.empty_space);
        }
}

TEST(Placement, HitBoxRestsOnTheBottomOfItsRows)
{
    // Heights are rounded up to whole 32-pixel rows: 33 needs 64, which leaves 31 above it, while
    // 32 and 96 fit exactly. 127 is the largest height an int8_t can hold.
    struct { int height; double y_off; } cases[] = { { 60, 4.0 }, { 32, 0.0 }, { 33, 31.0 }, { 1, 31.0 }, { 127, 1.0 }, { 96, 0.0 } };
    for (auto& k : cases) {
        auto g = fresh_game();
        set_map(*g, { "...", "..." }, {});
        g->enemy_kinds[0].height = (int8_t)k.height;
        place_enemy(1, 0, g->tile_table.roles.enemy_first_sprite[0], *g);
        EXPECT_EQ(g->enemies[0].y_off, k.y_off) << k.height;
    }
}

TEST(Placement, DataErrorsStopTheProgram)
{
    auto g = fresh_game();
    set_map(*g, { std::string(41, 'b') }, { { 'b', "enemy beetle 1.bmp" } });
    // The row has one beetle more than there are slots. EXPECT_EXIT runs the call in a child
    // process, so the parent's game is unchanged and serves the next check too.
    EXPECT_EXIT(place_enemies_in_rect(0, 0, 40, 0, *g), testing::ExitedWithCode(1),
                "No inactive enemy index could be found \\(out of 40\\)\\.");
    // A key matches no enemy kind, so the placement stops with a message that names the cell.
    int32_t key = g->tile_table.roles.key;
    g->tile_table.attribute[key] = 30;
    EXPECT_EXIT(place_enemy(2, 0, key, *g), testing::ExitedWithCode(1),
                "No enemy of sprite index [0-9]+ exists at cell \\(2, 0\\)\\.");
}

TEST(Render, HeroPosesAndWeapons)
{
    auto g = plain_world({ "......", "......", "......", "......", "......", "......", "......" }, {});
    const role_slots& r = g->tile_table.roles;
    const sprite_bank_record& bank = g->sprite_bank;
    BITMAP* const* bmp = bank.sprites;
    const int x = 5 * 32 + 3 - 6, y = 5 * 32 + 10 - 3;   // screen position less the margins
    auto body = [&](BITMAP* b, int frame) {
        int i = r.player_front + frame;
        if (bank.sprite_kind[i] == 255) draw_rle_sprite(b, bank.rle[i], x, y);
        else draw_sprite(b, bmp[i], x, y);
    };
    // The hero holds the spear without the stand it lies on: the 8 rows of
    // its shaft just above the stand's 4 bottom rows.
    BITMAP* spear = bmp[r.spear];
    BITMAP* shaft = create_sub_bitmap(spear, 0, spear->h - 12, spear->w, 8);
    struct pose_case {
        const char* what;
        std::function<void(player_record&)> set;
        std::function<void(BITMAP*)> expect;
    } cases[] = {
        { "swimming up-right", [](player_record& p) { p.in_water = -1; p.swim_angle = 200; p.frame = 2; },
          [&](BITMAP* b) { rotate_sprite(b, bmp[r.player_swim + 2], x, y, itofix(328)); } },
        { "swimming left", [](player_record& p) { p.in_water = -1; p.swim_angle = 64; p.frame = 0; },
          [&](BITMAP* b) { rotate_sprite_v_flip(b, bmp[r.player_swim], x, y, itofix(64)); } },
        { "climbing", [](player_record& p) { p.climbing = -1; p.frame = 1; },
          [&](BITMAP* b) { draw_rle_sprite(b, bank.rle[r.player_climbing + 1], x, y); } },
        { "cartwheel left", [](player_record& p) { p.cartwheel = 40; p.facing = 1; },
          [&](BITMAP* b) { rotate_sprite_v_flip(b, bmp[r.player_cartwheel], x, y, itofix(344)); } },
        { "cartwheel right", [](player_record& p) { p.cartwheel = 40; p.facing = 2; },
          [&](BITMAP* b) { rotate_sprite(b, bmp[r.player_cartwheel], x, y, itofix(40)); } },
        { "gun left", [](player_record& p) { p.weapon = 2; p.facing = 1; p.frame = 1; },
          [&](BITMAP* b) { draw_sprite_h_flip(b, bmp[r.gun], x - 17, y + 4); body(b, 1); } },
        { "gun right", [](player_record& p) { p.weapon = 2; p.facing = 2; p.frame = 8; },
          [&](BITMAP* b) { draw_sprite(b, bmp[r.gun], x + 16, y + 4); body(b, 8); } },
        { "spear left", [](player_record& p) { p.weapon = 3; p.facing = 1; p.frame = 7; },
          [&](BITMAP* b) { rotate_sprite_v_flip(b, shaft, x - 10, y - 1, itofix(68)); body(b, 7); } },
        { "spear right", [](player_record& p) { p.weapon = 3; p.facing = 2; p.frame = 14; },
          [&](BITMAP* b) { rotate_sprite(b, shaft, x + 6, y - 1, itofix(60)); body(b, 14); } },
        { "bomb in hand is not drawn", [](player_record& p) { p.weapon = 1; p.frame = 3; },
          [&](BITMAP* b) { body(b, 3); } },
        { "back view", [](player_record& p) { p.frame = -1; }, [&](BITMAP* b) { body(b, -1); } },
        { "in a cannon", [](player_record& p) { p.in_cannon = -1; }, [](BITMAP*) {} },
    };
    for (const pose_case& k : cases) {
        player_record p = g->player;
        p.invulnerable = 0;
        p.col = p.row = 5;
        p.x_off = 3.7;
        p.y_off = 10.2;
        p.frame = 0;
        k.set(p);
        BITMAP* drawn = plain_frame();
        draw_player(drawn, bank, p, g->camera, g->tile_table, false);
        draw_player(drawn, bank, p, g->camera, g->tile_table, true);   // adds nothing while alive
        BITMAP* expected = plain_frame();
        k.expect(expected);
        EXPECT_EQ(first_difference(drawn, expected), "") << k.what;
        destroy_bitmap(drawn);
        destroy_bitmap(expected);
    }
    destroy_bitmap(shaft);
}

// The explosion grows about its centre; its corner is truncated toward zero,
// also left of the window's edge.
TEST(Render, ExplosionScalesAboutItsCentre)
{
    auto g = plain_world({ "......", "......", "......", "......", "......" }, {});
    const role_slots& r = g->tile_table.roles;
    BITMAP* b = g->sprite_bank.sprites[r.bomb_explosion];
    // The scale follows the angle: angle / 20 up to 30, then (60 - angle) / 20. So 24 gives 1.2,
    // and 10 and 50 both give 0.5.
    struct { int col; double x_off, angle, scale; } cases[] = {
        { 3, 4.0, 10.0, 0.5 }, { 3, 4.0, 30.0, 1.5 }, { 3, 4.0, 50.0, 0.5 }, { 0, 2.0, 40.0, 1.0 }, { 0, 1.0, 24.0, 1.2 },
    };
    for (auto& k : cases) {
        for (effect_record& e : g->effects) e.active = 0;
        int i = spawn_effect({ .col = k.col, .row = 4, .x_off = k.x_off, .y_off = 3.0, .sprite = r.bomb_explosion,
                               .frame_ticks = 3, .lifetime = 30, .frame_count = 1 },
                             g->effects, g->sprite_bank);
        g->effects[i].angle = k.angle;
        BITMAP* drawn = plain_frame();
        draw_effects(drawn, g->sprite_bank, g->player, g->camera, g->tile_table, g->effects);
        int x = k.col * 32 + (int)k.x_off, y = 4 * 32 + 3;
        // Half of the growth goes to each side. At scale 0.5 the corner moves inward by a quarter
        // of the width; above 1 it moves outward and can become negative in column 0, where
        // truncating -2.4 gives -2 and flooring would give -3.
        double ex = x - (k.scale - 1) * b->w / 2, ey = y - (k.scale - 1) * b->h / 2;
        BITMAP* expected = plain_frame();
        rotate_scaled_sprite(expected, b, (int)std::trunc(ex), (int)std::trunc(ey), ftofix(k.angle), ftofix(k.scale));
        EXPECT_EQ(first_difference(drawn, expected), "") << "angle " << k.angle << " at x " << x;
        destroy_bitmap(drawn);
        destroy_bitmap(expected);
    }
}

// Cell pictures without a transparent pixel are blitted and those without any
// other pixel skipped: every map cell picture puts the same pixels as its RLE
// form (or, for a kept bitmap without one, as draw_sprite of the bitmap),
// over a busy background and cut at every edge of the frame.
TEST(Render, CellPicturesDrawTheSameAsTheirRleForm)
{
    auto g = fresh_game();
    const sprite_bank_record& bank = g->sprite_bank;
    EXPECT_NE(bank.opaque[sprite_index("meadow fill.bmp")], nullptr);
    EXPECT_EQ(bank.blank[sprite_index("empty space.bmp")], -1);
    EXPECT_EQ(bank.opaque[sprite_index("spikes up.bmp")], nullptr);
    EXPECT_EQ(bank.blank[sprite_index("spikes up.bmp")], 0);
    BITMAP* background = load_artwork("Levels/bg meadow.bmp", 0);
    BITMAP* drawn = create_bitmap(640, 480);
    BITMAP* expected = create_bitmap(640, 480);
    const int spots[][2] = { { 100, 37 }, { -5, -7 }, { 620, 470 }, { -31, 200 }, { 300, 479 }, { 700, 10 } };
    int opaque = 0, blank = 0;
    for (int i = 0; i < sprite_slots; i++) {
        if ((!bank.rle[i] && !cell_bitmap(bank, i)) || bank.sprite_kind[i] != 255) continue;
        opaque += bank.opaque[i] != nullptr;
        blank += bank.blank[i] == -1;
        blit(background, drawn, 0, 0, 0, 0, 640, 480);
        blit(background, expected, 0, 0, 0, 0, 640, 480);
        for (const auto& s : spots) {
            draw_cell_picture(drawn, bank, i, s[0], s[1]);
            draw_cell_as_allegro(expected, bank, i, s[0], s[1]);
        }
        EXPECT_EQ(first_difference(drawn, expected), "") << "sprite " << i;
    }
    EXPECT_GT(opaque, 20);
    EXPECT_GT(blank, 0);
    destroy_bitmap(drawn);
    destroy_bitmap(expected);
}

// Transparent pixels are counted at every colour depth a picture can have.
TEST(Render, TransparentPixelsAreCountedAtEveryDepth)
{
    for (int depth : { 8, 15, 16, 24, 32 }) {
        BITMAP* b = create_bitmap_ex(depth, 5, 3);
        clear_to_color(b, bitmap_mask_color(b));
        EXPECT_EQ(transparent_pixel_count(b), 15) << depth << " bpp";
        putpixel(b, 0, 0, depth == 8 ? 3 : makecol_depth(depth, 255, 8, 255));
        putpixel(b, 4, 2, depth == 8 ? 7 : makecol_depth(depth, 0, 0, 255));
        EXPECT_EQ(transparent_pixel_count(b), 13) << depth << " bpp";
        clear_to_color(b, depth == 8 ? 1 : makecol_depth(depth, 0, 0, 0));
        EXPECT_EQ(transparent_pixel_count(b), 0) << depth << " bpp";
        destroy_bitmap(b);
    }
}

namespace {

// Bitmaps of the same size with the same bytes on every line.
bool same_bytes(BITMAP* a, BITMAP* b)
{
    size_t n = (size_t)a->w * (size_t)((bitmap_color_depth(a) + 7) / 8);
    for (int y = 0; y < a->h; y++)
        if (std::memcmp(a->line[y], b->line[y], n) != 0) return false;
    return true;
}

// A background of many colours, so that a pixel put where none should be
// (or missing) always shows.
void fill_with_noise(BITMAP* b)
{
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            putpixel(b, x, y, makecol_depth(bitmap_color_depth(b), (x * 7) & 255, (y * 13) & 255, (x * y) & 255));
}

// Noise with holes of the mask colour, alone and in runs; ragged, its rows
// also start later and later and one has no pixel to draw.
BITMAP* holed_picture(int depth, int w, int h, bool ragged)
{
    BITMAP* b = create_bitmap_ex(depth, w, h);
    fill_with_noise(b);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if ((x * 5 + y * 3) % 7 < 2 || (x > 20 && x < 30) || (ragged && (x < y % 9 || y == 12)))
                putpixel(b, x, y, bitmap_mask_color(b));
    return b;
}

// The picture at another depth (the mask colour stays the mask colour).
BITMAP* at_depth(BITMAP* b, int depth)
{
    BITMAP* c = create_bitmap_ex(depth, b->w, b->h);
    blit(b, c, 0, 0, 0, 0, b->w, b->h);
    return c;
}

}  // namespace

// Every picture the game turns, at every angle it can be turned by and both
// flips, puts the same pixels as rotate_sprite and rotate_sprite_v_flip,
// inside the frame (where the kept turn is drawn) and cut at its edges, at
// 32 and 16 bits a pixel.
TEST(Render, KeptTurnsPutTheSamePixelsAsTurningThePicture)
{
    auto g = fresh_game();
    const role_slots& r = g->tile_table.roles;
    BITMAP* const* bmp = g->sprite_bank.sprites;
    std::vector<BITMAP*> pictures = { bmp[r.player_in_cannon], bmp[r.cannon_base + 1], bmp[r.spear],
                                      bmp[r.player_cartwheel], bmp[r.smack + 1], bmp[r.bomb], bmp[r.plank] };
    for (int f = 0; f < 5; f++) pictures.push_back(bmp[r.player_swim + f]);
    const int spots[][2] = { { 40, 30 }, { 41, 33 }, { -20, 10 }, { 100, -25 }, { 150, 100 }, { 10, 110 } };
    for (int depth : { 32, 16 }) {
        forget_turned_pictures();
        BITMAP* noise = create_bitmap_ex(depth, 160, 120);
        BITMAP* drawn = create_bitmap_ex(depth, 160, 120);
        BITMAP* expected = create_bitmap_ex(depth, 160, 120);
        fill_with_noise(noise);
        for (BITMAP* original : pictures) {
            BITMAP* p = depth == 32 ? original : at_depth(original, depth);
            for (int angle = -4; angle <= 388; angle++) {
                for (bool flip : { false, true }) {
                    for (const auto& s : spots) {
                        blit(noise, drawn, 0, 0, 0, 0, 160, 120);
                        blit(noise, expected, 0, 0, 0, 0, 160, 120);
                        draw_turned(drawn, p, s[0], s[1], angle, flip);
                        if (flip) rotate_sprite_v_flip(expected, p, s[0], s[1], itofix(angle));
                        else rotate_sprite(expected, p, s[0], s[1], itofix(angle));
                        ASSERT_TRUE(same_bytes(drawn, expected)) << depth << " bpp, picture " << original->w << " x "
                                                                 << original->h << ", angle " << angle << ", flip "
                                                                 << flip << " at " << s[0] << "," << s[1] << ": "
                                                                 << first_difference(drawn, expected);
                    }
                }
            }
            if (p != original) destroy_bitmap(p);
        }
        EXPECT_GT(turned_picture_count(), 1000) << "the turns drawn inside the frame are kept";
        destroy_bitmap(noise);
        destroy_bitmap(drawn);
        destroy_bitmap(expected);
    }
    forget_turned_pictures();
}

// A bomb's explosion turns 2 a tick and swells to half again its size and
// shrinks (draw_explosion's scale), and a turn may also shrink or mirror a
// picture: every scaled turn kept puts the same pixels as
// rotate_scaled_sprite, inside the frame and cut at its edges, at 32 and
// 16 bits a pixel.
TEST(Render, KeptScaledTurnsPutTheSamePixelsAsTurningThePicture)
{
    auto g = fresh_game();
    const role_slots& r = g->tile_table.roles;
    BITMAP* explosion = g->sprite_bank.sprites[r.bomb_explosion];
    std::vector<std::pair<double, double>> turns;   // angle, scale
    for (int angle = 0; angle <= 66; angle += 2)
        turns.push_back({ angle, angle < 30 ? angle * 3 / 60.0 : 3 - angle * 3 / 60.0 });
    for (double scale : { 0.25, -1.0, 2.0 }) turns.push_back({ 77.5, scale });
    const int spots[][2] = { { 60, 40 }, { 61, 43 }, { -30, 10 }, { 100, -35 }, { 140, 90 }, { 5, 100 } };
    for (int depth : { 32, 16 }) {
        forget_turned_pictures();
        BITMAP* p = depth == 32 ? explosion : at_depth(explosion, depth);
        BITMAP* noise = create_bitmap_ex(depth, 160, 120);
        BITMAP* drawn = create_bitmap_ex(depth, 160, 120);
        BITMAP* expected = create_bitmap_ex(depth, 160, 120);
        fill_with_noise(noise);
        // Twice over: the first draw of each turn keeps it, the second is drawn from what was kept.
        for (int pass = 0; pass < 2; pass++)
            for (auto [angle, scale] : turns)
                for (const auto& s : spots) {
                    blit(noise, drawn, 0, 0, 0, 0, 160, 120);
                    blit(noise, expected, 0, 0, 0, 0, 160, 120);
                    draw_turned_scaled(drawn, p, s[0], s[1], ftofix(angle), ftofix(scale));
                    rotate_scaled_sprite(expected, p, s[0], s[1], ftofix(angle), ftofix(scale));
                    ASSERT_TRUE(same_bytes(drawn, expected)) << depth << " bpp, angle " << angle << ", scale " << scale
                                                             << " at " << s[0] << "," << s[1] << ": "
                                                             << first_difference(drawn, expected);
                }
        EXPECT_EQ(turned_picture_count(), (int)turns.size()) << "one kept turn for each angle and scale";
        if (p != explosion) destroy_bitmap(p);
        for (BITMAP* b : { noise, drawn, expected }) destroy_bitmap(b);
    }
    forget_turned_pictures();
}

// A picture drawn with its mask row by row puts the same pixels as
// draw_sprite, draw_sprite_h_flip and draw_sprite_v_flip: every width from
// 1 to 48 (the vectors' tails and overlaps), rows with holes, runs and no
// pixel at all, drawn from the bitmap's rows or from its own copy of them,
// inside the frame, cut at every edge and by a clipping rectangle, with
// thirty-two and with sixteen bytes at a time, at 32 and 16 bits a pixel.
TEST(Render, MaskedPicturesDrawAsDrawSpriteAndItsFlips)
{
    for (int depth : { 32, 16 }) {
        BITMAP* source = holed_picture(depth, 48, 37, true);
        BITMAP* under = create_bitmap_ex(depth, 100, 80);
        BITMAP* drawn = create_bitmap_ex(depth, 100, 80);
        BITMAP* expected = create_bitmap_ex(depth, 100, 80);
        fill_with_noise(under);
        const int spots[][2] = { { 10, 10 }, { -7, 60 }, { 80, -9 }, { 90, 70 }, { 33, 17 } };
        for (bool wide : { true, false }) {
            use_wide_vectors(wide);
            for (int w = 1; w <= 48; w++) {
                BITMAP* part = create_sub_bitmap(source, 0, 0, w, 37);
                for (bool keep : { false, true }) {
                    masked_picture* m = make_masked_picture(part, keep);
                    ASSERT_NE(m, nullptr);
                    for (sprite_flip flip : { flip_none, flip_horizontal, flip_vertical })
                        for (int k = 0; k < 6; k++) {
                            const int* s = spots[k % 5];
                            blit(under, drawn, 0, 0, 0, 0, 100, 80);
                            blit(under, expected, 0, 0, 0, 0, 100, 80);
                            // The last: a clipping rectangle inside the frame.
                            for (BITMAP* b : { drawn, expected })
                                if (k == 5) set_clip_rect(b, 20, 15, 41, 39);
                                else set_clip_rect(b, 0, 0, 99, 79);
                            draw_masked_picture(drawn, *m, s[0], s[1], flip);
                            if (flip == flip_horizontal) draw_sprite_h_flip(expected, part, s[0], s[1]);
                            else if (flip == flip_vertical) draw_sprite_v_flip(expected, part, s[0], s[1]);
                            else draw_sprite(expected, part, s[0], s[1]);
                            ASSERT_TRUE(same_bytes(drawn, expected))
                                << depth << " bpp, width " << w << ", flip " << flip << ", own pixels " << keep
                                << ", wide " << wide << " at " << s[0] << "," << s[1] << ": "
                                << first_difference(drawn, expected);
                        }
                    free_masked_picture(m);
                }
                destroy_bitmap(part);
            }
        }
        use_wide_vectors(true);
        for (BITMAP* b : { source, under, drawn, expected }) destroy_bitmap(b);
    }
}

// The small numbers effects leave are drawn from the digits' masked
// pictures: the same pixels as from their RLE forms, over a busy frame and
// cut at its edges.
TEST(Render, SmallNumbersFromMaskedPicturesDrawAsFromTheirRleForms)
{
    auto g = fresh_game();
    const sprite_bank_record& bank = g->sprite_bank;
    for (int d = 0; d < 10; d++)
        EXPECT_NE(bank.masked[g->tile_table.roles.number_small_0 + d], nullptr) << "digit " << d;
    BITMAP* under = create_bitmap(640, 480);
    BITMAP* drawn = create_bitmap(640, 480);
    BITMAP* expected = create_bitmap(640, 480);
    fill_with_noise(under);
    const int spots[][2] = { { 300, 200 }, { 3, -4 }, { 636, 475 }, { -20, 100 }, { 660, 10 } };
    for (const auto& s : spots) {
        blit(under, drawn, 0, 0, 0, 0, 640, 480);
        blit(under, expected, 0, 0, 0, 0, 640, 480);
        draw_small_numbers(s[0], s[1], 1234567890, drawn, bank.rle, g->tile_table, bank.masked);
        draw_small_numbers(s[0], s[1], 1234567890, expected, bank.rle, g->tile_table);
        EXPECT_TRUE(same_bytes(drawn, expected)) << s[0] << "," << s[1] << ": " << first_difference(drawn, expected);
    }
    for (BITMAP* b : { under, drawn, expected }) destroy_bitmap(b);
}

// Every picture the game keeps as a bitmap draws through the bank as
// draw_sprite and its flips draw it, over a busy frame and cut at its edges.
TEST(Render, BankPicturesDrawAsDrawSpriteDrawsThem)
{
    auto g = fresh_game();
    const sprite_bank_record& bank = g->sprite_bank;
    BITMAP* under = create_bitmap(640, 480);
    BITMAP* drawn = create_bitmap(640, 480);
    BITMAP* expected = create_bitmap(640, 480);
    fill_with_noise(under);
    const int spots[][2] = { { 100, 37 }, { -5, -7 }, { 620, 470 }, { -31, 200 }, { 300, 470 } };
    int kept = 0;
    for (int i = 0; i < sprite_slots; i++) {
        if (!bank.sprites[i]) continue;
        EXPECT_NE(bank.masked[i], nullptr) << "sprite " << i;
        kept++;
        for (sprite_flip flip : { flip_none, flip_horizontal, flip_vertical }) {
            blit(under, drawn, 0, 0, 0, 0, 640, 480);
            blit(under, expected, 0, 0, 0, 0, 640, 480);
            for (const auto& s : spots) {
                draw_bank_sprite(drawn, bank, i, s[0], s[1], flip);
                if (flip == flip_horizontal) draw_sprite_h_flip(expected, bank.sprites[i], s[0], s[1]);
                else if (flip == flip_vertical) draw_sprite_v_flip(expected, bank.sprites[i], s[0], s[1]);
                else draw_sprite(expected, bank.sprites[i], s[0], s[1]);
            }
            ASSERT_TRUE(same_bytes(drawn, expected)) << "sprite " << i << ", flip " << flip << ": "
                                                     << first_difference(drawn, expected);
        }
    }
    EXPECT_GT(kept, 50);
    for (BITMAP* b : { under, drawn, expected }) destroy_bitmap(b);
}

// A picture freed and another made at its address is turned anew, not drawn
// from the turns of the first.
TEST(Render, AKeptTurnFollowsThePicturesPixels)
{
    BITMAP* dest = create_bitmap(80, 80);
    BITMAP* expected = create_bitmap(80, 80);
    BITMAP* p = create_bitmap(20, 10);
    for (int colour : { makecol(200, 30, 30), makecol(30, 200, 30) }) {
        clear_to_color(p, colour);
        putpixel(p, 0, 0, bitmap_mask_color(p));
        clear_bitmap(dest);
        clear_bitmap(expected);
        draw_turned(dest, p, 30, 30, 40, false);
        rotate_sprite(expected, p, 30, 30, itofix(40));
        EXPECT_TRUE(same_bytes(dest, expected)) << first_difference(dest, expected);
    }
    forget_turned_pictures();
    destroy_bitmap(p);
    destroy_bitmap(dest);
    destroy_bitmap(expected);
}

namespace {

// A frame composed as the rules say, the slow way: the whole background,
// every cell of the window as its RLE form, the cannons turned by Allegro,
// the actors and effects, and the whole status panel as a sprite.
void compose_by_the_rules(game& g, BITMAP* out)
{
    BITMAP* bg = g.level_background;
    const camera_record& cam = g.camera;
    const tile_table_record& t = g.tile_table;
    int bx = (int)std::trunc((double)(bg->w - 640) * (32.0 * cam.col + cam.x_off) / (32.0 * g.level_map.width));
    int by = (int)std::trunc((double)(bg->h - 480) * (32.0 * cam.row + cam.y_off) / (32.0 * g.level_map.height));
    if (bx < 0 || by < 0 || bg->w - bx < 640 || bg->h - by < 480) clear_bitmap(out);
    draw_sprite(out, bg, -bx, -by);
    auto pass = [&](bool front_pass) {
        for (int r = 0; r <= 15; r++)
            for (int c = 0; c <= 20; c++) {
                int32_t col = cam.col + c, row = cam.row + r, cell = cell_at(g.level_map, t, col, row);
                bool front = is_front_cell(cell, t);
                if (front != front_pass || !in_map(g.level_map, col, row)) continue;
                int x = (int)std::trunc(32 * c - cam.x_off), y = (int)std::trunc(32 * r - cam.y_off);
                const bumped_block_record& bump = g.bumped_block;
                if (bump.active == -1 && bump.col == col && bump.row == row) y = (int)std::trunc(y + bump.dy);
                if (drawn_low(cell, t, front)) y += 2;
                draw_cell_as_allegro(out, g.sprite_bank, cell + cell_anim_frame(cell, t), x, y);
                if (cell == t.roles.cannon_base) {
                    bool last = g.player.cannon_col == col && g.player.cannon_row == row;
                    rotate_sprite(out, g.sprite_bank.sprites[cell + 1], x - 4, y - 10,
                                  itofix(last ? g.player.cannon_angle : 0));
                }
            }
    };
    pass(false);
    draw_enemies(out, g.sprite_bank, cam, g.enemies, g.enemy_kinds);
    draw_player(out, g.sprite_bank, g.player, cam, t, false);
    pass(true);
    draw_effects(out, g.sprite_bank, g.player, cam, t, g.effects);
    draw_player(out, g.sprite_bank, g.player, cam, t, true);
    draw_sprite(out, g.status_panel, 0, 0);
}

}  // namespace

// The background is not copied where opaque cells cover it and the cells
// are copied line by line: a frame still has every pixel of one composed
// the slow way, over long and short runs of opaque cells, cells drawn low,
// front cells, cannons, the bumped block rising and falling, cameras at
// whole and fractional offsets, at the map's edges and past them, with the
// background kept as its picture and as a backdrop.
TEST(Render, AFrameHasThePixelsOfOneComposedByTheRules)
{
    const char* names[] = { "meadow fill.bmp", "meadow fill.bmp", "meadow fill.bmp", "meadow top.bmp",
                            "empty space.bmp", "spikes up.bmp",   "spring up 1.bmp", "lava 1.bmp",
                            "lava 4.bmp",      "rope.bmp",        "cannon base.bmp", "crate 1.bmp" };
    std::vector<std::string> rows;
    std::map<char, std::string> legend;
    for (int i = 0; i < 12; i++) legend['a' + i] = names[i];
    unsigned seed = 7;
    for (int r = 0; r < 34; r++) {
        std::string line;
        for (int c = 0; c < 44; c++) {
            seed = seed * 1103515245u + 12345u;
            int pick = (int)((seed >> 16) % 20);
            // Bands of solid ground make the long runs.
            line += (r % 7 < 3 || pick >= 12) ? 'a' : (char)('a' + pick);
        }
        rows.push_back(line);
    }
    auto g = drawable(rows, legend);
    redraw_panel(*g, panel_level_start);
    BITMAP* expected = create_bitmap(640, 480);
    struct view {
        int col, row;
        double x_off, y_off, bump_dy;
    } views[] = {
        { 0, 0, 0.0, 0.0, -7.6 },  { 3, 2, 5.5, 0.25, 6.2 },  { 10, 9, 31.9, 17.0, -31.0 }, { 23, 18, 0.5, 0.5, 3.0 },
        { -3, 4, 12.0, 3.3, 0.0 }, { 40, 30, 0.0, 0.0, 0.0 }, { 7, -2, 7.75, 9.5, 12.5 },
    };
    backdrop_record packed;
    ASSERT_TRUE(backdrop_from_bitmap(packed, g->level_background));
    for (bool as_backdrop : { false, true })
    for (const view& v : views) {
        if (as_backdrop) g->backdrop = packed;
        g->camera.col = v.col;
        g->camera.row = v.row;
        g->camera.x_off = v.x_off;
        g->camera.y_off = v.y_off;
        g->bumped_block = { -1, v.col + 4, v.row + 5, v.bump_dy, 10 };
        g->player.cannon_col = v.col + 2;
        g->player.cannon_row = v.row + 3;
        g->player.cannon_angle = 37;
        g->tile_table.tile_clock = 41;
        render_world(*g);
        g->backdrop = backdrop_record{};
        compose_by_the_rules(*g, expected);
        EXPECT_TRUE(same_bytes(g->back_buffer, expected))
            << (as_backdrop ? "backdrop, " : "picture, ") << "camera " << v.col << "," << v.row << " + " << v.x_off
            << "," << v.y_off << ": " << first_difference(g->back_buffer, expected);
    }
    free_backdrop(packed);
    destroy_bitmap(expected);
}

// Copying rectangles between memory bitmaps puts the same pixels as blit
// and masked_blit, for every short width (the wide copies' tails), cut at
// every edge, the masked copy with thirty-two and with sixteen bytes at a
// time, at 32 and 16 bits a pixel.
TEST(Render, RectanglesCopyAsBlitAndMaskedBlitCopyThem)
{
    for (int depth : { 32, 16 }) {
        BITMAP* source = holed_picture(depth, 48, 40, false);
        BITMAP* under = create_bitmap_ex(depth, 100, 80);
        BITMAP* drawn = create_bitmap_ex(depth, 100, 80);
        BITMAP* expected = create_bitmap_ex(depth, 100, 80);
        fill_with_noise(under);
        const int spots[][4] = { { 0, 0, 10, 10 }, { 5, 3, -7, 60 }, { 0, 0, 80, -9 }, { -4, -2, 90, 70 }, { 2, 1, 33, 17 } };
        // Copied, then copied with the mask thirty-two and sixteen bytes at a time.
        for (int way = 0; way < 3; way++)
            for (int w = 1; w <= 48; w++)
                for (const auto& s : spots) {
                    bool masked = way > 0;
                    use_wide_vectors(way != 2);
                    blit(under, drawn, 0, 0, 0, 0, 100, 80);
                    blit(under, expected, 0, 0, 0, 0, 100, 80);
                    if (masked) {
                        copy_rect_masked(source, drawn, s[0], s[1], s[2], s[3], w, 37);
                        masked_blit(source, expected, s[0], s[1], s[2], s[3], w, 37);
                    } else {
                        copy_rect(source, drawn, s[0], s[1], s[2], s[3], w, 37);
                        blit(source, expected, s[0], s[1], s[2], s[3], w, 37);
                    }
                    ASSERT_TRUE(same_bytes(drawn, expected)) << depth << " bpp, way " << way << ", width " << w
                                                             << " at " << s[2] << "," << s[3] << ": "
                                                             << first_difference(drawn, expected);
                }
        use_wide_vectors(true);
        for (BITMAP* b : { source, under, drawn, expected }) destroy_bitmap(b);
    }
}

namespace {

// A picture of the given number of colours in stripes and dither, whose
// rows repeat every other row in its lower half.
BITMAP* picture_of_colours(int depth, int w, int h, int colours)
{
    BITMAP* b = create_bitmap_ex(depth, w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int row = y < h / 2 ? y : h / 2 + (y - h / 2) % 2;
            int n = (x * 7 + row * 3 + (x ^ row) % 5) % colours;
            putpixel(b, x, y, makecol_depth(depth, 16 * n, 255 - 15 * n, (37 * n) % 256));
        }
    return b;
}

}  // namespace

// A backdrop puts the same pixels as a blit of its picture: every span of a
// row from every start (odd starts begin inside a byte) and width (the
// steps of thirty-two and sixteen pixels and their tails), and the whole picture cut by the
// destination's edges and its clipping rectangle, at 32 and 16 bpp, and
// onto a bitmap of another depth.
TEST(Backdrop, DrawsTheSamePixelsAsABlitOfItsPicture)
{
    for (int depth : { 32, 16 }) {
        BITMAP* picture = picture_of_colours(depth, 75, 20, 16);
        backdrop_record b;
        ASSERT_TRUE(backdrop_from_bitmap(b, picture)) << depth << " bpp";
        BITMAP* drawn = create_bitmap_ex(depth, 90, 30);
        BITMAP* expected = create_bitmap_ex(depth, 90, 30);
        for (int sx = 0; sx < 75; sx++)
            for (int w = 0; sx + w <= 75; w++) {
                clear_to_color(drawn, makecol_depth(depth, 1, 2, 3));
                clear_to_color(expected, makecol_depth(depth, 1, 2, 3));
                backdrop_span(b, drawn, sx, 7, 3, 3 + w, 5);
                blit(picture, expected, sx, 7, 3, 5, w, 1);
                ASSERT_TRUE(same_bytes(drawn, expected)) << depth << " bpp, from " << sx << ", " << w << " wide: "
                                                         << first_difference(drawn, expected);
            }
        const int spots[][2] = { { 0, 0 }, { 7, 3 }, { -5, -4 }, { 30, 17 }, { -74, 29 }, { 90, 0 } };
        for (bool clipped : { false, true })
            for (const auto& s : spots) {
                for (BITMAP* d : { drawn, expected }) {
                    set_clip_rect(d, 0, 0, 89, 29);
                    clear_to_color(d, makecol_depth(depth, 1, 2, 3));
                    if (clipped) set_clip_rect(d, 4, 2, 80, 21);
                }
                draw_backdrop(drawn, b, s[0], s[1]);
                blit(picture, expected, 0, 0, s[0], s[1], 75, 20);
                ASSERT_TRUE(same_bytes(drawn, expected)) << depth << " bpp at " << s[0] << "," << s[1] << ", clipped "
                                                         << clipped << ": " << first_difference(drawn, expected);
            }
        int other = depth == 32 ? 16 : 32;
        BITMAP* drawn_other = create_bitmap_ex(other, 90, 30);
        BITMAP* expected_other = create_bitmap_ex(other, 90, 30);
        clear_bitmap(drawn_other);
        clear_bitmap(expected_other);
        draw_backdrop(drawn_other, b, 6, 4);
        blit(picture, expected_other, 0, 0, 6, 4, 75, 20);
        EXPECT_TRUE(same_bytes(drawn_other, expected_other))
            << depth << " onto " << other << " bpp: " << first_difference(drawn_other, expected_other);
        free_backdrop(b);
        for (BITMAP* x : { picture, drawn, expected, drawn_other, expected_other }) destroy_bitmap(x);
    }
}

// A picture of 17 colours is no backdrop (nothing is kept); of 16 it is one
// whose repeated rows are kept once.
TEST(Backdrop, KeepsAtMostSixteenColoursAndRepeatedRowsOnce)
{
    BITMAP* many = picture_of_colours(32, 40, 10, 17);
    backdrop_record b;
    EXPECT_FALSE(backdrop_from_bitmap(b, many));
    EXPECT_EQ(b.w, 0);
    EXPECT_EQ(b.bytes, nullptr);
    BITMAP* sixteen = picture_of_colours(32, 40, 10, 16);
    ASSERT_TRUE(backdrop_from_bitmap(b, sixteen));
    EXPECT_EQ(b.colour_count, 16);
    EXPECT_EQ(b.next - b.bytes, 7 * b.pitch) << "rows 0 to 6 kept, rows 7 to 9 repeat rows 5 and 6";
    EXPECT_EQ(b.line[9], b.line[7]);
    free_backdrop(b);
    destroy_bitmap(many);
    destroy_bitmap(sixteen);
}

// Every background of the artwork, read as the game reads it (straight from
// the file into a backdrop), draws the same pixels as its picture.
TEST(Backdrop, EveryBackgroundReadFromTheFileDrawsItsPicture)
{
    auto g = fresh_game();
    load_artwork("artwork.dat", -1);
    int backgrounds = 0;
    for (int level = 1; level <= last_level; level++) {
        level_info info;
        ASSERT_EQ(parse_level_info(file_bytes(level_info_path(level)), level_info_path(level), info), "");
        std::string path = "Levels/" + info.background;
        backdrop_record b;
        ASSERT_TRUE(read_artwork_backdrop(path, b)) << path;
        EXPECT_EQ(artwork_in_memory(path), nullptr) << path << " is not kept beside its backdrop";
        BITMAP* picture = load_artwork(path, 0);
        BITMAP* drawn = create_bitmap(picture->w, picture->h);
        draw_backdrop(drawn, b, 0, 0);
        EXPECT_TRUE(same_bytes(drawn, picture)) << path << ": " << first_difference(drawn, picture);
        backgrounds++;
        release_artwork(picture);
        destroy_bitmap(drawn);
        free_backdrop(b);
    }
    EXPECT_EQ(backgrounds, last_level);
}
