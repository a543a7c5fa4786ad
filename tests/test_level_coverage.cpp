// The game's ten levels as a whole: each is big enough and never a crowd,
// and together they use every enemy kind, weapon, item, crate content, tile
// attribute and kind of door the engine has.
#include <gtest/gtest.h>

#include <set>

#include "fixture.h"
#include "level/camera.h"
#include "level/doors.h"
#include "level/level.h"

namespace {

// A window the size of the screen in cells plus the five cells around it
// that placement looks at: the most enemy start cells it may ever hold.
constexpr int window_cols = 21 + 2 * 5;
constexpr int window_rows = 16 + 2 * 5;
constexpr int most_enemies_near_a_window = 40;
constexpr int fewest_columns = 150;

struct loaded_level {
    int number = 0;
    level_map_record map{};
    level_info info{};
    ~loaded_level() { free_level_map(map); }
};

// Loads the levels of the game folder that exist; a damaged one fails the test.
std::vector<std::unique_ptr<loaded_level>> game_levels()
{
    std::vector<std::unique_ptr<loaded_level>> levels;
    for (int n = first_level; n <= last_level; ++n) {
        std::string data = file_bytes(level_data_path(n));
        if (data.empty()) continue;
        auto l = std::make_unique<loaded_level>();
        l->number = n;
        EXPECT_EQ(parse_level_data(data, level_data_path(n), l->map, n), "");
        EXPECT_EQ(parse_level_info(file_bytes(level_info_path(n)), level_info_path(n), l->info), "");
        levels.push_back(std::move(l));
    }
    return levels;
}

bool is_enemy_start(const role_slots& r, int32_t cell)
{
    for (int k = 0; k < enemy_kind_count; ++k)
        if (cell == r.enemy_first_sprite[k]) return true;
    return false;
}

// The most enemy start cells any window of the map holds (summed-area table).
int busiest_window(const level_map_record& m, const role_slots& r)
{
    std::vector<int> sum((m.width + 1) * (m.height + 1), 0);
    auto at = [&](int c, int row) -> int& { return sum[row * (m.width + 1) + c]; };
    for (int row = 0; row < m.height; ++row)
        for (int c = 0; c < m.width; ++c)
            at(c + 1, row + 1) = at(c, row + 1) + at(c + 1, row) - at(c, row) +
                                 (is_enemy_start(r, m.rows[row][c]) ? 1 : 0);
    int most = 0;
    for (int row = 0; row < m.height; ++row)
        for (int c = 0; c < m.width; ++c) {
            int c2 = std::min(m.width, c + window_cols), r2 = std::min(m.height, row + window_rows);
            most = std::max(most, at(c2, r2) - at(c, r2) - at(c2, row) + at(c, row));
        }
    return most;
}

} // namespace

TEST(GameLevels, EachIsWideEnoughAndNeverACrowd)
{
    auto g = fresh_game();
    auto levels = game_levels();
    ASSERT_FALSE(levels.empty()) << "no level files in the game folder";
    for (const auto& l : levels) {
        SCOPED_TRACE("level " + std::to_string(l->number));
        EXPECT_GE(l->map.width, fewest_columns);
        EXPECT_LE(busiest_window(l->map, g->tile_table.roles), most_enemies_near_a_window);
    }
}

// A walker's box rests on the bottom of the rows it spans counted down from
// its start cell, so one taller than a cell (the skeleton, the gunner) placed
// on the row just above the floor starts a cell deep in the ground: it is
// drawn sunk, and a hero walking into it counts as landing on top of it.
TEST(GameLevels, TallWalkersStartTwoRowsAboveTheirFloor)
{
    auto g = fresh_game();
    auto levels = game_levels();
    ASSERT_FALSE(levels.empty()) << "no level files in the game folder";
    const tile_table_record& t = g->tile_table;
    auto solid_for_enemies = [&](int32_t cell) {
        int a = t.attribute[cell];
        return a == attr_solid || a == attr_hazard || a == attr_ice || a == attr_conveyor_right ||
               a == attr_conveyor_left || a == attr_one_way;
    };
    for (const auto& l : levels) {
        const level_map_record& m = l->map;
        for (int row = 0; row + 1 < m.height; ++row)
            for (int c = 0; c < m.width; ++c)
                for (int k : { 2, 3, 4, 5, 6, 7, 11, 12 }) {
                    if (m.rows[row][c] != t.roles.enemy_first_sprite[k] || g->enemy_kinds[k].height <= 32) continue;
                    EXPECT_FALSE(solid_for_enemies(m.rows[row + 1][c]))
                        << "level " << l->number << ": enemy kind " << k << " at (" << c << "," << row
                        << ") starts inside the floor below it";
                }
    }
}

