// Ten Vials: start-up, then the lives loop.
#include <allegro.h>

#include "assets/sprites.h"
#include "assets/tiles.h"
#include "input/joystick.h"
#include "input/keys.h"
#include "level/level.h"
#include "screens/text.h"
#include "screens/title.h"
#include "base/alerts.h"
#include "base/files.h"
#include "base/game.h"
#include "app/main_loop.h"
#include "base/signals.h"
#include "app/recording.h"
#include "base/view.h"
#include "sound/catalogue.h"
#include "sound/mute_file.h"
#include "sound/player.h"
#include "base/x11_window.h"

// The icons the generator drew for the desktop, each for its size, when the
// artwork has them.
static void show_window_icons()
{
    static const char* const pictures[] = { "tenvials-icon-16.bmp", "tenvials-icon-32.bmp", "tenvials-icon.bmp" };
    constexpr int count = sizeof pictures / sizeof pictures[0];
    BITMAP* icons[count] = {};
    for (int i = 0; i < count; i++)
        if (artwork_has(pictures[i])) icons[i] = load_artwork(pictures[i], 0);
    set_window_icons(icons, count);
    for (BITMAP* icon : icons) release_artwork(icon);
}

int main()
{
    static game g;
    g.tick_count = 0;
    hold_ending_signals();
    // Saves of a game killed before it could rename them.
    remove_stale_temporary_files(".");
    init_game(requested_w, requested_h, GFX_AUTODETECT_WINDOWED, g);
    end_on_signals();
    // The menu's first picture shows while the rest of the data is read.
    load_artwork("artwork.dat", -1);
    if (!show_title_picture(g.back_buffer)) fatal_message("Could not load the title screen!");
    wake_sound_device();
    load_text_font(g.game_font);
    load_sprites(g.sprite_bank, g.player, g.enemy_kinds, g.tile_table);
    show_window_icons();
    configure_joysticks(g.joystick_map, g.game_font, g.back_buffer, true);
    read_keys_file(g.keys);
    register_text_keys(g.keys);
    load_tile_attributes(g.tile_table);
    // Sound sits on top: the device came up above, and plays once handed to the host.
    hand_sound_to_host();
    set_cue_player(play_cue_on_host);
    host_set_muted(read_mute_file(mute_file_name));
    set_mute_toggled_hook(remember_mute);
    LOCK_VARIABLE(speed_counter);
    LOCK_FUNCTION(timer_tick);
    // The player starts a new game or continues: the level, lives and score.
    if (!title_menu(g.back_buffer, g.game_font, g.player, g.joystick_map, g.keys)) {
        fatal_message("Could not load the title screen!");
    }
    // The menu spends no tick credit and play starts with none, so the timer
    // starts after it: the menu is not woken 105 times a second for nothing.
    start_tick_timer(timer_tick);
    record_lives("recordings");
    start_first_level(g);
    run_lives(g);
    return 0;
}
END_OF_MAIN()
