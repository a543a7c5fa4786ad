// The effect pool's tick: motion by role, ageing, the view test, the clocks
// beside it, and the shared consequences (crates, switch blocks, hurting).
#include <gtest/gtest.h>

#include <cmath>

#include "effects/pool.h"
#include "effects/update.h"
#include "effects/weapons.h"
#include "hero_helpers.h"

namespace {

// The digits matter: EXPECT_DOUBLE_EQ allows only four units in the last place, and a fuller value
// of pi differs by about 4e-10, enough to fail the sine checks below.
const double pi = 3.141592654;

// Builds an empty map, so nothing gets in an effect's way, and pins the camera to the top left
// corner so that the view limits are known numbers.
std::unique_ptr<game> pool_game(int width = 40, int height = 30)
{
    auto g = hero_game(std::vector<std::string>(height, std::string(width, '.')), 5, 5, 0.0, 0.0);
    g->camera.col = 0;
    g->camera.row = 0;
    return g;
}

// Positions are a cell plus a pixel offset within it. The result is the slot in g.effects, and the
// arguments go to the record in its field order, so they must stay in step with it.
int spawn(game& g, int32_t col, int32_t row, double x, double y, int32_t sprite, int ticks, int lifetime, int frames,
          int param = 0, double vx = 0.0, double vy = 0.0)
{
    return spawn_effect({ col, row, x, y, sprite, ticks, lifetime, frames, param, vx, vy }, g.effects, g.sprite_bank);
}

}  // namespace

TEST(EffectUpdate, AnimationFrames)
{
    auto g = pool_game();
    int e = spawn(*g, 3, 3, 0.0, 0.0, g->tile_table.roles.splash, 2, -1, 3);
    // With 2 ticks a frame, the first update still shows frame 0 and the second moves on; from
    // there each frame lasts two updates, and after frame 2 it wraps to 0. The lifetime of -1
    // keeps the effect from running out.
    const int expected[] = { 0, 1, 1, 2, 2, 0, 0 };
    for (int t = 0; t < 7; t++) {
        update_effects(*g);
        EXPECT_EQ(g->effects[e].frame, expected[t]) << "tick " << t;
    }
}

TEST(EffectUpdate, BubblesRiseSwayAndPopAtTheSurface)
{
    auto rows = std::vector<std::string>(10, std::string(10, '.'));
    rows[3] = rows[4] = std::string(10, 'w');
    auto g = hero_game(rows, 5, 5, 0.0, 0.0);
    int e = spawn(*g, 2, 4, 10.0, 1.5, g->tile_table.roles.bubble, 10, -1, 1);
    update_effects(*g);
    effect_record& b = g->effects[e];
    EXPECT_EQ(b.row, 4);
    EXPECT_DOUBLE_EQ(b.y_off, 0.5);
    // The sway is taken from the height after the rise: 32 * 4 + 0.5 = 128.5 map pixels. It swings
    // up to 5 pixels either side of the starting 10.
    EXPECT_DOUBLE_EQ(b.x_off, std::sin((32 * 4 + 0.5) / 10.0) * 5.0 + 10.0);
    update_effects(*g);
    EXPECT_EQ(b.row, 3);
    // One pixel up from 0.5 is -0.5, which carries into the row above as 31.5.
    EXPECT_DOUBLE_EQ(b.y_off, 31.5);
    EXPECT_EQ(b.col, 2);
    for (int t = 0; t < 31; t++) update_effects(*g);
    EXPECT_EQ(b.active, -1);   // row 3, y_off 0.5: still in the water
    update_effects(*g);        // into row 2, out of the water
    EXPECT_EQ(b.active, 0);
}

