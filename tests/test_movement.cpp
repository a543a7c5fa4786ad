// The hero's movement over whole ticks on small maps, and the movement
// step's parts where they show a rule more plainly.
#include <gtest/gtest.h>

#include <algorithm>

#include "hero_helpers.h"
#include "player/movement.h"

namespace {

// Eight rows of open air over a floor of the given character; the hero
// stands at column 3, row 5 (his feet on row 7's top).
std::vector<std::string> room_over(char floor)
{
    // Rows 0 to 6 are air and row 7 is the floor, whose top lies at 7 * 32 = 224. The hero's y is
    // 5 * 32 + 19 = 179 and his feet are 45 pixels lower, at 224 exactly.
    std::vector<std::string> rows(7, std::string(40, '.'));
    rows.push_back(std::string(40, floor));
    return rows;
}

std::unique_ptr<game> standing_on(char floor)
{
    auto g = hero_game(room_over(floor), 3, 5, 0.0, 19.0);
    tick_with(*g, {});   // the first tick's gravity reaches the floor on the second
    tick_with(*g, {});
    return g;
}

}  // namespace

TEST(Movement, StandingStillStaysPut)
{
    auto g = standing_on('#');
    for (int i = 0; i < 50; i++) tick_with(*g, {});
    EXPECT_DOUBLE_EQ(hero_y(*g), 5 * 32 + 19.0);
    EXPECT_DOUBLE_EQ(hero_x(*g), 3 * 32 + 0.0);
    EXPECT_EQ(g->player.on_ground, -1);
    // One tick's gravity is left over after each landing. If it were not cleared on contact, fifty
    // ticks would have built up a speed of more than 3.
    EXPECT_DOUBLE_EQ(g->player.vy, 0.075);
}

// Walking right from rest: 0.1 more each tick up to exactly 2.0 on the 20th
// tick (the summed tenths would come to a hair above 2.0, which the floor
// would trim by 0.1 every tick), then 2.0 pixels a tick.
TEST(Movement, WalkFromRest)
{
    auto g = standing_on('#');
    double x0 = hero_x(*g);
    // The new speed already counts in the tick that sets it, so the distance after k ticks is 0.1
    // * (1 + ... + k). For k = 19 that is 0.1 * 190 = 19.0, the base of the formula in the next
    // loop.
    for (int k = 1; k <= 19; k++) {
        tick_with(*g, { KEY_RIGHT });
        EXPECT_NEAR(g->player.vx, 0.1 * k, 1e-9) << "tick " << k;
        EXPECT_NEAR(hero_x(*g) - x0, 0.1 * k * (k + 1) / 2, 1e-9) << "tick " << k;
    }
    for (int k = 20; k <= 30; k++) {
        tick_with(*g, { KEY_RIGHT });
        // Compared exactly, not nearly: a speed a hair above 2.0 would be trimmed by the floor.
        EXPECT_EQ(g->player.vx, 2.0) << "tick " << k;
        EXPECT_NEAR(hero_x(*g) - x0, 19.0 + 2.0 * (k - 19), 1e-9) << "tick " << k;
    }
    EXPECT_DOUBLE_EQ(hero_y(*g), 5 * 32 + 19.0);
    // Released on the ground: friction of 0.2 a tick stops him within
    // ceil(2.0 / 0.2) = 10 ticks.
    for (int k = 1; k <= 9; k++) tick_with(*g, {});
    EXPECT_GT(g->player.vx, 0.0);
    tick_with(*g, {});
    // On the tenth tick the speed left is no larger than the friction, so it becomes exactly 0 and
    // does not turn round.
    EXPECT_EQ(g->player.vx, 0.0);
}

