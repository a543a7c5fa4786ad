// Level files, the start marker and the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <unistd.h>

#include "fixture.h"
#include "level/camera.h"
#include "level/level.h"

namespace {

// Copies the four bytes of v as they lie in memory, so the text is little-endian when the host is:
// le32(7) then gives the bytes 7, 0, 0, 0.
std::string le32(int32_t v)
{
    std::string s(4, 0);
    std::memcpy(s.data(), &v, 4);
    return s;
}

// Builds a level file in memory: a 50-byte name field, three 32-bit values (width, height, 7) and
// then the cells row by row, so cells start at byte 62. The number of cells is not checked against
// w x h, which lets the tests build files that are too short or too long.
std::string level_bytes(const std::string& name, int32_t w, int32_t h, const std::vector<int32_t>& cells)
{
    std::string b = name;
    // Pads a short name with NULs up to 50 bytes. A name of 50 characters or more would fill the
    // field and leave no NUL at its end.
    b.resize(50, 0);
    b += le32(w) + le32(h) + le32(7);
    for (int32_t c : cells) b += le32(c);
    return b;
}

// Gives n lines of four numbers each: k + 1, 1, 0 and 20. The uneven blanks and the tab make the
// parser cope with white space on both sides of a comma. The first number differs from line to
// line, so a test can tell which line landed in which slot.
std::string enemy_lines(int n)
{
    std::string s;
    for (int k = 0; k < n; k++) s += std::to_string(k + 1) + ",  1,0 ,\t20\n";
    return s;
}

// Puts the sections in the order the parser reads them: title, background, a separator line, 14
// enemy lines, a separator, messages, a separator, doors. The messages must end with their own
// newline, or the "# doors" separator would become part of the last message.
std::string info_text(const std::string& messages, const std::string& doors)
{
    return "Meadow\nbg meadow.bmp\n# enemies\n" + enemy_lines(14) + "# messages\n" + messages + "# doors\n" + doors;
}

// A 100 x 40 map (no cells needed), a hero with start-up values and a camera.
struct camera_case {
    level_map_record map{};
    player_record hero;
    camera_record cam;
    // At 32 pixels a cell the 640 x 480 window covers 20 x 15 cells, so on this map the furthest
    // camera cell is column 100 - 20 = 80 and row 40 - 15 = 25. The map's rows stay null, so a
    // function that reads cells must not be given this map.
    camera_case()
    {
        map.width = 100;
        map.height = 40;
        player_defaults(hero);
        camera_defaults(cam, 640, 480);
    }
};

}  // namespace

TEST(LevelData, ReadsNameSizeAndCells)
{
    level_map_record m{};
    ASSERT_EQ(parse_level_data(level_bytes("Green Meadow", 3, 2, { 1, 2, 3, 4, 5, 6 }), "l.dat", m), "");
    EXPECT_STREQ(m.name, "Green Meadow");
    EXPECT_EQ(m.width, 3);
    EXPECT_EQ(m.height, 2);
    EXPECT_EQ(m.reserved, 7);
    // Cells are stored row by row: with a width of 3 the fourth value opens row 1 and the sixth
    // closes it.
    EXPECT_EQ(m.rows[1][0], 4);
    EXPECT_EQ(m.rows[1][2], 6);
    free_level_map(m);
    // Freeing also resets the pointer, so a released map can be told from a loaded one.
    EXPECT_EQ(m.rows, nullptr);
}

// The one writer of the format and its reader agree: the game's own level 1
// read and written back gives the file's bytes exactly, and a long name is
// cut to what the 50-byte field holds with its NUL.
TEST(LevelData, WriterAndReaderRoundTrip)
{
    std::string file = file_bytes(level_data_path(1));
    level_map_record m{};
    ASSERT_EQ(parse_level_data(file, "level1", m), "");
    EXPECT_EQ(write_level_data(m), file);
    // 499 is the highest cell value the reader takes, as 500 is refused in the next test. Putting
    // it in the last cell shows that the grid is written and read to its very end.
    m.rows[m.height - 1][m.width - 1] = 499;
    m.reserved = -3;
    level_map_record back{};
    ASSERT_EQ(parse_level_data(write_level_data(m), "again", back), "");
    EXPECT_EQ(back.rows[back.height - 1][back.width - 1], 499);
    EXPECT_EQ(back.reserved, -3);
    // Released here because back is filled again below. m has to live longer, since its rows are
    // what the next write reads.
    free_level_map(back);
    std::string long_name(80, 'x');
    std::string cut = write_level_data(long_name.c_str(), m.width, m.height, 0, m.rows);
    ASSERT_EQ(parse_level_data(cut, "cut", back), "");
    EXPECT_EQ(std::string(back.name), std::string(49, 'x'));
    free_level_map(back);
    free_level_map(m);
}

