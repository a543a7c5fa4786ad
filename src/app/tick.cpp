// The order of one logic tick.
#include "app/input_feed.h"
#include "app/main_loop.h"
#include "app/requests.h"
#include "base/game.h"
#include "effects/update.h"
#include "enemies/movement.h"
#include "panel/panel.h"
#include "player/cell_step.h"
#include "player/controls.h"
#include "player/movement.h"
#include "player/probe.h"

void read_controls(game& g)
{
    take_tick_input(g);
    run_global_keys(g);
    controls_step step = read_controls_to_door(g);
    run_requests(g);   // a door taken
    read_controls_after_door(g, step);
}

bool run_tick(game& g)
{
    g.cues.count = 0;
    read_controls(g);
    load_body(g.body, 0, 0, g.controls, g.player, g.enemies, g.enemy_kinds, g.effects);
    probe_cells(g.body, g.level_map, g.tile_table, g.contacts);
    player_cell_step(g);
    run_requests(g);   // checkpoints, talk blocks, the level's summary
    if (g.player.health <= 0) return false;
    update_player(g);
    update_enemies(g);
    if (g.player.health <= 0) return false;
    update_effects(g);
    age_effects(g);
    ease_health_bar(g.player, g.status_panel, g.panel_content, g.sprite_bank.rle, g.camera, g.tile_table);
    return true;
}
