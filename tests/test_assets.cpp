// The sprite catalogue and the tile list, built from lists made in the tests.
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>

#include "assets/sprites.h"
#include "fixture.h"

namespace {

// Pictures by name for a catalogue built without a datafile; every name
// answers a small bitmap unless it is listed as missing.
std::map<std::string, BITMAP*> pictures;

// Stands in for the artwork loader that the catalogue calls with a path. A name containing
// "missing" answers null, the failure a real loader would report. Bitmaps are made once per name
// and stay in the map, so catalogues share them and must not destroy them.
BITMAP* picture(const std::string& path)
{
    std::string name = artwork_object_name(path);
    if (name.find("missing") != std::string::npos) return nullptr;
    auto it = pictures.find(name);
    if (it != pictures.end()) return it->second;
    int w = 16, h = 16;
    // These two sizes feed the box tests: 34 x 50 becomes a hero box of 20 x 45, and 40 x 30 an
    // enemy box of 32 x 26.
    if (name == "player right 1.bmp") { w = 34; h = 50; }
    if (name.rfind("enemy", 0) == 0) { w = 40; h = 30; }
    BITMAP* b = create_bitmap(w, h);
    // Leaves a transparent magenta border two pixels wide around an opaque middle, so a 16 x 16
    // picture has 12 x 12 opaque pixels.
    clear_to_color(b, makecol(255, 0, 255));
    rectfill(b, 2, 2, w - 3, h - 3, makecol(10, 200, 10));
    return pictures[name] = b;
}

// The tables that one build fills, zeroed and then given their defaults. A build returns an empty
// string on success and otherwise the text of the error.
struct catalogue {
    sprite_bank_record bank{};
    player_record p{};
    enemy_kind_record kinds[enemy_kind_count]{};
    tile_table_record t{};
    catalogue() { player_defaults(p); tile_table_defaults(t); }
    std::string build(const std::string& list) { return build_sprite_catalogue(list, picture, bank, p, kinds, t); }
};

}  // namespace

TEST(SpriteCatalogue, EmptyLinesKeepTheNumberingAndRolesFollowIt)
{
    // The lines get the indices 0 to 5, with 2 and 3 empty. The carriage return is dropped from a
    // line's end but a trailing space is kept, so index 5 does not take over the key's role from
    // index 1.
    catalogue c;
    ASSERT_EQ(c.build("empty space.bmp\r\nkey.bmp\n\n\nplayer front.bmp\nkey.bmp \n"), "");
    EXPECT_EQ(c.t.roles.empty_space, 0);
    EXPECT_EQ(c.t.roles.key, 1);
    EXPECT_EQ(c.t.roles.player_front, 4);
    EXPECT_EQ(c.p.front_sprite, 4);
    EXPECT_EQ(c.bank.rle[2], nullptr);
    EXPECT_NE(c.bank.rle[5], nullptr) << "\"key.bmp \" is a picture of its own";
    EXPECT_EQ(c.t.roles.bomb, -1) << "a role without a picture stays unset";
}

TEST(SpriteCatalogue, FormsFollowTheNames)
{
    // The kind does not follow from the forms: bomb.bmp and player swim 1.bmp both keep a bitmap
    // and an RLE form, yet one expects 255 and the other 0.
    struct { const char* name; bool bitmap, rle; int kind; } cases[] = {
        { "bomb.bmp", true, true, 255 },          { "player swim 1.bmp", true, true, 0 },
        { "plank.bmp", true, false, 0 },          { "key.bmp", false, true, 255 },
        { "cannon active.bmp", true, false, 0 },  { "enemy bat 1.bmp", true, false, 0 },
        { "spear.bmp", true, true, 255 },         { "smack cannon.bmp", true, false, 0 },
    };
    for (auto& k : cases) {
        // A new catalogue for each name puts its picture at index 0 and keeps forms of the
        // previous case out of the checks.
        catalogue c;
        ASSERT_EQ(c.build(std::string(k.name) + "\n"), "") << k.name;
        EXPECT_EQ(c.bank.sprites[0] != nullptr, k.bitmap) << k.name;
        EXPECT_EQ(c.bank.rle[0] != nullptr, k.rle) << k.name;
        EXPECT_EQ(c.bank.sprite_kind[0], k.kind) << k.name;
    }
    catalogue c;
    ASSERT_EQ(c.build("player swim 1.bmp\n"), "");
    EXPECT_EQ(c.t.roles.player_swim, 0);
}

