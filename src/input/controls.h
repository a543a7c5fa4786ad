// Reading the keyboard and the joystick once per tick, and turning them into
// the hero's accelerations, jumps, climbing, swimming, cannon aim and shots.
#pragma once
#include <cstdint>

#include "input/joystick.h"

struct game;

void read_controls(game& g);

// Left Control or the jump binding.
bool jump_control_held(const joystick_binding map[joystick_binding_count]);

// One step of an angle (0..255) toward a target, as the steering tables say:
// +1 inside the plus ranges, -1 inside the minus ranges, unchanged elsewhere.
struct angle_range {
    int lo, hi;
};
struct steer_rule {
    angle_range plus[2];
    angle_range minus[2];
};
int steer_angle(int a, const steer_rule& rule);

extern const steer_rule cannon_up, cannon_down_on_ground, cannon_down_in_air, cannon_right, cannon_left;
extern const steer_rule swim_up, swim_down, swim_right, swim_left;
