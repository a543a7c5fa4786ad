// The order of one logic tick.
#include "effects/update.h"
#include "enemies/movement.h"
#include "input/controls.h"
#include "panel/panel.h"
#include "player/cell_step.h"
#include "player/movement.h"
#include "player/probe.h"
#include "base/game.h"
#include "app/main_loop.h"

bool run_tick(game& g)
{
    read_controls(g);
    load_body(g.body, 0, 0, g.controls, g.player, g.enemies, g.enemy_kinds, g.effects);
    probe_cells(g.body, g.level_map, g.tile_table, g.contacts);
    player_cell_step(g);
    if (g.player.health <= 0) return false;
    update_player(g);
    update_enemies(g);
    if (g.player.health <= 0) return false;
    update_effects(g);
    age_effects(g);
    ease_health_bar(g.player, g.status_panel, g.panel_content, g.sprite_bank.rle, g.camera, g.tile_table);
    return true;
}
