// Pictures turned by whole angles: the planks, bombs, cannons and the hero
// swimming or cartwheeling. Turning a picture costs far more than drawing
// it, so each turn (picture, angle, flip) is worked out once, the first time
// it is drawn, and kept as an RLE sprite that puts exactly the pixels
// rotate_sprite or rotate_sprite_v_flip would put there.
#pragma once
#include <allegro.h>

// rotate_sprite (v_flip false) or rotate_sprite_v_flip (true) of the
// picture at (x, y) by the whole angle (256 to a turn). Where the turn could
// reach past the destination's clipping rectangle, or for pictures or
// angles it does not keep, it calls the Allegro routine itself.
void draw_turned(BITMAP* dest, BITMAP* sprite, int x, int y, int angle, bool v_flip);

// Frees every kept turn.
void forget_turned_pictures();

// How many turns are kept now (for tests and benchmarks).
int turned_picture_count();