// Each case has to name both its fault and the file it was given, and must leave rows null, so a
// caller has nothing to free after a refusal.
TEST(LevelData, RefusesDamagedFiles)
{
    // Overwrites the whole name field and nothing behind it, so the size and the single cell stay
    // valid and the missing NUL is the one fault.
    std::string no_nul = level_bytes("", 1, 1, { 0 });
    std::memset(no_nul.data(), 'x', 50);
    // The 2 x 1 file with three cells has 62 + 12 = 74 bytes where 62 + 8 = 70 are due, hence "4
    // bytes past". The 100000 x 100000 file is far too short as well, yet must be refused for its
    // size, so that limit has to be judged before the length. Cells are reported as (column, row):
    // the second value of a 2 x 1 map is (1, 0).
    struct { std::string bytes, expect; } cases[] = {
        { "short", "truncated" },
        { level_bytes("a", 0, 5, {}), "0 x 5" },
        { level_bytes("a", 4, -1, {}), "4 x -1" },
        { level_bytes("a", 2, 2, { 1, 2, 3 }), "truncated" },
        { level_bytes("a", 2, 1, { 1, 2, 3 }), "4 bytes past its 2 x 1 cells" },
        { level_bytes("a", 100000, 100000, { 1 }), "more than the game holds" },
        { level_bytes("a", 2, 1, { 1, 500 }), "cell (1, 0) holds 500" },
        { level_bytes("a", 2, 1, { -1, 0 }), "cell (0, 0) holds -1" },
        { no_nul, "no terminating NUL" },
    };
    for (auto& k : cases) {
        level_map_record m{};
        std::string err = parse_level_data(k.bytes, "Levels/level3.dat", m);
        EXPECT_NE(err.find(k.expect), std::string::npos) << err;
        EXPECT_NE(err.find("Levels/level3.dat"), std::string::npos) << err;
        EXPECT_EQ(m.rows, nullptr);
    }
}

TEST(LevelData, PathsUseTheLevelNumberWithoutZeros)
{
    char digits[16];
    level_number_text(digits, 10);
    EXPECT_STREQ(digits, "10");
    // Zero has no digits left once leading zeros are dropped, so the text is empty rather than
    // "0".
    level_number_text(digits, 0);
    EXPECT_STREQ(digits, "");
    EXPECT_EQ(level_data_path(7), "Levels/level7.dat");
    EXPECT_EQ(level_info_path(10), "Levels/level10.inf");
}

TEST(LevelInfo, ReadsBackgroundKindsMessagesAndDoors)
{
    static level_info info;
    // The three doors are split once by "; " and once by a blank, and both must work. A door reads
    // (column,row)-(level,column,row), so the second one leads to level 2.
    std::string text = info_text("(4,7)Hello ^p, this is ^l.\n(1,2)Second\n", "(1,2)-(0,3,4); (5,6)-(2,7,8) (9,9)-(0,1,1)\n");
    ASSERT_EQ(parse_level_info(text, "l.inf", info), "");
    EXPECT_EQ(info.background, "bg meadow.bmp");
    // The 14th enemy line starts with 14 and fills slot 13; the fourth number of the first line,
    // behind the tab, is 20.
    EXPECT_EQ(info.kind_values[13][0], 14);
    EXPECT_EQ(info.kind_values[0][3], 20);
    ASSERT_EQ(info.message_count, 2);
    EXPECT_EQ(info.message_col[0], 4);
    EXPECT_EQ(info.message_row[0], 7);
    // The text is kept raw, with its ^ codes and its newline. The codes are replaced later by
    // expand_message, which needs the player and the map.
    EXPECT_EQ(info.message_raw[0], "Hello ^p, this is ^l.\n");
    ASSERT_EQ(info.door_count, 3);
    EXPECT_EQ(info.doors[1].target_level, 2);
    EXPECT_EQ(info.doors[2].target_row, 1);
}

// The result is the number of doors on the line, 0 for a line with nothing but its ending, or -1
// with the reason in err. A well-formed door with a bad value is a milder case: it is counted and
// flagged in invalid.
TEST(LevelInfo, DoorLines)
{
    door_record doors[door_slots];
    bool invalid[door_slots];
    std::string err;
    EXPECT_EQ(parse_door_line(doors, invalid, "\n", err), 0);
    EXPECT_EQ(parse_door_line(doors, invalid, "\r\n", err), 0);
    EXPECT_EQ(parse_door_line(doors, invalid, "(1,2)-(0,3,-4)\n", err), 1);
    EXPECT_TRUE(invalid[0]) << "a negative value is reported and the door still counts";
    EXPECT_EQ(parse_door_line(doors, invalid, "(1,2)-(0,3)\n", err), -1);
    EXPECT_NE(err.find("malformed door"), std::string::npos);
    std::string many;
    // One door more than the 200 allowed, so the limit has to be noticed before a 201st entry is
    // stored.
    for (int i = 0; i < 201; i++) many += "(1,1)-(0,1,1);";
    EXPECT_EQ(parse_door_line(doors, invalid, many, err), -1);
    EXPECT_NE(err.find("more than 200 doors"), std::string::npos);
}

