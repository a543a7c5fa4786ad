// The enemies' tick: walls, ledges and floors, each kind's way toward the
// hero, stomps, rides and hurts, animation, and leaving the view.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "enemies/movement.h"
#include "enemy_helpers.h"

namespace {

// Gravity's addition to vy in one tick. An enemy seated on a floor ends its tick with vy equal to
// this, so a case that starts one standing passes fall as its speed, and a jump shows up as its
// launch speed plus fall.
constexpr double fall = 0.075;

// A floor on row 5 (its top at pixel 160), a wall in column 10 from the
// top row given down to row 4, and open air everywhere else.
std::vector<std::string> walled_floor(int wall_top = 2)
{
    // Cells are 32 pixels wide and high, which gives the 160 for row 5 and puts column 10 at
    // pixels 320 to 351. A wall_top of 4 leaves a wall one cell high, low enough to shoot or jump
    // over.
    std::vector<std::string> rows(8, std::string(30, '.'));
    for (int r = wall_top; r <= 4; r++) rows[r][10] = '#';
    rows[5] = std::string(30, '#');
    return rows;
}

// Runs the enemies for the ticks and answers the ticks in which a new
// effect of the sprite appeared.
std::vector<int> ticks_spawning(game& g, int32_t sprite, int ticks)
{
    std::vector<int> found;
    // Effects that exist before the first tick count as seen, so only later ones are reported. The
    // ticks answered start at 0.
    size_t seen = effects_of(g, sprite).size();
    for (int t = 0; t < ticks; t++) {
        update_enemies(g);
        size_t now = effects_of(g, sprite).size();
        if (now > seen) found.push_back(t);
        // The count follows a fall as well as a rise, so an effect that ends does not hide the
        // next one. One ending in the same tick as another starts would cancel out.
        seen = now;
    }
    return found;
}

}  // namespace

TEST(EnemyMoves, WhatAWallDoesToEachKind)
{
    // Every kind walks right into the wall at column 10 standing on the
    // floor; the hero is far to the left.
    enum outcome { turns, stops, passes };
    struct wall_case {
        int kind;
        double vy;
        outcome what;
    } cases[] = {
        { 0, 0.0, turns },  { 1, 0.0, turns },  { 2, fall, turns }, { 3, fall, turns },  { 4, fall, turns },
        { 5, fall, turns }, { 6, fall, turns }, { 7, fall, turns }, { 8, 0.0, stops },   { 9, 0.0, passes },
        { 10, 0.0, turns }, { 11, fall, turns }, { 12, fall, turns }, { 13, 0.0, passes },
    };
    // The box starts flush with the wall: for a width of 28, x is 292 and its last pixel is 319,
    // so the first step of one pixel already meets column 10. Its height puts its feet on pixel
    // 159, just above the floor.
    for (const wall_case& c : cases) {
        auto g = enemy_game(walled_floor(), 40, 115);
        int x = 320 - kind_width(*g, c.kind), y = 160 - kind_height(*g, c.kind);
        int e = put_enemy(*g, c.kind, x, y, 1.0, c.vy);
        update_enemies(*g);
        const enemy_record& en = g->enemies[e];
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        EXPECT_EQ(enemy_x(*g, e), c.what == passes ? x + 1 : x) << "a turning or stopped enemy does not move sideways";
        EXPECT_EQ(en.facing, c.what == turns ? facing_left : facing_right);
        if (c.what == turns) {
            EXPECT_LT(en.vx, 0.0);
        }
        // A stopped enemy keeps facing the wall, unlike one that turns. Its speed may be zero or
        // already point left, where the hero is, so the check allows both.
        if (c.what == stops) {
            EXPECT_LE(en.vx, 0.0);
        }
    }
}

