#include "input/devices.h"

#include <allegro.h>

struct control_source {
    uint32_t bit;
    int scancode;
    int joystick_control;   // -1: the keyboard only
};

static const control_source control_sources[] = {
    { hold_left, KEY_LEFT, control_left },
    { hold_right, KEY_RIGHT, control_right },
    { hold_up, KEY_UP, control_up },
    { hold_down, KEY_DOWN, control_down },
    { hold_jump, KEY_LCONTROL, control_jump },
    { hold_fire, KEY_ALT, control_fire },
    { hold_cartwheel, KEY_SPACE, control_cartwheel },
    { hold_pause, KEY_P, -1 },
    { hold_joystick_setup, KEY_J, -1 },
    { hold_screenshot, KEY_F2, -1 },
    { hold_quit, KEY_ESC, -1 },
};

input_record read_input_devices(const joystick_binding map[joystick_binding_count])
{
    input_record in{};
    for (const control_source& c : control_sources) {
        // The joystick is asked only when the key is up.
        bool held = key[c.scancode] || (c.joystick_control >= 0 && joystick_input(map, c.joystick_control));
        if (held) in.held |= c.bit;
    }
    return in;
}
