// The per-tick controls: steering, accelerations, latches, the cannon and the
// global keys.
#include <gtest/gtest.h>

#include <cstdio>

#include "hero_helpers.h"
#include "app/main_loop.h"
#include "player/controls.h"
#include "base/headless_host.h"

namespace {

// Open air over a floor; the hero stands on it at column 2, row 1.
const std::vector<std::string> flat_map = {
    "..........",
    "..........",
    "..........",
    "##########",
};

// Flags in these records use -1 for set and 0 for clear. on_ground is set by hand, so a test can
// read the controls at once without first running a tick that would find the floor.
std::unique_ptr<game> standing_hero()
{
    auto g = hero_game(flat_map, 2, 1, 0.0, 19.0);
    g->player.on_ground = -1;
    return g;
}

// Plays one tick of input. The latches live in the game and not in key[], so two calls in a row
// with the same key count as one long press even though the keys are let go in between. A call
// with an empty list is the tick that shows a release.
void read_with(game& g, std::initializer_list<int> codes)
{
    hold_keys(codes);
    read_controls(g);
    release_all_keys();
}

// A headless host under which the pause screen ends as soon as it is shown:
// at its first two keyboard polls P is let go and pressed again.
struct quick_pause_host {
    // The poll callback captures this and the host is installed by reference, so an object of this
    // type has to stay where it was built until its destructor removes the host.
    headless_host host;
    // Starting at 2 means no scripted polls are pending: key[KEY_P] is left as the test set it
    // until a first frame has been presented.
    int frames_seen = 0, polls_since_shown = 2;
    quick_pause_host()
    {
        host.on_poll = [this](headless_host& h) {
            // A rise in the frame count is the sign that a screen was shown, and it restarts the
            // two-poll script.
            if (h.frames_presented > frames_seen) {
                frames_seen = h.frames_presented;
                polls_since_shown = 0;
            }
            // The post-increment makes the first poll after a frame write 0 and the second write
            // 1. Later polls leave P alone, so it stays down when the pause ends, as it would
            // under a finger.
            if (polls_since_shown < 2) key[KEY_P] = polls_since_shown++ == 0 ? 0 : 1;
        };
        install_headless_host(host);
    }
    ~quick_pause_host() { remove_headless_host(host); }
};

// One step of one steering rule: the aim before and the aim expected after a single call of
// steer_angle.
struct steer_case {
    const steer_rule* rule;
    const char* name;
    int from, to;
};

// The rows sit on both sides of each point where a rule changes direction or stops. Cannon up, for
// instance, turns 128 down to 127 but 129 up to 130, so both halves reach straight up by the short
// way. Results such as 256 and -1 are intended: steer_angle does not wrap, and the wrap into
// 0..255 shows only in the aim limit test, which goes through read_controls.
const steer_case steer_cases[] = {
    { &cannon_up, "cannon up", 0, 0 },          { &cannon_up, "cannon up", 1, 0 },
    { &cannon_up, "cannon up", 128, 127 },      { &cannon_up, "cannon up", 129, 130 },
    { &cannon_up, "cannon up", 255, 256 },      { &cannon_down_on_ground, "down on ground", 0, 1 },
    { &cannon_down_on_ground, "down on ground", 63, 64 },
    { &cannon_down_on_ground, "down on ground", 64, 64 },
    { &cannon_down_on_ground, "down on ground", 192, 192 },
    { &cannon_down_on_ground, "down on ground", 193, 192 },
    { &cannon_down_in_air, "down in air", 127, 128 }, { &cannon_down_in_air, "down in air", 128, 128 },
    { &cannon_down_in_air, "down in air", 129, 128 }, { &cannon_right, "cannon right", 63, 64 },
    { &cannon_right, "cannon right", 64, 64 },  { &cannon_right, "cannon right", 65, 64 },
    { &cannon_right, "cannon right", 191, 190 }, { &cannon_right, "cannon right", 192, 193 },
    { &cannon_right, "cannon right", 255, 256 }, { &cannon_left, "cannon left", 0, -1 },
    { &cannon_left, "cannon left", 64, 63 },    { &cannon_left, "cannon left", 65, 66 },
    { &cannon_left, "cannon left", 192, 192 },  { &cannon_left, "cannon left", 193, 192 },
    { &swim_up, "swim up", 127, 128 },          { &swim_up, "swim up", 128, 128 },
    { &swim_up, "swim up", 255, 254 },          { &swim_down, "swim down", 0, 0 },
    { &swim_down, "swim down", 1, 0 },          { &swim_down, "swim down", 128, 129 },
    { &swim_down, "swim down", 255, 256 },      { &swim_right, "swim right", 63, 62 },
    { &swim_right, "swim right", 64, 65 },      { &swim_right, "swim right", 192, 192 },
    { &swim_right, "swim right", 193, 192 },    { &swim_left, "swim left", 63, 64 },
    { &swim_left, "swim left", 64, 64 },        { &swim_left, "swim left", 191, 190 },
    { &swim_left, "swim left", 192, 193 },
};

}  // namespace

