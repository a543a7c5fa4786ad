// The hero's movement step: moving by the velocity where the contacts allow,
// scrolling the camera, dropping icicles ahead, animating, and the forces.
#pragma once

#include "player/controls.h"
#include "player/player.h"

struct game;

// One tick of movement for the hero, after his cell step.
void update_player(game& g);

void move_player(game& g);
void drop_icicles_ahead(game& g);
void animate_player(player_record& p);
// Drag, friction, gravity, the jump cut and the cartwheel's speed.
// jump_held tells whether the jump control is held this tick.
void apply_player_forces(player_record& p, const controls_record& controls, bool jump_held);

void start_jump(player_record& p);
