#include "sound/catalogue.h"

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

sound_effect defeat_effect(int kind)
{
    static const sound_effect by_kind[14] = {
        effect_defeat_flutter,  // bat
        effect_defeat_bloop,    // fish
        effect_defeat_squelch,  // slime
        effect_defeat_crunch,   // beetle
        effect_defeat_croak,    // frog
        effect_defeat_crunch,   // hedgehog
        effect_defeat_poof,     // rabbit
        effect_defeat_clank,    // gunner
        effect_defeat_puff,     // storm cloud
        effect_defeat_wail,     // ghost
        effect_defeat_bloop,    // jellyfish
        effect_defeat_squelch,  // caterpillar
        effect_defeat_rattle,   // skeleton
        effect_blast,           // mine
    };
    if (kind < 0 || kind >= 14) return effect_enemy_hit;
    return by_kind[kind];
}

sound_effect stomp_effect(int chain)
{
    if (chain <= 1) return effect_stomp_1;
    if (chain == 2) return effect_stomp_2;
    if (chain == 3) return effect_stomp_3;
    return effect_stomp_4;
}
