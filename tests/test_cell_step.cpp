// The level acting on the hero: floors, walls, hazards, springs, water,
// items, and the directions he may move afterwards.
#include <gtest/gtest.h>

#include "effects/update.h"
#include "hero_helpers.h"
#include "player/cell_step.h"
#include "save/snapshot.h"
#include "base/headless_host.h"
#include "app/main_loop.h"

namespace {

// A map without obstacles; tests put in just the cells they are about.
std::vector<std::string> blank(int width, int height)
{
    return std::vector<std::string>(height, std::string(width, '.'));
}

struct placed {
    int col, row;
    char c;
};

// The rows are taken by value, so the caller's map stays as it was. Positions are not checked and
// must lie inside the map; a later cell at the same place replaces an earlier one.
std::vector<std::string> with_cells(std::vector<std::string> rows, std::initializer_list<placed> cells)
{
    for (const placed& p : cells) rows[p.row][p.col] = p.c;
    return rows;
}

// Sides are numbered 0 up, 1 down, 2 left, 3 right, and a set contact bit means that way is free.
// After a landing, for example, bit 2 is clear and side 1 is blocked.
bool may_move(const player_record& p, int side)
{
    const int bits[4] = { 1, 2, 4, 8 };
    return (p.contact & bits[side]) != 0;
}

// Flags in these records use -1 for true, so the test is for that exact value.
int active_effects(const game& g, int32_t sprite)
{
    int n = 0;
    for (const effect_record& e : g.effects)
        if (e.active == -1 && e.sprite == sprite) n++;
    return n;
}

// The checkpoint's message, talk blocks and the level summary are shown on
// a headless screen, and every wait for a key gets Enter at once.
struct sequence_host {
    // The idle callback holds a pointer to this object, so a sequence_host must stay where it was
    // made. Its destructor uninstalls the host before the member goes away, and waits counts how
    // often the game idled for a key.
    headless_host host;
    int waits = 0;
    sequence_host()
    {
        host.on_idle = [this](headless_host& h) {
            waits++;
            press_key_now(h, KEY_ENTER, 20);
        };
        install_headless_host(host);
    }
    ~sequence_host() { remove_headless_host(host); }
};

}  // namespace

TEST(CellStep, LandingSeatsTheFeetOnTheFloor)
{
    // Cells are 32 pixels, so the floor in row 3 starts at pixel 96. The seated offset is what
    // puts the feet there: 96 - 32 - 45 = 19 in row 1, 96 - 64 - 30 = 2 in row 2, and 96 - 32 - 50
    // = 14 for the swimming box.
    struct land_case {
        const char* what;
        int height, row;
        double y_off;
        bool swimming;
        double seated;
    } cases[] = {
        { "45 tall", 45, 1, 19.0, false, 19.0 },
        { "30 tall", 30, 2, 1.5, false, 2.0 },
        { "swimming: the 50-tall box", 45, 1, 13.5, true, 14.0 },
    };
    for (const land_case& c : cases) {
        // The swimmer needs water around his body, or the step would take him out of it and change
        // his box.
        auto rows = with_cells(blank(6, 4), { { 2, 1, 'w' }, { 2, 2, 'w' } });
        if (!c.swimming) rows = blank(6, 4);
        rows[3] = "######";
        auto g = hero_game(rows, 2, c.row, 0.0, c.y_off);
        player_record& p = g->player;
        p.height = (int8_t)c.height;
        p.in_water = c.swimming ? -1 : 0;
        p.vy = 1.0;
        // Jumping and climbing are set beforehand so that the landing can be seen to clear them.
        p.jumping = -1;
        p.climbing = -1;
        probe_and_step(*g);
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(p.y_off, c.seated);
        EXPECT_EQ(p.vy, 0.0);
        EXPECT_EQ(p.on_ground, -1);
        EXPECT_EQ(p.jumping, 0);
        EXPECT_EQ(p.climbing, 0);
        EXPECT_EQ(p.grab_cooldown, 4);
        EXPECT_FALSE(may_move(p, 1));
        EXPECT_TRUE(may_move(p, 0));
    }
}