TEST(EffectUpdate, ScorePopupRisesAndEndsWithItsLifetime)
{
    auto g = pool_game();
    int e = spawn(*g, 3, 3, 0.0, 20.0, g->tile_table.roles.number_small_0, 10, 50, 1, 100);
    effect_record& f = g->effects[e];
    for (int t = 1; t <= 50; t++) {
        update_effects(*g);
        // Ageing follows each update, so in the 26th update the popup has aged 25 ticks, half its
        // life: sin(45 degrees) * 20 is about 14.1, leaving y_off near 5.9.
        if (t == 26) {
            EXPECT_DOUBLE_EQ(f.y_off, 20.0 - std::sin(25 * pi / 50 / 2.0) * 20.0);
        }
        // The order matters: the popup is still updated on tick 50 and is retired only by the
        // ageing after it.
        age_effects(*g);
        EXPECT_EQ(f.active, t < 50 ? -1 : 0) << "tick " << t;
    }
}

TEST(EffectUpdate, FallingPiecesAndTheirEnds)
{
    auto g = pool_game(10, 6);
    int body = spawn(*g, 3, 2, 4.0, 4.0, g->enemy_kinds[5].first_sprite, 10, -1, 1, -10, 1.0, -1.0);
    update_effects(*g);
    effect_record& b = g->effects[body];
    EXPECT_DOUBLE_EQ(b.x_off, 5.0);
    EXPECT_DOUBLE_EQ(b.y_off, 3.0);
    // The body moved by the old speed of -1.0 first, and gravity was added afterwards; the other
    // way round y_off would not be exactly 3.0.
    EXPECT_DOUBLE_EQ(b.vy, -1.0 + 0.0375);

    int plank = spawn(*g, 3, 2, 0.0, 0.0, g->tile_table.roles.plank, 1, -1, -1, 9, 0.0, 0.0);
    effect_record& p = g->effects[plank];
    p.angle = 250.0;
    p.spin = 10.0;
    update_effects(*g);
    EXPECT_DOUBLE_EQ(p.angle, 5.0);   // wrapped by 255, not 256

    // b still refers to the same pool slot. Row 5 is the last of six, so 31 + 2 pixels takes the
    // body past the bottom edge.
    b.row = 5;
    b.y_off = 31.0;
    b.vy = 2.0;   // falls below the map
    update_effects(*g);
    EXPECT_EQ(b.active, 0);
}

TEST(EffectUpdate, EffectsOutsideTheViewAreRetired)
{
    // With the camera at 0, 0 the 640 x 480 screen shows 20 columns and 15 rows. Three more are
    // allowed to the left, right and below, so columns -3 and 23 and row 18 stay. Above there is
    // more room: row -5 stays and -11 goes. The last case fails on its column alone.
    struct view_case {
        int32_t col, row;
        bool stays;
    } cases[] = {
        { 5, 5, true },  { -3, 5, true }, { -4, 5, false }, { 23, 5, true },  { 24, 5, false },
        { 5, 18, true }, { 5, 19, false }, { 5, -5, true },  { 5, -11, false }, { 30, -5, false },
    };
    for (const view_case& c : cases) {
        auto g = pool_game();
        int e = spawn(*g, c.col, c.row, 0.0, 0.0, g->tile_table.roles.smack, 100, -1, 1);
        update_effects(*g);
        EXPECT_EQ(g->effects[e].active == -1, c.stays) << c.col << ", " << c.row;
    }
}

TEST(EffectUpdate, TileClockWrapsAt1860)
{
    auto g = pool_game();
    // The clock takes the values 0 to 1859, so the second call is the one that wraps.
    g->tile_table.tile_clock = 1858;
    age_effects(*g);
    EXPECT_EQ(g->tile_table.tile_clock, 1859);
    age_effects(*g);
    EXPECT_EQ(g->tile_table.tile_clock, 0);
}

