// The hero's weapons and everything that flies: launch vectors, ammunition,
// and what bombs, blasts, spears, lightning and icicles do to walls, switch
// blocks, crates, enemies and the hero.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/pool.h"
#include "effects/projectiles.h"
#include "effects/update.h"
#include "effects/weapons.h"
#include "enemy_helpers.h"

namespace {

// Each test builds a small game, sets up the hero, level cells, enemies or a projectile, then
// drives one entry point: fire_weapon for launches, tick_with for key handling, or
// update_projectile to step a single projectile. Results are read back from the effect pool, the
// level map, the enemies and the player record. Sprites tell the roles apart: effects_of looks up
// a role's sprite, and an empty result means the projectile is gone. Table cases and separate
// scenes get a fresh game, so no damage, score or pool slot leaks from one into the next. Flags in
// the game state are -1 for set and 0 for clear.
const double pi = 3.141592654;

// Open air with a floor on row 9.
std::vector<std::string> open_field()
{
    // Ten rows of 30 cells at 32 pixels each give a field 960 wide whose floor surface lies at y =
    // 288, the height the landing test relies on.
    std::vector<std::string> rows(10, std::string(30, '.'));
    rows[9] = std::string(30, '#');
    return rows;
}

// A projectile of the role at pixel (x, y) with its velocity.
int put_projectile(game& g, int32_t sprite, double x, double y, double vx, double vy, int param = 0)
{
    // Rounding down keeps the offset within 0 to 32 even for a negative position: x = -5 gives
    // column -1 and offset 27, where a plain cast would give column 0 and offset -5.
    int32_t col = (int32_t)std::floor(x / 32), row = (int32_t)std::floor(y / 32);
    // The returned value is the index in g.effects, which the tests keep to step this projectile
    // and inspect it later.
    return spawn_effect({ .col = col, .row = row, .x_off = x - col * 32, .y_off = y - row * 32, .sprite = sprite,
                          .frame_ticks = 1, .lifetime = -1, .frame_count = -1, .param = param, .vx = vx, .vy = vy },
                        g.effects, g.sprite_bank);
}

// The order must match the sprites array in sprite_of, which is indexed by these values.
enum projectile_role { bomb, icicle, lightning, blast, spear };

int32_t sprite_of(const game& g, projectile_role r)
{
    // Sprites come from the game's own role table, so the tests depend on no fixed sprite numbers.
    const role_slots& rs = g.tile_table.roles;
    const int32_t sprites[] = { rs.bomb, rs.icicle_falling, rs.lightning, rs.blast, rs.spear_horizontal };
    return sprites[r];
}

double effect_px(const effect_record& e)
{
    // Undoes the split made by put_projectile: column 8 with offset 14 is pixel 270 again.
    return e.col * 32 + e.x_off;
}

double effect_py(const effect_record& e)
{
    return e.row * 32 + e.y_off;
}

}  // namespace