TEST(CellStep, WhatTheFloorDoesToTheSpeed)
{
    // Ordinary ground takes 0.1 off a vx of 2.5 in either direction but leaves 2.0 alone. A
    // running cartwheel and ice both keep the full value. Conveyors just set their flag in this
    // step, and the one-way platform brakes like solid ground.
    struct floor_case {
        char floor;
        double vx, vx_after;
        int32_t cartwheel;
        int8_t ice, right, left;
    } cases[] = {
        { '#', 2.5, 2.4, 0, 0, 0, 0 },   { '#', -2.5, -2.4, 0, 0, 0, 0 }, { '#', 2.0, 2.0, 0, 0, 0, 0 },
        { '#', 3.0, 3.0, 9, 0, 0, 0 },   { 'I', 2.5, 2.5, 0, -1, 0, 0 },  { '>', 0.5, 0.5, 0, 0, -1, 0 },
        { '<', 0.5, 0.5, 0, 0, 0, -1 },  { '=', 2.5, 2.4, 0, 0, 0, 0 },
    };
    for (const floor_case& c : cases) {
        auto rows = blank(6, 4);
        rows[3] = std::string(6, c.floor);
        auto g = hero_game(rows, 2, 1, 0.0, 19.0);
        player_record& p = g->player;
        p.vx = c.vx;
        p.vy = 0.075;
        p.cartwheel = c.cartwheel;
        probe_and_step(*g);
        SCOPED_TRACE(testing::Message() << c.floor << " vx " << c.vx);
        EXPECT_NEAR(p.vx, c.vx_after, 1e-12);
        EXPECT_EQ(p.on_ice, c.ice);
        EXPECT_EQ(p.on_conveyor_right, c.right);
        EXPECT_EQ(p.on_conveyor_left, c.left);
        EXPECT_EQ(p.on_ground, -1);
    }
}

TEST(CellStep, OneWayPlatformsHoldOnlyFromAbove)
{
    // The first platform is above his head and the second beside it. Neither may clear a contact
    // bit or change his speed, since he meets them from below and from the side.
    auto rows = with_cells(blank(6, 5), { { 2, 0, '=' }, { 3, 1, '=' } });
    rows[4] = "######";
    auto g = hero_game(rows, 2, 1, 0.0, 0.5);
    player_record& p = g->player;
    p.vy = -1.0;   // rising through the platform above
    probe_and_step(*g);
    EXPECT_TRUE(may_move(p, 0));
    EXPECT_EQ(p.vy, -1.0);
    p.x_off = 12.0;   // moving right into a platform at head height
    p.y_off = 19.0;
    p.vy = 0.0;
    p.vx = 1.0;
    probe_and_step(*g);
    EXPECT_TRUE(may_move(p, 3));
    EXPECT_EQ(p.vx, 1.0);
}

TEST(CellStep, SpikesKillFromTheirPointedSideAndBlockFromTheOthers)
{
    enum side { up, down, left, right };
    // The side tells where the spikes lie as seen from the hero, so 'A' with down is him dropping
    // onto its points, and 'A' with up is him rising into its base.
    struct spike_case {
        char spikes;
        side from;
        bool deadly;
    } cases[] = {
        { 'A', down, true },  { 'A', right, false }, { 'A', up, false },   { 'V', up, true },
        { 'V', down, false }, { '(', right, true },  { '(', left, false }, { ')', left, true },
        { ')', right, false },
    };
    // Where the spikes sit for each side of a hero at column 2, row 1, and how he moves.
    const placed spot[4] = { { 2, 0, ' ' }, { 2, 3, ' ' }, { 1, 2, ' ' }, { 3, 2, ' ' } };
    // The offsets put him right at the spikes: 12 + 20 wide reaches column 3 at 32, and 32 + 19 +
    // 45 high reaches row 3 at 96. For up, he is half a pixel below row 0 and rising.
    const double x_off[4] = { 0.0, 0.0, 0.0, 12.0 }, y_off[4] = { 0.5, 19.0, 19.0, 19.0 };
    const double vx[4] = { 0.0, 0.0, -1.0, 1.0 }, vy[4] = { -1.0, 1.0, 0.0, 0.0 };
    for (const spike_case& c : cases) {
        auto g = hero_game(with_cells(blank(6, 5), { { spot[c.from].col, spot[c.from].row, c.spikes } }), 2, 1,
                           x_off[c.from], y_off[c.from]);
        player_record& p = g->player;
        p.vx = vx[c.from];
        p.vy = vy[c.from];
        probe_and_step(*g);
        SCOPED_TRACE(testing::Message() << c.spikes << " from side " << c.from);
        // Once he is dead, what the step leaves in speed and contact bits is of no interest.
        if (c.deadly) {
            EXPECT_EQ(p.health, 0);
            continue;
        }
        EXPECT_EQ(p.health, p.max_health);
        EXPECT_FALSE(may_move(p, c.from));
        if (c.from == up || c.from == down) {
            EXPECT_EQ(p.vy, 0.0);
        } else {
            EXPECT_EQ(p.vx, 0.0);
        }
        // A blocked head is seated like the feet: the offset of 0.5 goes to 0, flush with the cell
        // above.
        if (c.from == up) {
            EXPECT_EQ(p.y_off, 0.0);
        }
        if (c.from == down) {
            EXPECT_EQ(p.on_ground, -1);
            EXPECT_EQ(p.y_off, 19.0);
        }
    }
}

