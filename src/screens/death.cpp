#include "screens/death.h"

#include "screens/doors.h"
#include "panel/panel.h"
#include "render/world.h"
#include "sound/catalogue.h"
#include "base/game.h"
#include "base/host.h"

// The death animation is drawn from the hero's health going from -1 down to
// this, one frame every 10 ms.
constexpr int dying_frames = 128;
constexpr int dying_frame_ms = 10;
constexpr int after_wipe_ms = 1000;

static void lose_life(player_record& p)
{
    p.lives -= 1;
    p.health = p.max_health;
    p.shown_health = 0;
    p.weapon = weapon_none;
    p.keys = 0;
}

void death_sequence(game& g)
{
    player_record& p = g.player;
    p.shown_health = 0;
    host_play_music(music_none);
    host_play_effect(effect_death);
    redraw_panel(g, panel_life_bar);
    present_frame(g.back_buffer, host_screen());
    if (p.row < g.level_map.height) {
        for (int h = -1; h >= -dying_frames; h--) {
            p.health = h;
            draw_world(g);
            present_frame(g.back_buffer, host_screen());
            host_rest(dying_frame_ms);
        }
    }
    wave_wipe(g.back_buffer, 5, 6);
    host_rest(after_wipe_ms);
    lose_life(p);
}