TEST(LevelInfo, RefusesDamagedFiles)
{
    std::string messages51;
    for (int i = 0; i < 51; i++) messages51 += "(1,1)hi\n";
    struct { std::string text, expect; } cases[] = {
        { "title\n", "ends before its background" },
        { "t\nbg.bmp\n#\n" + enemy_lines(5), "Enemy not found!\nLevel information file \"Levels/level2.inf\" line 8: no line for enemy kind 5" },
        { "t\nbg.bmp\n#\n" + enemy_lines(13) + "# too early\n", "Enemy not found!" },
        { "t\nbg.bmp\n#\n1, 2, 3\n", "four numbers" },
        { info_text("hello\n", "\n"), "Incorrectly formatted level .inf file!" },
        { info_text("(1,2 no bracket\n", "\n"), "(column,row)" },
        { info_text(messages51, "\n"), "more than 50 messages" },
        { info_text("", "(1,2)-(x)\n"), "malformed door" },
        { "t\n" + std::string(6000, 'b') + "\n", "longer than" },
        { info_text(std::string(4999, 'm') + "\n", "\n"), "line 19 is longer than 4999" },
        { "t\nbg.bmp\n#\n2147483647, 1, 0, 20\n", "enemy kind 0's hit points 2147483647 is outside -1000000 to 1000000" },
        { "t\nbg.bmp\n#\n" + enemy_lines(3) + "1, -2147483648, 0, 20\n", "line 7: enemy kind 3's speed -2147483648" },
        { "t\nbg.bmp\n#\n1, 1, 0, 1000001\n", "enemy kind 0's contact damage 1000001 is outside" },
        { "t\nbg.bmp\n#\n1, 99999999999999999999999, 0, 20\n", "enemy kind 0's speed 1099511627776 is outside" },
        { info_text("(1,99999999999)big\n", "\n"), "(column,row)" },
        { info_text("", "(1,2)-(0,3,4294967296)\n"), "malformed door" },
    };
    for (auto& k : cases) {
        static level_info info;
        std::string err = parse_level_info(k.text, "Levels/level2.inf", info);
        EXPECT_NE(err.find(k.expect), std::string::npos) << k.expect << " got: " << err;
    }
    static level_info info;
    EXPECT_EQ(parse_level_info("t\nbg.bmp\n#\n" + enemy_lines(14) + "#\n(1,1)last\n", "x", info), "")
        << "a file that ends after its messages has no doors";
    EXPECT_EQ(info.door_count, 0);
}

// An editor that writes no line end after the last line: that line reads as
// any other, whichever it is; and nothing after the door line is read.
TEST(LevelInfo, TheLastLineNeedsNoLineEndAndLinesAfterTheDoorsAreNotRead)
{
    static level_info info;
    const std::string head = "t\nbg.bmp\n#\n" + enemy_lines(14) + "#\n";
    ASSERT_EQ(parse_level_info(head + "(1,1)first\n(2,3)last message", "x", info), "");
    ASSERT_EQ(info.message_count, 2);
    EXPECT_EQ(info.message_raw[1], "last message");
    EXPECT_EQ(info.door_count, 0) << "its door line is missing: no doors";
    ASSERT_EQ(parse_level_info(head + "(1,1)m\n# doors\n(1,2)-(0,3,4); (5,6)-(2,7,8)", "x", info), "");
    EXPECT_EQ(info.door_count, 2);
    EXPECT_EQ(info.doors[1].target_row, 8);
    ASSERT_EQ(parse_level_info("t\nbg.bmp", "x", info), "Enemy not found!\nLevel information file \"x\" line 2: no line for enemy kind 0");
    ASSERT_EQ(parse_level_info(head + "#\n(1,2)-(0,3,4)\n" + std::string(6000, 'x') + "\n(garbage", "x", info), "");
    EXPECT_EQ(info.door_count, 1);
    std::string limits = "t\nbg.bmp\n#\n1000000, -1000000, 2147483647, -1000000\n" + enemy_lines(13) + "#\n";
    ASSERT_EQ(parse_level_info(limits, "x", info), "");
    EXPECT_EQ(info.kind_values[0][0], 1000000);
    EXPECT_EQ(info.kind_values[0][1], -1000000);
    EXPECT_EQ(info.kind_values[0][2], 2147483647) << "the spare value is never used: any is taken";
}