TEST(Controls, SteeringTables)
{
    for (const steer_case& c : steer_cases)
        EXPECT_EQ(steer_angle(c.from, *c.rule), c.to) << c.name << " from " << c.from;
}

TEST(Controls, SidewaysAcceleration)
{
    enum surface { ground, ice, water, climbing };
    struct accel_case {
        surface on;
        int key_code;
        double vx, expected;
    } cases[] = {
        { ground, KEY_RIGHT, 0.0, 0.1 },    { ground, KEY_RIGHT, 1.95, 2.0 }, { ground, KEY_RIGHT, 2.05, 2.0 },
        { ground, KEY_RIGHT, 2.1, 2.0 },    { ground, KEY_RIGHT, 2.2, 2.2 },   { ground, KEY_RIGHT, 3.0, 3.0 },
        { ground, KEY_LEFT, 0.0, -0.1 },    { ground, KEY_LEFT, -2.1, -2.0 },  { ground, KEY_LEFT, -3.0, -3.0 },
        { ice, KEY_RIGHT, 0.0, 0.025 },     { ice, KEY_RIGHT, 1.99, 2.015 },   { ice, KEY_RIGHT, 2.1, 2.1 },
        { ice, KEY_LEFT, -1.99, -2.015 },   { water, KEY_RIGHT, 0.95, 1.05 },  { water, KEY_RIGHT, 1.0, 1.0 },
        { water, KEY_LEFT, 0.0, -0.1 },     { climbing, KEY_RIGHT, 0.5, 0.5 },
    };
    for (const accel_case& c : cases) {
        auto g = standing_hero();
        player_record& p = g->player;
        p.on_ice = c.on == ice ? -1 : 0;
        p.in_water = c.on == water ? -1 : 0;
        p.climbing = c.on == climbing ? -1 : 0;
        p.vx = c.vx;
        // Any nonzero count will do; it makes the reset to 0 visible.
        p.idle_ticks = 50;
        read_with(*g, { c.key_code });
        SCOPED_TRACE(testing::Message() << "surface " << c.on << " vx " << c.vx);
        EXPECT_NEAR(p.vx, c.expected, 1e-12);
        // Facing and the idle count follow the key even in rows where the speed does not change,
        // the climbing one included.
        EXPECT_EQ(p.facing, c.key_code == KEY_RIGHT ? 2 : 1);
        EXPECT_EQ(p.idle_ticks, 0);
    }
}

