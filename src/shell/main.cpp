// Ten Vials: start-up, then the lives loop.
#include <allegro.h>

#include "assets/sprites.h"
#include "assets/tiles.h"
#include "level/level.h"
#include "shell/game.h"
#include "shell/main_loop.h"
#include "shell/view.h"

int main()
{
    static game g;
    g.tick_count = 0;
    init_game(requested_w, requested_h, GFX_AUTODETECT_WINDOWED, g);
    load_text_font(g.game_font);
    load_sprites(g.sprite_bank, g.player, g.enemy_kinds, g.tile_table);
    load_tile_attributes(g.tile_table);
    LOCK_VARIABLE(speed_counter);
    LOCK_FUNCTION(timer_tick);
    install_int_ex(timer_tick, BPS_TO_TIMER(105));
    // A new game: level 1 with five lives.
    g.player.level = 1;
    g.player.lives = 5;
    g.player.score = 0;
    start_first_level(g);
    run_lives(g);
    return 0;
}
END_OF_MAIN()
