// Every sound the game plays: the effects (samples in "sound.dat", made by the
// sound generator) and the music (note data in the same file, played by the
// synthesiser as it goes). The names are the datafile's object names; the
// length budget of each effect is what the generator must keep to.
#pragma once
#include <cstdint>

enum sound_effect : int8_t {
    effect_jump,
    effect_land,            // coming down after a fall
    effect_stomp_1,         // a stomp chain's first, second, third and
    effect_stomp_2,         // fourth and later enemies: the pitch rises
    effect_stomp_3,         // with the points (200, 400, 600, ...)
    effect_stomp_4,
    effect_hurt,
    effect_death,
    effect_fruit,
    effect_coffee,
    effect_heart,
    effect_key,
    effect_ammo,
    effect_air,             // an air bubble taken under water
    effect_crate,
    effect_switch_block,
    effect_spring,
    effect_cannon_enter,
    effect_cannon_fire,
    effect_bomb_throw,
    effect_blast,
    effect_gun_shot,
    effect_spear_throw,
    effect_spear_hit,
    effect_splash_in,
    effect_splash_out,
    effect_out_of_air,      // the air is gone and health drains
    effect_checkpoint,
    effect_talk_block,
    effect_door_open,
    effect_door_locked,
    effect_level_complete,  // the vial
    effect_menu_move,
    effect_menu_choose,
    effect_pause,
    effect_game_over,
    effect_enemy_hit,       // a hit that leaves the enemy standing
    effect_enemy_shot,      // a gunner fires
    effect_lightning,
    effect_icicle,          // an icicle breaks loose
    // An enemy defeated, by the sort of creature it is.
    effect_defeat_flutter,  // bat
    effect_defeat_bloop,    // fish, jellyfish
    effect_defeat_squelch,  // slime, caterpillar
    effect_defeat_crunch,   // beetle, hedgehog
    effect_defeat_croak,    // frog
    effect_defeat_poof,     // rabbit
    effect_defeat_clank,    // gunner
    effect_defeat_puff,     // storm cloud
    effect_defeat_wail,     // ghost
    effect_defeat_rattle,   // skeleton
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
    const char* name;       // object name in sound.dat
    int max_ms;             // the longest the sample may be
};

extern const effect_info effect_table[effect_count];
extern const char* const music_names[music_count];

// The looping themes are at least this long before they repeat.
constexpr int theme_min_loop_ms = 40 * 1000;

// The world theme of a level: levels 1 to 10 have their own; any other level
// number (a test level) plays the first world's.
music_theme world_theme(int level);

// The defeat sound of an enemy kind (0 to 13); the mine's is the blast.
sound_effect defeat_effect(int kind);

// The stomp of the n-th enemy of a chain (n from 1).
sound_effect stomp_effect(int chain);