TEST(CellStep, LavaAndElectricityHurtForEveryCellCovered)
{
    // A lava cell costs 10 health and an electric one 3, added up over the cells he covers. From
    // offset 20 his 20 pixels span columns 2 and 3, so "LM" costs 20 and "L." costs 10.
    struct burn_case {
        const char* cells;
        int per_step;
    } cases[] = { { "LM", 20 }, { "L.", 10 }, { "EE", 6 }, { "E.", 3 } };
    for (const burn_case& c : cases) {
        auto g = hero_game(with_cells(blank(6, 4), { { 2, 2, c.cells[0] }, { 3, 2, c.cells[1] } }), 2, 1, 20.0, 19.0);
        player_record& p = g->player;
        probe_and_step(*g);
        EXPECT_EQ(p.health, 150 - c.per_step) << c.cells;
        // The second step costs the same again: these hazards grant no invulnerable time, unlike
        // the icicle.
        probe_and_step(*g);
        EXPECT_EQ(p.health, 150 - 2 * c.per_step) << c.cells;
    }
}

TEST(CellStep, IcicleHurtsFromBelowOnceThenBlocks)
{
    auto g = hero_game(with_cells(blank(6, 5), { { 2, 0, 'i' } }), 2, 1, 0.0, 0.5);
    player_record& p = g->player;
    p.vy = -1.0;
    probe_and_step(*g);
    // The hit takes 40 of 150 and starts the invulnerable time. In this step the icicle does not
    // yet act as a wall, so vy stays at -1.0.
    EXPECT_EQ(p.health, 110);
    EXPECT_EQ(p.invulnerable, -1);
    EXPECT_EQ(p.invulnerable_ticks, 125);
    EXPECT_EQ(p.vx, 2.0);   // knocked the way he faces
    EXPECT_EQ(p.vy, -1.0);
    // A value other than zero, so that the reset by the blocking icicle shows.
    p.anim_clock = 5.0;
    probe_and_step(*g);   // still invulnerable: the icicle is a wall
    EXPECT_EQ(p.health, 110);
    EXPECT_FALSE(may_move(p, 0));
    EXPECT_EQ(p.vx, 0.0);
    EXPECT_EQ(p.anim_clock, 0.0);

    auto side = hero_game(with_cells(blank(6, 5), { { 3, 2, 'i' } }), 2, 1, 12.0, 19.0);
    side->player.vx = 1.0;
    probe_and_step(*side);   // walking into an icicle only blocks
    EXPECT_EQ(side->player.health, 150);
    EXPECT_FALSE(may_move(side->player, 3));
}

TEST(CellStep, Springs)
{
    // The spring sits at column 3, row 3, and the cases lie on both sides of its trigger limits.
    // For the left spring, offset 30 in column 2 puts his right edge at 50, 18 pixels into the
    // spring's column, and fires; offset 20 reaches just 8 pixels in and does not.
    struct spring_case {
        const char* what;
        char spring;
        int col;
        double x_off, y_off;
        int row;
        bool fires;
        double vx, vy;
    } cases[] = {
        { "up, standing in the row above", 'u', 3, 0.0, 0.0, 2, true, 0.0, -6.2 },
        { "up, inside the spring's row", 'u', 3, 0.0, 5.0, 3, false, 0.0, 0.0 },
        { "down, head low in its cell", 'd', 3, 0.0, 10.0, 3, true, 0.0, 6.2 },
        { "down, head too far down", 'd', 3, 0.0, 15.0, 3, false, 0.0, 0.0 },
        { "left, in the spring's column", 'l', 3, 5.0, 0.0, 3, true, -6.2, 0.0 },
        { "left, far enough into it", 'l', 2, 30.0, 0.0, 3, true, -6.2, 0.0 },
        { "left, not far enough", 'l', 2, 20.0, 0.0, 3, false, 0.0, 0.0 },
        { "right, reaching in from the left", 'r', 2, 14.0, 0.0, 3, true, 6.2, 0.0 },
        { "right, too far in", 'r', 3, 15.0, 0.0, 3, false, 0.0, 0.0 },
    };
    for (const spring_case& c : cases) {
        auto g = hero_game(with_cells(blank(7, 7), { { 3, 3, c.spring } }), c.col, c.row, c.x_off, c.y_off);
        player_record& p = g->player;
        probe_and_step(*g);
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(p.vx, c.vx);
        EXPECT_DOUBLE_EQ(p.vy, c.vy);
        // A fired spring shows its next picture and takes the first free slot, here slot 0. One
        // that did not fire keeps its picture and leaves the slot empty.
        int32_t cell = g->level_map.rows[3][3];
        EXPECT_EQ(cell, legend_cell(c.spring) + (c.fires ? 1 : 0));
        EXPECT_EQ(g->tile_table.spring_active[0], c.fires ? -1 : 0);
        if (c.spring == 'd' && c.fires) {
            EXPECT_EQ(p.falling, -1);
        }
    }
}

