#include "input/joystick.h"

#include <allegro.h>

#include "shell/alerts.h"
#include "shell/host.h"

// The joysticks Allegro reports, never more than its table holds.
static int attached_joysticks()
{
    return num_joysticks < MAX_JOYSTICKS ? num_joysticks : MAX_JOYSTICKS;
}

static bool within(int v, int count, int table_size)
{
    return v >= 0 && v < count && v < table_size;
}

// A binding whose stick, axis or button the joystick does not have is never
// held.
static bool binding_held(const joystick_binding& b)
{
    const JOYSTICK_INFO& j = joy[b.binding_joystick];
    if (b.binding_is_button == -1) {
        return within(b.binding_code, j.num_buttons, MAX_JOYSTICK_BUTTONS) && j.button[b.binding_code].b;
    }
    if (!within(b.binding_stick, j.num_sticks, MAX_JOYSTICK_STICKS)) return false;
    const JOYSTICK_STICK_INFO& s = j.stick[b.binding_stick];
    if (!within(b.binding_axis, s.num_axis, MAX_JOYSTICK_AXIS)) return false;
    const JOYSTICK_AXIS_INFO& a = s.axis[b.binding_axis];
    return (b.binding_code == 0 && a.d1) || (b.binding_code == 1 && a.d2);
}

bool joystick_input(const joystick_binding map[joystick_binding_count], int n)
{
    if (num_joysticks == 0) return false;
    if (n == control_any_action) {
        return joystick_input(map, control_jump) || joystick_input(map, control_fire) ||
               joystick_input(map, control_cartwheel);
    }
    if (n < 0 || n > control_any_action) raise_error("Trying to check for an illegal joystick input!");
    host_poll_joystick();
    const joystick_binding& b = map[n];
    if (!within(b.binding_joystick, attached_joysticks(), MAX_JOYSTICKS)) {
        raise_error("Trying to check for an illegal joystick number!");
    }
    return binding_held(b);
}
