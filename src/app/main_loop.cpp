#include "app/main_loop.h"

#include <malloc.h>

#include <cstdlib>
#include <ctime>

#include "app/recording.h"
#include "assets/datafile_check.h"
#include "level/level.h"
#include "panel/panel.h"
#include "render/world.h"
#include "save/snapshot.h"
#include "screens/death.h"
#include "screens/ending.h"
#include "base/alerts.h"
#include "base/background.h"
#include "base/display_lost.h"
#include "base/game.h"
#include "base/view.h"
#include "sound/catalogue.h"
#include "base/x11_window.h"

void timer_tick()
{
    speed_counter += 1;
}
END_OF_FUNCTION(timer_tick)

// Memory blocks this large are mapped on their own and given back when
// freed: a picture freed (the title's, the last level's background) leaves
// no pages behind, and pages of a block never written are never made.
constexpr int own_mapping_bytes = 128 * 1024;

void init_game(int width, int height, int driver, game& g)
{
    mallopt(M_MMAP_THRESHOLD, own_mapping_bytes);
    game_defaults(g, width, height);
    name_window_class();
    use_own_background_thread();
    if (allegro_init() != 0) startup_failure(why_no_display());
    // The game reads keys, never typed text: the X input method the keyboard
    // opens would otherwise read and keep the locale's whole table of
    // compose sequences (about 0.4 MB, and 10 ms of start-up).
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    if (install_keyboard() != 0) {
        startup_failure(format_text("Ten Vials found no keyboard to read.\n%s", allegro_error));
    }
    install_mouse();
    install_timer();
    int depth = desktop_color_depth();
    set_color_depth(depth != 0 ? depth : 16);
    if (set_gfx_mode(driver, width, height, 0, 0) != 0) {
        fatal_message(format_text("An error initializing the graphics (%d by %d) occured.\n%s\n", width, height,
                                  allegro_error));
    }
    set_window_title("Ten Vials");
    open_game_window();
    end_on_lost_display();
    watch_close_button();
    g.back_buffer = create_bitmap(SCREEN_W, SCREEN_H);
    g.status_panel = create_bitmap(SCREEN_W, 95);
    if (!g.back_buffer || !g.status_panel) {
        fatal_message(format_text("Could not allocate enough video memory to run!\n%s\n", allegro_error));
    }
    clear_bitmap(g.back_buffer);
    clear_bitmap(screen);
    for (int i = 0; i < sprite_slots; i++) {
        g.sprite_bank.sprites[i] = nullptr;
        g.sprite_bank.rle[i] = nullptr;
        g.sprite_bank.masked[i] = nullptr;
    }
    srand((unsigned)time(nullptr));
}

void load_text_font(FONT*& game_font)
{
    std::string err;
    game_font = load_checked_font("font.dat", err);
    if (!game_font) raise_error(err);
}

// Two passes of 40 lines over 40 x 40 cells in a checkerboard: pass 0 shows
// the even cells from their top line down, pass 1 the others from the bottom up.
void reveal_frame(BITMAP* back_buffer)
{
    const int w = view_w(), h = view_h();
    BITMAP* shown = host_screen();
    rectfill(shown, 0, 0, w - 1, h - 1, makecol(0, 0, 0));
    for (int pass = 0; pass < 2; pass++) {
        int t = pass;
        for (int j = 0; j < 40; j++) {
            speed_counter = 0;
            for (int r = 0; r < h / 40; r++) {
                for (int c = 0; c <= w / 40; c++) {
                    if (t == 0) {
                        int y = 40 * r + (pass == 0 ? j : 39 - j);
                        blit(back_buffer, shown, 40 * c, y, 40 * c, y, 40, 1);
                        t = 1;
                    } else {
                        t = 0;
                    }
                }
            }
            host_show();
            host_rest(5);
        }
    }
}

void run_frames(game& g)
{
    player_record& p = g.player;
    int theme = world_theme(p.level);
    while (p.health > 0) {
        // A frame is drawn after each round of ticks, and only then: a frame
        // after no tick would be the last one again.
        bool ticked = false;
        while (speed_counter > 0 && p.health > 0) {
            ticked = true;
            bool lived = run_tick(g);
            note_tick_done(g);
            play_raised_cues(g);
            if (!lived) break;
            speed_counter -= 1;
            g.tick_count += 1;
        }
        // A door into another level brings that world's music.
        if (world_theme(p.level) != theme && p.level_done != -1) {
            theme = world_theme(p.level);
            host_play_music(theme);
        }
        if (host_close_requested()) exit(0);
        if (p.level_done == -1) break;
        if (ticked) {
            draw_world(g);
            note_frame_drawn();
            present_frame(g.back_buffer, host_screen());
        }
        host_rest_until_tick();
    }
}

void start_first_level(game& g)
{
    player_record& p = g.player;
    load_level(p.level, g);
    save_snapshot(g.level_map, p, g.enemies, g.enemy_kinds, p.col, p.row);
    p.kills = 0;
    p.score_at_level_start = p.score;
}

// The goal was reached: on to the next level, checkpointed at its start, or
// after the last level the ending and the end of the program.
static void next_level(game& g)
{
    player_record& p = g.player;
    p.level += 1;
    if (p.level > last_level) {
        ending_sequence(g.back_buffer, g.game_font);
        exit(0);
    }
    p.health = 1;
    load_level(p.level, g);
    save_snapshot(g.level_map, p, g.enemies, g.enemy_kinds, p.col, p.row);
}

void begin_life(game& g, const std::string* checkpoint, const std::string* map_image)
{
    player_record& p = g.player;
    if (checkpoint && map_image) restore_snapshot_from(g, *checkpoint, *map_image);
    else restore_snapshot(g);
    p.shown_health = 0;
    p.health = p.max_health;
    p.weapon = weapon_none;
    // The checkpoint drew the weapon it kept on the panel, but the weapon is
    // lost with the life: the panel must not show a gun the hero has not got.
    redraw_panel(g, panel_second_row);
    draw_world(g);
}

void run_lives(game& g)
{
    player_record& p = g.player;
    while (p.lives > 0) {
        start_life_recording(g);
        begin_life(g, nullptr);
        reveal_frame(g.back_buffer);
        host_play_music(world_theme(p.level));
        speed_counter = 0;
        run_frames(g);
        end_life_recording(g);
        if (p.level_done == -1) next_level(g);
        else death_sequence(g);
        speed_counter = 0;
    }
    game_over(g.back_buffer, g.game_font);
}
