// The contact probe: which cells a box covers and which it is about to enter.
#include <gtest/gtest.h>

#include "hero_helpers.h"
#include "player/probe.h"

namespace {

// Offsets are pixels inside a 32-pixel cell, measured to the box's top left corner; the last five
// numbers are the expected list lengths. A box 45 tall at y_off 19 ends at 64, exactly on a
// border, so it covers two rows. A vy of 0.075 takes it to 64.075 and the cell below is entered.
struct probe_case {
    const char* what;
    int width, height;
    double x_off, y_off, vx, vy, push_x;
    int overlap, up, down, left, right;
};

// A body in the middle of an open 10 x 10 map, at column 4, row 4.
const probe_case probe_cases[] = {
    { "20 wide at x_off 12 ends on the border: one column", 20, 45, 12.0, 19.0, 0, 0, 0, 2, 0, 0, 0, 0 },
    { "20 wide at x_off 12.5 spans two columns", 20, 45, 12.5, 19.0, 0, 0, 0, 4, 0, 0, 0, 0 },
    { "standing still on a floor lists nothing below", 20, 45, 0.0, 19.0, 0, 0, 0, 2, 0, 0, 0, 0 },
    { "one tick of gravity lists the cell below", 20, 45, 0.0, 19.0, 0, 0.075, 0, 2, 0, 1, 0, 0 },
    { "rising less than the distance to the border lists nothing above", 20, 45, 0.0, 5.0, 0, -3.0, 0, 2, 0, 0, 0, 0 },
    { "rising across the border lists the row above", 20, 45, 0.0, 2.0, 0, -3.0, 0, 2, 1, 0, 0, 0 },
    { "at x_off 0 moving left lists the column to the left", 20, 45, 0.0, 19.0, -0.5, 0, 0, 2, 0, 0, 2, 0 },
    { "moving right across the border lists the column to the right", 20, 45, 11.0, 19.0, 2.0, 0, 0, 2, 0, 0, 0, 2 },
    { "a conveyor's push alone crosses the border", 20, 45, 11.5, 19.0, 0, 0, 1.0, 2, 0, 0, 0, 2 },
    { "the swimming box is 50 tall: three rows at y_off 19", 20, 50, 0.0, 19.0, 0, 0.5, 0, 3, 0, 0, 0, 0 },
    { "a 50-tall box seated at y_off 14 sinking lists the cell below", 20, 50, 0.0, 14.0, 0, 0.5, 0, 2, 0, 1, 0, 0 },
};

// Ten by ten cells keep every box of the table well inside the map, so no substitute cells come
// into play.
const std::vector<std::string> open_map(10, std::string(10, '.'));

}  // namespace

TEST(Probe, ListsCoveredAndEnteredCells)
{
    auto g = hero_game(open_map, 4, 4, 0.0, 0.0);
    for (const probe_case& c : probe_cases) {
        SCOPED_TRACE(c.what);
        // The braces zero the fields a case does not set, such as push_y, which would otherwise
        // add to the movement.
        body_record b{};
        b.width = c.width;
        b.height = c.height;
        b.col = 4;
        b.row = 4;
        b.x_off = c.x_off;
        b.y_off = c.y_off;
        b.vx = c.vx;
        b.vy = c.vy;
        b.push_x = c.push_x;
        // The same contacts record serves each case, so the probe has to start its counts afresh;
        // leftovers would show up as wrong counts in the next case.
        probe_cells(b, g->level_map, g->tile_table, g->contacts);
        EXPECT_EQ(g->contacts.overlap.count, c.overlap);
        // The side lists are indexed 0 up, 1 down, 2 left, 3 right.
        EXPECT_EQ(g->contacts.side[0].count, c.up);
        EXPECT_EQ(g->contacts.side[1].count, c.down);
        EXPECT_EQ(g->contacts.side[2].count, c.left);
        EXPECT_EQ(g->contacts.side[3].count, c.right);
    }
}

TEST(Probe, EntriesNameTheirCellsAndUseTheSubstitutesOutsideTheMap)
{
    auto g = hero_game({ "..", "#." }, 0, 0, 0.0, 0.0);
    // Zeroed, so the box stands at column 0, row 0, in the map's top left corner.
    body_record b{};
    b.width = 20;
    b.height = 20;
    b.x_off = 0.0;
    b.y_off = 0.0;
    b.vx = -1.0;
    b.vy = -1.0;
    probe_cells(b, g->level_map, g->tile_table, g->contacts);
    const contacts_record& c = g->contacts;
    ASSERT_EQ(c.overlap.count, 1);
    EXPECT_EQ(c.overlap.cell[0], legend_cell('.'));
    // The box moves up and left at once, yet each side lists one cell: the diagonal neighbour adds
    // no second entry.
    ASSERT_EQ(c.side[0].count, 1);   // above the map: empty space
    EXPECT_EQ(c.side[0].col[0], 0);
    EXPECT_EQ(c.side[0].row[0], -1);
    EXPECT_EQ(c.side[0].cell[0], g->tile_table.roles.empty_space);
    ASSERT_EQ(c.side[2].count, 1);   // left of the map: rock
    EXPECT_EQ(c.side[2].col[0], -1);
    EXPECT_EQ(c.side[2].cell[0], g->tile_table.roles.rock_diamond_square);

    // The box now ends at 12 + 20 = 32, on the border, so the movement of 1 takes it into row 1.
    b.y_off = 12.0;   // now the box reaches the wall cell below
    b.vy = 1.0;
    probe_cells(b, g->level_map, g->tile_table, g->contacts);
    // c refers to the game's record, so it already shows the second probe.
    ASSERT_EQ(c.side[1].count, 1);
    EXPECT_EQ(c.side[1].cell[0], legend_cell('#'));
    EXPECT_EQ(c.side[0].count, 0);
}