TEST(Movement, JumpArcWithAndWithoutTheCut)
{
    struct arc_case {
        const char* what;
        int held_ticks;
        double rise;   // from the rules: -4.0 then +0.075 a tick held, +0.225 released
        double vy_step_while_rising;
    } cases[] = {
        { "jump held all the way", 200, 108.675, 0.075 },
        { "jump released after one tick", 1, 40.225, 0.225 },
    };
    for (const arc_case& c : cases) {
        auto g = standing_on('#');
        double y0 = hero_y(*g), top = y0;
        double previous_vy = 0;
        bool landed = false;
        for (int t = 0; t < 200 && !landed; t++) {
            if (t < c.held_ticks) {
                tick_with(*g, { KEY_LCONTROL });
            } else {
                tick_with(*g, {});
            }
            // y grows downwards, so the highest point is the smallest value.
            top = std::min(top, hero_y(*g));
            if (t == 0) {
                EXPECT_DOUBLE_EQ(g->player.vy, -3.925) << c.what;
            }
            // By the sixth tick both jumps are still rising and the short one has long been
            // released, so the change in vy shows gravity alone or gravity with the cut.
            if (t == 5) {
                EXPECT_NEAR(g->player.vy - previous_vy, c.vy_step_while_rising, 1e-9) << c.what;
            }
            previous_vy = g->player.vy;
            // The hero starts on the ground, so the first tick is not taken for the landing.
            landed = t > 0 && g->player.on_ground == -1;
        }
        EXPECT_NEAR(y0 - top, c.rise, 1e-9) << c.what;
        EXPECT_TRUE(landed) << c.what;
        EXPECT_DOUBLE_EQ(hero_y(*g), y0) << c.what;
    }
}

TEST(Movement, IceAcceleratesSlowlyAndKeepsTheSpeed)
{
    auto g = standing_on('I');
    double x0 = hero_x(*g);
    for (int k = 1; k <= 10; k++) tick_with(*g, { KEY_RIGHT });
    EXPECT_NEAR(g->player.vx, 0.25, 1e-12);
    EXPECT_EQ(g->player.on_ice, -1);
    for (int k = 1; k <= 10; k++) tick_with(*g, {});
    EXPECT_NEAR(g->player.vx, 0.25, 1e-12);   // no friction on ice
    // While accelerating he covers 0.025 * (1 + ... + 10) = 1.375 pixels, then ten ticks at 0.25
    // add 2.5, which makes 3.875.
    EXPECT_NEAR(hero_x(*g) - x0, 0.025 * 55 + 0.25 * 10, 1e-9);
}

TEST(Movement, ConveyorsCarryTheHero)
{
    struct conveyor_case {
        char floor;
        double per_tick;
    } cases[] = { { '>', 1.0 }, { '<', -1.0 } };
    for (const conveyor_case& c : cases) {
        auto g = standing_on(c.floor);
        double x0 = hero_x(*g);
        for (int k = 0; k < 10; k++) tick_with(*g, {});
        EXPECT_NEAR(hero_x(*g) - x0, 10 * c.per_tick, 1e-9) << c.floor;
        // The belt moves the hero's position and leaves his own speed at 0, so friction has
        // nothing to slow.
        EXPECT_DOUBLE_EQ(g->player.vx, 0.0) << c.floor;
    }
}

TEST(Movement, BlockedSidewaysMovesNotEvenOnAConveyor)
{
    auto g = hero_game(room_over('#'), 3, 5, 10.0, 19.0);
    player_record& p = g->player;
    // The belt flag and the contact bits are set by hand and move_player is called alone, so no
    // walls have to be built. A belt to the right adds 1.0 to the hero's own speed; with both side
    // bits set he moves 0.5 + 1.0 = 1.5.
    p.on_conveyor_right = -1;
    struct block_case {
        int contact;
        double vx, moved;
    } cases[] = {
        { 1 | 2 | 4, 0.5, 0.0 },   // right blocked, moving right
        { 1 | 2 | 4, 0.0, 1.0 },   // right blocked, standing: the left bit lets the conveyor carry him
        { 1 | 2 | 8, -0.5, 0.0 },  // left blocked, moving left
        { 1 | 2 | 4 | 8, 0.5, 1.5 },
    };
    for (const block_case& c : cases) {
        // move_player changes the position, so each case puts the hero back at the same place
        // first.
        p.col = 3;
        p.x_off = 10.0;
        p.vx = c.vx;
        p.contact = (int8_t)c.contact;
        move_player(*g);
        EXPECT_NEAR(hero_x(*g) - (3 * 32 + 10.0), c.moved, 1e-12) << "contact " << c.contact << " vx " << c.vx;
    }
}