TEST(GameLevels, TogetherUseEveryEnemyItemCrateAttributeAndDoor)
{
    auto g = fresh_game();
    auto levels = game_levels();
    if (levels.size() < static_cast<size_t>(last_level))
        GTEST_SKIP() << "only " << levels.size() << " of the ten levels exist";

    const tile_table_record& t = g->tile_table;
    const role_slots& r = t.roles;
    std::set<int32_t> cells;
    std::set<int> attributes;
    std::set<std::string> doors;
    for (const auto& l : levels) {
        const level_map_record& m = l->map;
        for (int row = 0; row < m.height; ++row)
            for (int c = 0; c < m.width; ++c) {
                cells.insert(m.rows[row][c]);
                attributes.insert(t.attribute[m.rows[row][c]]);
            }
        for (int d = 0; d < l->info.door_count; ++d) {
            const door_record& door = l->info.doors[d];
            if (l->info.door_invalid[d] || !in_map(m, door.src_col, door.src_row)) continue;
            if (door.target_level != 0 && door.target_level != l->number) doors.insert("to another level");
            int32_t cell = m.rows[door.src_row][door.src_col];
            auto within = [&](int32_t first) { return cell >= first && cell < first + 4; };
            if (within(r.stone_door)) doors.insert("stone");
            else if (within(r.door_wooden_locked)) doors.insert("wooden locked");
            else if (within(r.door_wooden_shut)) doors.insert("wooden shut");
            else doors.insert("plain cell");
        }
    }

    for (int k = 0; k < enemy_kind_count; ++k)
        EXPECT_TRUE(cells.count(r.enemy_first_sprite[k])) << "no level has enemy kind " << k;
    for (int offset = 0; offset < 13; ++offset)
        EXPECT_TRUE(cells.count(r.crate + offset)) << "no level has crate " << offset + 1;
    // Items standing in the map (bomb powerup, gun, air bubble, checkpoint and
    // the rest may also come out of crates, which the crate check covers).
    const std::pair<const char*, int32_t> items[] = {
        { "bananas", r.bananas }, { "apple", r.apple_little }, { "grapes", r.grapes },
        { "watermelon", r.watermelon }, { "coffee", r.coffee }, { "heart", r.heart },
        { "key", r.key }, { "spear", r.spear }, { "air bubble", r.air_bubble },
        { "checkpoint", r.checkpoint }, { "talk block", r.talkblock }, { "antidote", r.antidote },
    };
    for (const auto& [name, sprite] : items)
        EXPECT_TRUE(cells.count(sprite)) << "no level has a " << name << " in its map";
    for (int a : { attr_empty, attr_solid, attr_item, attr_spring, attr_front, attr_hazard, attr_water,
                   attr_ice, attr_conveyor_right, attr_conveyor_left, attr_climbable, attr_one_way,
                   attr_waterfall })
        EXPECT_TRUE(attributes.count(a)) << "no level has a cell of attribute " << a;
    for (const char* kind : { "stone", "wooden locked", "wooden shut", "plain cell", "to another level" })
        EXPECT_TRUE(doors.count(kind)) << "no level has a " << kind << " door";
}

// Every door of the game's levels leads where the hero fits: inside the
// target map, not in solid ground (a door the game refuses is never taken).
TEST(GameLevels, EveryDoorLeadsWhereTheHeroFits)
{
    auto g = fresh_game();
    auto levels = game_levels();
    ASSERT_FALSE(levels.empty()) << "no level files in the game folder";
    for (const auto& l : levels) {
        for (int d = 0; d < l->info.door_count; ++d) {
            const door_record& door = l->info.doors[d];
            int to = door.target_level == 0 ? l->number : door.target_level;
            const level_map_record* target = nullptr;
            for (const auto& other : levels)
                if (other->number == to) target = &other->map;
            ASSERT_NE(target, nullptr) << "level " << l->number << " door " << d << " leads to level " << to;
            int32_t col, row;
            EXPECT_TRUE(door_exit(door, *target, g->tile_table, col, row))
                << "level " << l->number << " door " << d << " to (" << door.target_col << ", " << door.target_row
                << ") of level " << to;
        }
    }
}