// The steps run on one game and depend on their order. In the third step Left is already up but
// its flag stays -1, because Right still holds the sideways axis; only the empty step clears both.
TEST(Controls, DirectionFlagsStayUntilTheirAxisIsReleased)
{
    auto g = standing_hero();
    controls_record& c = g->controls;
    struct step {
        std::initializer_list<int> keys;
        int32_t up, down, left, right;
    } steps[] = {
        { { KEY_LEFT }, 0, 0, -1, 0 },
        { { KEY_LEFT, KEY_RIGHT }, 0, 0, -1, -1 },
        { { KEY_RIGHT }, 0, 0, -1, -1 },
        { {}, 0, 0, 0, 0 },
        { { KEY_DOWN }, 0, -1, 0, 0 },
        { { KEY_UP, KEY_DOWN }, -1, -1, 0, 0 },
        { { KEY_UP }, -1, -1, 0, 0 },
        { {}, 0, 0, 0, 0 },
    };
    int n = 0;
    for (const step& s : steps) {
        hold_keys(s.keys);
        read_controls(*g);
        SCOPED_TRACE(testing::Message() << "step " << n++);
        EXPECT_EQ(c.up, s.up);
        EXPECT_EQ(c.down, s.down);
        EXPECT_EQ(c.left, s.left);
        EXPECT_EQ(c.right, s.right);
    }
    release_all_keys();
}

// A latch goes to -1 on the press, stays there while the key is down and returns to 0 on the
// release, so a later press counts as new.
TEST(Controls, PressOnceLatches)
{
    struct latch_case {
        int key_code;
        int32_t controls_record::*latch;
    } cases[] = {
        { KEY_LCONTROL, &controls_record::jump_latch },
        { KEY_ALT, &controls_record::fire_latch },
        { KEY_SPACE, &controls_record::cartwheel_latch },
        { KEY_P, &controls_record::pause_latch },
    };
    // The P row opens the pause screen, which needs its key let go and pressed again to end; this
    // host supplies that.
    quick_pause_host pauses;
    for (const latch_case& c : cases) {
        auto g = standing_hero();
        int32_t& latch = g->controls.*c.latch;
        const bool held[] = { true, true, false, true };
        const int32_t expected[] = { -1, -1, 0, -1 };
        for (int i = 0; i < 4; i++) {
            if (held[i]) read_with(*g, { c.key_code });
            else read_with(*g, {});
            EXPECT_EQ(latch, expected[i]) << "key " << c.key_code << " step " << i;
        }
    }
}

// Speed and jumping are reset before each tick, so the latch is the one thing left that can hold
// back a repeat. Ticks 1 and 5 jump, ticks 2 and 3 are held back, and tick 4 is the release that
// allows the second jump.
TEST(Controls, HoldingJumpJumpsOnce)
{
    auto g = standing_hero();
    player_record& p = g->player;
    int jumps = 0;
    const bool held[] = { true, true, true, false, true };
    for (bool h : held) {
        p.vy = 0.0;
        p.jumping = 0;   // back on the ground after each tick
        if (h) read_with(*g, { KEY_LCONTROL });
        else read_with(*g, {});
        if (p.vy == -4.0) jumps++;
    }
    EXPECT_EQ(jumps, 2);
    EXPECT_EQ(p.jumping, -1);
    // Exactly 20 because the last tick is itself a jump and nothing has run since to count it
    // down.
    EXPECT_EQ(p.grab_cooldown, 20);
}

// The press sets the latch even though no jump comes of it. If the latch were set only by a
// successful jump, a swimmer holding the key would leap on leaving the water.
TEST(Controls, AJumpPressedWhileSwimmingIsSpentInTheWater)
{
    auto g = standing_hero();
    player_record& p = g->player;
    p.in_water = -1;
    p.vy = 0.2;
    read_with(*g, { KEY_LCONTROL });
    EXPECT_EQ(g->controls.jump_latch, -1);
    EXPECT_DOUBLE_EQ(p.vy, 0.2);
    p.in_water = 0;   // out of the water and on the ground, the key still held
    p.vy = 0.0;
    read_with(*g, { KEY_LCONTROL });
    EXPECT_DOUBLE_EQ(p.vy, 0.0);
    EXPECT_EQ(p.jumping, 0);
}