TEST(EnemyMoves, LedgeWatchersTurnWhereTheLeadingCellBelowIsOpen)
{
    // Floor under columns 0 to 9 only (facing right walks off at 10), or under
    // columns 10 onward (facing left walks off at 9). Widths 20, 32 and 36
    // reach two, two and three columns.
    struct ledge_case {
        // The box covers pixels x to x + width - 1. Facing right, x 301 with width 20 ends on
        // pixel 320, the first of column 10 and over the drop, while x 300 ends on 319 and is
        // still on the floor. Facing left, x 319 puts the first pixel in column 9, again one over.
        int kind, width;
        bool right;
        int x;
        bool turn;
    } cases[] = {
        { 3, 20, true, 301, true },    // one pixel over the edge
        { 3, 32, true, 289, true },
        { 3, 36, true, 285, true },
        { 3, 20, false, 319, true },
        { 3, 32, false, 319, true },
        { 3, 36, false, 319, true },
        { 3, 20, true, 300, false },   // still all on the floor
        { 3, 20, false, 294, false },  // one column, all over the drop: no cell beside it, it walks off
        { 5, 32, true, 289, true },
        { 6, 28, true, 293, true },
        { 11, 36, false, 319, true },
        { 12, 24, false, 319, true },
        { 7, 28, true, 293, false },   // the gunner is no ledge watcher
        { 2, 28, true, 293, false },   // nor the slime
    };
    for (const ledge_case& c : cases) {
        std::vector<std::string> rows(8, std::string(30, '.'));
        // The comparison with c.right swaps the halves: true puts floor under columns 0 to 9,
        // false under 10 to 29. Either way the enemy walks from floor toward open air.
        for (int col = 0; col < 30; col++) rows[5][col] = (col < 10) == c.right ? '#' : '.';
        auto g = enemy_game(rows, 40, 40);
        // The width is written into this game's own kind table, and each case builds a new game,
        // so a changed width never reaches the next case.
        g->enemy_kinds[c.kind].width = (int8_t)c.width;
        int e = put_enemy(*g, c.kind, c.x, 160 - kind_height(*g, c.kind), c.right ? 1.0 : -1.0, fall);
        update_enemies(*g);
        const enemy_record& en = g->enemies[e];
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " width " + std::to_string(c.width) + " at x " +
                     std::to_string(c.x));
        bool turned = en.facing != (c.right ? facing_right : facing_left);
        EXPECT_EQ(turned, c.turn);
        // A turn takes up the tick's sideways movement, so the enemy must still be at its starting
        // x. Cases without a turn leave x unchecked.
        if (c.turn) {
            EXPECT_EQ(enemy_x(*g, e), c.x);
        }
    }
}

TEST(EnemyMoves, FloorsSeatTheBoxAndCeilingsStopTheRise)
{
    for (int kind : { 3, 7 }) {   // 24 and 36 pixels high: the hit box spans one or two rows
        auto g = enemy_game(walled_floor(), 40, 40);
        int h = kind_height(*g, kind);
        // The feet start 2 pixels above the floor and fall at 3, so an unchecked step would end
        // one pixel inside it. Seated, the 24-pixel kind fills row 4 alone, while the 36-pixel one
        // covers rows 3 and 4, so its floor has to be found from a box two rows high.
        int e = put_enemy(*g, kind, 400, 160 - h - 2, 0.0, 3.0);
        update_enemies(*g);
        EXPECT_EQ(enemy_y(*g, e), 160 - h) << "kind " << kind;
        EXPECT_EQ(g->enemies[e].can_jump, -1);
        EXPECT_DOUBLE_EQ(g->enemies[e].vy, fall);
    }
    auto rows = walled_floor();
    // The ceiling fills pixels 32 to 63. From y 65 a rise of 2 would reach 63, so the box has to
    // stop at 64. The rise is then dropped and one tick of gravity leaves vy at fall, instead of
    // the enemy hanging there until its upward speed runs out.
    rows[1] = std::string(30, '#');
    auto g = enemy_game(rows, 40, 40);
    int e = put_enemy(*g, 3, 400, 65, 0.0, -2.0);
    update_enemies(*g);
    EXPECT_EQ(enemy_y(*g, e), 64) << "the box stops against the ceiling";
    EXPECT_DOUBLE_EQ(g->enemies[e].vy, fall);
}

