// The checkpoint file, the map image and the progress file: their bytes, what
// a checkpoint brings back after a death, damaged files, and writes that are
// cut off halfway.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "fixture.h"
#include "level/camera.h"
#include "level/level.h"
#include "save/progress.h"
#include "save/snapshot.h"
#include "base/bytes.h"

namespace {

// Saves the game's live state with the given cell as the checkpoint. The cell need not hold a
// checkpoint picture, which lets tests save anywhere.
void save_here(game& g, int32_t col, int32_t row)
{
    save_snapshot(g.level_map, g.player, g.enemies, g.enemy_kinds, col, row);
}

}  // namespace

TEST(Checkpoint, TheFileIsTheCellThenTheHerosBlock)
{
    scratch_folder folder;
    auto g = fresh_game();
    player_record& p = g->player;
    p.level = 1;
    load_level(1, *g);
    p.keys = 3;
    p.ammo = 17;
    // The odd cell 97, -2 shows that both numbers are stored as signed values and that saving
    // doesn't check them; the range check belongs to the restore.
    save_here(*g, 97, -2);
    std::string b = file_bytes(checkpoint_file);
    // Two 4-byte numbers and the 440-byte hero block make 448.
    ASSERT_EQ(b.size(), 448u);
    EXPECT_EQ(read_le32(b, 0), 97);
    EXPECT_EQ(read_le32(b, 4), -2);
    // The block is a raw copy, so adding, removing or reordering fields in player_record changes
    // the file format. The two offsets below pin that layout: keys are at byte 8 + 208 = 216 of
    // the file.
    EXPECT_EQ(std::memcmp(b.data() + 8, &p, 440), 0) << "the hero block is the record as it is in memory";
    EXPECT_EQ(read_le32(b, 8 + 208), 3) << "keys at 208 of the block";
    EXPECT_EQ(read_le32(b, 8 + 200), 17) << "ammunition at 200";
}

TEST(Checkpoint, TheMapImagePutsLiveEnemiesBackOnTheirCells)
{
    scratch_folder folder;
    auto g = fresh_game();
    g->player.level = 1;
    load_level(1, *g);
    level_map_record& m = g->level_map;
    const int beetle = 3;
    // The live map has a fruit where the beetle started, so the image can show the beetle only if
    // the save puts it back.
    m.rows[4][6] = g->tile_table.roles.bananas;
    g->enemies[5] = enemy_record{};
    g->enemies[5].active = -1;
    g->enemies[5].kind = beetle;
    g->enemies[5].home_col = 6;
    g->enemies[5].home_row = 4;
    g->enemies[9] = g->enemies[5];   // a dead one leaves its cell alone
    g->enemies[9].active = 0;
    g->enemies[9].home_col = 7;
    g->enemies[12] = g->enemies[5];   // a home outside the map is skipped
    // Column width is one past the last. Written without a check, it would land in the first cell
    // of the next row, because the rows follow each other in the file.
    g->enemies[12].home_col = m.width;
    // Taken before the save, as the reference for both the size and the untouched bytes of the
    // image.
    std::string before = write_level_data(m);
    save_here(*g, 1, 1);

    std::string image = file_bytes(map_image_file);
    ASSERT_EQ(image.size(), before.size());
    // Cells are 4 bytes each, row by row after the header, so column 6 of row 4 is cell 4 * width
    // + 6.
    const size_t cell = level_header_size + 4 * (4 * (size_t)m.width + 6);
    EXPECT_EQ(read_le32(image, cell), g->enemy_kinds[beetle].first_sprite);
    // The one cell that may differ is set back to its old bytes, so a single comparison covers the
    // whole rest of the image, including the dead enemy's cell and the one outside the map.
    image.replace(cell, 4, before.substr(cell, 4));
    EXPECT_EQ(image, before) << "every other byte is the level as it is now";
    EXPECT_EQ(m.rows[4][6], g->tile_table.roles.bananas) << "the live map is not touched";
    EXPECT_EQ(std::string(image.data(), 12), std::string("Green Meadow"));
}

