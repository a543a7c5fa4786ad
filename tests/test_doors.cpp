// Doors: which door the hero stands at, turning to it and taking it, locked
// and wooden doors, doors into another level, doors that do not fit their map,
// and the iris and curtain transitions, driven through the headless host.
#include <gtest/gtest.h>

#include "hero_helpers.h"
#include "level/camera.h"
#include "assets/sprites.h"
#include "level/doors.h"
#include "screens/doors.h"
#include "save/snapshot.h"
#include "base/headless_host.h"
#include "app/main_loop.h"
#include "app/requests.h"

// Up pushed with nothing to climb, as the tick does it: the door asked for
// is taken at once.
static void use_door(game& g)
{
    ask_for_door(g);
    run_requests(g);
}

namespace {

// A 24 x 16 meadow with the ground on row 14; the hero stands on it at
// column 3 (rows 12 and 13), at rest.
struct door_run {
    // The destructor's body detaches the host first; then g is destroyed, and host last, because
    // members go in reverse order of declaration.
    headless_host host;
    std::unique_ptr<game> g;
    explicit door_run(std::vector<std::string> rows = ground_rows())
    {
        install_headless_host(host);
        std::map<char, std::string> legend = hero_legend();
        const char* quarters = "1234";
        // Each run of four letters stands for quarters 1 to 4 of one door, so "abcd" is the locked
        // block, "efgh" the shut one and "mnop" the stone one.
        for (int k = 0; k < 4; k++) {
            legend["abcd"[k]] = std::string("door wooden locked ") + quarters[k] + ".bmp";
            legend["efgh"[k]] = std::string("door wooden shut ") + quarters[k] + ".bmp";
            legend["mnop"[k]] = std::string("stone door ") + quarters[k] + ".bmp";
        }
        g = fresh_game();
        set_map(*g, rows, legend);
        g->level_background = load_artwork("Levels/bg meadow.bmp", 0);
        player_record& p = g->player;
        p.col = 3;
        p.row = 12;
        p.x_off = 0.0;
        // Two 32-pixel cells less his height puts his feet on the bottom edge of row 13, right on
        // top of the ground.
        p.y_off = 64 - p.height;
        p.facing = facing_right;
        p.on_ground = -1;
        p.health = p.max_health;
        // The camera is centred last because it depends on the position set above.
        center_camera(g->level_map, p, g->camera);
    }
    ~door_run() { remove_headless_host(host); }
    static std::vector<std::string> ground_rows()
    {
        std::vector<std::string> rows(16, std::string(24, '.'));
        rows[14] = rows[15] = std::string(24, '#');
        return rows;
    }
    // Doors keep the order they are added in. The record reads source column, source row, level,
    // target column, target row, and level 0 means the door stays on the current map.
    void add_door(door_record d) { g->doors[g->door_count++] = d; }
    // Up pushed on two ticks: the hero turns, then takes the door.
    void push_up_twice()
    {
        use_door(*g);
        use_door(*g);
    }
    int32_t cell(int col, int row) const { return g->level_map.rows[row][col]; }
};

// Lays four letters as a two by two block with its top left at col, row: "abcd" at 3, 12 puts a
// and b in row 12 and c and d in row 13. There is no bounds check, so the whole block must fit the
// map.
std::vector<std::string> with_block(const char* quarters, int col, int row)
{
    std::vector<std::string> rows = door_run::ground_rows();
    for (int k = 0; k < 4; k++) rows[row + k / 2][col + k % 2] = quarters[k];
    return rows;
}

}  // namespace

TEST(Doors, TheDoorIsAtTheHerosCellOrJustLeftWhileHeFitsOneColumn)
{
    door_run run;
    player_record& p = run.g->player;
    // The first two doors share a source cell, so the first case shows that the lower index wins.
    door_record doors[3] = { { 10, 5, 0, 1, 1 }, { 10, 5, 0, 2, 2 }, { 14, 6, 0, 3, 3 } };
    struct at_case {
        const char* what;
        int col, row;
        double x_off_from_edge;   // x_off = 32 - width - this
        int door;
    } cases[] = {
        { "on the door's cell: the first of two doors there", 10, 5, 0, 0 },
        { "one column right, body within it", 11, 5, 1, 0 },
        { "one column right, body reaching the next column", 11, 5, 0, -1 },
        { "two columns right", 12, 5, 1, -1 },
        { "one column left", 9, 5, 1, -1 },
        { "a row below", 10, 6, 1, -1 },
        { "the other door", 14, 6, 5, 2 },
    };
    for (const at_case& c : cases) {
        p.col = c.col;
        p.row = c.row;
        // With 1 the body ends one pixel short of the cell's right edge and still fits the column;
        // with 0 it ends exactly on the edge, which already counts as reaching the next one.
        p.x_off = 32 - p.width - c.x_off_from_edge;
        EXPECT_EQ(find_door(p, doors, 3), c.door) << c.what;
    }
    EXPECT_EQ(find_door(p, doors, 0), -1) << "no doors";
}

