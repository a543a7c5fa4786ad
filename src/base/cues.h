// Sound cues: the rules raise a cue's id when something audible happens; the
// loop hands the tick's cues to the cue player after the tick, in the order
// raised. A cue needs no exact moment of the tick, and a replay or a headless
// run plays none. A new sound: add its id below, raise it where it happens
// (raise_cue(g, cue_...)), and let the cue player play it.
#pragma once
#include <cstdint>

enum cue_id : int32_t {
    cue_none = 0,
};

// A tick raises few; more than this in one tick are dropped.
constexpr int cue_slots = 32;

struct cue_list {
    int32_t id[cue_slots];
    int32_t count;
};
