// The level compiler: small sources compiled against a tiny sprite list and
// tile list, read back with the game's own level readers; the refusals; and
// the real levels against the real generated lists.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <map>

#include "fixture.h"
#include "level/level.h"
#include "levelc.h"

namespace {

// Compiles small level sources held in memory and checks either the output, read back through
// parse_level_data and parse_level_info, or the text of the refusal. base_source is the valid
// level that the small tests start from: replaced and repeated turn it into variants, and compile
// hands them to compile_level, where an empty string means success. The last test instead compiles
// the level sources under SOURCE_DIR against generated lists. A name's position in this array is
// its sprite number, which the map checks quote, so inserting a name in the middle would shift the
// expected cells.
const char* tiny_sprites[] = {
    "empty space.bmp",          // 0
    "player front.bmp",         // 1
    "meadow top.bmp",           // 2
    "talkblock.bmp",            // 3
    "water 1.bmp",              // 4
    "water middle.bmp",         // 5
    "enemy bat 1.bmp",          // 6: kind 0
    "enemy bat 2.bmp",          // 7
    "enemy fish 1.bmp",         // 8: kind 1
    "door wooden shut 1.bmp",   // 9 .. 12
    "door wooden shut 2.bmp",
    "door wooden shut 3.bmp",
    "door wooden shut 4.bmp",
    "unlisted.bmp",             // 13: no tile list line
    "crate 12.bmp",             // 14: holds a talk block
};

std::string tiny_sprlst()
{
    std::string s;
    for (const char* n : tiny_sprites) s += std::string(n) + "\n";
    return s;
}

std::string tiny_tilelst()
{
    // Names without an entry here get " 0  1" below, so the door quarters and the start marker
    // need none. operator[] is reached only after count has found the name, so the map gains no
    // empty entries.
    std::map<std::string, std::string> attr = { { "meadow top.bmp", " 1  1" }, { "talkblock.bmp", " 1  1" },
                                                 { "water 1.bmp", "10  8" }, { "water middle.bmp", "10  1" },
                                                 { "enemy bat 1.bmp", "30  1" }, { "enemy fish 1.bmp", "30  1" },
                                                 { "crate 12.bmp", " 1  1" } };
    std::string s;
    for (const char* n : tiny_sprites) {
        // Left out on purpose: the picture has a sprite number but no attributes, which gives the
        // refusal table a name that the legend accepts and a map cell does not.
        if (std::string(n) == "unlisted.bmp") continue;
        // These lines end in "\r\n" while the sprite list uses a plain "\n", so the compiler has
        // to take both endings.
        s += (attr.count(n) ? attr[n] : " 0  1") + " " + n + "\r\n";
    }
    return s;
}

std::string enemy_block()
{
    // Kind 0 is given by name and kinds 1 to 13 by number, so both spellings are read. The uneven
    // spaces and the tab are part of the test. The last value is 10 + k, which lets a reader tell
    // the kinds apart: kind 13 ends in 23.
    std::string s = "enemy bat: 2, 1, 0, 15\n";
    for (int k = 1; k < 14; k++) s += "enemy " + std::to_string(k) + ":  1,1 , 0,\t" + std::to_string(10 + k) + "\n";
    return s;
}

// Lines 1..5 header, 6..19 enemies, then legend, messages, doors and the map.
std::string base_source()
{
    return "name: Test Field\n"
           "background: bg test.bmp   # the picture behind\n"
           "# a comment\n"
           "\n"
           "legend:\n" +
           enemy_block() +
           ". = empty space.bmp\n"
           "# = meadow top.bmp\n"
           "S = player front.bmp\n"
           "T = talkblock.bmp\n"
           "~ = water 1.bmp\n"
           "w = water middle.bmp\n"
           "b = enemy bat 1.bmp\n"
           "f = enemy fish 1.bmp\n"
           "D = door wooden shut 1.bmp\n"
           "E = door wooden shut 2.bmp\n"
           "F = door wooden shut 3.bmp\n"
           "G = door wooden shut 4.bmp\n"
           "n = unlisted.bmp\n"
           "message T: Hello ^p: # is kept~at ^l\n"   // line 33
           "door: D -> level 2 (3,4)\n"               // line 34
           "door: (0,0) -> (5,1)\n"                   // line 35
           "map:\n"                                   // line 36
           "..T...b.\n"                               // line 37, row 0
           ".S....DE\n"
           "......FG\n"
           "~~~~..##\n"
           "wfww..##\n"
           "########\n"                               // line 42, row 5
           "\n";
}

std::string compile(const std::string& source, levelc_output& out)
{
    // The path does two jobs: it is the prefix of each refusal, and its 4 is the level's own
    // number, so a door to "level 4" is checked against this very map.
    return compile_level("levels/level4.txt", source, tiny_sprlst(), tiny_tilelst(), out);
}

std::string replaced(std::string s, const std::string& from, const std::string& to)
{
    // Only the first match is replaced, so the pattern must be long enough to hit the intended
    // line. A pattern that is not found fails the test; otherwise a typing slip would leave the
    // source valid and test nothing. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

std::string repeated(const std::string& line, int n)
{
    std::string s;
    for (int i = 0; i < n; i++) s += line;
    return s;
}

}  // namespace

TEST(LevelCompiler, OutputReadsBackThroughTheGameReaders)
{
    levelc_output out;
    ASSERT_EQ(compile(base_source(), out), "");

    level_map_record m{};
    ASSERT_EQ(parse_level_data(out.dat, "level4.dat", m), "");
    EXPECT_STREQ(m.name, "Test Field");
    // A header of 62 bytes and four bytes for each cell: 62 + 4 * 8 * 6 = 254.
    EXPECT_EQ(out.dat.size(), 62u + 4 * 8 * 6);
    EXPECT_EQ(m.width, 8);
    EXPECT_EQ(m.height, 6);
    EXPECT_EQ(m.reserved, 0);
    // Cells are addressed as rows[row][column], the reverse of the (column,row) order in the
    // source text. The T is the third character of the first map line, so it is rows[0][2].
    EXPECT_EQ(m.rows[0][2], 3);    // talk block
    EXPECT_EQ(m.rows[0][6], 6);    // bat start
    EXPECT_EQ(m.rows[1][1], 1);    // start marker
    EXPECT_EQ(m.rows[2][7], 12);   // last door quarter
    EXPECT_EQ(m.rows[4][1], 8);    // fish start
    EXPECT_EQ(m.rows[5][7], 2);
    free_level_map(m);

    level_info info{};
    ASSERT_EQ(parse_level_info(out.inf, "level4.inf", info), "");
    EXPECT_EQ(info.background, "bg test.bmp");
    // Row 0 comes from the line written as "enemy bat" and row 13 from "enemy 13", which shows
    // that a name and a number lead to the same table.
    EXPECT_EQ(info.kind_values[0][0], 2);
    EXPECT_EQ(info.kind_values[0][3], 15);
    EXPECT_EQ(info.kind_values[13][1], 1);
    EXPECT_EQ(info.kind_values[13][3], 23);
    ASSERT_EQ(info.message_count, 1);
    EXPECT_EQ(info.message_col[0], 2);
    EXPECT_EQ(info.message_row[0], 0);
    // The colon, the '#' and the '^' codes arrive unchanged, and the message ends with its own
    // newline.
    EXPECT_EQ(info.message_raw[0], "Hello ^p: # is kept~at ^l\n");
    ASSERT_EQ(info.door_count, 2);
    door_record d = info.doors[0];
    EXPECT_EQ(d.src_col, 6);
    EXPECT_EQ(d.src_row, 1);
    EXPECT_EQ(d.target_level, 2);
    EXPECT_EQ(d.target_col, 3);
    EXPECT_EQ(d.target_row, 4);
    d = info.doors[1];
    EXPECT_EQ(d.src_col, 0);
    // Level 0 means that the door stays within its level; the source line gave no "level" word.
    EXPECT_EQ(d.target_level, 0);
    EXPECT_EQ(d.target_col, 5);
    EXPECT_EQ(d.target_row, 1);
}

TEST(LevelCompiler, MarkersNameEveryCellAndLevelsWithoutDoorsWriteAnEmptyDoorLine)
{
    // Two talk blocks share a marker and get the message each; a door target
    // marked in the map; no doors at all gives the "no doors" line.
    std::string two = replaced(base_source(), "..T...b.", "..T.T.b.");
    // The x is put at column 0 of the third map line, so as a door target it must come out as
    // (0,2). Its legend entry goes in front of the "n = " line because a map character without an
    // entry is refused.
    two = replaced(replaced(two, "......FG", "x.....FG"), "n = ", "x = empty space.bmp\nn = ");
    levelc_output out;
    ASSERT_EQ(compile(replaced(two, "door: (0,0) -> (5,1)", "door: (0,0) -> x"), out), "");
    level_info info{};
    ASSERT_EQ(parse_level_info(out.inf, "level4.inf", info), "");
    ASSERT_EQ(info.message_count, 2);
    EXPECT_EQ(info.message_col[1], 4);
    EXPECT_EQ(info.door_count, 2);
    EXPECT_EQ(info.doors[1].target_col, 0);
    EXPECT_EQ(info.doors[1].target_row, 2);

    // A crate that holds a talk block takes a message for the block it breaks into.
    std::string crate = replaced(replaced(base_source(), "..T...b.", "..T.C.b."), "n = ", "C = crate 12.bmp\nn = ");
    ASSERT_EQ(compile(replaced(crate, "door: D", "message C: Inside!\ndoor: D"), out), "");
    ASSERT_EQ(parse_level_info(out.inf, "level4.inf", info), "");
    ASSERT_EQ(info.message_count, 2);
    EXPECT_EQ(info.message_col[1], 4);
    EXPECT_EQ(info.message_raw[1], "Inside!\n");

    std::string none = replaced(replaced(base_source(), "door: D -> level 2 (3,4)\n", ""), "door: (0,0) -> (5,1)\n", "");
    ASSERT_EQ(compile(none, out), "");
    // The information text ends in an empty line when there are no doors.
    EXPECT_EQ(out.inf.substr(out.inf.size() - 2), "\n\n");
    ASSERT_EQ(parse_level_info(out.inf, "level4.inf", info), "");
    // info still held two doors from the parse before, so a count of 0 also shows that the reader
    // starts afresh instead of adding to the record.
    EXPECT_EQ(info.door_count, 0);
}

TEST(LevelCompiler, RefusesBrokenLevelsNamingTheLine)
{
    std::string base = base_source();
    std::string no_start = replaced(base, ".S....DE", "......DE");
    struct {
        std::string source, expect;
    } cases[] = {
        { no_start, ":36: no start marker" },
        { replaced(base, "..T...b.", "S.T...b."), ":38: second start marker" },
        { replaced(no_start, "########\n\n", "#S######\n"), ":42: the start marker is on the last row" },
        { replaced(base, "......FG", ".#....FG"), ":39: the cell below the start marker" },
        { replaced(base, "door: (0,0)", "door: (8,0)"), ":35: the door (8,0) is outside the map" },
        { replaced(base, "-> (5,1)", "-> (5,6)"), ":35: the door target (5,6) is outside the map" },
        { replaced(base, "-> (5,1)", "-> level 4 (0,9)"), ":35: the door target (0,9) is outside the map" },
        { replaced(base, ".S....DE\n......FG", ".S.....D\n.......F"), ":34: the wooden door at (7,1) needs its 2x2 block" },
        { replaced(base, "......FG", "......GF"), ":34: the wooden door at (6,1) needs its four quarters" },
        { replaced(base, "message T", repeated("message (2,0): hi\n", 50) + "message T"), ":83: more than 50 messages" },
        { replaced(base, "door: D", repeated("door: (0,0) -> (1,1)\n", 199) + "door: D"), ":234: more than 200 doors" },
        { replaced(base, "n = unlisted.bmp", "n = missing.bmp"), ":32: picture \"missing.bmp\" is not in the sprite list" },
        { replaced(base, "..T...b.", "..T...bn"), ":37: \"unlisted.bmp\" has no line in the tile list at cell (7,0)" },
        { replaced(base, "~~~~..##", "~~~~..#"), ":40: map row 3 is 7 wide" },
        { replaced(base, "..T...b.", "..T...b?"), ":37: unknown map character '?' at cell (7,0)" },
        { replaced(base, "message T:", "message (0,0):"), ":33: the message's cell (0,0) is neither a \"talkblock.bmp\" nor a \"crate 12.bmp\" cell" },
        { replaced(base, "message T:", "message Z:"), ":33: no cell of the map is marked 'Z'" },
        { replaced(base, "enemy 13:", "# enemy 13:"), ":6: found 13 enemy value lines" },
        { replaced(base, "enemy 13:", "enemy bat:"), ":19: enemy kind 0 already given on line 6" },
        { replaced(base, "enemy 3:  1,1 ", "enemy 3:  1,1.5 "), ":9: enemy values are four whole numbers" },
        { replaced(base, "enemy 3:", "enemy dragon:"), ":9: unknown enemy kind \"dragon\"" },
        { replaced(base, "Test Field", std::string(50, 'x')), ":1: the level name has 50 bytes" },
        { replaced(replaced(base, "wfww..##", "wwww..##"), "~~~~..##", "~~f~..##"), ":40: \"enemy fish 1.bmp\" swims" },
        { replaced(base, "S = player", "T = player"), ":23: map character 'T' already given on line 22" },
        { replaced(base, "name: Test Field\n", ""), ":1: no \"name:\" line" },
        { base.substr(0, base.find("map:\n") + 5) + std::string(level_cell_limit + 1, '.') + "\n",
          ":36: the map is 16777217 x 1 cells; the game holds at most 16777216" },
        { replaced(base, "# a comment", std::string(5000000, 'z')), ":3: cannot read \"zzzz" },
    };
    for (auto& c : cases) {
        // A fresh record for each case, so the check for empty output below shows that a refused
        // source leaves nothing behind.
        levelc_output out;
        std::string err = compile(c.source, out);
        // rfind with position 0 matches only at the very start, so the path must open the message.
        EXPECT_EQ(err.rfind("levels/level4.txt:", 0), 0u) << err;
        EXPECT_NE(err.find(c.expect), std::string::npos) << "expected \"" << c.expect << "\", got: " << err;
        EXPECT_TRUE(out.dat.empty() && out.inf.empty());
        EXPECT_LT(err.size(), 300u) << "an echoed line is cut";
    }
}

TEST(LevelCompiler, RealLevelsCompileAgainstTheRealLists)
{
    std::string sprlst = file_bytes("sprlst"), tilelst = file_bytes("tilelst");
    if (sprlst.empty()) GTEST_SKIP() << "no generated sprlst in the working directory";
    std::vector<std::string> names;
    std::string dir = std::string(SOURCE_DIR) + "/levels";
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.rfind("level", 0) == 0 && n.size() > 4 && n.compare(n.size() - 4, 4, ".txt") == 0) names.push_back(n);
        }
        closedir(d);
    }
    // Without this an empty or misplaced folder would pass, as the loops below would have nothing
    // to check.
    ASSERT_FALSE(names.empty());
    std::sort(names.begin(), names.end());

    auto g = fresh_game();
    // Both maps are keyed by level number and filled completely before doors are compared, because
    // a door may lead to a level whose file sorts later.
    std::map<int, level_map_record> maps;
    std::map<int, level_info> infos;
    for (const std::string& n : names) {
        std::string path = dir + "/" + n;
        levelc_output out;
        ASSERT_EQ(compile_level(path, file_bytes(path), sprlst, tilelst, out), "");
        int number = level_number_of(level_stem(n));
        level_map_record& m = maps[number];
        m = level_map_record{};
        ASSERT_EQ(parse_level_data(out.dat, n, m), "");
        EXPECT_EQ(check_level_cells(m, g->sprite_bank, g->tile_table, n), "");
        ASSERT_EQ(parse_level_info(out.inf, n, infos[number]), "") << n;
    }
    // A door into another level lands inside that level's map.
    for (auto& [number, info] : infos)
        for (int k = 0; k < info.door_count; k++) {
            const door_record& d = info.doors[k];
            // A target level of 0 stays within the level, which the compiler has already checked.
            // A level without a source in the folder has no size to compare with and is passed
            // over.
            if (d.target_level == 0 || !maps.count(d.target_level)) continue;
            const level_map_record& t = maps[d.target_level];
            EXPECT_TRUE(d.target_col < t.width && d.target_row < t.height)
                << "level " << number << " door " << k << " leads outside level " << d.target_level;
        }
    // The sizes are read from the records in the loop above, so the maps are released only after
    // it.
    for (auto& [number, m] : maps) free_level_map(m);
}