TEST(Probe, ABodyTooLargeStopsAtTheListSizes)
{
    auto g = hero_game(open_map, 4, 4, 0.0, 0.0);
    // The canary lies behind the record, so a write past its end would change one of these
    // numbers.
    struct guarded {
        contacts_record contacts;
        int32_t canary[16];
    } box{};
    for (int32_t& v : box.canary) v = 0x5a5a5a5a;
    body_record b{};
    b.width = 400;
    b.height = 400;
    // Covering 416 pixels means 13 cells each way, 169 in all, and 13 along each entered side. The
    // counts have to stop at the list sizes instead.
    b.x_off = 16.0;   // 416 pixels: both sides end on a border
    b.y_off = 16.0;
    b.vx = 3.0;
    b.vy = 3.0;
    probe_cells(b, g->level_map, g->tile_table, box.contacts);
    EXPECT_EQ(box.contacts.overlap.count, cell_list_size);
    EXPECT_EQ(box.contacts.side[1].count, side_list_size);
    EXPECT_EQ(box.contacts.side[3].count, side_list_size);
    for (int32_t v : box.canary) EXPECT_EQ(v, 0x5a5a5a5a);
}

TEST(Probe, LoadBodyForTheHero)
{
    auto g = hero_game(open_map, 4, 4, 3.0, 5.0);
    player_record& p = g->player;
    p.vx = 1.5;
    p.vy = -2.0;
    // Flags count as set at -1. A conveyor pushes by 1.0, and holding the key in its direction
    // adds 0.1; the last case holds the opposite key and gets no addition.
    struct push_case {
        int8_t conveyor_left, conveyor_right;
        int32_t hold_left, hold_right;
        double push_x;
    } cases[] = {
        { 0, 0, -1, -1, 0.0 },  { -1, 0, 0, 0, -1.0 },  { -1, 0, -1, 0, -1.1 },
        { 0, -1, 0, 0, 1.0 },   { 0, -1, 0, -1, 1.1 },  { 0, -1, -1, 0, 1.0 },
    };
    for (const push_case& c : cases) {
        p.on_conveyor_left = c.conveyor_left;
        p.on_conveyor_right = c.conveyor_right;
        g->controls.left = c.hold_left;
        g->controls.right = c.hold_right;
        // The slot passed is 7, but for the hero, source 0, the body is expected to carry slot 0.
        load_body(g->body, 0, 7, g->controls, p, g->enemies, g->enemy_kinds, g->effects);
        EXPECT_DOUBLE_EQ(g->body.push_x, c.push_x);
    }
    const body_record& b = g->body;
    EXPECT_EQ(b.slot, 0);
    EXPECT_EQ(b.source, 0);
    EXPECT_EQ(b.width, 20);
    EXPECT_EQ(b.height, 45);
    EXPECT_EQ(b.col, 4);
    EXPECT_DOUBLE_EQ(b.x_off, 3.0);
    EXPECT_DOUBLE_EQ(b.vy, -2.0);
    EXPECT_DOUBLE_EQ(b.push_y, 0.0);

    // Water makes the box 50 tall instead of 45, and the waterfall adds a push of 0.1 downwards,
    // as y grows towards the bottom.
    p.in_water = -1;
    p.in_waterfall = -1;
    load_body(g->body, 0, 0, g->controls, p, g->enemies, g->enemy_kinds, g->effects);
    EXPECT_EQ(b.width, 20);
    EXPECT_EQ(b.height, 50);
    EXPECT_DOUBLE_EQ(b.push_y, 0.1);
}

TEST(Probe, LoadBodyForEnemiesAndEffects)
{
    auto g = hero_game(open_map, 4, 4, 0.0, 0.0);
    // An enemy's size comes from its kind, so the record itself only needs the kind, cell and
    // movement.
    enemy_record& e = g->enemies[3];
    e.kind = 2;
    e.col = 6;
    e.row = 1;
    e.x_off = 4.5;
    e.vx = -1.0;
    load_body(g->body, 1, 3, g->controls, g->player, g->enemies, g->enemy_kinds, g->effects);
    EXPECT_EQ(g->body.source, 1);
    EXPECT_EQ(g->body.slot, 3);
    EXPECT_EQ(g->body.width, g->enemy_kinds[2].width);
    EXPECT_EQ(g->body.height, g->enemy_kinds[2].height);
    EXPECT_EQ(g->body.col, 6);
    EXPECT_DOUBLE_EQ(g->body.x_off, 4.5);
    EXPECT_DOUBLE_EQ(g->body.vx, -1.0);
    EXPECT_DOUBLE_EQ(g->body.push_x, 0.0);

    // An effect carries its own width and height, unlike an enemy.
    effect_record& f = g->effects[199];
    f.width = 9;
    f.height = 7;
    f.row = 2;
    f.vy = 0.5;
    load_body(g->body, 2, 199, g->controls, g->player, g->enemies, g->enemy_kinds, g->effects);
    EXPECT_EQ(g->body.source, 2);
    EXPECT_EQ(g->body.width, 9);
    EXPECT_EQ(g->body.height, 7);
    EXPECT_EQ(g->body.row, 2);
    EXPECT_DOUBLE_EQ(g->body.vy, 0.5);

    // A slot of 200, one past the effect just loaded, must give a body of size 0 and not keep the
    // 9 by 7 from the call before.
    load_body(g->body, 2, 200, g->controls, g->player, g->enemies, g->enemy_kinds, g->effects);
    EXPECT_EQ(g->body.width, 0);
    EXPECT_EQ(g->body.height, 0);
}