TEST(EffectUpdate, AirBubblePlacedByTheSwimmingHeading)
{
    // dx and dy are where the bubble appears relative to the hero's own position, for swimming
    // angles within a circle of 256 steps.
    struct bubble_case {
        int angle;
        double dx, dy;
    } cases[] = {
        { 0, -16, 32 },  { 32, -32, 48 }, { 48, -16, 16 }, { 64, -16, 16 }, { 80, -16, 0 },  { 112, 0, 0 },
        { 144, 16, 0 },  { 176, 16, 16 }, { 192, 16, 16 }, { 208, 16, 32 }, { 240, 16, 32 },
    };
    for (const bubble_case& c : cases) {
        auto g = pool_game();
        player_record& p = g->player;
        p.col = 5;
        p.row = 5;
        p.x_off = 20.0;
        p.y_off = 10.0;
        p.swim_angle = c.angle;
        int e = spawn_air_bubble(g->sprite_bank, p, g->tile_table, g->effects);
        // A negative result is no slot, so the test must stop here before using it as an index.
        ASSERT_GE(e, 0);
        const effect_record& b = g->effects[e];
        int half = rle_width(g->sprite_bank, g->tile_table.roles.bubble) / 2;
        // Compared in map pixels, since the bubble may land in another cell than the hero. Half
        // the sprite's width is taken off to centre it on the point.
        EXPECT_DOUBLE_EQ(b.col * 32 + b.x_off, 5 * 32 + 20.0 + c.dx - half) << c.angle;
        EXPECT_DOUBLE_EQ(b.row * 32 + b.y_off, 5 * 32 + 10.0 + c.dy) << c.angle;
        EXPECT_TRUE(b.sprite == g->tile_table.roles.bubble || b.sprite == g->tile_table.roles.bubble + 1);
    }
}

TEST(EffectUpdate, BumpedBlockRisesAndSettles)
{
    bumped_block_record b{};
    b.active = -1;
    // The first call leaves the block at rest (t = 0), the 21st lifts it the full 15 pixels, and
    // the 40th is the last before it goes inactive. Negative dy is up.
    for (int t = 0; t < 40; t++) {
        advance_bumped_block(b);
        EXPECT_DOUBLE_EQ(b.dy, -std::sin(t * pi / 40.0) * 15.0);
        EXPECT_EQ(b.active, t < 39 ? -1 : 0);
    }
}

TEST(EffectUpdate, SwitchBlocksToggleTheirColourOnly)
{
    auto rows = std::vector<std::string>(3, std::string(4, '.'));
    rows[0] = "OFG.";
    rows[2] = "FO.S";
    auto g = hero_game(rows, 0, 1, 0.0, 0.0);
    // The switch at column 3, row 2 is bumped and swaps O and F across the whole map, while G
    // keeps its state.
    hit_switch_block(g->level_map, g->tile_table, 3, 2, legend_cell('S'), g->bumped_block);
    EXPECT_EQ(g->bumped_block.active, -1);
    EXPECT_EQ(g->bumped_block.col, 3);
    EXPECT_EQ(g->bumped_block.row, 2);
    EXPECT_EQ(g->level_map.rows[0][0], legend_cell('F'));
    EXPECT_EQ(g->level_map.rows[0][1], legend_cell('O'));
    EXPECT_EQ(g->level_map.rows[0][2], legend_cell('G'));
    EXPECT_EQ(g->level_map.rows[2][0], legend_cell('O'));
    EXPECT_EQ(g->level_map.rows[2][1], legend_cell('F'));
    toggle_switch_blocks(g->level_map, g->tile_table, 1);   // green
    EXPECT_EQ(g->level_map.rows[0][2], sprite_index("dotted outline green.bmp"));
    EXPECT_EQ(g->level_map.rows[0][0], legend_cell('F'));
}

