// Where the tick's input records come from: the keyboard and the joystick,
// or the ticks of a recording being played back. A tick takes its first
// record as it starts, and another after every sequence that ran in its
// middle (a door, a checkpoint, a text box, the pause screen), since the
// keys held may have changed meanwhile. Every record taken from the devices
// is told to the life's recording when one is kept.
#pragma once
#include <cstdint>
#include <vector>

#include "base/input_record.h"

struct game;

// The records of one tick of a recording: the first, then one after each
// sequence in its middle.
struct replay_tick {
    const uint32_t* records;
    int32_t count;
    int32_t taken;
    bool ran_out;   // the tick asked for more records than it holds
};

// While set, the tick takes its records from it instead of the devices.
void set_replay_tick(replay_tick* t);
bool replaying_input();

// Told each record taken from the devices (first: the tick's first).
void set_input_listener(void (*taken)(const input_record& in, bool first));

// The tick's first record: the keyboard is polled, then read with the joystick.
void take_tick_input(game& g);
// After a sequence in the middle of the tick: read again, without a poll.
void take_input_again(game& g);