// Level 1 with the hero's belongings, saved at its checkpoint cell.
struct saved_level {
    scratch_folder folder;
    std::unique_ptr<game> g = fresh_game();
    // These stay at -1 if the level has no checkpoint; the constructor saves all the same, so a
    // test that needs the cell must check col first.
    int32_t col = -1, row = -1;
    saved_level()
    {
        player_record& p = g->player;
        p.level = 1;
        load_level(1, *g);
        find_cell(*g, g->tile_table.roles.checkpoint, col, row);
        p.keys = 2;
        p.weapon = weapon_gun;
        p.last_fired = weapon_gun;
        p.ammo = 7;
        p.max_ammo = 50;
        p.health = 40;
        p.lives = 4;
        p.score = 1234;
        save_here(*g, col, row);
    }
};

TEST(Checkpoint, RestoreReloadsTheLevelAndPutsTheHeroOnTheCheckpoint)
{
    saved_level s;
    ASSERT_GE(s.col, 0) << "level 1 has a checkpoint";
    game& g = *s.g;
    player_record& p = g.player;
    // After the checkpoint he lost a key, took a fruit (which comes back: the
    // checkpoint's map image still has it), scored, ran on and died.
    int32_t fruit_col, fruit_row;
    ASSERT_TRUE(find_cell(g, g.tile_table.roles.bananas, fruit_col, fruit_row));
    // Taking the fruit changes the live map only. Seeing it again after the restore shows that the
    // level was loaded anew.
    g.level_map.rows[fruit_row][fruit_col] = g.tile_table.roles.empty_space;
    p.keys = 1;
    p.score = 1500;
    p.lives = 3;
    p.kills = 6;
    p.col = s.col + 30;
    p.x_off = 12.5;
    p.vx = 2.0;
    p.vy = -3.0;
    p.facing = facing_left;
    p.cartwheel = 4;
    p.fire_pose_ticks = 9;
    p.health = 0;
    p.shown_health = 77;
    restore_snapshot(g);

    // The hero's box reaches two rows down from his row, so his feet are at the bottom of the row
    // below the checkpoint. If that row is solid he starts one row higher and stands on top of it.
    bool ground_below = g.level_map.rows[s.row + 1][s.col] != g.tile_table.roles.empty_space;
    EXPECT_EQ(p.col, s.col);
    EXPECT_EQ(p.row, ground_below ? s.row - 1 : s.row);
    EXPECT_EQ(p.x_off, 0.0);
    EXPECT_EQ(p.y_off, 64 - p.height);
    EXPECT_EQ(p.vx, 0.0);
    EXPECT_EQ(p.vy, 0.0);
    EXPECT_EQ(p.facing, facing_front);
    EXPECT_EQ(p.saved_facing, facing_right);
    EXPECT_EQ(p.cartwheel, 0);
    EXPECT_EQ(p.fire_pose_ticks, 0);
    EXPECT_EQ(p.shown_health, 0);
    // From the checkpoint:
    EXPECT_EQ(p.keys, 2);
    EXPECT_EQ(p.weapon, weapon_gun);
    EXPECT_EQ(p.last_fired, weapon_gun);
    EXPECT_EQ(p.ammo, 7);
    EXPECT_EQ(p.max_ammo, 50);
    EXPECT_EQ(p.health, 40);
    // Kept as they are:
    EXPECT_EQ(p.lives, 3);
    EXPECT_EQ(p.score, 1500);
    EXPECT_EQ(p.kills, 6);
    // The level is as its file has it, but the checkpoint is used up.
    EXPECT_EQ(g.level_map.rows[fruit_row][fruit_col], g.tile_table.roles.bananas);
    EXPECT_EQ(g.level_map.rows[s.row][s.col], g.tile_table.roles.empty_space);
    // A copy of the camera is centred on the restored hero. If the restore has already done this,
    // centring again changes nothing.
    camera_record centred = g.camera;
    center_camera(g.level_map, p, centred);
    EXPECT_EQ(g.camera.col, centred.col);
    EXPECT_EQ(g.camera.row, centred.row);
}