// on_ground stays -1 in every row, so it is not enough for a jump: the refusals come from jumping,
// falling, in_water or an upward speed. Climbing overrides both falling and the speed. No row
// starts at -4.0, so that value afterwards proves a jump.
TEST(Controls, JumpConditions)
{
    struct jump_case {
        const char* what;
        int8_t jumping, falling, in_water, climbing;
        double vy;
        bool jumps;
    } cases[] = {
        { "on the ground", 0, 0, 0, 0, 0.0, true },
        { "still rising", -1, 0, 0, 0, -1.0, false },
        { "falling", 0, -1, 0, 0, 0.5, false },
        { "swimming", 0, 0, -1, 0, 0.0, false },
        { "moving up without a jump", 0, 0, 0, 0, -0.5, false },
        { "climbing, even while moving", 0, -1, 0, -1, 1.5, true },
    };
    for (const jump_case& c : cases) {
        auto g = standing_hero();
        player_record& p = g->player;
        p.jumping = c.jumping;
        p.falling = c.falling;
        p.in_water = c.in_water;
        p.climbing = c.climbing;
        p.vy = c.vy;
        p.facing = 5;
        p.saved_facing = 1;
        read_with(*g, { KEY_LCONTROL });
        EXPECT_EQ(p.vy == -4.0, c.jumps) << c.what;
        if (c.jumps) {
            EXPECT_EQ(p.climbing, 0) << c.what;
            EXPECT_EQ(p.facing, 1) << c.what;   // the front view turns back to the saved side
        }
    }
}

TEST(Controls, CartwheelStart)
{
    struct cartwheel_case {
        int8_t on_ground, weapon, facing;
        double vx;
        int32_t cartwheel;
        double vx_after;
    } cases[] = {
        { -1, 0, 2, 1.5, 1, 3.0 },   { -1, 0, 2, 1.49, 0, 1.49 },  { -1, 0, 1, -1.5, 1, -3.0 },
        { -1, 0, 1, 1.9, 0, 1.9 },   { 0, 0, 2, 2.0, 0, 2.0 },     { -1, 2, 2, 2.0, 0, 2.0 },
        { -1, 3, 2, 2.0, 0, 2.0 },   { -1, 1, 2, 2.0, 1, 3.0 },
    };
    for (const cartwheel_case& c : cases) {
        auto g = standing_hero();
        player_record& p = g->player;
        p.on_ground = c.on_ground;
        p.weapon = c.weapon;
        p.facing = c.facing;
        p.vx = c.vx;
        read_with(*g, { KEY_SPACE });
        SCOPED_TRACE(testing::Message() << "ground " << (int)c.on_ground << " weapon " << (int)c.weapon << " facing "
                                        << (int)c.facing << " vx " << c.vx);
        EXPECT_EQ(p.cartwheel, c.cartwheel);
        EXPECT_DOUBLE_EQ(p.vx, c.vx_after);
    }
}

TEST(Controls, DuringACartwheelOnlyTheGlobalKeysWork)
{
    quick_pause_host pauses;
    auto g = standing_hero();
    player_record& p = g->player;
    p.cartwheel = 9;
    p.vx = 3.0;
    // Set with no Right key held. A normal tick would clear it, so finding it still -1 shows that
    // the direction flags are not even refreshed during a cartwheel.
    g->controls.right = -1;
    read_with(*g, { KEY_LEFT, KEY_LCONTROL, KEY_SPACE, KEY_P });
    EXPECT_DOUBLE_EQ(p.vx, 3.0);
    EXPECT_EQ(p.facing, 2);
    EXPECT_EQ(g->controls.right, -1);
    EXPECT_EQ(g->controls.left, 0);
    EXPECT_EQ(g->controls.jump_latch, 0);
    EXPECT_EQ(g->controls.cartwheel_latch, 0);
    EXPECT_EQ(g->controls.pause_latch, -1);
}