TEST(Weapons, LaunchVectors)
{
    struct launch_case {
        const char* what;
        int8_t weapon, facing;
        // The three conditions that change a launch: up steepens a bomb's throw, ice passes on the
        // hero's whole speed to it, and climbing spares him the gun's kick.
        bool up, on_ice, climbing;
        double hero_vx, hero_vy;
        // A bomb takes a third of the hero's speed on both axes: 1.5 and -0.9 add 0.5 and -0.3. On
        // ice the whole 1.5 is added. A blast leaves at 4.0, but a hero at 5.0, slowed to 4.0 by
        // the kick, gets one at 4.1, so it still outruns him.
        double vx, vy;               // the projectile's
        double hero_vx_after;
        // Firing from the front view turns the hero to the right, so this can differ from the
        // facing he started with.
        int8_t facing_after;
    };
    // An angle step of pi / 128 is 1/256 of a turn. Twelve steps up is about 17 degrees, giving
    // roughly (2.39, -0.73) at speed 2.5; y is negative because it grows downward.
    const double flat_x = std::cos(-12 * pi / 128) * 2.5, flat_y = std::sin(-12 * pi / 128) * 2.5;
    // With up held the throw rises 47 steps, about 66 degrees, giving roughly (1.01, -2.29) at the
    // same speed of 2.5.
    const double steep_x = std::cos(-47 * pi / 128) * 2.5, steep_y = std::sin(-47 * pi / 128) * 2.5;
    const launch_case cases[] = {
        { "bomb, standing", weapon_bomb, facing_right, false, false, false, 0.0, 0.0, flat_x, flat_y, 0.0, 2 },
        { "bomb, up held", weapon_bomb, facing_right, true, false, false, 0.0, 0.0, steep_x, steep_y, 0.0, 2 },
        { "bomb to the left", weapon_bomb, facing_left, false, false, false, 0.0, 0.0, -flat_x, flat_y, 0.0, 1 },
        { "bomb on the run", weapon_bomb, facing_right, false, false, false, 1.5, -0.9, flat_x + 0.5, flat_y - 0.3,
          1.5, 2 },
        { "bomb on ice", weapon_bomb, facing_right, false, true, false, 1.5, 0.0, flat_x + 1.5, flat_y, 1.5, 2 },
        { "gun", weapon_gun, facing_right, false, false, false, 0.0, 0.0, 4.0, 0.0, -1.0, 2 },
        { "gun to the left", weapon_gun, facing_left, false, false, false, 0.0, 0.0, -4.0, 0.0, 1.0, 1 },
        { "gun, front view", weapon_gun, facing_front, false, false, false, 0.0, 0.0, 4.0, 0.0, -1.0, 2 },
        { "gun on a rope", weapon_gun, facing_right, false, false, true, 0.0, 0.0, 4.0, 0.0, 0.0, 2 },
        { "gun flying fast", weapon_gun, facing_right, false, false, false, 5.0, 0.0, 4.1, 0.0, 4.0, 2 },
        { "spear", weapon_spear, facing_right, false, false, false, 0.0, 1.0, 4.0, 0.0, 0.0, 2 },
        { "spear to the left", weapon_spear, facing_left, false, false, false, -1.0, -2.0, -4.0, -1.5, -1.0, 1 },
    };
    for (const launch_case& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = enemy_game(open_field(), 200, 100);
        player_record& p = g->player;
        p.weapon = c.weapon;
        p.ammo = 5;
        p.facing = c.facing;
        p.vx = c.hero_vx;
        p.vy = c.hero_vy;
        p.on_ice = c.on_ice ? -1 : 0;
        p.climbing = c.climbing ? -1 : 0;
        g->controls.up = c.up ? -1 : 0;
        fire_weapon(*g);
        const role_slots& r = g->tile_table.roles;
        int32_t sprite = c.weapon == weapon_bomb ? r.bomb : c.weapon == weapon_gun ? r.blast : r.spear_horizontal;
        std::vector<int> shots = effects_of(*g, sprite);
        // This has to abort on failure, because the next line indexes the first shot.
        ASSERT_EQ(shots.size(), 1u);
        const effect_record& e = g->effects[shots[0]];
        // The bomb's speeds come from sines and cosines, so they are compared within a tolerance;
        // the hero's speeds below are exact.
        EXPECT_NEAR(e.vx, c.vx, 1e-12);
        EXPECT_NEAR(e.vy, c.vy, 1e-12);
        EXPECT_EQ(p.vx, c.hero_vx_after);
        EXPECT_EQ(p.facing, c.facing_after);
        EXPECT_EQ(p.fire_pose_ticks, 15);
        EXPECT_EQ(p.last_fired, c.weapon);
        // Where it leaves the hand.
        double dx = 0.0, dy = 0.0;
        bool left = c.facing == facing_left, right = c.facing == facing_right;
        if (c.weapon == weapon_bomb) {
            // A bomb thrown left starts its own width before the hero, so its right edge meets his
            // left edge. From the front view it starts at his x.
            dx = right ? p.width : left ? -g->sprite_bank.rle[r.bomb]->w : 0.0;
            dy = -5.0;
            EXPECT_GE(e.angle, 0.0);
            EXPECT_LT(e.angle, 256.0);
        } else if (c.weapon == weapon_gun) {
            // To the left the blast starts 4 pixels less than its width away, so it overlaps the
            // hero by 4 pixels.
            dx = right ? p.width : left ? -(g->sprite_bank.sprites[r.blast]->w - 4) : 0.0;
            dy = 2.0;
            EXPECT_EQ(e.shooter, 1);
            // The blast records the facing from before the shot: front view stays in param
            // although the hero himself is turned right.
            EXPECT_EQ(e.param, c.facing);
        } else {
            dx = right ? -15.0 : -2.0;
            dy = 20.0;
            EXPECT_EQ(e.param, c.facing);
        }
        EXPECT_DOUBLE_EQ(effect_px(e), 200.0 + dx);
        EXPECT_DOUBLE_EQ(effect_py(e), 100.0 + dy);
        // The pixel position alone would also match an offset left outside its cell. A spear
        // thrown right starts at 200 - 15 = 185, which must be stored as column 5, offset 25.
        EXPECT_GE(e.x_off, 0.0);
        EXPECT_LT(e.x_off, 32.0);
    }
}

