#include "sound/catalogue.h"

#include "base/cues.h"
#include "base/host.h"

const effect_info effect_table[effect_count] = {
#define SOUND_EFFECT_INFO(name, longest_ms) { #name ".wav", longest_ms },
    GAME_SOUND_EFFECTS(SOUND_EFFECT_INFO)
#undef SOUND_EFFECT_INFO
};

const char* const music_names[music_count] = {
    "title.mus",  "world1.mus", "world2.mus", "world3.mus",  "world4.mus", "world5.mus", "world6.mus",
    "world7.mus", "world8.mus", "world9.mus", "world10.mus", "summary.mus", "ending.mus",
};

music_theme world_theme(int level)
{
    if (level < 1 || level > 10) return music_world_1;
    return (music_theme)(music_world_1 + level - 1);
}

void play_cue_on_host(int32_t cue)
{
    int e = effect_of_cue(cue);
    if (e >= 0) host_play_effect(e);
}

int effect_of_cue(int32_t cue)
{
    static_assert((int)cue_count == (int)effect_count + 1, "a cue for every effect, in the same order");
    return cue > cue_none && cue < cue_count ? (int)(cue - 1) : -1;
}