// A full turn is 256 steps clockwise from straight up, and the shot has speed 7: vx is 7 sin and
// vy is -7 cos of the angle, with negative vy going up. Angle 32 is 45 degrees, so both parts are
// 7 * 0.70710678 = 4.94974747.
TEST(Controls, CannonShot)
{
    struct shot_case {
        int angle;
        double vx, vy;
        int facing;
    } cases[] = {
        { 0, 0.0, -7.0, 2 },   // straight up faces right
        { 64, 7.0, 0.0, 2 },
        { 128, 0.0, 7.0, 1 },  // straight down: vx is a tiny negative number
        { 192, -7.0, 0.0, 1 },
        { 32, 4.949747468, -4.949747468, 2 },
    };
    for (const shot_case& c : cases) {
        auto g = hero_game(flat_map, 3, 1, 9.0, 10.0);
        player_record& p = g->player;
        p.in_cannon = -1;
        p.cannon_col = 3;
        p.cannon_row = 2;
        p.cannon_angle = c.angle;
        read_with(*g, { KEY_LCONTROL });
        SCOPED_TRACE(testing::Message() << "angle " << c.angle);
        EXPECT_EQ(p.in_cannon, 0);
        EXPECT_NEAR(p.vx, c.vx, 1e-8);
        EXPECT_NEAR(p.vy, c.vy, 1e-8);
        EXPECT_EQ(p.facing, c.facing);
        EXPECT_EQ(p.grab_cooldown, 100);
        EXPECT_DOUBLE_EQ(p.y_off, 19.0);   // ground two rows below the hero's top cell
        // The muzzle flash takes the first effect slot and is placed by the cannon's column and
        // row, not the hero's; the shot angle travels in param.
        const effect_record& flash = g->effects[0];
        EXPECT_EQ(flash.active, -1);
        EXPECT_EQ(flash.sprite, g->tile_table.roles.smack + 1);
        EXPECT_EQ(flash.col, 3);
        EXPECT_EQ(flash.row, 2);
        EXPECT_DOUBLE_EQ(flash.y_off, -36.0);
        EXPECT_EQ(flash.lifetime, 10);
        EXPECT_EQ(flash.param, c.angle);
    }
}

// Each tick turns the aim by one step, now with the wrap included. From 250, six ticks of Right
// reach 256, which becomes 0, and the other fourteen end at 14. From 3, three ticks of Left reach
// 0, the fourth gives 255 and six more give 249.
TEST(Controls, CannonAimLimits)
{
    struct aim_case {
        const char* what;
        int hero_row;   // row 1 has ground two rows below; row 0 has none
        int key_code;
        int from, ticks, to;
    } cases[] = {
        { "down on ground stops at the right limit", 1, KEY_DOWN, 60, 10, 64 },
        { "down on ground stops at the left limit", 1, KEY_DOWN, 200, 10, 192 },
        { "down on ground leaves an aim between the limits", 1, KEY_DOWN, 100, 10, 100 },
        { "down with nothing below turns toward straight down", 0, KEY_DOWN, 100, 10, 110 },
        { "up from the left side swings through 255 to 0", 0, KEY_UP, 250, 10, 0 },
        { "right from the left side swings through straight up", 0, KEY_RIGHT, 250, 20, 14 },
        { "left from the right side swings back through straight up", 0, KEY_LEFT, 3, 10, 249 },
    };
    for (const aim_case& c : cases) {
        auto g = hero_game(flat_map, 3, c.hero_row, 9.0, 10.0);
        player_record& p = g->player;
        p.in_cannon = -1;
        p.cannon_angle = c.from;
        for (int i = 0; i < c.ticks; i++) read_with(*g, { c.key_code });
        EXPECT_EQ(p.cannon_angle, c.to) << c.what;
        // In the cannon the arrow keys aim only; they must not also push the hero sideways.
        EXPECT_DOUBLE_EQ(p.vx, 0.0) << c.what;
    }
}

