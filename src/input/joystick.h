// Joystick bindings: seven controls, each a button or a stick direction.
#pragma once
#include <cstdint>

constexpr int joystick_binding_count = 7;

// The joystick controls, by their place in the bindings. The last is never
// bound: it is held while jump, fire or cartwheel is.
enum : int {
    control_left = 0,
    control_right = 1,
    control_up = 2,
    control_down = 3,
    control_jump = 4,
    control_fire = 5,
    control_cartwheel = 6,
    control_any_action = 7,
};

struct joystick_binding {
    int32_t binding_is_button;   // -1: a button; 0: a direction of a stick axis
    int32_t binding_joystick;
    int32_t binding_stick;       // -1 for a button
    int32_t binding_axis;        // -1 for a button
    int32_t binding_code;        // a button's number; for an axis 0 = d1, 1 = d2
};

// Whether joystick control n (0..7) is held now through its binding. Always
// false with no joystick attached; a control outside 0..7 or a joystick
// number that is not attached ends the game with a message.
bool joystick_input(const joystick_binding map[joystick_binding_count], int n);
