// Joystick bindings: seven controls, each a button or a stick direction.
#pragma once
#include <cstdint>

constexpr int joystick_binding_count = 7;

struct joystick_binding {
    int32_t binding_is_button;
    int32_t binding_joystick;
    int32_t binding_stick;
    int32_t binding_axis;
    int32_t binding_code;
};