TEST(CellStep, PressedSpringsSpringBackAndBusySlotsStopNewOnes)
{
    auto g = hero_game(with_cells(blank(7, 7), { { 3, 3, 'u' } }), 3, 2, 0.0, 0.0);
    probe_and_step(*g);
    int32_t up = legend_cell('u');
    // The times are pairs on either side of a change. The first pressed picture lasts until tick
    // 15, the second until 30, the first again until 45, when the spring is whole and its slot
    // free.
    const int at[] = { 14, 15, 29, 30, 44, 45 };
    const int32_t picture[] = { up + 1, up + 2, up + 2, up + 1, up + 1, up };
    int tick = 0;
    for (int i = 0; i < 6; i++) {
        // The tick count carries on from one check to the next, so the effects age 45 times in
        // all.
        for (; tick < at[i]; tick++) age_effects(*g);
        EXPECT_EQ(g->level_map.rows[3][3], picture[i]) << "after " << at[i] << " ticks";
    }
    EXPECT_EQ(g->tile_table.spring_active[0], 0);

    auto busy = hero_game(with_cells(blank(7, 7), { { 3, 3, 'u' } }), 3, 2, 0.0, 0.0);
    // The taken slots point at columns from 50 on, outside this map, so none of them can be
    // mistaken for the spring under test. With no slot to time its return, the spring neither
    // throws him nor changes its picture.
    for (int s = 0; s < spring_slot_count; s++) {
        busy->tile_table.spring_active[s] = -1;
        busy->tile_table.spring_col[s] = 50 + s;
    }
    probe_and_step(*busy);
    EXPECT_EQ(busy->player.vy, 0.0);
    EXPECT_EQ(busy->level_map.rows[3][3], up);
}

TEST(CellStep, WaterEntry)
{
    // His top row decides. In row 0 at offset 20 his feet reach pixel 65, through the surface in
    // row 1, but he is not swimming until the top row itself is water. The starting angle depends
    // on the way he faces.
    struct entry_case {
        const char* what;
        int row;
        int8_t facing;
        bool enters;
        int swim_angle;
    } cases[] = {
        { "top row in the water, facing right", 1, 2, true, 128 },
        { "top row in the water, facing left", 1, 1, true, 127 },
        { "only the legs in the water", 0, 2, false, 0 },
    };
    for (const entry_case& c : cases) {
        auto rows = blank(6, 4);
        rows[1] = "~~~~~~";
        rows[2] = "wwwwww";
        rows[3] = "######";
        auto g = hero_game(rows, 2, c.row, 0.0, 20.0);
        player_record& p = g->player;
        p.facing = c.facing;
        // Low oxygen and a running cartwheel, so that the refill and the cancelled cartwheel show.
        p.oxygen = 10;
        p.cartwheel = 5;
        p.vy = 0.5;
        probe_and_step(*g);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(p.in_water, c.enters ? -1 : 0);
        if (!c.enters) continue;
        EXPECT_EQ(p.swim_angle, c.swim_angle);
        EXPECT_EQ(p.oxygen, p.max_oxygen);
        EXPECT_EQ(p.cartwheel, 0);
        EXPECT_EQ(active_effects(*g, g->tile_table.roles.splash), 1);
    }
}

TEST(CellStep, OxygenRunsOutUnderWater)
{
    auto rows = blank(6, 6);
    rows[2] = "~~~~~~";
    rows[3] = rows[4] = "wwwwww";
    rows[5] = "######";
    auto g = hero_game(rows, 2, 3, 0.0, 0.0);
    player_record& p = g->player;
    p.in_water = -1;
    p.oxygen = 3;
    g->tile_table.tile_clock = 1;
    // The clock reads 1 to 70 at the cell steps of these 70 ticks: ten
    // multiples of 7, three taking air and seven taking health.
    for (int t = 0; t < 70; t++) tick_with(*g, {});
    EXPECT_EQ(p.in_water, -1);
    EXPECT_EQ(p.oxygen, 0);
    // One health for each of the seven multiples of 7 left after the air is gone: 150 - 7.
    EXPECT_EQ(p.health, 143);
}

