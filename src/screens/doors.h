// Going through a door, and the screen transitions that frame it and the
// other screens: the iris around the hero and the wavy curtain.
#pragma once
#include <allegro.h>

struct game;
struct request_record;

// Goes through the door asked for: the iris closes around the hero, he comes
// out at the door's target (another level is loaded and checkpointed there)
// and the iris opens again.
void take_door(game& g, const request_record& r);

// Radius of the first closing ring around (cx, cy): far enough to cover the
// farthest corner of the screen.
int iris_outer_radius(int cx, int cy);

// Closes the picture in black rings around (cx, cy) (direction +1), every
// ring drawn into the bitmap and presented, or opens the bitmap's picture
// from black in growing rings (direction -1), every ring drawn straight onto
// the screen (the bitmap is left as it was); each ring is followed by a rest
// of delay ms.
void iris_transition(BITMAP* bitmap, int cx, int cy, int thickness, int delay, int step, int direction);

// One ring: with black, 5 x 5 black squares along it; otherwise the saved
// frame's 4 x 4 blocks are copied back along it.
void draw_iris_ring(BITMAP* bitmap, int cx, int cy, int radius, int angle_step, const double sine[360],
                    const double cosine[360], BITMAP* saved, int colour);

// A descending wavy black curtain over the whole screen, band pixels a step.
void wave_wipe(BITMAP* bitmap, int delay, int band);

// Line callbacks: a (2d + 1)-pixel black square centred on (x, y), and the
// 4 x 4 block at (x, y) copied from the saved frame.
void black_square(BITMAP* bitmap, int x, int y, int d);
void copy_block_4x4(BITMAP* bitmap, int x, int y, BITMAP* saved);