TEST(Doors, AHeroOnTheMoveOrInTheAirIsNotLetThrough)
{
    struct still_case {
        const char* what;
        double vx;
        int8_t on_ground;
    } cases[] = { { "walking", 0.5, -1 }, { "walking left", -0.1, -1 }, { "in the air", 0.0, 0 } };
    // Each case gets a new run, so a turn or a frame left by one cannot hide in the next. Two
    // pushes would be enough to go through, so an unchanged facing and column show that both were
    // ignored.
    for (const still_case& c : cases) {
        door_run run;
        run.add_door({ 3, 12, 0, 20, 12 });
        player_record& p = run.g->player;
        p.vx = c.vx;
        p.on_ground = c.on_ground;
        run.push_up_twice();
        EXPECT_EQ(p.facing, facing_right) << c.what;
        EXPECT_EQ(p.col, 3) << c.what;
        EXPECT_EQ(run.host.frames_presented, 0) << c.what;
    }
}

TEST(Doors, TheFirstPushTurnsTheHeroTheNextTakesTheDoor)
{
    door_run run;
    game& g = *run.g;
    player_record& p = g.player;
    run.add_door({ 3, 12, 0, 20, 11 });
    // An enemy and an effect are switched on so that the checks after the door can tell a plain
    // move from a level reload, which would not keep them.
    g.enemies[4].active = -1;
    g.enemies[4].kind = 3;
    g.enemies[4].col = 9;
    g.enemies[4].row = 12;
    g.effects[7].active = -1;
    std::string map_before = write_level_data(g.level_map);
    // Set beforehand so that the zeros expected after the door prove a reset.
    p.invulnerable = -1;
    p.invulnerable_ticks = 40;

    use_door(g);
    EXPECT_EQ(p.facing, facing_back);
    // The facing he had before turning is kept here, and it is still there after he has come out
    // facing front.
    EXPECT_EQ(p.saved_facing, facing_right);
    EXPECT_EQ(run.host.frames_presented, 0) << "turning is all that happens on the first push";

    use_door(g);
    EXPECT_EQ(p.col, 20);
    EXPECT_EQ(p.row, 11);
    EXPECT_EQ(p.x_off, 32 - p.width / 2 - 3) << "he comes out where the doorway put him";
    EXPECT_EQ(p.facing, facing_front);
    EXPECT_EQ(p.saved_facing, facing_right);
    EXPECT_EQ(p.frame, 0);
    EXPECT_EQ(p.invulnerable, 0);
    EXPECT_EQ(p.invulnerable_ticks, 0);
    // Centring a copy at the hero's new place gives the expected camera without touching the
    // game's own.
    camera_record centred = g.camera;
    center_camera(g.level_map, p, centred);
    EXPECT_EQ(g.camera.col, centred.col);
    EXPECT_EQ(g.camera.row, centred.row);
    // The same level: nothing else changes.
    EXPECT_EQ(write_level_data(g.level_map), map_before);
    EXPECT_EQ(g.enemies[4].active, -1);
    EXPECT_EQ(g.enemies[4].col, 9);
    EXPECT_EQ(g.effects[7].active, -1);
    // The doorway frame, then the iris closing and opening around the hero.
    EXPECT_GT(run.host.frames_presented, 100);
}

TEST(Doors, UpHeldAtADoorTurnsTheHeroAndTakesItOnTheNextTick)
{
    door_run run;
    game& g = *run.g;
    run.add_door({ 3, 12, 0, 20, 12 });
    run.host.credit_by_time = true;
    tick_with(g, { KEY_UP });
    EXPECT_EQ(g.player.facing, facing_back);
    tick_with(g, {});
    EXPECT_EQ(g.player.facing, facing_right) << "released, he turns back";
    tick_with(g, { KEY_UP });
    // A hero with any speed is not let through, so leftover motion is cleared before the tick that
    // must take the door.
    g.player.vx = 0.0;
    tick_with(g, { KEY_UP });
    EXPECT_EQ(g.player.col, 20);
    EXPECT_GT(run.host.now_ms, 1000) << "the transition took its time";
    EXPECT_EQ(speed_counter, 1) << "the tick's credit is as it found it: the transition's time is not made up";
}

