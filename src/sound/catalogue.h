// Every sound the game plays: the effects (samples in "sound.dat", made by the
// sound generator) and the music (note data in the same file, played by the
// synthesiser as it goes). The names are the datafile's object names; the
// length budget of each effect is what the generator must keep to.
#pragma once
#include <cstdint>

#include "base/effect_list.h"

// effect_jump, effect_land, ... in the order of base/effect_list.h.
enum sound_effect : int8_t {
#define SOUND_EFFECT_ID(name, longest_ms) effect_##name,
    GAME_SOUND_EFFECTS(SOUND_EFFECT_ID)
#undef SOUND_EFFECT_ID
    effect_count,
};

enum music_theme : int8_t {
    music_title,
    music_world_1,          // the worlds in order: meadow, caves, lake, ice,
    music_world_2,          // foundry, volcano, castle, storm, jungle falls,
    music_world_3,          // the last dream
    music_world_4,
    music_world_5,
    music_world_6,
    music_world_7,
    music_world_8,
    music_world_9,
    music_world_10,
    music_summary,          // the level summary's sting (played once)
    music_ending,           // the ending's sting (played once)
    music_count,
    music_none = -1,
};

struct effect_info {
    const char* name;       // object name in sound.dat: "jump.wav", ...
    int max_ms;             // the longest the sample may be
};

extern const effect_info effect_table[effect_count];
extern const char* const music_names[music_count];

// The looping themes are at least this long before they repeat.
constexpr int theme_min_loop_ms = 40 * 1000;

// The world theme of a level: levels 1 to 10 have their own; any other level
// number (a test level) plays the first world's.
music_theme world_theme(int level);

// The effect a cue of the rules plays (base/cues.h); -1 for none.
int effect_of_cue(int32_t cue);

// The cue player of the game (set_cue_player): each cue's effect through the
// host seam.
void play_cue_on_host(int32_t cue);