// A landing is recognised by its exact speed: the bounce sets vy to -4.0 and the same tick's
// gravity adds fall. A hop lasts roughly 2 * 4 / 0.075, or 107 ticks, so 300 ticks hold more than
// the two landings asked for. The slime starts seated, so the first comes at once.
TEST(EnemyMoves, TheSlimeBouncesOnEveryLandingAndStandsStillThatTick)
{
    auto g = enemy_game(walled_floor(), 40, 40);
    int h = kind_height(*g, 2);
    int e = put_enemy(*g, 2, 400, 160 - h, 1.0, fall);
    int landings = 0;
    for (int t = 0; t < 300; t++) {
        int x = enemy_x(*g, e);
        update_enemies(*g);
        if (g->enemies[e].vy == -4.0 + fall) {
            landings++;
            EXPECT_EQ(enemy_x(*g, e), x) << "tick " << t;
            EXPECT_EQ(enemy_y(*g, e), 160 - h) << "tick " << t;
        } else {
            EXPECT_EQ(enemy_x(*g, e), x + 1) << "tick " << t;
            EXPECT_LT(enemy_y(*g, e), 160 - h) << "in the air, tick " << t;
        }
    }
    EXPECT_GE(landings, 2);
}

TEST(EnemyMoves, TheBatDivesSlowsClimbsAndStops)
{
    auto g = enemy_game(std::vector<std::string>(12, std::string(40, '.')), 0, 0);
    // With the hero invulnerable, a touch during the swoop cannot hurt him and disturb the run.
    g->player.invulnerable = -1;
    int e = put_enemy(*g, 0, 100, 60, 1.0, 0.0);
    move_hero_to(*g, 100 + 64, 60 + 100);   // below and ahead
    update_enemies(*g);
    const enemy_record& bat = g->enemies[e];
    // The dive starts at 2.0 and loses 0.15 / 7 in each tick, the first included. It takes about
    // 93 ticks to use up that speed, at an average of 1 pixel a tick, hence the depth of about 90
    // pixels.
    EXPECT_DOUBLE_EQ(bat.vy, 2.0 - 0.15 / 7);
    EXPECT_EQ(bat.attack_timer, 60);
    move_hero_to(*g, 0, 0);   // out of reach: no second dive
    int lowest = 60, t = 0;
    bool climbed = false;
    // The loop ends when vy is exactly zero, which is how a finished climb shows. The limit of 400
    // keeps a bat that never settles from hanging the test, and the check on t after the loop
    // reports it.
    for (; t < 400 && bat.vy != 0; t++) {
        if (bat.vy > 0) {
            EXPECT_EQ(bat.frame, 0) << "diving pose";
        }
        if (bat.vy < 0) climbed = true;
        update_enemies(*g);
        // Pixel rows grow downward, so the largest y is the lowest point of the swoop.
        lowest = std::max(lowest, enemy_y(*g, e));
    }
    EXPECT_TRUE(climbed);
    EXPECT_LT(t, 400) << "the climb stops";
    EXPECT_GT(lowest, 60 + 80) << "it swoops down about 90 pixels";
    EXPECT_NEAR(enemy_y(*g, e), 60, 3) << "and climbs back to about where it started";
}

// The reach is 32 to 96 pixels ahead and 32 to 160 below, ends included, and the table tries a
// value on each limit and one just past it. Ahead depends on the sign of vx: a dx of -64 counts
// only for a bat flying left.
TEST(EnemyMoves, TheBatDivesOnlyAtAHeroBelowAndAhead)
{
    struct dive_case {
        int dx, dy;
        double vx;
        bool dives;
    } cases[] = {
        { 64, 100, 1.0, true },  { 32, 32, 1.0, true },    { 96, 160, 1.0, true },  { 31, 100, 1.0, false },
        { 97, 100, 1.0, false }, { 64, 31, 1.0, false },   { 64, 161, 1.0, false }, { -64, 100, 1.0, false },
        { -64, 100, -1.0, true }, { 64, 100, -1.0, false },
    };
    for (const dive_case& c : cases) {
        auto g = enemy_game(std::vector<std::string>(14, std::string(40, '.')), 0, 0);
        g->player.invulnerable = -1;
        int e = put_enemy(*g, 0, 300, 60, c.vx, 0.0);
        move_hero_to(*g, 300 + c.dx, 60 + c.dy);
        // Only the behaviour step runs, without the movement and slowing of a whole tick, so a
        // dive can be told by vy being exactly 2.0.
        enemy_behaviour(*g, e);
        EXPECT_EQ(g->enemies[e].vy == 2.0, c.dives) << "hero at " << c.dx << ", " << c.dy << " vx " << c.vx;
    }
}