TEST(Checkpoint, FruitCoffeeAndHeartsTakenBeforeTheCheckpointStayTaken)
{
    auto g = fresh_game();
    const role_slots& r = g->tile_table.roles;
    const int32_t heart_crate = r.crate + 6, bomb_crate = r.crate + 8, nothing = r.empty_space;
    struct keep_case {
        const char* what;
        int32_t in_file, at_checkpoint, after;
    } cases[] = {
        { "a banana taken", r.bananas, nothing, nothing },
        { "a banana left", r.bananas, r.bananas, r.bananas },
        { "coffee taken", r.coffee, nothing, nothing },
        { "a heart taken", r.heart, nothing, nothing },
        { "a heart crate broken, its heart taken", heart_crate, nothing, nothing },
        { "a heart crate broken, its heart left", heart_crate, r.heart, r.heart },
        { "a heart crate whole", heart_crate, heart_crate, heart_crate },
        { "a gun taken: lost with the life, so it is back", r.gun, nothing, r.gun },
        { "a key taken: back with its locked door", r.key, nothing, r.key },
        { "a bomb crate broken", bomb_crate, nothing, bomb_crate },
        { "air taken", r.air_bubble, r.water_middle, r.air_bubble },
        { "a banana's cell holding another thing", r.bananas, r.coffee, r.bananas },
    };
    const int n = sizeof cases / sizeof cases[0];
    std::vector<int32_t> file_row, image_row;
    for (const keep_case& c : cases) {
        file_row.push_back(c.in_file);
        image_row.push_back(c.at_checkpoint);
    }
    int32_t* file_rows[1] = { file_row.data() };
    int32_t* image_rows[1] = { image_row.data() };
    level_map_record map{}, image{};
    map.width = image.width = n;
    map.height = image.height = 1;
    map.rows = file_rows;
    image.rows = image_rows;
    keep_taken_keepsakes(map, image, r);
    for (int i = 0; i < n; i++) EXPECT_EQ(file_row[i], cases[i].after) << cases[i].what;

    // An image of another size keeps nothing.
    for (int i = 0; i < n; i++) file_row[i] = cases[i].in_file;
    image.width = n - 1;
    keep_taken_keepsakes(map, image, r);
    for (int i = 0; i < n; i++) EXPECT_EQ(file_row[i], cases[i].in_file) << cases[i].what;
}

TEST(Checkpoint, AMapImageThatCannotBeUsedKeepsNothing)
{
    // A banana taken before the checkpoint stays taken by the image; an image
    // that is missing, damaged or of another level brings it back.
    enum class image_damage { none, missing, empty, cut, other_level };
    struct image_case {
        const char* what;
        image_damage damage;
        bool kept;
    } cases[] = {
        { "the image as written", image_damage::none, true },
        { "missing", image_damage::missing, false },
        { "empty", image_damage::empty, false },
        { "cut short", image_damage::cut, false },
        { "another level's", image_damage::other_level, false },
    };
    for (const image_case& c : cases) {
        SCOPED_TRACE(c.what);
        scratch_folder folder;
        auto g = fresh_game();
        player_record& p = g->player;
        p.level = 1;
        load_level(1, *g);
        int32_t col, row, fruit_col, fruit_row;
        ASSERT_TRUE(find_cell(*g, g->tile_table.roles.checkpoint, col, row));
        ASSERT_TRUE(find_cell(*g, g->tile_table.roles.bananas, fruit_col, fruit_row));
        g->level_map.rows[fruit_row][fruit_col] = g->tile_table.roles.empty_space;
        save_here(*g, col, row);
        std::string image = file_bytes(map_image_file);
        if (c.damage == image_damage::missing) unlink(map_image_file);
        if (c.damage == image_damage::empty) ASSERT_TRUE(write_bytes(map_image_file, ""));
        if (c.damage == image_damage::cut) ASSERT_TRUE(write_bytes(map_image_file, image.substr(0, image.size() / 2)));
        if (c.damage == image_damage::other_level)
            ASSERT_TRUE(write_bytes(map_image_file, file_bytes("Levels/level2.dat")));
        restore_snapshot(*g);
        EXPECT_EQ(g->level_map.rows[fruit_row][fruit_col],
                  c.kept ? g->tile_table.roles.empty_space : g->tile_table.roles.bananas);
    }
}