TEST(CellStep, LeavingTheWater)
{
    // Holding up turns the exit into a leap: vy becomes -3.0 and the facing is set anew, from 1 to
    // 2. Without it he drifts out with the speed and facing he had. Both ways make a splash.
    struct exit_case {
        int32_t up;
        double vy;
        int8_t facing;
    } cases[] = { { -1, -3.0, 2 }, { 0, -0.8, 1 } };
    for (const exit_case& c : cases) {
        auto rows = blank(6, 5);
        rows[2] = "~~~~~~";
        rows[3] = "wwwwww";
        rows[4] = "######";
        auto g = hero_game(rows, 2, 1, 0.0, 31.0);   // top row just out of the water
        player_record& p = g->player;
        p.in_water = -1;
        p.facing = 1;
        p.vy = -0.8;
        p.jumping = -1;
        g->controls.up = c.up;
        probe_and_step(*g);
        EXPECT_EQ(p.in_water, 0);
        EXPECT_DOUBLE_EQ(p.vy, c.vy);
        EXPECT_EQ(p.facing, c.facing);
        EXPECT_EQ(active_effects(*g, g->tile_table.roles.splash), 1);
    }
}

TEST(CellStep, RunningFastSkipsOverTheWater)
{
    // A skip needs more than 2.4 in either direction and the surface directly under his feet with
    // air above it. It costs 0.8, so 3.0 becomes 2.2. In the last case his legs are already in the
    // surface row and deeper water is below, so he sinks.
    struct skim_case {
        double vx;
        const char* under;   // rows 2 and 3 below the hero
        bool skips;
        double vx_after;
    } cases[] = {
        { 3.0, ".~", true, 2.2 },  { -3.0, ".~", true, -2.2 }, { 2.4, ".~", false, 2.4 },
        { 3.0, "~w", false, 3.0 },   // below the surface: no skipping
    };
    for (const skim_case& c : cases) {
        auto rows = blank(6, 5);
        rows[2] = std::string(6, c.under[0]);
        rows[3] = std::string(6, c.under[1]);
        rows[4] = "######";
        auto g = hero_game(rows, 2, 1, 0.0, 19.0);   // feet on row 3's top
        player_record& p = g->player;
        p.vx = c.vx;
        p.vy = 0.5;
        probe_and_step(*g);
        SCOPED_TRACE(testing::Message() << "vx " << c.vx << " over " << c.under);
        EXPECT_NEAR(p.vx, c.vx_after, 1e-12);
        if (c.skips) {
            EXPECT_EQ(p.vy, -2.0);
            EXPECT_EQ(p.jumping, -1);
            EXPECT_EQ(active_effects(*g, g->tile_table.roles.splash), 1);
        } else {
            EXPECT_EQ(p.vy, 0.5);
        }
    }
}

TEST(CellStep, FallingOutOfTheMap)
{
    // The limit is counted from the map's height: with 4 rows he survives in row 9 and dies in row
    // 10.
    auto g = hero_game(blank(6, 4), 2, 4 + 5, 0.0, 0.0);
    probe_and_step(*g);
    EXPECT_EQ(g->player.health, 150);
    g->player.row = 4 + 6;
    probe_and_step(*g);
    EXPECT_EQ(g->player.health, 0);
}

TEST(CellStep, RopesAreGrabbedWithinReach)
{
    // Offsets 1.0 to 7.0 are within reach and 0.5 and 8.0 are not. A grab pulls him to 7.0. While
    // the cooldown runs he is still reported at the rope but is not pulled, so he can get away
    // from one he has just left.
    struct grab_case {
        double x_off;
        int cooldown;
        bool near, grabs;
    } cases[] = { { 1.0, 0, true, true }, { 7.0, 0, true, true }, { 4.0, 3, true, false }, { 8.0, 0, false, false },
                  { 0.5, 0, false, false } };
    for (const grab_case& c : cases) {
        auto g = hero_game(with_cells(blank(6, 4), { { 2, 1, 'R' }, { 2, 2, 'R' } }), 2, 1, c.x_off, 0.0);
        player_record& p = g->player;
        p.grab_cooldown = c.cooldown;
        p.climbing = -1;   // let go where there is no rope
        probe_and_step(*g);
        SCOPED_TRACE(testing::Message() << "x_off " << c.x_off << " cooldown " << c.cooldown);
        EXPECT_EQ(p.at_climbable, c.near ? -1 : 0);
        if (c.grabs) {
            EXPECT_DOUBLE_EQ(p.x_off, 7.0);
        }
        if (!c.near) {
            EXPECT_EQ(p.climbing, 0);
        }
    }
}

