// The hero record's storage layout is the checkpoint file's hero block.
#include <gtest/gtest.h>

#include <cstring>

#include "player/player.h"

TEST(PlayerRecord, BytesHoldTheFieldsAtTheirFileOffsets)
{
    player_record p;
    player_defaults(p);
    p.level = 4;
    p.health = 120;
    p.weapon = 2;
    p.last_fired = 1;
    p.ammo = 33;
    p.max_ammo = 50;
    p.keys = 3;
    p.x_off = 12.5;
    unsigned char b[440];
    player_to_bytes(p, b);
    auto i32 = [&](int at) { int32_t v; std::memcpy(&v, b + at, 4); return v; };
    EXPECT_EQ(i32(148), 4);
    EXPECT_EQ(i32(152), 120);
    EXPECT_EQ(b[188], 2);
    EXPECT_EQ(b[189], 1);
    EXPECT_EQ(i32(200), 33);
    EXPECT_EQ(i32(204), 50);
    EXPECT_EQ(i32(208), 3);
    double x;
    std::memcpy(&x, b + 16, 8);
    EXPECT_EQ(x, 12.5);
    EXPECT_STREQ((const char*)b + 232, "Sir");
    EXPECT_EQ(b[82 - 0 + 2], 20) << "swim width at 84";
    EXPECT_EQ(b[88], 6) << "left margin at 88";
}

TEST(PlayerRecord, WrapCellCoords)
{
    struct { double x, y; int dc, dr; double ex, ey; } cases[] = {
        { 32.5, 0, 1, 0, 0.5, 0 }, { -0.8, 0, -1, 0, 31.2, 0 }, { -0.5, 64.0, -1, 2, 31.5, 0.0 },
        { 0, 0, 0, 0, 0, 0 },      { 1e9, 0, 31250000, 0, 0, 0 },
    };
    for (auto& k : cases) {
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
    pack_contact_bits(p, -1, 0, -1, 1);
    EXPECT_EQ(p.contact, 1 | 4) << "only -1 counts as set";
    move_bits m = unpack_contact_bits(p);
    EXPECT_TRUE(m.up);
    EXPECT_FALSE(m.down);
    EXPECT_TRUE(m.left);
    EXPECT_FALSE(m.right);
}
