// Every sound effect of the game, once: its name (the cue the rules raise,
// cue_NAME in base/cues.h; the effect the player plays, effect_NAME in
// sound/catalogue.h; its sample "NAME.wav" in sound.dat) and the longest its
// sample may be, in milliseconds. Kept in the ground so that the rules can
// name the cues without knowing anything of sound.
#pragma once

// X(name, longest_ms) for each effect, in order. The stomps are a chain's
// first, second, third and fourth and later enemies: the pitch rises with
// the points (200, 400, 600, ...); the defeats tell the creatures apart.
#define GAME_SOUND_EFFECTS(X) \
    X(jump, 250)                                                                 \
    X(land, 200)                  /* coming down after a fall */                 \
    X(stomp_1, 300)                                                              \
    X(stomp_2, 300)                                                              \
    X(stomp_3, 300)                                                              \
    X(stomp_4, 350)                                                              \
    X(hurt, 400)                                                                 \
    X(death, 1800)                                                               \
    X(fruit, 250)                                                                \
    X(coffee, 500)                                                               \
    X(heart, 700)                                                                \
    X(key, 500)                                                                  \
    X(ammo, 350)                                                                 \
    X(air, 400)                   /* an air bubble taken under water */          \
    X(crate, 400)                                                                \
    X(switch_block, 300)                                                         \
    X(spring, 400)                                                               \
    X(cannon_enter, 250)                                                         \
    X(cannon_fire, 600)                                                          \
    X(bomb_throw, 300)                                                           \
    X(blast, 900)                                                                \
    X(gun_shot, 250)                                                             \
    X(spear_throw, 300)                                                          \
    X(spear_hit, 250)                                                            \
    X(splash_in, 500)                                                            \
    X(splash_out, 350)                                                           \
    X(out_of_air, 400)            /* the air is gone and health drains */        \
    X(checkpoint, 900)                                                           \
    X(talk_block, 300)                                                           \
    X(door_open, 800)                                                            \
    X(door_locked, 350)                                                          \
    X(level_complete, 1400)       /* the vial */                                 \
    X(menu_move, 100)                                                            \
    X(menu_choose, 350)                                                          \
    X(pause, 300)                                                                \
    X(game_over, 2600)                                                           \
    X(enemy_hit, 200)             /* a hit that leaves the enemy standing */     \
    X(enemy_shot, 250)            /* a gunner fires */                           \
    X(lightning, 900)                                                            \
    X(icicle, 350)                /* an icicle breaks loose */                   \
    X(defeat_flutter, 400)        /* bat */                                      \
    X(defeat_bloop, 350)          /* fish, jellyfish */                          \
    X(defeat_squelch, 350)        /* slime, caterpillar */                       \
    X(defeat_crunch, 350)         /* beetle, hedgehog */                         \
    X(defeat_croak, 400)          /* frog */                                     \
    X(defeat_poof, 350)           /* rabbit */                                   \
    X(defeat_clank, 450)          /* gunner */                                   \
    X(defeat_puff, 500)           /* storm cloud */                              \
    X(defeat_wail, 600)           /* ghost */                                    \
    X(defeat_rattle, 450)         /* skeleton */                                