TEST(EffectUpdate, CratesBreakIntoPlanksAndTheirContent)
{
    // Entry k is what the crate picture at offset k leaves behind, so this order must follow the
    // order of the crate sprites.
    const char* content[13] = { "empty space.bmp", "apple little 1.bmp", "bananas 1.bmp", "grapes 1.bmp",
                                "watermelon 1.bmp", "coffee 1.bmp", "heart 1.bmp", "air bubble 1.bmp",
                                "bomb powerup.bmp", "gun.bmp", "checkpoint.bmp", "talkblock.bmp", "antidote.bmp" };
    for (int k = 0; k < 13; k++) {
        auto g = pool_game();
        int32_t crate = g->tile_table.roles.crate + k;
        g->level_map.rows[4][6] = crate;
        break_crate(6, 4, crate, g->level_map, g->tile_table, g->effects, g->sprite_bank);
        EXPECT_EQ(g->level_map.rows[4][6], sprite_index(content[k])) << "crate offset " << k;
        int planks = 0;
        // The pool is new for each crate, so every active slot here is a piece of this one.
        for (const effect_record& e : g->effects) {
            if (e.active != -1) continue;
            planks++;
            EXPECT_EQ(e.sprite, g->tile_table.roles.plank);
            EXPECT_DOUBLE_EQ(e.x_off, 16.0);
            EXPECT_GE(e.param, 8);
            EXPECT_LE(e.param, 15);
            EXPECT_LT(e.vy, 0.0);                 // every piece leaves upward
            // The widest sideways speed is 2.5 * 3 / 4 = 1.875 times cos 45 degrees, about 1.33;
            // the 1e-9 absorbs rounding.
            EXPECT_LE(std::fabs(e.vx), 2.5 * 3.0 / 4.0 * std::cos(45 * pi / 180.0) + 1e-9);
            EXPECT_GE(e.spin, -5.0);
            EXPECT_LE(e.spin, 5.0);
        }
        EXPECT_EQ(planks, 10);
    }

    auto full = pool_game();
    // With every slot taken no plank can be added, and the crate must still turn into its content.
    for (effect_record& e : full->effects) e.active = -1;
    int32_t crate = full->tile_table.roles.crate + 6;
    full->level_map.rows[4][6] = crate;
    break_crate(6, 4, crate, full->level_map, full->tile_table, full->effects, full->sprite_bank);
    EXPECT_EQ(full->level_map.rows[4][6], sprite_index("heart 1.bmp"));
}

TEST(EffectUpdate, BodiesOverlapShareAPixel)
{
    // A box is column, row, offsets, width and height. Ten pixels from 0 cover 0 to 9, so a box at
    // 9 overlaps and one at 10 only touches. Across cells, 29 + 3 ends right at pixel 32 and
    // misses, while 29 + 4 shares it.
    struct overlap_case {
        box_record a, b;
        bool overlap;
    } cases[] = {
        { { 0, 0, 0.0, 0.0, 10, 10 }, { 0, 0, 9.0, 9.0, 5, 5 }, true },
        { { 0, 0, 0.0, 0.0, 10, 10 }, { 0, 0, 10.0, 0.0, 5, 5 }, false },
        { { 0, 0, 0.0, 0.0, 10, 10 }, { 0, 0, 0.0, 10.0, 5, 5 }, false },
        { { 1, 1, 0.0, 0.0, 32, 32 }, { 0, 0, 31.9, 31.9, 2, 2 }, true },   // 32*0 + 31.9 truncates to 31
        { { 1, 0, 0.0, 0.0, 4, 4 }, { 0, 0, 29.0, 0.0, 3, 4 }, false },
        { { 1, 0, 0.0, 0.0, 4, 4 }, { 0, 0, 29.0, 0.0, 4, 4 }, true },
    };
    for (const overlap_case& c : cases) {
        EXPECT_EQ(bodies_overlap(c.a, c.b), c.overlap);
        // The answer must not depend on which body comes first.
        EXPECT_EQ(bodies_overlap(c.b, c.a), c.overlap);
    }
}