TEST(LevelInfo, ExpandMessage)
{
    player_record p;
    player_defaults(p);
    level_map_record m{};
    char name[] = "Meadow";
    // The map borrows a local array here, so m must not be passed to free_level_map.
    m.name = name;
    // An unknown code vanishes together with its letter, and a lone ^ at the end vanishes too. In
    // "^^p" the second ^ is taken as the letter of an unknown code, so both go and a plain p
    // remains.
    struct { const char* in, * out; } cases[] = {
        { "Hi ^p!", "Hi Sir!" }, { "^l^l", "MeadowMeadow" }, { "a^xb", "ab" }, { "end^", "end" }, { "^^p", "p" },
    };
    for (auto& k : cases) {
        char* s = expand_message(k.in, p, m);
        EXPECT_STREQ(s, k.out) << k.in;
        // The expanded text is a new array that belongs to the caller.
        delete[] s;
    }
}

TEST(StartMarker, PutsTheHeroOnTheLastMarkerAndClearsItsCells)
{
    auto g = fresh_game();
    // Two markers, at (2, 1) and (5, 3): the later one in reading order wins. The solid row 5 is
    // the ground below the two cells the hero takes up.
    set_map(*g, { "....................", "..S.................", "....................", ".....S..............",
                  "....................", "####################" },
            { { 'S', "player front.bmp" }, { '#', "meadow fill.bmp" } });
    // A value other than 0, so that the check at the end proves the clock was reset.
    g->tile_table.tile_clock = 77;
    place_player_at_start(g->level_map, g->player, g->camera, g->tile_table);
    EXPECT_EQ(g->player.col, 5);
    EXPECT_EQ(g->player.row, 3);
    // The offset counts from the top of row 3. Two cells are 64 pixels, so the hero's feet end at
    // the bottom of row 4, right on the solid row.
    EXPECT_EQ(g->player.y_off, 64 - g->player.height);
    EXPECT_EQ(g->player.facing, 5);
    EXPECT_EQ(g->level_map.rows[3][5], g->tile_table.roles.empty_space);
    EXPECT_EQ(g->level_map.rows[4][5], g->tile_table.roles.empty_space);
    EXPECT_EQ(g->tile_table.tile_clock, 0);
}

// The arguments are column, then row. On this 2 x 2 map, index 2 is the first one outside.
TEST(Camera, CellAtAnswersRockBesideAndSpaceAboveAndBelow)
{
    auto g = fresh_game();
    set_map(*g, { "##", "##" }, { { '#', "meadow fill.bmp" } });
    const role_slots& r = g->tile_table.roles;
    EXPECT_EQ(cell_at(g->level_map, g->tile_table, -1, 1), r.rock_diamond_square);
    EXPECT_EQ(cell_at(g->level_map, g->tile_table, 2, 1), r.rock_diamond_square);
    EXPECT_EQ(cell_at(g->level_map, g->tile_table, 1, -1), r.empty_space);
    EXPECT_EQ(cell_at(g->level_map, g->tile_table, 1, 2), r.empty_space);
    // Outside in both directions, the column decides: the corner is rock, not empty space.
    EXPECT_EQ(cell_at(g->level_map, g->tile_table, -1, -1), r.rock_diamond_square);
    EXPECT_EQ(cell_at(g->level_map, g->tile_table, 0, 0), sprite_index("meadow fill.bmp"));
}

TEST(Camera, CentresAndClampsToTheMap)
{
    camera_case k0;
    level_map_record& m = k0.map;
    player_record& p = k0.hero;
    camera_record& c = k0.cam;
    // The camera aims 10 columns and 7 rows before the hero: (50, 20) gives (40, 13). For (2, 38)
    // that would be (-8, 31), which is held to (0, 25), and for (95, 3) it would be (85, -4), held
    // to (80, 0).
    struct { int col, row, cam_col, cam_row; } cases[] = {
        { 2, 38, 0, 25 }, { 95, 3, 80, 0 }, { 50, 20, 40, 13 },
    };
    for (auto& k : cases) {
        p.col = k.col;
        p.row = k.row;
        center_camera(m, p, c);
        EXPECT_EQ(c.col, k.cam_col);
        EXPECT_EQ(c.row, k.cam_row);
    }
    m.width = 12;
    p.col = 6;
    center_camera(m, p, c);
    // The right limit is 12 - 20 = -8 and it wins over the left limit of 0.
    EXPECT_EQ(c.col, -8) << "a map narrower than the window leaves the camera left of it";
}

