// The live enemies' tick: each one probes the cells around it, reacts to
// them, moves, acts toward the hero by its kind, meets the hero (stomps,
// rides and hurts), animates and feels the forces of its kind.
#pragma once
#include <cstdint>

#include "enemies/enemy_table.h"
#include "player/player.h"

struct game;

// One tick for every live enemy slot, 0 to 39 in order. A slot freed during
// its own steps still finishes them in that tick.
void update_enemies(game& g);

// The seven steps of one enemy slot, in the order update_enemies runs them
// (the probe first fills g.body and g.contacts for the slot).
void probe_enemy(game& g, int slot);
void enemy_cell_contacts(game& g, int slot);
void move_enemy(game& g, int slot);
void enemy_behaviour(game& g, int slot);
void enemy_touches_player(game& g, int slot);
void animate_enemy(enemy_record& e, const enemy_kind_record& kind);
void enemy_forces(game& g, int slot);

// True when the boxes [ax0, ax1] x [ay0, ay1] and [bx0, bx1] x [by0, by1]
// (inclusive pixel ranges) share a pixel.
bool rects_overlap(int ax0, int ax1, int ay0, int ay1, int bx0, int bx1, int by0, int by1);

// The enemy's may-move bits of this tick: 1 up, 2 down, 4 left, 8 right.
void pack_enemy_contact_bits(enemy_record& e, move_bits may);
move_bits unpack_enemy_contact_bits(const enemy_record& e);