TEST(Doors, ALockedDoorCostsAKeyAndStaysUnlocked)
{
    door_run run(with_block("abcd", 3, 12));
    game& g = *run.g;
    player_record& p = g.player;
    run.add_door({ 3, 12, 0, 3, 12 });   // leads back to itself
    p.keys = 0;
    p.facing = facing_back;
    use_door(g);
    int32_t locked = sprite_index("door wooden locked 1.bmp"), shut = sprite_index("door wooden shut 1.bmp");
    EXPECT_EQ(run.cell(3, 12), locked);
    EXPECT_EQ(p.facing, facing_back) << "no key: he keeps facing the door";
    EXPECT_EQ(p.col, 3);
    EXPECT_EQ(run.host.frames_presented, 0);
    p.keys = -1;   // none to give: it stays locked
    use_door(g);
    EXPECT_EQ(run.cell(3, 12), locked);
    EXPECT_EQ(p.keys, -1);

    p.keys = 2;
    use_door(g);
    EXPECT_EQ(p.keys, 1);
    for (int k = 0; k < 4; k++) EXPECT_EQ(run.cell(3 + k % 2, 12 + k / 2), shut + k) << "quarter " << k;
    EXPECT_EQ(p.col, 4) << "he comes out in the right half of the shut door";
    EXPECT_EQ(p.x_off, 32 - p.width / 2 - 3 + 11) << "through the open wooden doorway";

    // Through it again: no key is needed now.
    p.col = 3;
    p.facing = facing_back;
    use_door(g);
    EXPECT_EQ(p.keys, 1);
    EXPECT_EQ(run.cell(3, 12), shut);
}

TEST(Doors, TheHeroComesOutInTheRightHalfOfATwoCellDoor)
{
    // The target is column 15 in each case; the picture found in that cell decides whether he is
    // moved one column right. In "opmn" the top left cell holds the third stone picture, so he
    // ends in column 16.
    struct target_case {
        const char* what;
        const char* quarters;
        int expected_col;
    } cases[] = {
        { "a shut wooden door", "efgh", 16 },
        { "a stone door's third picture", "opmn", 16 },   // stone door + 2 at the target cell
        { "a stone door's first picture", "mnop", 15 },
    };
    for (const target_case& c : cases) {
        door_run run(with_block(c.quarters, 15, 12));
        run.add_door({ 3, 12, 0, 15, 12 });
        run.push_up_twice();
        EXPECT_EQ(run.g->player.col, c.expected_col) << c.what;
    }
}

TEST(Doors, ADoorToAnotherLevelLoadsItAndCheckpointsItsStart)
{
    scratch_folder folder;
    folder.copy_level(1, 3);
    door_run run;
    game& g = *run.g;
    player_record& p = g.player;
    p.level = 1;
    p.keys = 2;
    // Column 40 lies outside the 24-column map he leaves, so the target has to be judged against
    // the level being loaded.
    run.add_door({ 3, 12, 3, 40, 10 });
    run.push_up_twice();
    EXPECT_EQ(p.level, 3);
    EXPECT_EQ(p.col, 40);
    EXPECT_EQ(p.row, 10);
    EXPECT_STREQ(g.level_map.name, "Green Meadow");

    checkpoint_record c;
    ASSERT_TRUE(parse_checkpoint(file_bytes(checkpoint_file), c));
    EXPECT_EQ(c.level, 3);
    EXPECT_EQ(c.keys, 2);
    // A death now restarts at level 3's start marker.
    restore_snapshot(g);
    EXPECT_EQ(p.col, c.col);
    EXPECT_EQ(p.level, 3);
    // Shows that the start marker and the door's target differ; without this the restored column
    // could match by coincidence.
    EXPECT_NE(c.col, 40);
}

TEST(Doors, ADoorThatDoesNotFitItsMapIsNeverUsed)
{
    struct broken_case {
        const char* what;
        const char* quarters;   // a wooden block at column 22 (the last two columns) or none
        int block_col, block_row;
        door_record door;
    } cases[] = {
        { "target past the right edge", "", 0, 0, { 3, 12, 0, 24, 12 } },
        { "target below the map", "", 0, 0, { 3, 12, 0, 5, 16 } },
        // In solid ground the hero was pushed out sideways cell after cell,
        // through the rock beside the map and out of the level for good.
        { "target in the ground", "", 0, 0, { 3, 12, 0, 5, 14 } },
        { "target on the last row, in the ground", "", 0, 0, { 3, 12, 0, 23, 15 } },
        { "target with the ground where his feet go", "", 0, 0, { 3, 12, 0, 5, 13 } },
        { "negative target (\"Invalid door!\")", "", 0, 0, { 3, 12, 0, -1, 12 } },
        { "negative level", "", 0, 0, { 3, 12, -2, 5, 12 } },
        { "level 11", "", 0, 0, { 3, 12, 11, 5, 12 } },
        { "wooden block cut by the right edge", "abcd", 23, 12, { 23, 12, 0, 5, 12 } },
        { "wooden block cut by the bottom", "efgh", 3, 15, { 3, 15, 0, 5, 12 } },
        { "wooden block missing a quarter", "ab#d", 3, 12, { 3, 12, 0, 5, 12 } },
    };
    for (const broken_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> rows = door_run::ground_rows();
        for (int k = 0; c.quarters[0] && k < 4; k++) {
            int col = c.block_col + k % 2, row = c.block_row + k / 2;
            if (col < 24 && row < 16) rows[row][col] = c.quarters[k];
        }
        door_run run(rows);
        player_record& p = run.g->player;
        p.col = c.door.src_col;
        p.row = c.door.src_row;
        p.keys = 3;
        run.add_door(c.door);
        std::string map_before = write_level_data(run.g->level_map);
        run.push_up_twice();
        EXPECT_EQ(p.facing, facing_right) << "he does not even turn to it";
        EXPECT_EQ(p.col, c.door.src_col);
        EXPECT_EQ(p.keys, 3);
        EXPECT_EQ(write_level_data(run.g->level_map), map_before);
        EXPECT_EQ(run.host.frames_presented, 0);
    }
}