TEST(Camera, ScrollIsRefusedWholeAtTheEdges)
{
    level_map_record m{};
    m.width = 100;
    m.height = 40;
    // An offset must stay within 0 to 31, and leaving it carries into the next cell: at column 78,
    // 30 + 5 = 35 becomes column 79, offset 3. A step past the edge is dropped rather than
    // shortened: at column 0, 3 - 5 is refused and the offset stays 3. In the case with dx 4 and
    // dy -4 the blocked vertical part cancels the horizontal one too. Scrolling stops at column 79
    // and row 24, one short of what centring can reach.
    struct { int col, row; double x, y; int dx, dy; int ecol, erow; double ex, ey; } cases[] = {
        { 0, 5, 3, 0, -5, 0, 0, 5, 3, 0 },      { 0, 5, 3, 0, -3, 0, 0, 5, 0, 0 },
        { 79, 5, 20, 0, 12, 0, 79, 5, 20, 0 },  { 79, 5, 20, 0, 11, 0, 79, 5, 31, 0 },
        { 78, 5, 30, 0, 5, 0, 79, 5, 3, 0 },    { 5, 0, 0, 0, 4, -4, 5, 0, 0, 0 },
        { 5, 24, 0, 31, 0, 1, 5, 24, 0, 31 },   { 5, 23, 0, 31, 0, 1, 5, 24, 0, 0 },
    };
    for (auto& k : cases) {
        camera_record c;
        camera_defaults(c, 640, 480);
        c.col = k.col;
        c.row = k.row;
        c.x_off = k.x;
        c.y_off = k.y;
        scroll_camera(c, m, k.dx, k.dy);
        EXPECT_EQ(c.col, k.ecol);
        EXPECT_EQ(c.row, k.erow);
        EXPECT_DOUBLE_EQ(c.x_off, k.ex);
        EXPECT_DOUBLE_EQ(c.y_off, k.ey);
    }
}

TEST(Camera, EmptyCannonSwingsBackAfterItsCooldown)
{
    camera_case k0;
    level_map_record& m = k0.map;
    player_record& p = k0.hero;
    camera_record& c = k0.cam;
    p.cannon_angle = 200;
    p.grab_cooldown = 100;
    // While the cooldown of 100 runs, the angle must not move. The result is -1 here, against 0 in
    // the test where the hero sits in the cannon.
    for (int i = 0; i < 100; i++) EXPECT_EQ(cannon_camera_step(m, p, c), -1);
    EXPECT_EQ(p.cannon_angle, 200);
    // The remaining 56 steps cover the 56 units from 200 to the rest angle of 256.
    for (int i = 0; i < 56; i++) cannon_camera_step(m, p, c);
    EXPECT_EQ(p.cannon_angle, 256);
}

TEST(Camera, ScreenPositionsTruncateEachOffset)
{
    camera_record c;
    camera_defaults(c, 640, 480);
    c.col = 3;
    c.x_off = 5.9;
    // Each offset loses its fraction before the subtraction: 32 + 2 - 5 = 29. Truncating the sum
    // 32 + 2.7 - 5.9 = 28.8 instead would give 28, one pixel off.
    EXPECT_EQ(screen_x(4, 2.7, c), 32 + 2 - 5);
    player_record p;
    player_defaults(p);
    p.width = 20;
    p.height = 45;
    p.col = 3;
    p.x_off = 5.9;
    // Hero and camera share a cell and an offset, so what remains is half the width, 20 / 2.
    EXPECT_EQ(player_center_screen_x(p, c), 10);
}

TEST(Level, LevelOneLoadsWithItsEnemiesAndPanel)
{
    // What level 1's file holds in the first window, read on its own.
    level_map_record raw{};
    ASSERT_EQ(parse_level_data(file_bytes(level_data_path(1)), "level1", raw), "");
    auto g = fresh_game();
    load_level(1, *g);
    const camera_record& cam = g->camera;
    const tile_table_record& t = g->tile_table;
    int starts = 0;
    for (int r = cam.row; r <= cam.row + 15 && r < raw.height; r++)
        for (int c = cam.col; c <= cam.col + 20 && c < raw.width; c++)
            if (t.attribute[raw.rows[r][c]] >= attr_enemy_start) starts++;
    int live = 0;
    for (const enemy_record& e : g->enemies) {
        if (e.active != -1) continue;
        live++;
        EXPECT_EQ(raw.rows[e.home_row][e.home_col], t.roles.enemy_first_sprite[e.kind]) << "placed from its start cell";
        EXPECT_NE(g->level_map.rows[e.home_row][e.home_col], raw.rows[e.home_row][e.home_col]) << "start cell cleared";
    }
    EXPECT_EQ(live, starts) << "every start cell of the first window is a live enemy, and no other";
    EXPECT_GT(g->level_map.width, 149);
    EXPECT_TRUE(g->level_background || g->backdrop.w) << "the background is kept, as a picture or a backdrop";
    EXPECT_EQ(g->player.facing, facing_front);
    EXPECT_EQ(check_level_cells(g->level_map, g->sprite_bank, t, "x"), "") << "cells left after placement are drawable";
    // The panel: the life-bar icon at the left, score and lives digits at the right.
    const int magenta = makecol(255, 0, 255);
    EXPECT_NE(getpixel(g->status_panel, 10, 10), magenta) << "life-bar icon";
    auto drawn_in = [&](int x1, int y1, int x2, int y2) {
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++)
                if (getpixel(g->status_panel, x, y) != magenta) return true;
        return false;
    };
    EXPECT_TRUE(drawn_in(600, 3, 636, 24)) << "score";
    EXPECT_TRUE(drawn_in(560, 27, 636, 50)) << "lives";
    EXPECT_FALSE(drawn_in(250, 60, 450, 94)) << "nothing in the middle of the panel";
    free_level_map(raw);
}

