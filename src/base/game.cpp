#include "base/game.h"

#include <cmath>
#include <cstring>

void game_defaults(game& g, int screen_w, int screen_h)
{
    std::memset(&g, 0, sizeof g);
    g.level_map.width = 0;
    g.level_map.height = 0;
    player_defaults(g.player);
    camera_defaults(g.camera, screen_w, screen_h);
    tile_table_defaults(g.tile_table);
    g.bumped_block.active = 0;
    // The tables take the index itself as an angle in radians.
    for (int i = 0; i < 256; i++) {
        g.sin_table[i] = std::sin((double)i);
        g.cos_table[i] = std::cos((double)i);
    }
}