TEST(Weapons, AmmunitionAndTheSpearThrownOnce)
{
    for (int8_t weapon : { weapon_bomb, weapon_gun }) {
        auto g = enemy_game(open_field(), 200, 100);
        player_record& p = g->player;
        p.weapon = weapon;
        p.ammo = 2;
        fire_weapon(*g);
        EXPECT_EQ(p.ammo, 1);
        EXPECT_EQ(p.weapon, weapon);
        fire_weapon(*g);
        EXPECT_EQ(p.ammo, 0);
        EXPECT_EQ(p.weapon, weapon_none) << "the last shot takes the weapon away";
    }
    auto g = enemy_game(open_field(), 200, 100);
    g->player.weapon = weapon_spear;
    g->player.ammo = 1;
    fire_weapon(*g);
    EXPECT_EQ(g->player.weapon, weapon_none);
    // A spear is used up by clearing the weapon, not by counting down, so the ammunition stays at
    // 1.
    EXPECT_EQ(g->player.ammo, 1);

    // With the pool full nothing flies, but the shot is spent and the gun kicks.
    auto full = enemy_game(open_field(), 200, 100);
    // Marking each slot as taken leaves the shot no place to spawn.
    for (effect_record& e : full->effects) e.active = -1;
    full->player.weapon = weapon_gun;
    full->player.ammo = 1;
    fire_weapon(*full);
    EXPECT_EQ(full->player.weapon, weapon_none);
    EXPECT_EQ(full->player.vx, -1.0);
}

TEST(Weapons, TheFireKeyThrowsOncePerPressAndNotUnderWater)
{
    auto g = enemy_game(open_field(), 200, 243);
    g->player.weapon = weapon_bomb;
    g->player.ammo = 5;
    tick_with(*g, { KEY_ALT });
    tick_with(*g, { KEY_ALT });
    EXPECT_EQ(g->player.ammo, 4) << "held down, the key fires once";
    EXPECT_EQ(effects_of(*g, g->tile_table.roles.bomb).size(), 1u);
    // A tick without keys releases the fire key; without it the next press would count as still
    // held and the ammunition would stay at 4.
    tick_with(*g, {});
    tick_with(*g, { KEY_ALT });
    EXPECT_EQ(g->player.ammo, 3);

    auto wet = enemy_game(open_field(), 200, 243);
    wet->player.weapon = weapon_bomb;
    wet->player.ammo = 5;
    wet->player.in_water = -1;
    tick_with(*wet, { KEY_ALT });
    EXPECT_EQ(wet->player.ammo, 5);
}

TEST(Weapons, ABombBreaksACrateIntoWhatItHeld)
{
    struct crate_case {
        // Added to the first crate sprite, the offset selects what the crate holds.
        int offset;
        const char* content;
    } cases[] = { { 0, "empty space.bmp" }, { 1, "apple little 1.bmp" }, { 7, "air bubble 1.bmp" },
                  { 12, "antidote.bmp" } };
    for (const crate_case& c : cases) {
        auto g = enemy_game(open_field(), 40, 239);
        const role_slots& r = g->tile_table.roles;
        g->level_map.rows[8][10] = r.crate + c.offset;
        // The crate covers x 320 to 351 and y 256 to 287. The bomb starts 50 pixels short of it at
        // y = 260, level with the crate.
        int b = put_projectile(*g, r.bomb, 270, 8 * 32 + 4, 2.0, 0.0);
        // The tick limit ends the loop if the bomb fails to hit, so a broken collision shows up as
        // failed checks and not as a hang.
        for (int t = 0; t < 40 && g->effects[b].active == -1; t++) update_projectile(b, *g);
        // The content replaces the crate in the same map cell; it does not appear as an effect.
        EXPECT_EQ(g->level_map.rows[8][10], sprite_index(c.content)) << "crate offset " << c.offset;
        EXPECT_TRUE(effects_of(*g, r.bomb).empty());
        EXPECT_EQ(effects_of(*g, r.bomb_explosion).size(), 1u);
        EXPECT_EQ(effects_of(*g, r.plank).size(), 10u);
    }
}

