// The record of the player's keys: one scancode for each of the hero's seven
// controls, held in the game record. The file and the set-up are input/keys.h.
#pragma once
#include <allegro.h>

#include <cstdint>

#include "input/joystick.h"

// One scancode per control, in the joystick's control order (control_left
// .. control_cartwheel).
constexpr int key_binding_count = joystick_binding_count;
struct key_bindings {
    int32_t scancode[key_binding_count];
};

// The keys the game has always had.
constexpr key_bindings default_keys = { { KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_LCONTROL, KEY_ALT, KEY_SPACE } };
