// Pictures turned by whole angles: the planks, bombs, cannons and the hero
// swimming or cartwheeling; and bombs' explosions, turned and scaled. Turning a picture costs far more than drawing
// it, so each turn (picture, angle, flip) is worked out once, the first time
// it is drawn, and kept as a masked picture (assets/masked.h) that puts
// exactly the pixels rotate_sprite or rotate_sprite_v_flip would put there.
#pragma once
#include <allegro.h>

// rotate_sprite (v_flip false) or rotate_sprite_v_flip (true) of the
// picture at (x, y) by the whole angle (256 to a turn). For pictures or
// angles it does not keep it calls the Allegro routine itself.
void draw_turned(BITMAP* dest, BITMAP* sprite, int x, int y, int angle, bool v_flip);

// rotate_scaled_sprite of the picture at (x, y): each angle and scale a
// picture is drawn at (a bomb's explosion swells and shrinks as it turns)
// is kept the same way.
void draw_turned_scaled(BITMAP* dest, BITMAP* sprite, int x, int y, fixed angle, fixed scale);

// Frees every kept turn.
void forget_turned_pictures();

// How many turns are kept now (for tests and benchmarks).
int turned_picture_count();
