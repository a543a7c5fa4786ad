// Any bytes as "joystick.cfg" with two joysticks attached (the first with 8
// buttons and two sticks of two axes, the second with 2 buttons and one stick
// of one axis): the bindings are read, and when the attached joysticks have
// them every control is asked for, with the buttons and stick directions
// held as the bytes after the file's 140 say.
#include <allegro.h>

#include <cstdint>
#include <string>

#include "fuzz_game.h"
#include "input/joystick.h"
#include "base/headless_host.h"

static headless_host host;

static void attach(JOYSTICK_INFO& j, int buttons, int sticks, int axes)
{
    j = JOYSTICK_INFO{};
    j.num_buttons = buttons;
    j.num_sticks = sticks;
    for (int s = 0; s < sticks; s++) j.stick[s].num_axis = axes;
}

// Every button and stick direction of both joysticks held or let go by the
// bits of state, cycled.
static void hold(const std::string& state)
{
    size_t bit = 0;
    auto next = [&] { return state.empty() ? 0 : (state[(bit / 8) % state.size()] >> (bit++ % 8)) & 1; };
    for (int j = 0; j < num_joysticks; j++) {
        for (int b = 0; b < joy[j].num_buttons; b++) joy[j].button[b].b = next();
        for (int s = 0; s < joy[j].num_sticks; s++)
            for (int a = 0; a < joy[j].stick[s].num_axis; a++) {
                joy[j].stick[s].axis[a].d1 = next();
                joy[j].stick[s].axis[a].d2 = next();
            }
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_start_allegro();
    install_headless_host(host);
    num_joysticks = 2;
    attach(joy[0], 8, 2, 2);
    attach(joy[1], 2, 1, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Every poll counts as a call without a rest: a count kept across runs
    // called a run after some fifteen million a spinning wait.
    reset_headless_host(host);
    std::string bytes((const char*)data, size);
    joystick_binding map[joystick_binding_count] = {};
    if (!parse_joystick_file(bytes, map) || !bindings_attached(map)) return 0;
    hold(bytes.substr(joystick_file_size));
    for (int n = control_left; n <= control_any_action; n++) joystick_input(map, n);
    return 0;
}