TEST(Movement, RopeClimb)
{
    std::vector<std::string> rows = {
        "....R....",
        "....R....",
        "....R....",
        "....R....",
        "....R....",
        "#########",
    };
    auto g = hero_game(rows, 4, 3, 4.0, 19.0);
    player_record& p = g->player;
    tick_with(*g, {});   // touching a rope grabs it
    EXPECT_EQ(p.climbing, -1);
    // Grabbing the rope pulls the hero from offset 4.0 to 7.0 within the rope's column.
    EXPECT_DOUBLE_EQ(p.x_off, 7.0);
    double y0 = hero_y(*g);
    tick_with(*g, {});
    EXPECT_DOUBLE_EQ(hero_y(*g), y0);   // hanging: no gravity
    for (int k = 1; k <= 10; k++) tick_with(*g, { KEY_UP });
    // Climbing is 1.5 pixels a tick both ways: ten ticks up make 15, and four down bring him back
    // to 9 above the start. The height changes directly while vy stays 0.
    EXPECT_DOUBLE_EQ(hero_y(*g), y0 - 15.0);
    EXPECT_DOUBLE_EQ(p.vy, 0.0);
    EXPECT_EQ(p.frame, 1);   // clock 10: the second climbing frame
    for (int k = 1; k <= 4; k++) tick_with(*g, { KEY_DOWN });
    EXPECT_DOUBLE_EQ(hero_y(*g), y0 - 9.0);
    // Down to the floor: the landing lets go of the rope.
    for (int k = 0; k < 20; k++) tick_with(*g, { KEY_DOWN });
    EXPECT_EQ(p.climbing, 0);
    EXPECT_EQ(p.on_ground, -1);
    EXPECT_DOUBLE_EQ(hero_y(*g), 3 * 32 + 19.0);
}

TEST(Movement, CannonHoldsTheHeroThenFiresHim)
{
    std::vector<std::string> rows = {
        "........",
        "........",
        "...C....",
        "########",
    };
    // His feet start at 18.5 + 45 = 63.5, half a pixel above the cannon's row at 64, so one tick
    // at speed 1.0 is enough to touch it.
    auto g = hero_game(rows, 3, 0, 0.0, 18.5);
    player_record& p = g->player;
    p.vy = 1.0;
    tick_with(*g, {});   // falls into the cannon base
    ASSERT_EQ(p.in_cannon, -1);
    EXPECT_EQ(p.col, 3);
    // The hero sits one row above the cannon's base: his own row is 1 while cannon_row is 2. The
    // offsets are the same wherever he came in.
    EXPECT_EQ(p.row, 1);
    EXPECT_DOUBLE_EQ(p.x_off, 9.0);
    EXPECT_DOUBLE_EQ(p.y_off, 10.0);
    EXPECT_EQ(p.cannon_col, 3);
    EXPECT_EQ(p.cannon_row, 2);
    // A copy from the moment of capture; twenty ticks without the jump key must change none of
    // these fields.
    player_record held = p;
    for (int k = 0; k < 20; k++) tick_with(*g, {});
    EXPECT_EQ(p.col, held.col);
    EXPECT_DOUBLE_EQ(p.y_off, held.y_off);
    EXPECT_DOUBLE_EQ(p.vx, held.vx);
    EXPECT_DOUBLE_EQ(p.vy, held.vy);
    EXPECT_EQ(p.frame, held.frame);

    p.cannon_angle = 64;
    tick_with(*g, { KEY_LCONTROL });
    // Fired right at 7: seated at y_off 64 - 45 = 19 with vy exactly 0, so no
    // floor is met this tick and no friction applies; the next tick lands him
    // on two floor cells, each taking 0.1 off a speed above walking speed, and
    // ground friction follows.
    EXPECT_EQ(p.in_cannon, 0);
    EXPECT_NEAR(hero_x(*g), 3 * 32 + 9.0 + 7.0, 1e-9);
    EXPECT_DOUBLE_EQ(p.y_off, 19.0);
    EXPECT_NEAR(p.vx, 7.0, 1e-9);
    EXPECT_EQ(p.facing, 2);
    tick_with(*g, {});
    EXPECT_EQ(p.on_ground, -1);
    // The two floor cells take 0.1 each before the move, so he travels 6.8; the friction of 0.2f
    // comes off after it and shows in vx alone.
    EXPECT_NEAR(hero_x(*g), 3 * 32 + 9.0 + 7.0 + 6.8, 1e-9);
    EXPECT_NEAR(p.vx, 6.8 - (double)0.2f, 1e-9);
}