TEST(EnemyMoves, TheFrogJumpsAtAHeroAboveAndOverAWallTowardHim)
{
    // Straight above within a hero's height plus 128 pixels, while it stands.
    struct above_case {
        // The rise is the frog's top minus the hero's top, and 45 to 173 makes it jump. The hero
        // is moved dx pixels to its left, where 31 is still close enough and 32 is not.
        int dx, rise;
        bool jumps;
    } cases[] = { { 0, 45, true }, { 31, 100, true }, { 32, 100, false }, { 0, 44, false }, { 0, 173, true },
                  { 0, 174, false } };
    for (const above_case& c : cases) {
        auto g = enemy_game(walled_floor(), 0, 0);
        int h = kind_height(*g, 4);
        int e = put_enemy(*g, 4, 500, 160 - h, 0.0, fall);
        move_hero_to(*g, 500 - c.dx, 160 - h - c.rise);
        g->player.invulnerable = -1;
        update_enemies(*g);
        // A jump sets -10/3 and the same tick's gravity adds fall. Without one, the floor leaves
        // the frog at plain fall.
        EXPECT_EQ(g->enemies[e].vy, c.jumps ? -10.0 / 3.0 + fall : fall) << c.dx << ", " << c.rise;
    }

    // The hero beyond the wall: the frog leaps it instead of turning.
    auto g = enemy_game(walled_floor(4), 500, 115);
    int h = kind_height(*g, 4);
    // The frog starts 8 pixels short of the wall, which is one cell or 32 pixels high. A launch
    // speed of 10/3 against gravity of 0.075 rises about 74 pixels, so the leap clears it.
    int e = put_enemy(*g, 4, 320 - kind_width(*g, 4) - 8, 160 - h, 1.0, fall);
    bool jumped = false;
    for (int t = 0; t < 120; t++) {
        update_enemies(*g);
        jumped = jumped || g->enemies[e].vy < 0;
        EXPECT_EQ(g->enemies[e].facing, facing_right) << "tick " << t;
    }
    EXPECT_TRUE(jumped);
    // Pixel 352 is the first past column 10, so the whole box has crossed the wall and not just
    // its front.
    EXPECT_GE(enemy_x(*g, e), 352) << "the frog is over the wall";
}

TEST(EnemyMoves, TheGunnerFiresEvery81TicksAtAHeroInFront)
{
    auto g = enemy_game(walled_floor(4), 0, 0);
    // The kick after a shot is limited to the walking speed, so a speed of zero keeps the gunner
    // at x 100. The positions checked below count on that.
    g->enemy_kinds[7].speed = 0.0;   // it stands its ground
    int h = kind_height(*g, 7), w = kind_width(*g, 7);
    int e = put_enemy(*g, 7, 100, 160 - h, 0.0, fall);
    g->enemies[e].facing = facing_right;
    move_hero_to(*g, 250, 115);
    g->player.invulnerable = -1;
    // The timer has to count from 0 through 80 before a shot, which makes 81 ticks: the first shot
    // falls in tick 80 and the next in 80 + 81 = 161.
    EXPECT_EQ(ticks_spawning(*g, g->tile_table.roles.blast, 300), (std::vector<int>{ 80, 161, 242 }));
    // Only the enemies were updated, never the effects, so the first blast still lies where it was
    // made: against the gunner's right side and 17 pixels below its top.
    const effect_record& b = g->effects[effects_of(*g, g->tile_table.roles.blast)[0]];
    EXPECT_EQ(b.col * 32 + (int)b.x_off, 100 + w);
    EXPECT_EQ(b.row * 32 + (int)b.y_off, 160 - h + 17);
    EXPECT_EQ(b.vx, 4.0);
    EXPECT_EQ(b.param, facing_right);
    EXPECT_EQ(b.shooter, 2);
}

