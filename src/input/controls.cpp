#include "input/controls.h"

#include <allegro.h>

#include <cstdlib>

#include "shell/game.h"

// The keys that work at any moment of play.
static void read_global_keys(game& g)
{
    if (key[KEY_ESC]) exit(0);
    if (key[KEY_F2]) save_bitmap("screenshot.bmp", g.back_buffer, nullptr);
}

void read_controls(game& g)
{
    if (keyboard_needs_poll()) poll_keyboard();
    read_global_keys(g);
}