TEST(Weapons, WhatTogglesASwitchBlock)
{
    // A green switch block at (10, 8); a green outline at (2, 2) and a blue
    // one at (3, 2).
    struct switch_case {
        const char* what;
        projectile_role r;
        // The icicles differ in speed, not in reach: with a box 21 high, 233.8 + 21 + 1.0 and
        // 234.3 + 21 + 0.5 both put the lower edge at 255.8 after one tick at starting speed, just
        // above the block's top at 256.
        double x, y, vx, vy;
        bool toggles;
    } cases[] = {
        { "a blast flying into its side", blast, 300, 260, 4.0, 0.0, true },
        { "an icicle falling fast", icicle, 324, 233.8, 0.0, 1.0, true },   // its box 21 high, just above
        { "an icicle barely moving", icicle, 324, 234.3, 0.0, 0.5, false },
        { "a stuck spear touching it", spear, 322, 258, 0.0, 0.0, false },
        { "a spear flying into it", spear, 300, 258, 4.0, 0.0, true },
    };
    for (const switch_case& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = enemy_game(open_field(), 40, 239);
        const role_slots& r = g->tile_table.roles;
        // Colours follow one another from blue, so + 1 picks green for the block and, below, for
        // its outline and filled form.
        g->level_map.rows[8][10] = r.switch_block_blue + 1;
        g->level_map.rows[2][2] = r.dotted_outline_blue + 1;
        g->level_map.rows[2][3] = r.dotted_outline_blue;
        // x is where the box that meets the level starts: a blast's whole
        // picture, a spear's point.
        double x = c.x;
        if (c.r == blast) x -= g->sprite_bank.sprites[r.blast]->w;
        // The last 5 pixels of the picture are the point. Shifting by the width less 5 puts the
        // start of the point at c.x, so x = 322 begins inside the block and x = 300 short of it.
        if (c.r == spear) x -= g->sprite_bank.sprites[r.spear_horizontal]->w - 5;
        int e = put_projectile(*g, sprite_of(*g, c.r), x, c.y, c.vx, c.vy, 2);
        // Stopping at the first bump checks the map right after a single toggle. Cases that must
        // not toggle run through all 20 ticks.
        for (int t = 0; t < 20 && g->bumped_block.active == 0; t++) update_projectile(e, *g);
        EXPECT_EQ(g->level_map.rows[2][2] == r.filled_block_blue + 1, c.toggles);
        EXPECT_EQ(g->level_map.rows[2][3], r.dotted_outline_blue) << "other colours stay";
        EXPECT_EQ(g->bumped_block.active, c.toggles ? -1 : 0);
    }
}