TEST(EnemyMoves, TheGunnerShootsOnlyAHeroInFrontAndLevelWithIt)
{
    struct aim_case {
        int8_t facing;
        int hx, dy;   // hero's x and (enemy top - hero top)
        bool fires;
    } cases[] = {
        { facing_right, 250, 0, true },   { facing_right, 250, 31, true },  { facing_right, 250, -31, true },
        { facing_right, 250, 32, false }, { facing_right, 250, -32, false }, { facing_right, 90, 0, false },
        { facing_left, 60, 0, true },     { facing_left, 80, 0, false },    { facing_left, 250, 0, false },
    };
    for (const aim_case& c : cases) {
        auto g = enemy_game(walled_floor(4), 0, 0);
        int e = put_enemy(*g, 7, 100, 100, 0.0, 0.0);
        g->enemies[e].facing = c.facing;
        // A timer of 80 is one call short of a shot, so whether the gunner fires now depends on
        // the aim alone. The hero may be up to 31 pixels higher or lower. Facing left, being a
        // little to the left is not enough: at x 80 he is spared, at 60 he is shot at.
        g->enemies[e].attack_timer = 80;
        move_hero_to(*g, c.hx, 100 - c.dy);
        enemy_behaviour(*g, e);
        bool fired = !effects_of(*g, g->tile_table.roles.blast).empty();
        EXPECT_EQ(fired, c.fires) << "facing " << (int)c.facing << " hero x " << c.hx << " dy " << c.dy;
        if (!fired) continue;
        const effect_record& b = g->effects[effects_of(*g, g->tile_table.roles.blast)[0]];
        int blast_w = g->sprite_bank.sprites[g->tile_table.roles.blast]->w;
        // A blast to the left starts its own width before the enemy's left edge, so that it ends
        // where the enemy begins. One to the right starts at the enemy's right edge.
        EXPECT_EQ(b.col * 32 + (int)b.x_off, c.facing == facing_left ? 100 - blast_w : 100 + kind_width(*g, 7));
        EXPECT_EQ(g->enemies[e].attack_timer, 0);
    }
}

TEST(EnemyMoves, TheGunnerBacksOffAfterAShotAndWalksOnAgain)
{
    auto g = enemy_game(walled_floor(4), 0, 0);
    int h = kind_height(*g, 7);
    int e = put_enemy(*g, 7, 100, 160 - h, 1.0, fall);
    g->enemies[e].attack_timer = 80;
    move_hero_to(*g, 400, 115);
    update_enemies(*g);
    ASSERT_EQ(effects_of(*g, g->tile_table.roles.blast).size(), 1u);
    EXPECT_EQ(g->enemies[e].vx, -1.0) << "kicked back, no faster than it walks";
    move_hero_to(*g, 0, 115);   // behind it now: no second shot
    // For this tick the gunner moves backward while it still faces right. Backing off changes vx
    // only, which is why the facing is compared separately at the end.
    int x = enemy_x(*g, e);
    update_enemies(*g);
    EXPECT_EQ(enemy_x(*g, e), x - 1);
    for (int t = 0; t < 110; t++) update_enemies(*g);
    EXPECT_EQ(g->enemies[e].vx, 1.0) << "walking at its speed again the way it faces";
    EXPECT_EQ(g->enemies[e].facing, facing_right);
}

TEST(EnemyMoves, TheStormCloudStrikesEvery40TicksWhileAboveTheHero)
{
    auto g = enemy_game(walled_floor(4), 0, 0);
    int w = kind_width(*g, 8), h = kind_height(*g, 8);
    int e = put_enemy(*g, 8, 200, 20, 0.0, 0.0);
    move_hero_to(*g, 216, 115);
    g->player.invulnerable = -1;
    // Unlike the gunner, the cloud does not wait before its first bolt: it strikes in tick 0 and
    // then after every 40 ticks, which gives four strikes within 130.
    EXPECT_EQ(ticks_spawning(*g, g->tile_table.roles.lightning, 130), (std::vector<int>{ 0, 40, 80, 120 }));
    EXPECT_EQ(g->enemies[e].vx, 0.0) << "it has braked over the hero";
    const effect_record& bolt = g->effects[effects_of(*g, g->tile_table.roles.lightning)[0]];
    // The cloud has not moved from x 200 and the bolts are never updated, so the first one can be
    // measured against the starting place: centred under the cloud, with its top at half the
    // cloud's height.
    EXPECT_EQ(bolt.col * 32 + (int)bolt.x_off, 200 + w / 2 - bolt.width / 2);
    EXPECT_EQ(bolt.row * 32 + (int)bolt.y_off, 20 + h / 2);
    EXPECT_EQ(bolt.vy, 3.0);

    // Out of the band it drifts after the hero and its count starts afresh.
    move_hero_to(*g, 400, 115);
    update_enemies(*g);
    EXPECT_EQ(g->enemies[e].attack_timer, 0);
    // From a standstill, one tick of pull toward the hero on the right adds 0.05.
    EXPECT_DOUBLE_EQ(g->enemies[e].vx, 0.05);
}