TEST(Checkpoint, TheHeroStandsOneRowHigherOverAnythingButEmptySpace)
{
    saved_level s;
    game& g = *s.g;
    struct below_case {
        const char* what;
        int32_t col, row;
        bool empty_below;
    } cases[] = {
        { "over empty space", 10, 5, true },
        { "over the ground", 10, 16, false },
        { "on the last row: below the map is empty", 12, g.level_map.height - 1, true },
    };
    for (const below_case& c : cases) {
        SCOPED_TRACE(c.what);
        g.player.level = 1;
        load_level(1, g);
        int32_t below = cell_at(g.level_map, g.tile_table, c.col, c.row + 1);
        // Guards the table against edits to level 1: if the ground has moved, the test stops here
        // and not with a misleading row number.
        ASSERT_EQ(below == g.tile_table.roles.empty_space, c.empty_below) << "the level has changed";
        save_here(g, c.col, c.row);
        restore_snapshot(g);
        EXPECT_EQ(g.player.row, c.empty_below ? c.row : c.row - 1);
    }
}

TEST(Checkpoint, ADamagedOrForeignFileIsAClearError)
{
    saved_level s;
    game& g = *s.g;
    std::string good = file_bytes(checkpoint_file);
    auto with_le32 = [&](size_t at, int32_t v) {
        std::string b = good, field;
        put_le32(field, v);
        return b.replace(at, 4, field);
    };
    struct damaged_case {
        const char* what;
        bool present;
        std::string bytes;
        const char* message;
    } cases[] = {
        { "missing", false, "", "Could not open the snapshot file  for read access!.save1.dat: No such file" },
        { "empty", true, "", "Could not read from the snapshot file!.save1.dat holds 0 bytes; a checkpoint has 448" },
        { "cut inside the cell", true, good.substr(0, 6), "Could not read from the snapshot file!.save1.dat holds 6" },
        { "one byte short", true, good.substr(0, 447), "Could not read from the snapshot file!.save1.dat holds 447" },
        { "another level's", true, with_le32(8 + 148, 4), "save1.dat belongs to level 4" },
        { "column past the map", true, with_le32(0, g.level_map.width), "save1.dat puts the checkpoint" },
        { "negative row", true, with_le32(4, -1), "save1.dat puts the checkpoint" },
        { "row far below", true, with_le32(4, 1 << 30), "save1.dat puts the checkpoint" },
        // Fewer keys than none opened locked doors for free.
        { "keys below none", true, with_le32(8 + 208, -1), "save1.dat says the hero carried -1 keys" },
        { "keys at the bottom of an int", true, with_le32(8 + 208, INT32_MIN), "carried -2147483648 keys" },
    };
    for (const damaged_case& c : cases) {
        SCOPED_TRACE(c.what);
        unlink(checkpoint_file);
        if (c.present) {
            ASSERT_TRUE(write_bytes(checkpoint_file, c.bytes));
        }
        g.player.level = 1;
        EXPECT_EXIT(restore_snapshot(g), testing::ExitedWithCode(1), c.message);
    }
    // Bytes past the 448th are never read: the checkpoint still restores.
    ASSERT_TRUE(write_bytes(checkpoint_file, good + std::string(1000, 'x')));
    g.player.level = 1;
    restore_snapshot(g);
    EXPECT_EQ(g.player.col, read_le32(good, 0));
}

TEST(Checkpoint, AFileThatCannotBeWrittenEndsTheGame)
{
    saved_level s;
    game& g = *s.g;
    // A folder in the file's place: the new file cannot be renamed over it.
    unlink(checkpoint_file);
    ASSERT_EQ(mkdir(checkpoint_file, 0755), 0);
    EXPECT_EXIT(save_here(g, 1, 1), testing::ExitedWithCode(1), "Could not write to the snapshot file!.save1.dat");
    // The folder must go before the second check, because the checkpoint is written first and its
    // failure would end the game before the map image is reached.
    rmdir(checkpoint_file);
    // The same for the map image, after the checkpoint was written.
    unlink(map_image_file);
    ASSERT_EQ(mkdir(map_image_file, 0755), 0);
    EXPECT_EXIT(save_here(g, 1, 1), testing::ExitedWithCode(1), "Could not write to the snapshot file!.save2.dat");
}

