// What each of the fourteen enemy kinds does, as one row of rules per kind.
// The numbers of a kind (speed, hit points, damage, size, frames) come from
// the level and the pictures; how it moves and fights is fixed here.
#pragma once
#include <cstdint>

// What a wall does to a walking enemy.
enum class wall_rule : int8_t {
    turn,           // it turns round
    stop,           // it stops (vx = 0)
    jump_or_turn,   // it jumps over when the hero is beyond the wall, else turns
    pass,           // walls do not hold it
};

// What the enemy does toward the hero once it has moved.
enum class hero_rule : int8_t {
    none,
    dive,           // swoops down on a hero below and ahead
    jump_at,        // jumps at a hero straight above
    shoot,          // fires blasts at a hero in front
    strike,         // hovers over the hero and drops lightning
    wrap,           // leaves one screen edge and comes back at the other
};

// What happens when the hero comes down on top of it.
enum class top_rule : int8_t {
    nothing,
    ride,           // the hero stands on it and is carried along
    stomp,          // the hero bounces off and knocks a hit point off
};

enum class pose_rule : int8_t {
    cycle,          // walks through its frames
    still,          // never changes picture
    jump_pose,      // frame 2 while in the air
    dive_pose,      // frame 0 while diving, flaps twice as fast while climbing
};

// The push on top of the velocity each tick (gravity is a rule of its own).
enum class drift_rule : int8_t {
    none,
    dive_decay,     // a dive slows, turns into a climb and stops
    walk,           // accelerates back to its speed the way it faces
    sine_path,      // bobs up and down on a sine, held near its start row
};

struct enemy_rules {
    bool solid_floors;     // ceilings and floors stop it
    bool bounces;          // leaves every floor at once, upward
    wall_rule wall;
    bool watches_ledges;   // turns rather than walk off a ledge
    hero_rule toward_hero;
    top_rule on_top;
    bool hurts;            // touching it from the side or below hurts the hero
    pose_rule pose;
    drift_rule drift;
    bool gravity;          // falls at 0.075 per tick per tick
    bool lives_in_water;   // its start cell is under water
};

// The rules of kind 0 to 13 (any other kind number gets the rules of a
// harmless, motionless thing).
const enemy_rules& rules_of(int kind);