TEST(Movement, CeilingNudge)
{
    struct nudge_case {
        const char* what;
        const char* ceiling;
        std::initializer_list<int> keys;
        double x_off[4], y[4];
    } cases[] = {
        { "open left, solid right: nudged left until the box fits", "..#...", {},
          { 14.0, 13.0, 12.0, 12.0 }, { 33.0, 33.0, 33.0, 31.0 } },
        { "holding right: the ceiling stops him", "..#...", { KEY_RIGHT },
          { 15.1, 15.3, 15.6, 16.0 }, { 32.0, 32.075, 32.225, 32.45 } },
        { "solid left, open right: nudged right", ".#....", {},
          { 16.0, 17.0, 18.0, 19.0 }, { 33.0, 33.0, 33.0, 33.0 } },
    };
    for (const nudge_case& c : cases) {
        std::vector<std::string> rows = { c.ceiling, "......", "......", "......", "######" };
        auto g = hero_game(rows, 1, 1, 15.0, 1.0);
        g->player.vy = -2.0;
        for (int t = 0; t < 4; t++) {
            tick_with(*g, c.keys);
            SCOPED_TRACE(testing::Message() << c.what << ", tick " << t);
            EXPECT_NEAR(hero_x(*g), 32 + c.x_off[t], 1e-9);
            EXPECT_NEAR(hero_y(*g), c.y[t], 1e-9);
        }
    }
}

TEST(Movement, FrictionAndDragUseSinglePrecisionConstants)
{
    player_record p{};
    controls_record none{};
    p.on_ground = -1;
    p.vx = 1.0;
    apply_player_forces(p, none, false);
    // The widened 0.2f is slightly more than the double 0.2, and the comparison is exact, so a
    // constant written in double precision would fail here.
    EXPECT_EQ(p.vx, 1.0 - (double)0.2f);
    EXPECT_EQ(p.vy, 0.075);

    p.on_ground = 0;   // no air friction
    p.vx = -1.0;
    apply_player_forces(p, none, false);
    EXPECT_EQ(p.vx, -1.0);

    struct drag_case {
        double vx, vy, vx_after, vy_after;
    } cases[] = {
        { 0.5, 0.0, 0.5 - (double)0.01f, 0.0 },
        { 0.005, -0.005, 0.0, 0.0 },
        { -0.5, 2.5, -0.5 + (double)0.01f, 2.0 - (double)0.01f - 0.04 },
        { 0.0, -1.5, 0.0, -1.5 + (double)0.01f + 0.04 },
    };
    for (const drag_case& c : cases) {
        player_record s{};
        s.in_water = -1;
        s.swim_speed_x = s.swim_speed_y = 1.0;
        s.vx = c.vx;
        s.vy = c.vy;
        apply_player_forces(s, none, false);
        EXPECT_EQ(s.vx, c.vx_after) << c.vx;
        EXPECT_EQ(s.vy, c.vy_after) << c.vy;
    }
    // A stroke under way skips the drag on its axis.
    player_record s{};
    s.in_water = -1;
    s.swim_speed_x = s.swim_speed_y = 1.0;
    s.vx = 0.5;
    controls_record right{};
    right.right = -1;
    apply_player_forces(s, right, false);
    // The speed is quite unchanged: this step adds no push for the held key either.
    EXPECT_EQ(s.vx, 0.5);
}

