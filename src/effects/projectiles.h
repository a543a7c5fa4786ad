// Weapons and everything that flies: the hero's bombs, gun blasts and thrown
// spear, the gunners' blasts, the storm clouds' lightning and falling
// icicles, with what they hit: walls, switch blocks, crates, enemies and the
// hero.
#pragma once
#include <cstdint>

#include "assets/sprites.h"
#include "effects/effects.h"
#include "enemies/enemy_table.h"
#include "player/player.h"

struct game;

// Who fired a blast: the hero's own blasts never hurt him.
constexpr int8_t shooter_none = 0;
constexpr int8_t shooter_hero = 1;
constexpr int8_t shooter_enemy = 2;

// The hero uses the weapon he carries: a bomb is thrown in an arc (steeper
// with Up held), the gun fires a blast and kicks him back, the spear is
// thrown once. Bombs and shots use up ammunition; the last one takes the
// weapon away.
void fire_weapon(game& g);

// One tick of a flying projectile (bomb, blast, spear, lightning, falling
// icicle) in effect slot e: its flight, then what it hits.
void update_projectile(int e, game& g);

// The enemy in the slot dies: its body falls upside down and the hero's
// kills count one more. A killed enemy does not come back in this level.
void kill_enemy(int slot, enemy_record enemies[enemy_slot_count], const enemy_kind_record kinds[enemy_kind_count],
                effect_record effects[effect_slot_count], const sprite_bank_record& bank, player_record& p);