TEST(CellStep, SolidCellsPushTheHeroOutSideways)
{
    // His right edge is at 14 + 20 = 34, two pixels into the solid column, and he is put back to
    // end one pixel short of it.
    auto g = hero_game(with_cells(blank(6, 4), { { 3, 1, '#' } }), 2, 1, 14.0, 0.0);
    player_record& p = g->player;
    p.vx = 1.0;
    probe_and_step(*g);
    EXPECT_EQ(p.col, 2);
    EXPECT_DOUBLE_EQ(p.x_off, 11.0);   // 31 - width
    EXPECT_EQ(p.vx, 0.0);

    // Here the solid cell is at his left side, so he is pushed right. That crosses a cell border,
    // and the column has to change along with the offset.
    auto h = hero_game(with_cells(blank(6, 4), { { 2, 1, '#' } }), 2, 1, 14.0, 0.0);
    h->player.vx = -1.0;
    probe_and_step(*h);
    EXPECT_EQ(h->player.col, 3);
    EXPECT_DOUBLE_EQ(h->player.x_off, 1.0);
    EXPECT_EQ(h->player.vx, 0.0);
}

TEST(CellStep, Crates)
{
    // Landing hard on a crate smashes it and bounces the hero.
    auto rows = with_cells(blank(6, 4), { { 2, 3, 'X' } });
    // At 2.0 the crate breaks into ten planks and throws him back up at -3.2. At 1.5, below, the
    // same crate holds him like a floor.
    auto g = hero_game(rows, 2, 1, 0.0, 19.0);
    g->player.vy = 2.0;
    probe_and_step(*g);
    EXPECT_EQ(g->level_map.rows[3][2], g->tile_table.roles.empty_space);
    EXPECT_EQ(g->player.vy, -3.2);
    EXPECT_EQ(g->player.jumping, -1);
    EXPECT_EQ(active_effects(*g, g->tile_table.roles.plank), 10);

    auto soft = hero_game(rows, 2, 1, 0.0, 19.0);
    soft->player.vy = 1.5;
    probe_and_step(*soft);
    EXPECT_EQ(soft->level_map.rows[3][2], legend_cell('X'));
    EXPECT_EQ(soft->player.on_ground, -1);

    // Running into one faster than walking speed + 0.5 smashes it too.
    struct wall_case {
        // Walking speed is 2.0, so 2.5 is exactly at the limit and not above it: the crate holds
        // and stops him. At 3.0 it breaks and costs him 0.4.
        double vx, vx_after;
        bool smashed;
    } cases[] = { { 3.0, 2.6, true }, { 2.5, 0.0, false } };
    for (const wall_case& c : cases) {
        auto w = hero_game(with_cells(blank(6, 4), { { 3, 2, 'X' } }), 2, 1, 12.0, 19.0);
        w->player.vx = c.vx;
        probe_and_step(*w);
        EXPECT_NEAR(w->player.vx, c.vx_after, 1e-12) << c.vx;
        EXPECT_EQ(w->level_map.rows[2][3] == legend_cell('X'), !c.smashed) << c.vx;
        // His way stays blocked in the step that smashes the crate; the empty cell can let him
        // through from the next step on.
        EXPECT_EQ(may_move(w->player, 3), false);
    }
}

TEST(CellStep, HeadingASwitchBlockTogglesItsColour)
{
    // One block of the switch's colour in each state. Both must change in a single pass, and a
    // cell turned from 'O' to 'F' must not be turned back when the 'F' cells are handled.
    auto rows = with_cells(blank(6, 5), { { 2, 0, 'S' }, { 5, 3, 'O' }, { 4, 4, 'F' }, { 0, 4, 'G' } });
    auto g = hero_game(rows, 2, 1, 0.0, 0.5);
    g->player.vy = -1.0;
    probe_and_step(*g);
    EXPECT_EQ(g->bumped_block.active, -1);
    EXPECT_EQ(g->bumped_block.col, 2);
    EXPECT_EQ(g->bumped_block.row, 0);
    EXPECT_EQ(g->level_map.rows[3][5], legend_cell('F'));
    EXPECT_EQ(g->level_map.rows[4][4], legend_cell('O'));
    EXPECT_EQ(g->level_map.rows[4][0], legend_cell('G'));   // other colours stay
    EXPECT_EQ(g->player.vy, 0.0);
    EXPECT_FALSE(may_move(g->player, 0));
}

