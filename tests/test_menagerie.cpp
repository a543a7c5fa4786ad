// The fixture level with every enemy kind (tests/levels/level91.txt), played
// by the key script of the enemies' frame set (docs/enemies/menagerie.keys):
// the run the pictures show happens as they say.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "enemy_helpers.h"
#include "level/level.h"
#include "render/world.h"
#include "app/main_loop.h"

namespace {

// Plays a recorded key script through the game's tick on one fixture level and checks that the run
// has the events it is meant to show. read_key_script turns the text into ranges of ticks during
// which a key is down; the test presses those keys, runs a tick and compares the game's state with
// what it saw a tick earlier. What it notices goes into menagerie_log, and the expectations are
// checked once the loop has ended. Both ends of a range count, so "10 12 LEFT" holds the key for
// three ticks.
struct held_range {
    int from, to, code;
};

// "<from_tick> <to_tick> KEY..." lines, # comments.
std::vector<held_range> read_key_script(const std::string& path)
{
    const std::map<std::string, int> names = { { "LEFT", KEY_LEFT },   { "RIGHT", KEY_RIGHT },
                                               { "UP", KEY_UP },       { "DOWN", KEY_DOWN },
                                               { "LCONTROL", KEY_LCONTROL }, { "ALT", KEY_ALT },
                                               { "SPACE", KEY_SPACE } };
    std::vector<held_range> ranges;
    std::istringstream in(file_bytes(path));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        int from, to;
        // Lines that do not begin with two numbers are skipped without complaint.
        if (line.empty() || line[0] == '#' || !(words >> from >> to)) continue;
        for (std::string k; words >> k;) {
            // An unknown key name fails the test but does not stop the reading, so one run reports
            // all of them.
            EXPECT_TRUE(names.count(k)) << "unknown key " << k;
            if (names.count(k)) ranges.push_back({ from, to, names.at(k) });
        }
    }
    return ranges;
}

// What the run went through, tick by tick.
struct menagerie_log {
    bool kind_seen[enemy_kind_count] = {};
    // For the tick numbers -1 means not yet, which lets the loop keep the first occurrence.
    int crate_broken_at = -1, coffee_taken_at = -1;
    std::vector<int> popups;         // points of the score popups, in order
    int chain_before_landing = 0;    // the longest run of stomps in one flight
    int gunner_shots = 0;
    int lightning_damage_at = -1;
    bool frog_leapt = false;
    bool ghost_came_back_on_top = false;
    int lowest_health = 0;
};

}  // namespace

TEST(Menagerie, TheFrameSetRunMeetsEveryKind)
{
    scratch_folder folder;
    for (const char* ext : { ".dat", ".inf" }) {
        std::string name = std::string("level91") + ext;
        ASSERT_EQ(symlink((std::string(TEST_LEVELS_DIR) + "/" + name).c_str(), ("Levels/" + name).c_str()), 0);
    }
    std::vector<held_range> script = read_key_script(std::string(SOURCE_DIR) + "/docs/enemies/menagerie.keys");
    ASSERT_FALSE(script.empty());

    auto g = fresh_game();
    player_record& p = g->player;
    p.level = 91;
    load_level(91, *g);
    p.health = p.max_health;
    // The script's ticks fit one particular course of events, so the random numbers have to be the
    // same in each run.
    srand(12345);
    const role_slots& r = g->tile_table.roles;
    const int32_t crate = g->level_map.rows[14][13];
    ASSERT_EQ(crate, r.crate + 5) << "the crate of coffee at (13, 14)";

    menagerie_log log;
    // Set to the starting health because the record's own 0 would win each std::min below and fail
    // the last health check.
    log.lowest_health = p.health;
    bool popup_seen[effect_slot_count] = {};
    bool shot_seen[effect_slot_count] = {};
    int chain = 0, ghost_row = -100;
    for (int tick = 0; tick < 2600 && p.health > 0; tick++) {
        // The loop draws no frames, so the window is brought up to date by hand before the tick.
        update_drawn_window(*g);
        // All keys are released first, so a key stays down only while a range covers the present
        // tick; overlapping ranges simply add up.
        release_all_keys();
        for (const held_range& k : script)
            if (tick >= k.from && tick <= k.to) key[k.code] = 1;
        int health = p.health;
        run_tick(*g);
        g->tick_count += 1;

        for (const enemy_record& e : g->enemies) {
            if (e.active != -1) continue;
            log.kind_seen[e.kind] = true;
            if (e.kind == 4 && e.vy < -3.0) log.frog_leapt = true;
            if (e.kind == 9) {
                // A jump of more than five rows upwards within one tick cannot be flight, so it is
                // the return at the top. From row 15 to row 2 counts, since 2 < 10. The start
                // value of -100 keeps the first sighting from counting.
                if (e.row < ghost_row - 5) log.ghost_came_back_on_top = true;
                ghost_row = e.row;
            }
        }
        int32_t cell = g->level_map.rows[14][13];
        if (log.crate_broken_at < 0 && cell == r.coffee) log.crate_broken_at = tick;
        if (log.crate_broken_at >= 0 && log.coffee_taken_at < 0 && cell == r.empty_space) log.coffee_taken_at = tick;
        // Effects live for many ticks, so a slot is counted only on the tick when it changes to a
        // popup or a shot; the two seen arrays hold the state of the tick before.
        for (int i = 0; i < effect_slot_count; i++) {
            const effect_record& e = g->effects[i];
            bool popup = e.active == -1 && e.sprite == r.number_small_0;
            if (popup && !popup_seen[i]) log.popups.push_back(e.param);
            popup_seen[i] = popup;
            bool shot = e.active == -1 && e.sprite == r.blast && e.shooter == 2;
            if (shot && !shot_seen[i]) log.gunner_shots++;
            shot_seen[i] = shot;
        }
        chain = p.on_ground == -1 ? 0 : p.stomp_chain;
        log.chain_before_landing = std::max(log.chain_before_landing, chain);
        // The loss of exactly 40 points in one tick is what marks the lightning.
        if (health - p.health == 40 && log.lightning_damage_at < 0) log.lightning_damage_at = tick;
        log.lowest_health = std::min(log.lowest_health, p.health);
    }
    release_all_keys();

    for (int k = 0; k < enemy_kind_count; k++) EXPECT_TRUE(log.kind_seen[k]) << "kind " << k << " never came alive";
    EXPECT_GE(log.crate_broken_at, 120) << "the bomb breaks the crate";
    EXPECT_LT(log.crate_broken_at, 200);
    EXPECT_GT(log.coffee_taken_at, log.crate_broken_at) << "and the hero drinks the coffee it held";
    ASSERT_GE(log.popups.size(), 3u);
    // The points grow with the chain: three stomps without landing give 200, 400 and 600.
    EXPECT_EQ(std::vector<int>(log.popups.begin(), log.popups.begin() + 3), (std::vector<int>{ 200, 400, 600 }));
    EXPECT_EQ(log.chain_before_landing, 3);
    EXPECT_GE(log.gunner_shots, 1);
    EXPECT_GE(log.lightning_damage_at, 1300) << "the storm cloud strikes the waiting hero";
    EXPECT_TRUE(log.frog_leapt);
    EXPECT_TRUE(log.ghost_came_back_on_top);
    EXPECT_GT(log.lowest_health, 0);
    EXPECT_GE(p.col, 130) << "the hero reaches the far end";
}