TEST(Weapons, WhatEachProjectileDoesToAnEnemyItTouches)
{
    struct hit_case {
        const char* what;
        projectile_role r;
        int kind;
        double vx;
        // The two are independent: an icicle or a flying spear kills and carries on, while a stuck
        // spear or lightning on a storm cloud leaves both sides intact.
        bool kills, flies_on;
    } cases[] = {
        { "bomb", bomb, 3, 1.0, true, false },
        { "icicle", icicle, 3, 0.0, true, true },
        { "lightning", lightning, 3, 0.0, true, false },
        { "lightning on a storm cloud", lightning, 8, 0.0, false, true },
        { "blast", blast, 8, 4.0, true, false },
        { "spear", spear, 3, 4.0, true, true },
        { "stuck spear", spear, 3, 0.0, false, true },
    };
    for (const hit_case& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = enemy_game(open_field(), 40, 243);
        const role_slots& rs = g->tile_table.roles;
        int e = put_enemy(*g, c.kind, 400, 150, -1.0, 0.0);
        // The projectile starts 5 pixels right of the enemy's x at the same height, so they
        // already overlap and one update settles the hit.
        int p = put_projectile(*g, sprite_of(*g, c.r), 405, 150, c.vx, 0.0, 2);
        g->player.score = 0;
        update_projectile(p, *g);
        EXPECT_EQ(g->enemies[e].active, c.kills ? 0 : -1);
        EXPECT_EQ(effects_of(*g, sprite_of(*g, c.r)).size(), c.flies_on ? 1u : 0u);
        EXPECT_EQ(g->player.kills, c.kills ? 1 : 0);
        EXPECT_EQ(g->player.score, 0) << "only stomps score";
        // A survivor leaves no body, so the remaining checks apply to kills alone.
        if (!c.kills) continue;
        // The falling body is an effect with the first sprite of the enemy's kind, which is how it
        // is found.
        std::vector<int> bodies = effects_of(*g, g->enemy_kinds[c.kind].first_sprite);
        ASSERT_EQ(bodies.size(), 1u) << "the body falls";
        const effect_record& body = g->effects[bodies[0]];
        EXPECT_EQ(body.param, -10);
        // Half of the -1.0 the enemy was moving at, so the body keeps drifting the same way.
        EXPECT_EQ(body.vx, -0.5);
        EXPECT_EQ(body.vy, -4.0 / 3.0);
        // A bomb leaves an explosion and the others a smack, except the icicle, which kills
        // without one.
        EXPECT_EQ(effects_of(*g, c.r == bomb ? rs.bomb_explosion : rs.smack).size(), c.r == icicle ? 0u : 1u);
    }
}

TEST(Weapons, ASpearFliesOnThroughEnemiesItKills)
{
    auto g = enemy_game(open_field(), 40, 243);
    int first = put_enemy(*g, 3, 330, 150, -1.0, 0.0);
    int second = put_enemy(*g, 12, 400, 150, -1.0, 0.0);
    g->effects[0] = {};
    int s = put_projectile(*g, g->tile_table.roles.spear_horizontal, 280, 160, 4.0, -0.5, 2);
    // Both start at -1 for not killed yet. The first needs its own check against 0, or a second
    // kill at tick 20 would pass as later than a first kill that never happened.
    int killed_first_at = -1, killed_second_at = -1;
    // The loop runs on after both kills, so the spear is also shown to outlast them.
    for (int t = 0; t < 60; t++) {
        update_projectile(s, *g);
        if (killed_first_at < 0 && g->enemies[first].active == 0) killed_first_at = t;
        if (killed_second_at < 0 && g->enemies[second].active == 0) killed_second_at = t;
    }
    EXPECT_GE(killed_first_at, 0);
    EXPECT_GT(killed_second_at, killed_first_at);
    EXPECT_EQ(g->effects[s].active, -1);
    EXPECT_EQ(g->player.kills, 2);
}