TEST(Movement, JumpCutNeedsTheJumpReleased)
{
    struct cut_case {
        bool held;
        int8_t in_water;
        double vy, vy_after;
    } cases[] = {
        { false, 0, -3.0, -3.0 + 0.075 + 0.15 }, { true, 0, -3.0, -3.0 + 0.075 },
        { false, 0, -4.05, -4.05 + 0.075 + 0.15 }, { false, 0, -4.1, -4.1 + 0.075 },
        { false, -1, -0.5, -0.5 + (double)0.01f },
    };
    for (const cut_case& c : cases) {
        player_record p{};
        p.jumping = -1;
        p.in_water = c.in_water;
        p.swim_speed_x = p.swim_speed_y = 1.0;
        p.vy = c.vy;
        apply_player_forces(p, controls_record{}, c.held);
        EXPECT_EQ(p.vy, c.vy_after) << c.vy << (c.held ? " held" : " released");
    }
}

TEST(Movement, CartwheelLasts64TicksAtThreePixels)
{
    player_record p{};
    p.facing = 1;
    p.cartwheel = 1;
    p.vx = -3.0;
    int calls = 0;
    // The limit of 100 turns a cartwheel that never ends into a failed count instead of a hanging
    // test.
    while (p.cartwheel > 0 && calls < 100) {
        animate_player(p);
        apply_player_forces(p, controls_record{}, false);
        calls++;
        // The speed is checked only while the cartwheel is still under way after the calls, so the
        // one that ends it may leave another value.
        if (p.cartwheel > 0) {
            EXPECT_EQ(p.vx, -3.0);
        }
    }
    EXPECT_EQ(calls, 64);
}

TEST(Movement, AnimationFrames)
{
    struct frame_case {
        const char* what;
        int8_t facing, on_ground, weapon, last_fired, fire_pose;
        double anim_clock, vx, vy;
        int idle_ticks;
        int frame;
    } cases[] = {
        { "walking right, first step", 2, -1, 0, 0, 0, 0.0, 2.0, 0.0, 0, 8 },
        { "walking left, third step", 1, -1, 0, 0, 0, 28.0, -2.0, 0.0, 0, 3 },
        { "walking right, sixth step", 2, -1, 0, 0, 0, 75.0, 2.0, 0.0, 0, 11 },
        { "clock past 105 gives 4", 1, -1, 0, 0, 0, 104.0, -2.0, 0.0, 0, 4 },
        { "standing idle", 1, -1, 0, 0, 0, 0.0, 0.0, 0.0, 5, 1 },
        { "in the air", 2, 0, 0, 0, 0, 0.0, 0.0, 0.5, 0, 10 },
        { "rising", 2, 0, 0, 0, 0, 0.0, 0.0, -1.0, 0, 13 },
        { "rising with the gun", 1, 0, 2, 0, 0, 0.0, 0.0, -1.0, 0, 3 },
        { "throwing a bomb", 1, -1, 1, 1, 5, 0.0, 0.0, 0.0, 0, 7 },
        { "fired the gun: no throwing pose", 1, -1, 2, 2, 5, 0.0, 0.0, 0.0, 5, 1 },
        { "front view", 5, -1, 0, 0, 0, 0.0, 0.0, 0.0, 0, 0 },
        { "back view", 6, -1, 0, 0, 0, 0.0, 0.0, 0.0, 0, -1 },
    };
    for (const frame_case& c : cases) {
        player_record p{};
        p.facing = c.facing;
        p.on_ground = c.on_ground;
        p.weapon = c.weapon;
        p.last_fired = c.last_fired;
        p.fire_pose_ticks = c.fire_pose;
        p.anim_clock = c.anim_clock;
        p.vx = c.vx;
        p.vy = c.vy;
        p.idle_ticks = c.idle_ticks;
        animate_player(p);
        EXPECT_EQ(p.frame, c.frame) << c.what;
    }
}

