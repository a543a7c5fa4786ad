// The order of one logic tick.
#include "input/controls.h"
#include "panel/panel.h"
#include "shell/game.h"
#include "shell/main_loop.h"

void run_tick(game& g)
{
    read_controls(g);
    ease_health_bar(g.player, g.status_panel, g.sprite_bank.rle, g.camera, g.tile_table);
    speed_counter -= 1;
    g.tick_count += 1;
}