// With the jump key still held, Up and Down may not grab while the hero is rising, or a jump off a
// ladder would be caught again at once. At vy 0.5 the rise is over and the grab works with the
// latch still set. Down on the ground does not climb at all.
TEST(Controls, ClimbingNeedsTheJumpReleasedOrTheRiseOver)
{
    struct climb_case {
        int key_code;
        int32_t jump_latch;
        double vy;
        int8_t on_ground;
        bool climbs;
        double vy_after;
    } cases[] = {
        { KEY_UP, 0, 0.0, -1, true, -1.5 },      { KEY_UP, -1, -2.0, 0, false, -2.0 },
        { KEY_UP, -1, 0.5, 0, true, -1.5 },      { KEY_DOWN, 0, 0.0, 0, true, 1.5 },
        { KEY_DOWN, 0, 0.0, -1, false, 0.0 },    { KEY_DOWN, -1, -1.0, 0, false, -1.0 },
    };
    for (const climb_case& c : cases) {
        auto g = hero_game(flat_map, 3, 1, 4.0, 19.0);
        player_record& p = g->player;
        p.at_climbable = -1;
        p.on_ground = c.on_ground;
        p.vx = 1.0;
        p.vy = c.vy;
        g->controls.jump_latch = c.jump_latch;
        hold_keys({ c.key_code, KEY_LCONTROL });
        // With the latch clear, a held jump key would count as a new press and start a jump. In
        // the other rows the key has to stay down, as a release would clear the latch under test.
        if (c.jump_latch == 0) key[KEY_LCONTROL] = 0;
        read_controls(*g);
        release_all_keys();
        SCOPED_TRACE(testing::Message() << "key " << c.key_code << " latch " << c.jump_latch << " vy " << c.vy);
        EXPECT_EQ(p.climbing == -1, c.climbs);
        EXPECT_DOUBLE_EQ(p.vy, c.vy_after);
        if (c.climbs) {
            // Grabbing moves the hero from x_off 4.0 to 7.0 and stops the sideways speed of 1.0.
            EXPECT_DOUBLE_EQ(p.x_off, 7.0);
            EXPECT_DOUBLE_EQ(p.vx, 0.0);
        }
    }
}

TEST(Controls, Swimming)
{
    auto g = standing_hero();
    player_record& p = g->player;
    p.in_water = -1;
    p.swim_angle = 128;
    // Just under the stroke limit of 1.0, so the first stroke still counts and carries the speed
    // past it to -1.05; the second tick then adds nothing.
    p.vy = -0.95;
    read_with(*g, { KEY_UP, KEY_RIGHT });
    EXPECT_NEAR(p.vy, -1.05, 1e-12);
    EXPECT_NEAR(p.vx, 0.1, 1e-12);
    EXPECT_EQ(p.swim_angle, 129);             // up keeps 128, right turns toward 192
    EXPECT_DOUBLE_EQ(p.anim_clock, 1.0);      // two strokes, one step of the clock
    read_with(*g, { KEY_UP, KEY_RIGHT });
    EXPECT_NEAR(p.vy, -1.05, 1e-12);          // already at the top stroke speed
    // Diagonals steer from the flags of the tick before: up and right toward 160.
    EXPECT_EQ(p.swim_angle, 130);             // 129 +1 (diagonal) -1 (up) +1 (right)

    // The flags are planted and no key is held, so any turn comes from the diagonal rule alone. It
    // aims midway between two single-key targets: up is 128 and left is 64, so up and left steer
    // toward 96, and 100 becomes 99. Down and right meet at 224, where the aim rests, and a single
    // flag turns nothing. The rule has to run before the flags are refreshed, since this same tick
    // clears them.
    struct diagonal_case {
        int32_t up, down, left, right;
        int from, to;
    } cases[] = {
        { -1, 0, -1, 0, 100, 99 },  { -1, 0, 0, -1, 150, 151 }, { 0, -1, -1, 0, 40, 39 },
        { 0, -1, 0, -1, 224, 224 }, { 0, 0, -1, 0, 40, 40 },
    };
    for (const diagonal_case& c : cases) {
        g->controls = controls_record{ c.up, c.down, c.left, c.right, 0, 0, 0, 0 };
        p.swim_angle = c.from;
        read_with(*g, {});
        EXPECT_EQ(p.swim_angle, c.to) << "from " << c.from;
    }
}

