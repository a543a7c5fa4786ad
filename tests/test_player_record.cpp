// The hero record's storage layout is the checkpoint file's hero block.
#include <gtest/gtest.h>

#include <cstring>

#include "player/player.h"

// A new game's hero block, read at the offsets the checkpoint file keeps its
// fields at: the start-up values of the hero.
TEST(PlayerRecord, ANewHerosBlockHoldsTheStartUpValues)
{
    player_record p;
    player_defaults(p);
    unsigned char b[440];
    player_to_bytes(p, b);
    // Copying with memcpy avoids reading an int or double through a misaligned or wrongly typed
    // pointer. Values come out in the machine's own byte order.
    auto i32 = [&](int at) { int32_t v; std::memcpy(&v, b + at, 4); return v; };
    auto f64 = [&](int at) { double v; std::memcpy(&v, b + at, 8); return v; };
    EXPECT_EQ(f64(48), 2.0) << "walking speed";
    EXPECT_EQ(f64(64), 1.0) << "swimming speed across";
    EXPECT_EQ(f64(72), 1.0) << "swimming speed up and down";
    // This field is a single byte, so it is read without a helper.
    EXPECT_EQ(b[80], 5) << "front view";
    EXPECT_EQ(i32(108), -1) << "no cannon yet";
    EXPECT_EQ(i32(152), 150) << "health";
    EXPECT_EQ(i32(160), 150) << "most health";
    EXPECT_EQ(i32(168), 99) << "most lives";
    EXPECT_EQ(i32(176), 99999) << "highest score";
    EXPECT_EQ(i32(184), 150) << "most oxygen";
    EXPECT_EQ(i32(192), 32) << "throwing angle";
    EXPECT_STREQ((const char*)b + 232, "Sir");
}

TEST(PlayerRecord, WrapCellCoords)
{
    // Cells are 32 pixels wide. An offset of -0.8 moves one column left and becomes 31.2; 64.0
    // moves two rows down and leaves 0; 1e9 is exactly 31250000 cells.
    struct { double x, y; int dc, dr; double ex, ey; } cases[] = {
        { 32.5, 0, 1, 0, 0.5, 0 }, { -0.8, 0, -1, 0, 31.2, 0 }, { -0.5, 64.0, -1, 2, 31.5, 0.0 },
        { 0, 0, 0, 0, 0, 0 },      { 1e9, 0, 31250000, 0, 0, 0 },
    };
    for (auto& k : cases) {
        // Starting from 10 shows that the moves are added to the cell and do not replace it.
        int32_t col = 10, row = 10;
        double x = k.x, y = k.y;
        wrap_cell_coords(col, row, x, y);
        EXPECT_EQ(col, 10 + k.dc) << k.x;
        EXPECT_EQ(row, 10 + k.dr) << k.y;
        EXPECT_NEAR(x, k.ex, 1e-9);
        EXPECT_NEAR(y, k.ey, 1e-9);
    }
}

TEST(PlayerRecord, ContactBits)
{
    player_record p;
    player_defaults(p);
    // The order is up, down, left, right. Up gives 1 and left gives 4; the 1 passed for right is
    // ignored.
    pack_contact_bits(p, -1, 0, -1, 1);
    EXPECT_EQ(p.contact, 1 | 4) << "only -1 counts as set";
    move_bits m = unpack_contact_bits(p);
    EXPECT_TRUE(m.up);
    EXPECT_FALSE(m.down);
    EXPECT_TRUE(m.left);
    EXPECT_FALSE(m.right);
}