TEST(Weapons, WhatEachProjectileDoesToTheHero)
{
    struct hero_case {
        const char* what;
        projectile_role r;
        // A bomb becomes dangerous to the hero after enough ticks clear of him: 20 is still
        // harmless, 21 hurts. This keeps it from going off in his hand.
        int clear_ticks;
        // 1 marks the hero's own shot, as set by fire_weapon, and 2 a gunner's.
        int8_t shooter;
        bool invulnerable;
        int damage;
        // Damage and removal are separate: an icicle costs 30 health and stays in the pool, while
        // a gunner's blast is removed when it hurts him.
        bool freed;
        bool explodes;
    } cases[] = {
        { "a bomb just thrown", bomb, 20, 0, false, 0, false, false },
        { "a bomb clear of him for 21 ticks", bomb, 21, 0, false, 30, true, true },
        { "his own blast", blast, 0, 1, false, 0, false, false },
        { "a gunner's blast", blast, 0, 2, false, 20, true, false },
        { "a gunner's blast while blinking", blast, 0, 2, true, 0, false, false },
        { "lightning", lightning, 0, 0, false, 40, true, false },
        { "an icicle", icicle, 0, 0, false, 30, false, false },
        { "a spear", spear, 0, 0, false, 0, false, false },
    };
    for (const hero_case& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = enemy_game(open_field(), 200, 150);
        const role_slots& rs = g->tile_table.roles;
        player_record& p = g->player;
        p.invulnerable = c.invulnerable ? -1 : 0;
        // The projectile is placed at rest with param 1, the left facing. The knock of -2.0
        // expected from a blast therefore comes from param and not from its velocity.
        int e = put_projectile(*g, sprite_of(*g, c.r), 195, 160, 0.0, 0.0, 1);
        g->effects[e].clear_ticks = (int8_t)c.clear_ticks;
        g->effects[e].shooter = c.shooter;
        update_projectile(e, *g);
        EXPECT_EQ(p.health, p.max_health - c.damage);
        EXPECT_EQ(effects_of(*g, sprite_of(*g, c.r)).size(), c.freed ? 0u : 1u);
        EXPECT_EQ(effects_of(*g, rs.bomb_explosion).size(), c.explodes ? 1u : 0u);
        if (c.r == blast && c.damage > 0) {
            EXPECT_EQ(p.vx, -2.0) << "knocked the way the blast flew";
        }
        // A freed slot no longer holds this projectile, so its counter is read just for those that
        // remain.
        if (!c.freed) {
            EXPECT_EQ(g->effects[e].clear_ticks, c.clear_ticks) << "no count while touching him";
        }
    }

    // Clear of him, a bomb counts up to 22 and no further.
    auto g = enemy_game(open_field(), 40, 243);
    int b = put_projectile(*g, g->tile_table.roles.bomb, 400, 100, 0.0, -0.0375);
    // Thirty ticks go well past the limit. Stopping at 22 keeps the counter above the harmless 20
    // without letting it grow on through a long flight.
    for (int t = 0; t < 30; t++) update_projectile(b, *g);
    EXPECT_EQ(g->effects[b].clear_ticks, 22);
}

// Contact damage comes from the level information file: a hurt of any size,
// or a heal, leaves health where its sums cannot overflow.
TEST(Weapons, HurtsAndHealsOfAnySizeLeaveHealthInItsRange)
{
    struct hurt_case {
        int32_t health, damage, after;
    } cases[] = {
        { 150, 20, 130 },
        { 150, -20, 170 },
        { 150, INT32_MIN, health_limit },
        { health_limit - 5, -1000000, health_limit },
        { -5, INT32_MAX, -health_limit },
        { INT32_MIN, 1, -health_limit },
    };
    auto g = enemy_game(open_field(), 200, 150);
    for (const hurt_case& c : cases) {
        g->player.health = c.health;
        hurt_hero(*g, 1, c.damage);
        EXPECT_EQ(g->player.health, c.after) << c.health << " hurt by " << c.damage;
    }
}

TEST(Weapons, ACrateStopsTheProjectileBeforeAnEnemyBehindIt)
{
    auto g = enemy_game(open_field(), 40, 243);
    const role_slots& r = g->tile_table.roles;
    g->level_map.rows[8][10] = r.crate + 2;
    // The blast's head reaches the crate in the tick its tail touches the
    // enemy standing half inside it.
    int e = put_enemy(*g, 3, 312, 262, -1.0, 0.0);
    int b = put_projectile(*g, r.blast, 292, 264, 4.0, 0.0, 2);
    // A single update has both targets in reach, so the result shows that the level is tested
    // before the enemies and that a hit there ends the tick's work.
    update_projectile(b, *g);
    EXPECT_EQ(g->level_map.rows[8][10], sprite_index("bananas 1.bmp"));
    EXPECT_EQ(g->enemies[e].active, -1) << "the enemy is spared that tick";
}

TEST(Weapons, ABombLandingAcrossTwoCellsExplodesTwice)
{
    auto g = enemy_game(open_field(), 40, 243);
    // Across columns 9 and 10, falling onto the floor on row 9.
    int b = put_projectile(*g, g->tile_table.roles.bomb, 310, 288 - 14 - 1, 0.0, 1.0);
    update_projectile(b, *g);
    EXPECT_TRUE(effects_of(*g, g->tile_table.roles.bomb).empty());
    // Each of the two floor cells it lands on gets its own explosion, though the bomb itself is
    // removed once.
    EXPECT_EQ(effects_of(*g, g->tile_table.roles.bomb_explosion).size(), 2u);
}
