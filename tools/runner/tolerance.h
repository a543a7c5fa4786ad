// How forgiving a level is to a player's timing: each input of a recorded
// run (one key's unbroken hold, from press to release, however many lines of
// the key script it spans) is shifted alone, tick by tick, earlier and
// later, and the level played again from its start each time. The
// shifts that still reach the vial make the input's window. A shift that
// fails is a real challenge when the hero dies near the shifted input
// (before the script's next press or release, and soon after the input),
// and the script merely losing step otherwise (he dies later, after other
// inputs made for the recorded timing, or never reaches the vial).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "key_script.h"

// How one play of the level ended.
struct play_end {
    bool reached_vial = false;
    bool died = false;
    int tick = 0;        // the last tick played (the one he died on, when he died)
    int col = 0, row = 0;   // the hero's cell then
};

// One input: a key held without a break from `from` to `to`.
struct key_hold {
    int from, to;
    int code;
    int line;   // the script line of its press
};

// The script's ranges as holds, ordered by press tick (then key): ranges of
// one key that overlap or touch are one hold.
std::vector<key_hold> merge_holds(const std::vector<key_range>& ranges);

// The holds as ranges to play, hold `moved` shifted by `shift` ticks (cut at
// tick 0, dropped when nothing of it is left).
std::vector<key_range> shift_hold(const std::vector<key_hold>& holds, int moved, int shift);

enum class shift_result { vial, dies_near, loses_step };

// The hero's cell on one tick of the recorded run.
struct hero_cell {
    int col, row;
};

// One side (earlier or later) of an input's windows. Shifts count in ticks,
// as magnitudes: the side's shifts are 1, 2, ... max_shift.
struct window_side {
    int vial = 0;        // shifts 1..vial all reach the vial
    shift_result past_vial = shift_result::vial;   // what the next shift did (vial: none failed)
    int real = 0;        // shifts 1..real: the hero never dies near the input
    bool real_bounded = false;   // the shift real + 1 killed him near the input
    play_end death;      // that play's end, when bounded
};

struct input_tolerance {
    int input = 0;       // the hold's number, from 1 in press order
    key_hold hold{};
    hero_cell at{};      // the hero's cell on the input's first tick, recorded run
    window_side early, late;

    int vial_window() const { return early.vial + late.vial + 1; }
    int real_window() const { return early.real + late.real + 1; }
    bool real_bounded() const { return early.real_bounded || late.real_bounded; }
};

// Plays the level from its start with the given ranges.
using play_function = std::function<play_end(const std::vector<key_range>&)>;

// What a play with hold `moved` shifted by `shift` tells: the vial reached,
// a death near the input (no other hold's press or release after the
// shifted press and up to the death, and the death at most near_ticks after
// the shifted hold's last tick), or the script losing step.
shift_result classify_shift(const std::vector<key_hold>& holds, int moved, int shift, const play_end& end,
                            int near_ticks);

// Every input's windows, searched out to max_shift ticks each way.
// `path` is the recorded run's hero cell tick by tick (for where each input
// happens). Prints a dot on stderr per play when `progress`.
std::vector<input_tolerance> measure_tolerance(const std::vector<key_range>& ranges, const std::vector<hero_cell>& path,
                                               const play_function& play, int max_shift, int near_ticks,
                                               bool progress);

// The table: a row per input, then the level's tightest real window.
std::string tolerance_table(const std::vector<input_tolerance>& inputs, int max_shift, int ticks_per_second);