// The first tick without keys also turns the hero from the back view, facing 6, to the saved side.
// The count goes 999, 1000 and then stays at 1000.
TEST(Controls, IdleCountAndTheBackView)
{
    auto g = standing_hero();
    player_record& p = g->player;
    p.idle_ticks = 998;
    p.facing = 6;
    p.saved_facing = 1;
    read_with(*g, {});
    EXPECT_EQ(p.idle_ticks, 999);
    EXPECT_EQ(p.facing, 1);
    read_with(*g, {});
    read_with(*g, {});
    EXPECT_EQ(p.idle_ticks, 1000);
}

namespace {

int keyboard_polls = 0;

// A keyboard whose Right key reaches key[] only when it is polled.
void poll_right_held()
{
    keyboard_polls++;
    key[KEY_RIGHT] = 1;
}

}  // namespace

TEST(Controls, TheKeyboardIsPolledBeforeItIsRead)
{
    auto g = standing_hero();
    // Value-initialised, so every driver entry except poll is null.
    KEYBOARD_DRIVER polled{};
    polled.poll = poll_right_held;
    KEYBOARD_DRIVER* installed = keyboard_driver;
    keyboard_driver = &polled;
    keyboard_polls = 0;
    // With key[] empty beforehand, Right can reach the controls only through the poll inside
    // read_controls. Reading before polling would leave the flag at 0.
    release_all_keys();
    read_controls(*g);
    // The driver is a local variable, so the global pointer has to be put back before the test
    // returns.
    keyboard_driver = installed;
    release_all_keys();
    EXPECT_EQ(keyboard_polls, 1);
    EXPECT_EQ(g->controls.right, -1);
    EXPECT_NEAR(g->player.vx, 0.1, 1e-12);
}

TEST(Controls, ThePlayersOwnKeysDriveTheHeroAndTheKeysTheyReplacedDoNot)
{
    auto g = standing_hero();
    g->keys = { { KEY_A, KEY_D, KEY_W, KEY_S, KEY_X, KEY_Z, KEY_C } };
    read_with(*g, { KEY_RIGHT, KEY_LCONTROL, KEY_SPACE });
    EXPECT_EQ(g->controls.right, 0);
    EXPECT_EQ(g->player.vx, 0.0);
    EXPECT_EQ(g->controls.jump_latch, 0) << "Left Control no longer jumps";
    read_with(*g, { KEY_D, KEY_X });
    EXPECT_EQ(g->controls.right, -1);
    EXPECT_NEAR(g->player.vx, 0.1, 1e-12);
    EXPECT_EQ(g->controls.jump_latch, -1) << "X jumps";
    read_with(*g, { KEY_A });
    EXPECT_EQ(g->controls.left, -1);
}

TEST(Controls, F2WritesTheScreenshot)
{
    auto g = standing_hero();
    // A file left by an earlier run would satisfy the check without F2 doing anything.
    std::remove("screenshot.bmp");
    read_with(*g, { KEY_F2 });
    EXPECT_FALSE(file_bytes("screenshot.bmp").empty());
    std::remove("screenshot.bmp");
}

// EXPECT_EXIT runs the statement in a child process, so the exit ends that process and not the
// test run. The DeathTest suffix makes googletest run this suite ahead of the others.
TEST(ControlsDeathTest, EscQuitsWithStatusZero)
{
    auto g = standing_hero();
    EXPECT_EXIT(read_with(*g, { KEY_ESC }), testing::ExitedWithCode(0), "");
}