TEST(Doors, ATargetWhereTheHeroDoesNotFitInTheOtherLevelLeavesHimOnItsStart)
{
    scratch_folder folder;
    folder.copy_level(1, 3);
    // Level 1 is 178 x 21, its ground from row 17 down at its left end.
    for (std::pair<int, int> target :
         { std::pair{ 100000, 5 }, std::pair{ 2, 17 }, std::pair{ 4, 16 }, std::pair{ 40, 20 } }) {
        SCOPED_TRACE(std::to_string(target.first) + ", " + std::to_string(target.second));
        door_run run;
        game& g = *run.g;
        run.add_door({ 3, 12, 3, target.first, target.second });
        run.push_up_twice();
        checkpoint_record c;
        ASSERT_TRUE(parse_checkpoint(file_bytes(checkpoint_file), c));
        EXPECT_EQ(g.player.level, 3);
        EXPECT_EQ(g.player.col, c.col);
        EXPECT_EQ(g.player.row, c.row);
        int32_t col, row;
        EXPECT_FALSE(door_exit(g.doors[0], g.level_map, g.tile_table, col, row));
    }
}

TEST(Doors, TheIrisCoversTheFarthestCorner)
{
    // From the centre 320, 240 a corner is 400 pixels away, well inside 452; from 20, 20 the far
    // corner is about 772 away, inside 876.
    struct radius_case {
        int cx, cy, outer;
    } cases[] = { { 20, 20, 876 }, { 320, 240, 452 }, { 639, 479, 903 } };
    for (const radius_case& c : cases) EXPECT_EQ(iris_outer_radius(c.cx, c.cy), c.outer) << c.cx << ", " << c.cy;
}

TEST(Doors, TheIrisClosesToBlackAndOpensOnThePicture)
{
    door_run run;
    BITMAP* b = run.g->back_buffer;
    BITMAP* picture = create_bitmap(640, 480);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) putpixel(picture, x, y, makecol(x % 256, y % 256, 200));
    blit(picture, b, 0, 0, 0, 0, 640, 480);

    iris_transition(b, 320, 240, 1, 5, 4, +1);
    EXPECT_EQ(run.host.frames_presented, 113) << "one frame a ring";
    EXPECT_EQ(run.host.now_ms, 113 * 5);
    EXPECT_LE(lit_pixels(b, 0, 0, 640, 480), 9) << "only the hero's middle may stay";

    blit(picture, b, 0, 0, 0, 0, 640, 480);
    // Opening draws the rings straight onto the screen, a rest after each.
    int64_t before = run.host.now_ms;
    iris_transition(b, 320, 240, 1, 5, 4, -1);
    EXPECT_EQ(run.host.now_ms - before, 113 * 5);
    int restored = 0, kept = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            restored += getpixel(run.host.screen, x, y) == getpixel(picture, x, y);
            kept += getpixel(b, x, y) == getpixel(picture, x, y);
        }
    EXPECT_GT(restored, 640 * 480 * 98 / 100) << "the picture is back on the screen, ring by ring";
    EXPECT_EQ(kept, 640 * 480) << "the bitmap keeps the whole picture";
    destroy_bitmap(picture);
}

TEST(Doors, TheWaveWipeCoversTheScreenInEightyFourSteps)
{
    door_run run;
    BITMAP* b = run.g->back_buffer;
    // Starting from white, every pixel the wipe misses counts as lit.
    clear_to_color(b, makecol(255, 255, 255));
    wave_wipe(b, 5, 6);
    EXPECT_EQ(run.host.frames_presented, 84);
    EXPECT_EQ(run.host.now_ms, 84 * 5);
    // Looks at the host's screen and not at the back buffer, so it is the presented picture that
    // must be black.
    EXPECT_EQ(lit_pixels(run.host.screen, 0, 0, 640, 480), 0);
}
