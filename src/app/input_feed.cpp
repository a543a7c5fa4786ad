#include "app/input_feed.h"

#include "base/game.h"
#include "base/host.h"
#include "input/devices.h"

static replay_tick* replay = nullptr;
static void (*listener)(const input_record&, bool) = nullptr;

void set_replay_tick(replay_tick* t)
{
    replay = t;
}

bool replaying_input()
{
    return replay != nullptr;
}

void set_input_listener(void (*taken)(const input_record& in, bool first))
{
    listener = taken;
}

static void take(game& g, bool first)
{
    if (replay) {
        // A tick that asks for more than it holds keeps what it has.
        if (replay->taken < replay->count) g.input.held = replay->records[replay->taken++];
        else replay->ran_out = true;
        return;
    }
    g.input = read_input_devices(g.joystick_map, g.keys);
    if (listener) listener(g.input, first);
}

void take_tick_input(game& g)
{
    // Polling every tick also puts Allegro's keyboard into polled mode, so
    // key[] holds still for the whole tick; the waiting loops of the other
    // screens poll too once keyboard_needs_poll says so.
    if (!replay) host_poll_keyboard();
    take(g, true);
}

void take_input_again(game& g)
{
    take(g, false);
}