TEST(EnemyMoves, TheGhostWrapsRoundTheScreen)
{
    // With the camera at column 10 and row 5, column 8 and row 20 still count as in view, while
    // column 7 and row 21 wrap. The home column decides where to: 15 is in view, so the ghost
    // reappears at the opposite edge, but 40 is not, so it goes to its home cell.
    struct wrap_case {
        int col, row, home_col;
        int want_col, want_row;
    } cases[] = {
        { 7, 12, 15, 30, 12 },   // off the left: back at the right edge
        { 7, 12, 40, 40, 9 },    // its home out of view: home
        { 15, 21, 15, 15, 5 },   // off the bottom: back at the top
        { 15, 21, 40, 40, 9 },
        { 8, 20, 15, 8, 20 },    // still in view
    };
    for (const wrap_case& c : cases) {
        auto g = enemy_game(std::vector<std::string>(40, std::string(60, '.')), 0, 0);
        g->camera.col = 10;
        g->camera.row = 5;
        // The two camera offsets differ from each other and from the ghost's own 3 and 4, so a
        // wrong one copied on wrapping would show. At the top edge the ghost's height and 2 more
        // pixels are taken off, which starts it wholly above the view.
        g->camera.x_off = 5.0;
        g->camera.y_off = 7.0;
        int e = put_enemy(*g, 9, c.col * 32 + 3, c.row * 32 + 4, -1.5, 4.0);
        enemy_record& ghost = g->enemies[e];
        ghost.home_col = c.home_col;
        ghost.home_row = 9;
        enemy_behaviour(*g, e);
        EXPECT_EQ(ghost.col, c.want_col) << "from " << c.col << ", " << c.row << " home " << c.home_col;
        EXPECT_EQ(ghost.row, c.want_row) << "from " << c.col << ", " << c.row << " home " << c.home_col;
        if (c.want_col == 30) {
            EXPECT_EQ(ghost.x_off, 5.0);
        }
        if (c.want_row == 5) {
            EXPECT_EQ(ghost.y_off, 7.0 - kind_height(*g, 9) - 2);
        }
    }
}

TEST(EnemyMoves, TheJellyfishBobsNearItsStartRow)
{
    // Water fills everything between two side walls and a solid bottom row, so the jellyfish can
    // turn only at the sides. The 4000 ticks leave time for a crossing as well as for several
    // bobs.
    std::vector<std::string> rows(20, "#" + std::string(28, 'w') + "#");
    rows[19] = std::string(30, '#');
    auto g = enemy_game(rows, 0, 0);
    g->player.invulnerable = -1;
    int e = put_enemy(*g, 10, 200, 9 * 32, 1.0, 0.0);
    int lowest = 9, highest = 9;
    bool turned = false;
    for (int t = 0; t < 4000; t++) {
        update_enemies(*g);
        // An enemy that has left play would keep its last row and pass the limits below without
        // moving, so the run stops at once if that happens.
        ASSERT_EQ(g->enemies[e].active, -1);
        lowest = std::max(lowest, g->enemies[e].row);
        highest = std::min(highest, g->enemies[e].row);
        turned = turned || g->enemies[e].facing == facing_left;
    }
    EXPECT_GE(highest, 6);
    EXPECT_LE(lowest, 12);
    EXPECT_LT(highest, lowest) << "it does bob";
    EXPECT_TRUE(turned);
}