TEST(CellStep, CollectingItems)
{
    struct item_case {
        const char* picture;
        int8_t weapon;
        int32_t ammo, lives, score, health;
        int8_t weapon_after;
        int32_t ammo_after, lives_after, score_after, health_after, keys_after;
        bool consumed;
    } cases[] = {
        { "bananas 1.bmp", 0, 0, 5, 0, 140, 0, 0, 5, 20, 144, 0, true },
        { "grapes 1.bmp", 0, 0, 5, 99990, 148, 0, 0, 5, 99999, 150, 0, true },
        { "coffee 1.bmp", 0, 0, 5, 10, 12, 0, 0, 5, 110, 150, 0, true },
        { "heart 1.bmp", 0, 0, 5, 0, 150, 0, 0, 6, 0, 150, 0, true },
        { "heart 1.bmp", 0, 0, 99, 0, 150, 0, 0, 99, 0, 150, 0, true },
        { "key.bmp", 0, 0, 5, 0, 150, 0, 0, 5, 0, 150, 1, true },
        { "bomb powerup.bmp", 2, 30, 5, 0, 150, 1, 5, 5, 0, 150, 0, true },
        { "bomb powerup.bmp", 1, 48, 5, 0, 150, 1, 50, 5, 0, 150, 0, true },
        { "gun.bmp", 0, 0, 5, 0, 150, 2, 5, 5, 0, 150, 0, true },
        { "spear.bmp", 1, 20, 5, 0, 150, 3, 1, 5, 0, 150, 0, true },
        { "spear.bmp", 3, 1, 5, 0, 150, 3, 1, 5, 0, 150, 0, false },
        // A checkpoint empties its cell, so the counters are capped after it;
        // the antidote leaves its cell and the counters as they were, but
        // ends the level (health 0 ends the frame loop).
        { "checkpoint.bmp", 0, 0, 120, 100020, 170, 0, 0, 99, 99999, 150, 0, true },
        { "antidote.bmp", 0, 0, 120, 100020, 170, 0, 0, 120, 100020, 0, 0, false },
    };
    scratch_folder folder;   // the checkpoint and the vial write their files
    sequence_host host;
    for (const item_case& c : cases) {
        auto g = hero_game(blank(6, 4), 0, 0, 0.0, 0.0);
        player_record& p = g->player;
        g->level_map.rows[2][4] = sprite_index(c.picture);
        p.weapon = c.weapon;
        p.ammo = c.ammo;
        p.lives = c.lives;
        p.score = c.score;
        p.health = c.health;
        collect_cell(4, 2, *g);
        SCOPED_TRACE(testing::Message() << c.picture << " holding " << (int)c.weapon);
        EXPECT_EQ(p.weapon, c.weapon_after);
        EXPECT_EQ(p.ammo, c.ammo_after);
        EXPECT_EQ(p.lives, c.lives_after);
        EXPECT_EQ(p.score, c.score_after);
        EXPECT_EQ(p.health, c.health_after);
        EXPECT_EQ(p.keys, c.keys_after);
        EXPECT_EQ(g->level_map.rows[2][4],
                  c.consumed ? g->tile_table.roles.empty_space : sprite_index(c.picture));
    }
    // A count of keys at the top of an int stays there.
    auto g = hero_game(blank(6, 4), 0, 0, 0.0, 0.0);
    g->player.keys = INT32_MAX;
    g->level_map.rows[2][4] = sprite_index("key.bmp");
    collect_cell(4, 2, *g);
    EXPECT_EQ(g->player.keys, INT32_MAX);
}

TEST(CellStep, AirBubbleRefillsAndReleasesBubbles)
{
    auto rows = blank(6, 5);
    rows[1] = rows[2] = rows[3] = "wwwwww";
    rows[4] = "######";
    auto g = hero_game(rows, 1, 1, 0.0, 0.0);
    // The bubble floats inside water, so taking it has to leave a water cell; empty space would
    // make a hole.
    g->level_map.rows[2][4] = legend_cell('o');
    g->player.oxygen = 3;
    // The number of bubbles and their pictures are random, so the checks below accept one to three
    // of either picture and work out each position from its number.
    srand(7);
    collect_cell(4, 2, *g);
    EXPECT_EQ(g->player.oxygen, g->player.max_oxygen);
    EXPECT_EQ(g->level_map.rows[2][4], g->tile_table.roles.water_middle);
    int bubbles = active_effects(*g, g->tile_table.roles.bubble) + active_effects(*g, g->tile_table.roles.bubble + 1);
    EXPECT_GE(bubbles, 1);
    EXPECT_LE(bubbles, 3);
    for (int i = 0; i < bubbles; i++) {
        EXPECT_EQ(g->effects[i].col, 4);
        EXPECT_EQ(g->effects[i].row, 2);
        // The bubbles are 10 pixels apart, at -4, 6 and 16, and the second one starts 4 pixels
        // lower than its neighbours.
        EXPECT_DOUBLE_EQ(g->effects[i].x_off, 16 + 10 * i - 20);
        EXPECT_DOUBLE_EQ(g->effects[i].y_off, i % 2 == 1 ? 20.0 : 16.0);
    }
}

