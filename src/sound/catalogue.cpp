#include "sound/catalogue.h"

const effect_info effect_table[effect_count] = {
    { "jump.wav", 250 },
    { "land.wav", 200 },
    { "stomp1.wav", 300 },
    { "stomp2.wav", 300 },
    { "stomp3.wav", 300 },
    { "stomp4.wav", 350 },
    { "hurt.wav", 400 },
    { "death.wav", 1800 },
    { "fruit.wav", 250 },
    { "coffee.wav", 500 },
    { "heart.wav", 700 },
    { "key.wav", 500 },
    { "ammo.wav", 350 },
    { "air.wav", 400 },
    { "crate.wav", 400 },
    { "switch_block.wav", 300 },
    { "spring.wav", 400 },
    { "cannon_enter.wav", 250 },
    { "cannon_fire.wav", 600 },
    { "bomb_throw.wav", 300 },
    { "blast.wav", 900 },
    { "gun_shot.wav", 250 },
    { "spear_throw.wav", 300 },
    { "spear_hit.wav", 250 },
    { "splash_in.wav", 500 },
    { "splash_out.wav", 350 },
    { "out_of_air.wav", 400 },
    { "checkpoint.wav", 900 },
    { "talk_block.wav", 300 },
    { "door_open.wav", 800 },
    { "door_locked.wav", 350 },
    { "level_complete.wav", 1400 },
    { "menu_move.wav", 100 },
    { "menu_choose.wav", 350 },
    { "pause.wav", 300 },
    { "game_over.wav", 2600 },
    { "enemy_hit.wav", 200 },
    { "enemy_shot.wav", 250 },
    { "lightning.wav", 900 },
    { "icicle.wav", 350 },
    { "defeat_flutter.wav", 400 },
    { "defeat_bloop.wav", 350 },
    { "defeat_squelch.wav", 350 },
    { "defeat_crunch.wav", 350 },
    { "defeat_croak.wav", 400 },
    { "defeat_poof.wav", 350 },
    { "defeat_clank.wav", 450 },
    { "defeat_puff.wav", 500 },
    { "defeat_wail.wav", 600 },
    { "defeat_rattle.wav", 450 },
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