TEST(EffectUpdate, HurtPlayer)
{
    // Direction 1 throws the hero left, 2 throws him right, and 0 leaves his speed alone. The
    // damage of 30 is the same in each case, so a health of 120 means he started with 150.
    struct hurt_case {
        int direction, invulnerable;
        double vx, vy;
        int8_t invulnerable_after;
    } cases[] = { { 1, -1, -2.0, -1.0, -1 }, { 2, 0, 2.0, -1.0, 0 }, { 0, -1, 0.5, 0.25, -1 } };
    for (const hurt_case& c : cases) {
        auto g = pool_game();
        player_record& p = g->player;
        p.vx = 0.5;
        p.vy = 0.25;
        // A cartwheel is put under way so that the zero expected below shows the hit breaking it
        // off.
        p.cartwheel = 13;
        hurt_player(c.direction, 30, c.invulnerable, p, g->status_panel, g->panel_content, g->camera, g->sprite_bank.rle, g->tile_table);
        EXPECT_EQ(p.vx, c.vx);
        EXPECT_EQ(p.vy, c.vy);
        EXPECT_EQ(p.health, 120);
        EXPECT_EQ(p.cartwheel, 0);
        EXPECT_EQ(p.invulnerable, c.invulnerable_after);
        if (c.invulnerable == -1) {
            EXPECT_EQ(p.invulnerable_ticks, 125);
        }
    }
}

TEST(EffectUpdate, PressedSpringsShowTheirPicturesBackInTurn)
{
    for (int dir = 0; dir < 4; dir++) {
        auto g = pool_game();
        const role_slots& r = g->tile_table.roles;
        // The order must match the numbering of spring_dir: 0 up, 1 down, 2 left, 3 right.
        const int32_t role[4] = { r.spring_up, r.spring_down, r.spring_left, r.spring_right };
        tile_table_record& t = g->tile_table;
        t.spring_active[3] = -1;
        t.spring_dir[3] = dir;
        t.spring_col[3] = 7;
        t.spring_row[3] = 6;
        t.spring_ticks[3] = 0;
        g->level_map.rows[6][7] = role[dir] + 1;
        for (int tick = 1; tick <= 46; tick++) {
            age_effects(*g);
            // The pressed picture (+1) shows through tick 14, +2 from 15 to 29, +1 again from 30
            // to 44, and the resting picture from 45, when the slot is also freed. Tick 46 checks
            // that it stays that way.
            int32_t expected = tick < 15 ? role[dir] + 1 : tick < 30 ? role[dir] + 2 : tick < 45 ? role[dir] + 1 : role[dir];
            ASSERT_EQ(g->level_map.rows[6][7], expected) << "direction " << dir << " tick " << tick;
            EXPECT_EQ(t.spring_active[3] != 0, tick < 45) << "tick " << tick;
        }
    }
}

TEST(EffectUpdate, SwimmerReleasesBubblesOnlyEvery25thTick)
{
    auto g = pool_game();
    g->player.in_water = -1;
    int spawned = 0;
    for (int32_t tick = 0; tick < 2500; tick++) {
        g->tick_count = tick;
        // The pool is emptied before each tick, so an active slot afterwards can only be a bubble
        // released in that tick.
        for (effect_record& e : g->effects) e.active = 0;
        age_effects(*g);
        bool any = false;
        for (const effect_record& e : g->effects) any |= e.active == -1;
        if (any) {
            EXPECT_EQ(tick % 25, 0) << tick;
            spawned++;
        }
    }
    // 2500 ticks hold 100 multiples of 25, and one in four gives about 25 bubbles. The limits are
    // wide because the release is random.
    EXPECT_GT(spawned, 5);
    EXPECT_LT(spawned, 60) << "about one in four of the 100 chances";
    // The last tick above, 2499, was no multiple of 25, so the pool is empty here. Tick 0 is one,
    // so only being out of the water holds the bubbles back, and 40 tries make a lucky pass very
    // unlikely.
    g->player.in_water = 0;
    g->tick_count = 0;
    for (int i = 0; i < 40; i++) age_effects(*g);
    for (const effect_record& e : g->effects) EXPECT_EQ(e.active, 0);
}
