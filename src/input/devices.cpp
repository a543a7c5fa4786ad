#include "input/devices.h"

#include <allegro.h>

// The hero's controls, in the order of the key and joystick bindings.
static const uint32_t control_bits[key_binding_count] = {
    hold_left, hold_right, hold_up, hold_down, hold_jump, hold_fire, hold_cartwheel,
};

struct game_key {
    uint32_t bit;
    int scancode;
};

// The keys the game keeps, whatever the player chose.
static const game_key game_keys[] = {
    { hold_pause, KEY_P }, { hold_joystick_setup, KEY_J }, { hold_screenshot, KEY_F2 },
    { hold_quit, KEY_ESC }, { hold_key_setup, KEY_K },
};

input_record read_input_devices(const joystick_binding map[joystick_binding_count], const key_bindings& keys)
{
    input_record in{};
    for (int c = 0; c < key_binding_count; c++) {
        // The joystick is asked only when the key is up.
        int k = keys.scancode[c];
        bool held = (k > 0 && k < KEY_MAX && key[k]) || joystick_input(map, c);
        if (held) in.held |= control_bits[c];
    }
    for (const game_key& g : game_keys)
        if (key[g.scancode]) in.held |= g.bit;
    return in;
}