TEST(Checkpoint, AFolderThatIsGoneCannotTakeTheFile)
{
    saved_level s;
    game& g = *s.g;
    // The block runs in a child process, so the change of folder doesn't reach the other tests.
    // Exit code 9 marks a failed setup and can't be mistaken for the expected 1.
    EXPECT_EXIT(
        {
            mkdir("gone", 0755);
            if (chdir("gone") != 0 || rmdir("../gone") != 0) std::exit(9);
            save_here(g, 1, 1);
        },
        testing::ExitedWithCode(1), "Could not open the snapshot file  for write access!.save1.dat");
}

TEST(Progress, TheFileIsTwelveBytesOfLevelLivesAndScore)
{
    scratch_folder folder;
    write_progress_file({ 4, 4, 1200 });
    // Each number is little-endian: 1200 is 0x4b0, stored as b0 04 00 00. The length 12 is given
    // because the string would otherwise end at its first zero byte.
    EXPECT_EQ(file_bytes(progress_file), std::string("\x04\0\0\0\x04\0\0\0\xb0\x04\0\0", 12));
    progress_record back = read_progress_file();
    EXPECT_EQ(back.level, 4);
    EXPECT_EQ(back.lives, 4);
    EXPECT_EQ(back.score, 1200);

    // The emptied file still exists, and it reads the same as a missing one: level 0, which means
    // no progress.
    empty_progress_file();
    EXPECT_EQ(file_bytes(progress_file).size(), 0u);
    EXPECT_EQ(read_progress_file().level, 0) << "the ending leaves nothing to continue";
    unlink(progress_file);
    EXPECT_EQ(read_progress_file().level, 0) << "no file, nothing to continue";
}

TEST(Progress, ShortOrImpossibleValuesCountAsNoProgress)
{
    // Accepted are levels 1 to 10, lives 1 to 99 and scores 0 to 99999, with the values on both
    // sides of these limits listed. Bad progress gives level 0, whereas a damaged checkpoint ends
    // the program.
    struct progress_case {
        const char* what;
        std::string bytes;
        int32_t level;
    } cases[] = {
        { "whole", progress_bytes({ 3, 5, 700 }), 3 },
        { "smallest values", progress_bytes({ 1, 1, 0 }), 1 },
        { "largest values", progress_bytes({ 10, 99, 99999 }), 10 },
        { "bytes past the twelfth are ignored", progress_bytes({ 2, 5, 0 }) + "xyz", 2 },
        { "empty", "", 0 },
        { "8 bytes", progress_bytes({ 3, 5, 700 }).substr(0, 8), 0 },
        { "11 bytes", progress_bytes({ 3, 5, 700 }).substr(0, 11), 0 },
        { "level 0", progress_bytes({ 0, 5, 700 }), 0 },
        { "level 11, after the last", progress_bytes({ 11, 5, 700 }), 0 },
        { "negative level", progress_bytes({ -3, 5, 700 }), 0 },
        { "no lives", progress_bytes({ 3, 0, 700 }), 0 },
        { "100 lives", progress_bytes({ 3, 100, 700 }), 0 },
        { "negative score", progress_bytes({ 3, 5, -1 }), 0 },
        { "score past 99999", progress_bytes({ 3, 5, 100000 }), 0 },
    };
    for (const progress_case& c : cases) EXPECT_EQ(parse_progress(c.bytes).level, c.level) << c.what;
}

TEST(Progress, AFileThatCannotBeWrittenEndsTheGame)
{
    scratch_folder folder;
    // A folder under the file's name blocks the write. mkdir itself fails if a progress file
    // already exists, so the assertion also confirms the starting state.
    ASSERT_EQ(mkdir(progress_file, 0755), 0);
    EXPECT_EXIT(write_progress_file({ 2, 5, 0 }), testing::ExitedWithCode(1),
                "Could not write to the snapshot file!.save3.dat");
}