TEST(SpriteCatalogue, EnemyKindsAreNumberedByTheirFirstFrames)
{
    // The kinds start at sprite indices 0, 2 and 3, because a name ending in " 1.bmp" opens a new
    // kind and the lines after it add frames.
    catalogue c;
    ASSERT_EQ(c.build("enemy a 1.bmp\nenemy a 2.bmp\nenemy b 1.bmp\nenemy c 1.bmp\nenemy c 2.bmp\nenemy c 3.bmp\n"), "");
    EXPECT_EQ(c.kinds[0].frame_count, 2);
    EXPECT_EQ(c.kinds[1].frame_count, 1);
    EXPECT_EQ(c.kinds[2].frame_count, 3);
    EXPECT_EQ(c.kinds[2].first_sprite, 3);
    EXPECT_EQ(c.t.roles.enemy_first_sprite[1], 2);
    // The box is smaller than the picture: 40 - 8 = 32 wide and 30 - 4 = 26 high.
    EXPECT_EQ(c.kinds[0].width, 32);
    EXPECT_EQ(c.kinds[0].height, 26);
}

TEST(SpriteCatalogue, HeroBoxComesFromTheFirstRightPose)
{
    catalogue c;
    ASSERT_EQ(c.build("player right 1.bmp\n"), "");
    // The 34 x 50 picture loses 14 pixels of width and 5 of height.
    EXPECT_EQ(c.p.width, 20);
    EXPECT_EQ(c.p.height, 45);
}

TEST(SpriteCatalogue, RefusesListsTheTablesCannotHold)
{
    std::string long_list;
    for (int i = 0; i < 501; i++) long_list += "key.bmp\n";
    std::string fifteen;
    for (int k = 0; k < 15; k++) fifteen += "enemy k" + std::to_string(k) + " 1.bmp\n";
    std::string eleven = "enemy a 1.bmp\n";
    for (int f = 2; f <= 11; f++) eleven += "enemy a x.bmp\n";
    struct { std::string list, expect; } cases[] = {
        { long_list, "501 lines" },
        { fifteen, "15th enemy kind" },
        { "enemy a 2.bmp\n", "before any first enemy frame" },
        { eleven, "at most 10" },
        { "key.bmp\nmissing.bmp\n", "Error loading sprite #1 from file \"Images/missing.bmp\"\nsprlst line 2" },
    };
    for (auto& k : cases) {
        catalogue c;
        EXPECT_NE(c.build(k.list).find(k.expect), std::string::npos) << k.expect;
    }
    catalogue c;
    EXPECT_EQ(c.build(std::string(500, '\n')), "") << "500 lines fit";
}

TEST(SpriteCatalogue, ArtworkNamesSkipTheFolderPrefixes)
{
    // Both kinds of slash are skipped, even several in a row, but the folder name is
    // case-sensitive: "images/" stays part of the name.
    struct { const char* path, * name; } cases[] = {
        { "key.bmp", "key.bmp" },           { "Images\\key.bmp", "key.bmp" },  { "Images//\\key.bmp", "key.bmp" },
        { "Levels/bg.bmp", "bg.bmp" },      { "key", "key" },                  { "images/key.bmp", "images/key.bmp" },
    };
    for (auto& k : cases) EXPECT_EQ(artwork_object_name(k.path), k.name) << k.path;
}

TEST(SpriteCatalogue, StartsWithIsExact)
{
    EXPECT_TRUE(starts_with("player swim 1.bmp", "player"));
    EXPECT_FALSE(starts_with("play", "player"));
    EXPECT_FALSE(starts_with("Player front.bmp", "player"));
}

TEST(TileList, MatchesNamesByTheirSpriteIndex)
{
    tile_table_record t;
    tile_table_defaults(t);
    // Sprite indices are a 0, b 1, empty 2, c 3, b 4 and "d.bmp " 5. A tile line holds the
    // attribute, the frame count and, from its seventh character, the name. The nameless line " 9
    // 3 " must not match the empty sprite line at index 2.
    std::string sprites = "a.bmp\nb.bmp\n\nc.bmp\nb.bmp\nd.bmp \n";
    std::string tiles = " 1 01 a.bmp\n16 01 c.bmp\n\n 9 3 \n10 08 b.bmp\r\n 6 04 b.bmp\n 7 01 nothing.bmp\n 8 01 d.bmp\n";
    parse_tile_attributes(t, tiles, sprites);
    EXPECT_EQ(t.attribute[0], 1);
    EXPECT_EQ(t.attribute[3], 16) << "the empty line at index 2 keeps c.bmp at index 3";
    EXPECT_EQ(t.attribute[1], 6) << "a name given twice keeps the later line";
    EXPECT_EQ(t.anim_frames[1], 4);
    EXPECT_EQ(t.attribute[4], 0) << "only the first sprite-list line of a name gets the values";
    EXPECT_EQ(t.attribute[5], 0) << "\"d.bmp \" (trailing space) is not \"d.bmp\"";
    EXPECT_EQ(t.anim_frames[2], 1);
}