TEST(CellStep, ItemsAreTakenByTouchAndCheckpointsFromTheSide)
{
    scratch_folder folder;
    sequence_host host;
    // At offset 12 his right edge reaches column 3, so moving right he enters the checkpoint there
    // while his legs cover the bananas in column 2.
    auto g = hero_game(with_cells(blank(6, 4), { { 2, 2, 'b' }, { 3, 1, 'K' } }), 2, 1, 12.0, 19.0);
    player_record& p = g->player;
    g->level_map.rows[2][2] = legend_cell('b');
    p.vx = 1.0;
    // Any value will do, as long as it is the same after the checkpoint's pause.
    speed_counter = 17;
    probe_and_step(*g);
    EXPECT_EQ(g->level_map.rows[2][2], g->tile_table.roles.empty_space);
    EXPECT_EQ(p.score, 20);
    EXPECT_EQ(g->level_map.rows[1][3], g->tile_table.roles.empty_space);   // the checkpoint is taken
    checkpoint_record saved;
    ASSERT_TRUE(parse_checkpoint(file_bytes(checkpoint_file), saved));
    EXPECT_EQ(saved.col, 3);
    EXPECT_EQ(saved.row, 1);
    EXPECT_EQ(speed_counter, 17);   // the pause while saving is not made up
    EXPECT_EQ(host.host.now_ms, 250);
    EXPECT_GT(host.host.frames_presented, 0) << "\"Saving...\" was shown";
    EXPECT_TRUE(may_move(p, 3));

    auto inside = hero_game(with_cells(blank(6, 4), { { 2, 2, 'K' } }), 2, 1, 0.0, 19.0);
    probe_and_step(*inside);   // a checkpoint covered, not entered, is left alone
    EXPECT_EQ(inside->level_map.rows[2][2], legend_cell('K'));
}

TEST(CellStep, WaterfallsPushUnlessSwimming)
{
    auto g = hero_game(with_cells(blank(6, 4), { { 2, 1, 'f' }, { 2, 2, 'f' } }), 2, 1, 0.0, 0.0);
    g->tick_count = 1;
    probe_and_step(*g);
    EXPECT_EQ(g->player.in_waterfall, -1);
    EXPECT_EQ(active_effects(*g, g->tile_table.roles.splash), 0);
    g->tick_count = 10;   // in the air on a tenth tick: a splash for each waterfall cell covered
    probe_and_step(*g);
    EXPECT_EQ(active_effects(*g, g->tile_table.roles.splash), 2);

    // Water at his head and a waterfall at his legs: he goes on swimming, and the waterfall cell
    // has no hold on him.
    auto swimming = hero_game(with_cells(blank(6, 4), { { 2, 1, 'w' }, { 2, 2, 'f' } }), 2, 1, 0.0, 0.0);
    swimming->player.in_water = -1;
    probe_and_step(*swimming);
    EXPECT_EQ(swimming->player.in_water, -1);
    EXPECT_EQ(swimming->player.in_waterfall, 0);
}

TEST(CellStep, HeadingATalkBlockShowsItsMessagesOneAfterAnother)
{
    sequence_host host;
    auto g = hero_game(with_cells(blank(6, 5), { { 2, 0, 'T' } }), 2, 1, 0.0, 0.5);
    level_map_record& m = g->level_map;
    // The first and third messages belong to the block at column 2, row 0, and the second to
    // another column. It must be skipped without ending the search, or "Second" would never be
    // shown.
    const char* texts[] = { "First", "Elsewhere", "Second" };
    const int cols[] = { 2, 4, 2 };
    for (int k = 0; k < 3; k++) {
        m.message_col[k] = cols[k];
        m.message_row[k] = 0;
        m.message_text[k] = expand_message(texts[k], g->player, m);
    }
    m.message_count = 3;
    g->player.vy = -1.0;
    speed_counter = 5;
    host.host.credit_by_time = true;
    probe_and_step(*g);
    EXPECT_EQ(host.waits, 2) << "the two messages of this block, each waiting for a key";
    EXPECT_GT(host.host.now_ms, 100) << "the boxes open and type";
    // This proves that host time passed, so the unchanged speed_counter below means the reading
    // time was taken out again and the game does not rush to catch up.
    EXPECT_EQ(speed_counter, 5) << "reading time is not made up";
    EXPECT_EQ(g->player.vy, 0.0) << "he still bumps his head";
}

