// The tick's input record turned into the hero's accelerations, jumps,
// climbing, swimming, cannon aim and shots.
#pragma once
#include <cstdint>

struct game;

// The controls are read in two steps because up may take a door in the
// middle: the tick's owner takes the door the first step asked for, then
// the second step reads the rest.
struct controls_step {
    bool advanced;       // a swimming stroke has moved the animation this tick
    bool cartwheeling;   // a cartwheel holds the controls: the second step does nothing
};
controls_step read_controls_to_door(game& g);
void read_controls_after_door(game& g, controls_step& step);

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