// The world blits the background instead of drawing it as a sprite: the
// pixels on screen are the same only while no background has a pixel of the
// transparent colour.
TEST(Level, EveryLevelBackgroundIsOpaque)
{
    auto g = fresh_game();
    const int magenta = makecol(255, 0, 255);
    int checked = 0;
    for (int n = first_level; n <= last_level; n++) {
        std::string bytes = file_bytes(level_info_path(n));
        // Levels without an info file are skipped, which is why the count at the end must be above
        // 0: with no files at all the loop would pass without checking a thing.
        if (bytes.empty()) continue;
        level_info info;
        ASSERT_EQ(parse_level_info(bytes, level_info_path(n), info), "");
        BITMAP* bg = load_artwork("Levels/" + info.background, 0);
        ASSERT_NE(bg, nullptr) << info.background;
        int holes = 0;
        for (int y = 0; y < bg->h; y++)
            for (int x = 0; x < bg->w; x++) holes += getpixel(bg, x, y) == magenta;
        EXPECT_EQ(holes, 0) << info.background << " of level " << n;
        checked++;
    }
    EXPECT_GT(checked, 0);
}

// With the artwork opened as the game opens it, one background is in memory
// at a time, as a backdrop read straight from the file (its picture is not
// kept beside it): a new level's replaces the last one's, and loading the
// same level again (after a lost life) keeps it.
TEST(Level, OneBackgroundIsInMemoryAtATime)
{
    auto g = fresh_game();
    load_artwork("artwork.dat", -1);
    std::string backgrounds[2];
    for (int n : { 1, 2 }) {
        level_info info;
        ASSERT_EQ(parse_level_info(file_bytes(level_info_path(n)), level_info_path(n), info), "");
        backgrounds[n - 1] = "Levels/" + info.background;
    }
    ASSERT_NE(backgrounds[0], backgrounds[1]);
    load_level(1, *g);
    EXPECT_EQ(g->level_background, nullptr);
    EXPECT_EQ(std::string(g->backdrop.name), backgrounds[0]);
    EXPECT_EQ(artwork_in_memory(backgrounds[0]), nullptr);
    const uint8_t* first = g->backdrop.bytes;
    load_level(1, *g);
    EXPECT_EQ(g->backdrop.bytes, first) << "the same background is not read again";
    load_level(2, *g);
    EXPECT_EQ(std::string(g->backdrop.name), backgrounds[1]);
    EXPECT_EQ(artwork_in_memory(backgrounds[1]), nullptr);
    EXPECT_EQ(g->level_background, nullptr);
}

// With the artwork read from its file as the game reads it, a level holds
// the pictures of the cells its map uses (and their animation frames) and
// the last level's others are freed: pictures no role reaches and no map in
// play shows take no memory.
TEST(Level, ALevelHoldsTheCellPicturesItsMapUses)
{
    auto g = fresh_game();
    load_artwork("artwork.dat", -1);
    load_sprites(g->sprite_bank, g->player, g->enemy_kinds, g->tile_table);
    const sprite_bank_record& bank = g->sprite_bank;
    const tile_table_record& t = g->tile_table;
    const std::vector<std::string> names = split_list_lines(file_bytes("sprlst"));
    auto drawn = [&](int i) { return bank.rle[i] != nullptr || cell_bitmap(bank, i) != nullptr; };
    auto used_by = [&](const level_map_record& m) {
        std::vector<bool> used(sprite_slots);
        for (int r = 0; r < m.height; r++)
            for (int c = 0; c < m.width; c++)
                for (int k = 0; k < std::max<int>(t.anim_frames[m.rows[r][c]], 1); k++) used[m.rows[r][c] + k] = true;
        return used;
    };
    load_level(1, *g);
    std::vector<bool> first = used_by(g->level_map);
    load_level(2, *g);
    std::vector<bool> second = used_by(g->level_map);
    int let_go = 0, read = 0;
    for (int i = 0; i < (int)names.size(); i++) {
        if (names[i].empty() || bank.sprite_kind[i] != 255) continue;
        if (second[i]) EXPECT_TRUE(drawn(i)) << names[i] << " is in level 2's map";
        if (first[i] && !second[i] && !drawn(i)) {
            let_go++;
            EXPECT_EQ(artwork_in_memory(names[i]), nullptr) << names[i] << " was freed";
        }
    }
    load_level(1, *g);
    EXPECT_EQ(check_level_cells(g->level_map, bank, t, "x"), "");
    for (int i = 0; i < (int)names.size(); i++) {
        if (names[i].empty() || bank.sprite_kind[i] != 255) continue;
        if (first[i]) EXPECT_TRUE(drawn(i)) << names[i] << " is in level 1's map again";
        if (second[i] && !first[i] && !drawn(i)) read++;
    }
    EXPECT_GT(let_go, 10) << "level 1's own cells are let go in level 2";
    EXPECT_GT(read, 10) << "and level 2's in level 1";
}