TEST(EnemyMoves, WhatTheHeroMeetsOnTopAndBesideEachKind)
{
    enum top_outcome { stomp, ride, nothing };
    // Indexed by kind. A stomp kills, scores 200 and throws the hero up at 4. A ride stops his
    // fall, counts as ground and gives him the enemy's own speed. Nothing leaves his fall at 1.0,
    // and even then he is not hurt at this depth.
    const top_outcome on_top[enemy_kind_count] = { ride,  nothing, stomp, stomp, nothing, stomp, stomp,
                                                   stomp, nothing, nothing, nothing, stomp, stomp, nothing };
    for (int kind = 0; kind < enemy_kind_count; kind++) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        auto g = enemy_game(std::vector<std::string>(12, std::string(30, '.')), 0, 0);
        int w = kind_width(*g, kind), ex = 300, ey = 200;
        int e = put_enemy(*g, kind, ex, ey, -1.0, 0.0);
        player_record& p = g->player;

        // Coming down on it, feet 4 pixels into its top.
        move_hero_to(*g, ex + w / 2 - 10, ey + 4 - 44);
        p.vy = 1.0;
        enemy_touches_player(*g, e);
        EXPECT_EQ(p.health, p.max_health);
        EXPECT_EQ(p.score, on_top[kind] == stomp ? 200 : 0);
        EXPECT_EQ(p.vy, on_top[kind] == stomp ? -4.0 : on_top[kind] == ride ? 0.0 : 1.0);
        EXPECT_EQ(g->enemies[e].active, on_top[kind] == stomp ? 0 : -1);
        if (on_top[kind] == ride) {
            EXPECT_EQ(p.vx, -1.0);
            EXPECT_EQ(p.on_ground, -1);
        }

        // Walking into its side.
        auto side = enemy_game(std::vector<std::string>(12, std::string(30, '.')), 0, 0);
        e = put_enemy(*side, kind, ex, ey, -1.0, 0.0);
        move_hero_to(*side, ex - 19, ey);
        side->player.vx = 1.0;
        enemy_touches_player(*side, e);
        // Kind 8 is the one kind whose touch does no harm. The others cost 10 health, and since
        // they stand to the hero's right the knock sends him left.
        bool hurts = kind != 8;
        EXPECT_EQ(side->player.health, side->player.max_health - (hurts ? 10 : 0));
        if (hurts) {
            EXPECT_EQ(side->player.vx, -2.0) << "knocked back away from it";
            EXPECT_EQ(side->player.invulnerable, -1);
        }
    }
}

TEST(EnemyMoves, AStompNeedsTheFeetAboveTheTopPlus8AndNoFastRise)
{
    struct stomp_case {
        int feet;   // the hero's bottom row of pixels below the enemy's top
        double vy;
        // The last case has the feet 3 pixels above the enemy but falling at 4, enough to cross
        // the gap within a tick, and it counts as a stomp. Otherwise the limits are 7 pixels deep
        // and a rise of 3.4; one step past either, the hero is hurt instead.
        bool stomps;
    } cases[] = { { 7, 1.0, true }, { 8, 1.0, false }, { 7, -3.4, true }, { 7, -3.5, false }, { -3, 4.0, true } };
    for (const stomp_case& c : cases) {
        auto g = enemy_game(std::vector<std::string>(12, std::string(30, '.')), 0, 0);
        int e = put_enemy(*g, 3, 300, 200, -1.0, 0.0);
        move_hero_to(*g, 306, 200 + c.feet - 44);
        g->player.vy = c.vy;
        enemy_touches_player(*g, e);
        SCOPED_TRACE("feet " + std::to_string(c.feet) + " vy " + std::to_string(c.vy));
        EXPECT_EQ(g->player.score, c.stomps ? 200 : 0);
        EXPECT_EQ(g->player.health, g->player.max_health - (c.stomps ? 0 : 10));
    }
}

TEST(EnemyMoves, StompsInARowScore200400And600)
{
    auto g = enemy_game(std::vector<std::string>(12, std::string(40, '.')), 0, 0);
    player_record& p = g->player;
    int slots[3];
    // Kinds 3, 5 and 7 stand 200 pixels apart, so each contact involves one enemy only. The hero
    // is moved from one to the next without a tick of his own, so he never lands and the chain is
    // not broken.
    for (int i = 0; i < 3; i++) slots[i] = put_enemy(*g, 3 + 2 * i, 100 + 200 * i, 200, -1.0, 0.0);
    g->enemy_kinds[5].hit_points = 2;   // the second one takes two stomps: it survives this one
    // Each enemy record holds its own hit points, and these enemies were put down before the table
    // was changed, so the new value has to be written into the records too.
    for (int e : slots) g->enemies[e].hit_points = g->enemy_kinds[g->enemies[e].kind].hit_points;
    for (int i = 0; i < 3; i++) {
        move_hero_to(*g, 106 + 200 * i, 200 + 2 - 44);
        p.vy = 2.0;
        enemy_touches_player(*g, slots[i]);
    }
    EXPECT_EQ(p.score, 200 + 400 + 600);
    EXPECT_EQ(p.stomp_chain, 3);
    // The stomp that leaves the second enemy with one hit point still scores, shows its number and
    // lengthens the chain. Only the kill count leaves it out.
    EXPECT_EQ(p.kills, 2);
    EXPECT_EQ(g->enemies[slots[1]].active, -1);
    EXPECT_EQ(g->enemies[slots[1]].hit_points, 1);
    std::vector<int> popups;
    for (int i : effects_of(*g, g->tile_table.roles.number_small_0)) popups.push_back(g->effects[i].param);
    EXPECT_EQ(popups, (std::vector<int>{ 200, 400, 600 }));
    EXPECT_EQ(effects_of(*g, g->tile_table.roles.smack).size(), 3u);
}

