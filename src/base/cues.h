// Sound cues: the rules raise a cue's id when something audible happens; the
// loop hands the tick's cues to the cue player after the tick, in the order
// raised. A cue needs no exact moment of the tick, and a replay or a headless
// run plays none. A new sound: add its id below, raise it where it happens
// (raise_cue(g, cue_...)), and let the cue player play it.
#pragma once
#include <cstdint>

#include "base/effect_list.h"

// cue_jump, cue_land, ... one for each effect of base/effect_list.h, in its
// order: cue_NAME plays effect_NAME.
enum cue_id : int32_t {
    cue_none = 0,
#define SOUND_CUE_ID(name, longest_ms) cue_##name,
    GAME_SOUND_EFFECTS(SOUND_CUE_ID)
#undef SOUND_CUE_ID
    cue_count,
};

// The stomp of the n-th enemy of a chain (n from 1): its pitch climbs with
// the points.
inline int32_t stomp_cue(int32_t chain)
{
    return chain <= 1 ? cue_stomp_1 : chain == 2 ? cue_stomp_2 : chain == 3 ? cue_stomp_3 : cue_stomp_4;
}

// The sound of an enemy kind (0 to 13) defeated, by the sort of creature it
// is; the mine blasts.
inline int32_t defeat_cue(int32_t kind)
{
    static const int32_t by_kind[14] = {
        cue_defeat_flutter,  // bat
        cue_defeat_bloop,    // fish
        cue_defeat_squelch,  // slime
        cue_defeat_crunch,   // beetle
        cue_defeat_croak,    // frog
        cue_defeat_crunch,   // hedgehog
        cue_defeat_poof,     // rabbit
        cue_defeat_clank,    // gunner
        cue_defeat_puff,     // storm cloud
        cue_defeat_wail,     // ghost
        cue_defeat_bloop,    // jellyfish
        cue_defeat_squelch,  // caterpillar
        cue_defeat_rattle,   // skeleton
        cue_blast,           // mine
    };
    return kind >= 0 && kind < 14 ? by_kind[kind] : cue_enemy_hit;
}

// A tick raises few; more than this in one tick are dropped.
constexpr int cue_slots = 32;

struct cue_list {
    int32_t id[cue_slots];
    int32_t count;
};