TEST(Camera, GlidesOnePixelTowardTheHeroInACannon)
{
    // Camera at (10, 5): cx = 320, cy = 160. The glide aims at
    // cx + 320 + width/2 = 650 and cy + 240 + height/2 = 422 (width 20, height 45).
    struct { int hero_x, hero_y; double x_off, y_off; int col, row; double cam_x, cam_y; } cases[] = {
        { 700, 422, 0.0, 0.0, 10, 5, 1.0, 0.0 },   { 650, 422, 0.0, 0.0, 10, 5, 0.0, 0.0 },
        { 600, 500, 0.0, 0.0, 9, 5, 31.0, 1.0 },   { 650, 300, 0.0, 0.0, 10, 4, 0.0, 31.0 },
        { 650, 422, 0.9, 0.9, 10, 5, 0.0, 0.0 },   // 650.9 and 422.9 truncate onto the aim
        { 651, 422, 0.0, 0.0, 10, 5, 1.0, 0.0 },
    };
    for (auto& k : cases) {
        camera_case c0;
        player_record& p = c0.hero;
        p.width = 20;
        p.height = 45;
        p.in_cannon = -1;
        // Splits a pixel position into cell and offset, as 700 = 21 x 32 + 28. The case's fraction
        // is added to the offset, where it must not cause a step.
        p.col = k.hero_x / 32;
        p.x_off = k.hero_x % 32 + k.x_off;
        p.row = k.hero_y / 32;
        p.y_off = k.hero_y % 32 + k.y_off;
        c0.cam.col = 10;
        c0.cam.row = 5;
        EXPECT_EQ(cannon_camera_step(c0.map, p, c0.cam), 0);
        EXPECT_EQ(c0.cam.col, k.col) << k.hero_x;
        EXPECT_EQ(c0.cam.row, k.row) << k.hero_y;
        EXPECT_DOUBLE_EQ(c0.cam.x_off, k.cam_x) << k.hero_x;
        EXPECT_DOUBLE_EQ(c0.cam.y_off, k.cam_y) << k.hero_y;
    }
}

// Before the first level no map is loaded (width and height 0), so the first
// load must free nothing, whatever the map's pointers hold; the trigonometry
// tables take the index itself as the angle in radians.
TEST(StartUp, TheFirstLoadFreesNothingAndTheTablesHoldRadians)
{
    auto g = fresh_game();
    game_defaults(*g, 640, 480);
    auto loaded = fresh_game();   // kept alive: the bank's pictures belong to it
    const game& data = *loaded;
    // Takes over the pictures, tile table and hero size from a loaded game, because game_defaults
    // has put g back to its state before start-up.
    g->sprite_bank = data.sprite_bank;
    g->tile_table = data.tile_table;
    g->player.width = data.player.width;
    g->player.height = data.player.height;
    // An address that cannot be valid: freeing or reading through it would crash the test instead
    // of passing unnoticed.
    g->level_map.rows = reinterpret_cast<int32_t**>(0x1);   // never to be freed
    g->level_map.name = reinterpret_cast<char*>(0x1);
    g->back_buffer = create_bitmap(640, 480);
    g->status_panel = create_bitmap(640, 95);
    load_level(1, *g);
    EXPECT_GT(g->level_map.width, 0);
    // sin(2 radians) is 0.909297. Had the index counted 256ths of a circle, entry 2 would be about
    // 0.049.
    EXPECT_NEAR(g->sin_table[2], 0.909297, 1e-6);
    EXPECT_NEAR(g->cos_table[1], 0.540302, 1e-6);
    EXPECT_NEAR(g->sin_table[255], -0.506392, 1e-6);
}

TEST(Level, NextLoadLeavesNothingOfThePreviousLevel)
{
    auto g = fresh_game();
    load_level(1, *g);
    // Marks slots far from the start too, so that clearing just the first few would be noticed.
    // The check on enemy 39 also relies on level 1 placing no enemy in that slot.
    for (int i : { 5, 199 }) g->effects[i].active = -1;
    g->enemies[39].active = -1;
    g->tile_table.spring_active[7] = -1;
    g->tile_table.tile_clock = 500;
    g->player.level_done = -1;
    load_level(1, *g);
    for (const effect_record& e : g->effects) EXPECT_EQ(e.active, 0);
    EXPECT_EQ(g->enemies[39].active, 0);
    EXPECT_EQ(g->tile_table.spring_active[7], 0);
    EXPECT_EQ(g->tile_table.tile_clock, 0);
    EXPECT_EQ(g->player.level_done, 0);
    for (int k = 0; k < g->level_map.message_count; k++)
        EXPECT_EQ(std::strchr(g->level_map.message_text[k], '^'), nullptr) << "message " << k << " is expanded";
}