TEST(TileList, PressedSpringsAreFixedUp)
{
    tile_table_record t;
    tile_table_defaults(t);
    // The two pressed pictures follow each spring's own. Index 1 gets attribute 1 and 5 frames
    // from the list, which the fix-up must replace, and the later indices lie beyond the three
    // listed names.
    t.roles.spring_up = 0;
    t.roles.spring_down = 3;
    t.roles.spring_left = 6;
    t.roles.spring_right = 9;
    parse_tile_attributes(t, " 7 01 s\n 1 05 s2\n", "s\ns2\ns3\n");
    for (int s : { 0, 3, 6, 9 })
        for (int k = 1; k <= 2; k++) {
            EXPECT_EQ(t.attribute[s + k], 7);
            EXPECT_EQ(t.anim_frames[s + k], 1);
        }
}

TEST(GeneratedData, EveryRoleAndNeighbourIsPresent)
{
    auto g = fresh_game();
    EXPECT_EQ(check_catalogue(g->sprite_bank, g->tile_table, g->enemy_kinds), "");
    EXPECT_EQ(g->player.width, 20);
    EXPECT_EQ(g->player.height, 45);
    // The door pictures come in blocks of four, so a door changes state by adding 4 to its cell's
    // index.
    EXPECT_EQ(g->tile_table.roles.door_wooden_shut, g->tile_table.roles.door_wooden_locked + 4);
    EXPECT_EQ(g->tile_table.roles.door_wooden_open, g->tile_table.roles.door_wooden_shut + 4);
    for (int k = 0; k < enemy_kind_count; k++) {
        // Kinds 4 and 6 need at least three frames; one is enough for the others.
        EXPECT_GE(g->enemy_kinds[k].frame_count, k == 4 || k == 6 ? 3 : 1) << "kind " << k;
        EXPECT_LE(g->enemy_kinds[k].frame_count, 10) << "kind " << k;
    }
}

TEST(SpriteCatalogue, HeroPosesNeedOnlyTheFormTheyAreDrawnIn)
{
    // The real list, with the back view and one walking pose under names that
    // do not begin "player": they keep only their RLE form, drawn as such.
    std::vector<std::string> lines = split_list_lines(file_bytes("sprlst"));
    // Poses are found by their distance from the front view, so renaming the lines at -1 and +3
    // leaves their roles intact and changes just the forms they keep.
    int front = sprite_index("player front.bmp");
    ASSERT_GT(front, 0);
    lines[front - 1] = "back view.bmp";
    lines[front + 3] = "hero left 3.bmp";
    std::string list;
    for (const std::string& l : lines) list += l + "\n";
    catalogue c;
    ASSERT_EQ(c.build(list), "");
    EXPECT_EQ(c.bank.sprite_kind[front - 1], 255);
    EXPECT_EQ(c.bank.sprites[front - 1], nullptr);
    EXPECT_EQ(check_catalogue(c.bank, c.t, c.kinds), "");

    // An empty line keeps the numbering of the lines after it, so the catalogue still builds and
    // the gap is found by the separate check.
    lines[front + 3] = "";
    list.clear();
    for (const std::string& l : lines) list += l + "\n";
    catalogue gap;
    ASSERT_EQ(gap.build(list), "");
    EXPECT_NE(check_catalogue(gap.bank, gap.t, gap.kinds).find("+3 lines from \"player front.bmp\""), std::string::npos)
        << "a missing pose is still refused";
}

// Names far longer than Allegro's own lookup takes (it overflowed a 512-byte
// buffer) are missing pictures like any other.
TEST(SpriteCatalogue, APictureMissingFromTheArtworkNamesTheSpriteListLine)
{
    auto g = fresh_game();
    scratch_folder run;
    for (const std::string& name : { std::string("no such picture.bmp"), std::string(600, 'x') + ".bmp",
                                     std::string(1995, 'y') }) {
        SCOPED_TRACE(name.size());
        unlink("sprlst");
        ASSERT_TRUE(write_bytes("sprlst", file_bytes(run.previous + "/sprlst") + name + "\n"));
        EXPECT_EXIT(load_sprites(g->sprite_bank, g->player, g->enemy_kinds, g->tile_table),
                    testing::ExitedWithCode(1),
                    "Couldn't find artwork in datafile!\nError loading sprite #[0-9]+ from file \"Images/" +
                        name.substr(0, 40) + ".*\"\nsprlst line [0-9]+: artwork.dat has no picture by that name");
    }
}
