// Key scripts of recorded runs: one range of held keys a line,
// "<from_tick> <to_tick> KEY...", '#' comment lines and blank lines skipped.
// The runner plays them; the benchmarks replay every level's recorded run.
#pragma once
#include <string>
#include <vector>

struct key_range {
    int from, to;
    int code;
    int line;   // the script's line (from 1): the keys of one line are one input
};

// Parses the key script; answers "" or a message naming the file and line.
std::string parse_script(const std::string& bytes, const std::string& file, std::vector<key_range>& ranges);

// Sets key[] for one tick: a key is held when any range covers the tick.
void hold_keys_for_tick(const std::vector<key_range>& ranges, int tick);

// The script's name of a key code ("LCONTROL"), or "?".
const char* key_script_name(int code);