// A damaged tile list is blamed on "tilelst", not on the level using its
// pictures; a picture the level uses with no drawable form blames the level.
TEST(Level, CellChecksBlameTheFileAtFault)
{
    auto g = fresh_game();
    set_map(*g, { "..k", "..." }, { { 'k', "key.bmp" } });
    // A cell picture whose next sprite index has none.
    auto drawn = [&](int32_t i) { return g->sprite_bank.rle[i] || cell_bitmap(g->sprite_bank, i); };
    int32_t edge = 0;
    while (edge + 1 < sprite_slots && !(drawn(edge) && !drawn(edge + 1))) edge++;
    struct pictures { int32_t key, plank, edge; };
    const pictures p = { g->tile_table.roles.key, g->tile_table.roles.plank, edge };
    struct fault {
        void (*damage)(tile_table_record& t, level_map_record& m, const pictures& p);
        const char* says;
    };
    const fault faults[] = {
        { [](tile_table_record& t, level_map_record&, const pictures& p) { t.listed[p.key] = 0; },
          "tilelst has no line for sprite [0-9]+, which level data file \"x.dat\" uses at cell \\(2, 0\\)" },
        { [](tile_table_record& t, level_map_record&, const pictures& p) { t.attribute[p.key] = 30; },
          "No enemy of sprite index [0-9]+ exists at cell \\(2, 0\\)\\. \\(tilelst gives sprite [0-9]+ attribute 30" },
        { [](tile_table_record& t, level_map_record& m, const pictures& p) {
              m.rows[1][1] = p.edge;
              t.anim_frames[p.edge] = 2;
          },
          "tilelst gives sprite [0-9]+ 2 animation frames, but sprite [0-9]+ has no picture to draw" },
        { [](tile_table_record&, level_map_record& m, const pictures& p) { m.rows[1][0] = p.plank; },
          "Level data file \"x.dat\": cell \\(0, 1\\) holds sprite [0-9]+, which has no picture to draw" },
    };
    for (const fault& f : faults) {
        tile_table_record t = g->tile_table;
        level_map_record& m = g->level_map;
        const int32_t row1[3] = { m.rows[1][0], m.rows[1][1], m.rows[1][2] };
        f.damage(t, m, p);
        std::string err = check_level_cells(m, g->sprite_bank, t, "x.dat");
        EXPECT_TRUE(std::regex_search(err, std::regex(f.says))) << "\"" << err << "\" does not match " << f.says;
        std::memcpy(m.rows[1], row1, sizeof row1);
    }
}

TEST(Level, AHalvedTileListIsBlamedOnTilelst)
{
    auto g = fresh_game();
    tile_table_record& t = g->tile_table;
    // Clears what the full list had set, so that a sprite counts as listed only if the half parsed
    // below names it.
    for (int i = 0; i < sprite_slots; i++) {
        t.attribute[i] = 0;
        t.anim_frames[i] = 1;
        t.listed[i] = 0;
    }
    std::string tiles = file_bytes("tilelst");
    parse_tile_attributes(t, tiles.substr(0, tiles.size() / 2), file_bytes("sprlst"));
    // The load runs in a child process, so its exit with code 1 does not end the test run. The
    // pattern is matched against what the child writes to stderr.
    EXPECT_EXIT(load_level(1, *g), testing::ExitedWithCode(1),
                "tilelst has no line for sprite [0-9]+, which level data file \"Levels/level1.dat\" uses");
}

// A background name longer than Allegro's own lookup takes (it overflowed a
// 512-byte buffer: "stack smashing detected") is a picture the artwork lacks.
TEST(LevelDeathTest, ABackgroundNameOfAnyLengthIsLookedUpSafely)
{
    scratch_folder run;
    auto g = fresh_game();
    std::string info = file_bytes("Levels/level1.inf");
    size_t second = info.find('\n') + 1;
    for (size_t length : { 520, 1500, 4990 }) {
        std::string name(length, 'n');
        unlink("Levels/level1.inf");
        ASSERT_TRUE(write_bytes("Levels/level1.inf", info.substr(0, second) + name + info.substr(info.find('\n', second))));
        EXPECT_EXIT(load_level(1, *g), testing::ExitedWithCode(1),
                    "Couldn't find artwork in datafile!\nLevels/level1.inf names the background \"nnnnnnnn");
    }
}
