// The keyboard and the joystick read into the tick's input record: the one
// place the game looks at key[] and the joystick bindings during play.
#pragma once
#include "base/input_record.h"
#include "input/joystick.h"
#include "input/key_bindings.h"

// What the player holds now. Reads key[] as it stands (the tick polls the
// keyboard first): the hero's seven controls on the player's keys, the
// game's own keys, and each control's joystick binding.
input_record read_input_devices(const joystick_binding map[joystick_binding_count], const key_bindings& keys);