TEST(Movement, LongRestTurnsTheHeroToTheFront)
{
    player_record p{};
    p.facing = 1;
    p.on_ground = -1;
    p.idle_ticks = 1000;
    // This is the speed that standing on a floor leaves behind, so it must still count as being at
    // rest.
    p.vy = 0.075;
    animate_player(p);
    EXPECT_EQ(p.facing, 5);
    // The old direction is kept because start_jump turns the hero back to it when he leaves the
    // front view.
    EXPECT_EQ(p.saved_facing, 1);
    EXPECT_EQ(p.frame, 0);

    player_record q{};
    q.facing = 2;
    q.idle_ticks = 1000;
    q.vx = 0.5;   // still sliding: the count starts again
    animate_player(q);
    EXPECT_EQ(q.facing, 2);
    EXPECT_EQ(q.idle_ticks, 0);
}

TEST(Movement, IciclesAheadDropAllAtOnce)
{
    std::vector<std::string> rows(14, std::string(12, '.'));
    // Three icicles lie within reach and two above it, so the test sees both that one call drops
    // several and that it stops in time.
    for (int r : { 0, 1, 3, 8, 10 }) rows[r][7] = 'i';
    rows.push_back(std::string(12, '#'));
    auto g = hero_game(rows, 4, 11, 0.0, 19.0);
    g->player.vx = 1.0;
    drop_icicles_ahead(*g);
    // Column 4 + 3 = 7, rows 10 down to 2: the icicles at rows 3, 8 and 10 fall.
    int falling = 0;
    // Each falling icicle has its own effect slot, and its map cell is emptied at the same moment,
    // so it is never both on the map and in the air.
    for (const effect_record& e : g->effects)
        if (e.active == -1 && e.sprite == g->tile_table.roles.icicle_falling) falling++;
    EXPECT_EQ(falling, 3);
    EXPECT_EQ(g->level_map.rows[3][7], g->tile_table.roles.empty_space);
    EXPECT_EQ(g->level_map.rows[10][7], g->tile_table.roles.empty_space);
    EXPECT_EQ(g->level_map.rows[1][7], legend_cell('i'));
    EXPECT_EQ(g->level_map.rows[0][7], legend_cell('i'));

    g->player.vx = 0.0;   // standing still drops nothing
    // The new icicle hangs at row 5, well within reach, so the hero's speed of 0 is the one thing
    // that keeps it there.
    g->level_map.rows[5][7] = legend_cell('i');
    drop_icicles_ahead(*g);
    EXPECT_EQ(g->level_map.rows[5][7], legend_cell('i'));
}

TEST(Movement, StartJump)
{
    struct start_case {
        int8_t facing, saved, facing_after;
    } cases[] = { { 5, 0, 2 }, { 6, 1, 1 }, { 1, 2, 1 }, { 2, 0, 2 } };
    for (const start_case& c : cases) {
        player_record p{};
        p.facing = c.facing;
        p.saved_facing = c.saved;
        p.climbing = -1;
        start_jump(p);
        // Exactly -4.0, because gravity is added later in the tick; after a whole tick the speed
        // is -3.925.
        EXPECT_EQ(p.vy, -4.0);
        EXPECT_EQ(p.jumping, -1);
        EXPECT_EQ(p.climbing, 0);
        EXPECT_EQ(p.facing, c.facing_after);
    }
}