TEST(EnemyMoves, FarAwayEnemiesGoBackIntoTheirStartCell)
{
    // Camera at (10, 5): the view is columns 10 to 30 and rows 5 to 20.
    struct far_case {
        // Removal needs both places to be far off. An enemy at column 36 is six past the view and
        // goes when its home is at 40, but stays when its home is at 31, one column past the view.
        // Row 46 lies below the 40 rows of the level, so nothing is put back there.
        int col, row, home_col, home_row;
        bool removed, start_cell_back;
    } cases[] = {
        { 36, 10, 40, 10, true, true },    // six columns past the view, its start cell out of view
        { 35, 10, 40, 10, false, false },  // five past: still near
        { 36, 10, 31, 10, false, false },  // its start cell is near the view
        { 4, 10, 7, 10, true, true },
        { 20, 26, 20, 22, true, true },
        { 20, 46, 20, 10, true, false },   // fallen out of the level (40 rows): gone for good
    };
    for (const far_case& c : cases) {
        auto g = enemy_game(std::vector<std::string>(40, std::string(60, '.')), 0, 0);
        g->camera.col = 10;
        g->camera.row = 5;
        int e = put_enemy(*g, 3, 0, 0, 0.0, 0.0);
        enemy_record& en = g->enemies[e];
        en.col = c.col;
        en.row = c.row;
        en.home_col = c.home_col;
        en.home_row = c.home_row;
        move_enemy(*g, e);
        SCOPED_TRACE("at " + std::to_string(c.col) + ", " + std::to_string(c.row));
        EXPECT_EQ(en.active, c.removed ? 0 : -1);
        int32_t first = g->tile_table.roles.enemy_first_sprite[3];
        // An enemy goes back as its kind's first sprite in the map cell it came from. The open air
        // put there at the start would differ, so the comparison tells both outcomes apart.
        EXPECT_EQ(g->level_map.rows[c.home_row][c.home_col] == first, c.start_cell_back);
    }
}

TEST(EnemyMoves, FramesCycleSixTicksEachAndThreeFrameKindsSwingBack)
{
    auto g = enemy_game(std::vector<std::string>(4, std::string(4, '.')), 0, 0);
    struct anim_case {
        int kind;
        double vy;
        // At six calls a step the pattern 0, 1, 2, 1 shows frame 1 after call 6, 2 after 12 and 0
        // again after 24. The climbing bat steps every three calls: after 12 it has made four
        // steps and is back at 0, after 18 six steps and is at 2.
        std::vector<int> frames;   // after calls 5, 6, 12, 18, 24, 30
    } cases[] = {
        { 3, 0.0, { 0, 1, 2, 1, 0, 1 } },    // four frames play 0, 1, 2, 1: the fourth is a spare
        { 1, 0.0, { 0, 1, 2, 1, 0, 1 } },    // and so do three
        { 13, 0.0, { 0, 0, 0, 0, 0, 0 } },   // the mine never changes
        { 4, -1.0, { 2, 2, 2, 2, 2, 2 } },   // the frog in the air
        { 0, 1.0, { 0, 0, 0, 0, 0, 0 } },    // the bat diving
        { 0, -1.0, { 1, 2, 0, 2, 0, 2 } },   // the bat climbing flaps twice as fast
    };
    for (const anim_case& c : cases) {
        // The blank record starts the animation count at zero for each case. Frames are noted
        // after call 5 too, to show that the first change does not come before the sixth call.
        enemy_record e = {};
        e.kind = c.kind;
        e.vy = c.vy;
        std::vector<int> seen;
        for (int call = 1; call <= 30; call++) {
            animate_enemy(e, g->enemy_kinds[c.kind]);
            if (call == 5 || call % 6 == 0) seen.push_back(e.frame);
        }
        EXPECT_EQ(seen, c.frames) << "kind " << c.kind;
    }
}
