#include "screens/title.h"

#include <cstdlib>

#include "assets/sprites.h"
#include "screens/doors.h"
#include "save/progress.h"
#include "screens/text.h"
#include "sound/catalogue.h"
#include "base/alerts.h"
#include "base/host.h"

const char* const how_to_play_text =
    "|<How to play:<~~<LEFT ARROW<:\\Move left~<RIGHT ARROW<:\\Move right~<UP ARROW<:\\Enter door~"
    "<CTRL<:\\Jump~<ALT<:\\Fire~<SPACEBAR<:\\Cartwheel~<ESC<:\\Quit";

// The second page, shown when the first is closed: the controls the first
// leaves out.
const char* const how_to_play_more_text =
    "|<And also:<~~<DOWN ARROW<:\\Climb, swim down~<UP ARROW<:\\Climb, swim up~<P<:\\Pause~"
    "<SPACEBAR<:\\Cartwheel on the run~<ALT<, bombs:\\Throw a bomb~<ALT<, gun:\\Shoot ahead~"
    "<ALT<, spear:\\Throw the spear~|Any key or <CTRL< closes a box.";

static const int how_to_play_x = 185;
static const int how_to_play_y = 292;
static const int how_to_play_width = 260;
static const int menu_check_ms = 5;
static const int wipe_delay_ms = 5;
static const int wipe_band = 6;

int menu_pointer_y(int selection)
{
    return 160 + 20 * selection;
}

enum menu_action { menu_none, menu_up, menu_down, menu_select };

// Up before down before select, as the keys and the joystick give them now.
static menu_action menu_action_held(const joystick_binding map[joystick_binding_count])
{
    host_poll_keyboard();
    if (key[KEY_UP] || joystick_input(map, control_up)) return menu_up;
    if (key[KEY_DOWN] || joystick_input(map, control_down)) return menu_down;
    if (key[KEY_ENTER] || joystick_input(map, control_any_action)) return menu_select;
    return menu_none;
}

// Waits for every menu control to be let go, then for the next one pressed.
static menu_action next_menu_press(const joystick_binding map[joystick_binding_count])
{
    while (menu_action_held(map) != menu_none) rest_while_waiting(menu_check_ms);
    menu_action a;
    while ((a = menu_action_held(map)) == menu_none) rest_while_waiting(menu_check_ms);
    return a;
}

// Without a saved game the pointer steps over the continue entry.
static int move_pointer(int selection, int step, bool can_continue)
{
    if (!can_continue && selection + step == menu_continue) selection = menu_continue;
    selection += step;
    if (selection < menu_new_game) return menu_new_game;
    if (selection > menu_quit) return menu_quit;
    return selection;
}

// The menu picture has no transparent pixel: a blit puts the same pixels as
// drawing it as a sprite, without a second copy of it in another form.
static void draw_menu(BITMAP* back_buffer, BITMAP* menu, RLE_SPRITE* pointer, int selection)
{
    clear_bitmap(back_buffer);
    blit(menu, back_buffer, 0, 0, 0, 0, menu->w, menu->h);
    draw_rle_sprite(back_buffer, pointer, menu_pointer_x, menu_pointer_y(selection));
    present_frame(back_buffer, host_screen());
}

bool show_title_picture(BITMAP* back_buffer)
{
    BITMAP* menu = load_artwork("title_menu_small.bmp", 0);
    RLE_SPRITE* pointer = menu ? get_rle_sprite(load_artwork("pointer.bmp", 0)) : nullptr;
    if (!pointer) return false;
    draw_menu(back_buffer, menu, pointer, menu_new_game);
    destroy_rle_sprite(pointer);
    return true;
}

// Acts on the chosen entry: a game to start sets the hero's level.
static void choose(int selection, const progress_record& saved, BITMAP* back_buffer, FONT* game_font,
                   player_record& player)
{
    switch (selection) {
    case menu_new_game:
        player.level = 1;
        player.lives = new_game_lives;
        player.score = 0;
        break;
    case menu_continue:
        player.level = saved.level;
        player.lives = saved.lives;
        player.score = saved.score;
        break;
    case menu_how_to_play:
        show_text_box(back_buffer, game_font, how_to_play_x, how_to_play_y, how_to_play_width, true, true,
                      how_to_play_text);
        show_text_box(back_buffer, game_font, how_to_play_x, how_to_play_y, how_to_play_width, true, true,
                      how_to_play_more_text);
        break;
    case menu_quit:
        exit(0);
    default:
        raise_error("Invalid menu choice!");
    }
}

bool title_menu(BITMAP* back_buffer, FONT* game_font, player_record& player,
                const joystick_binding map[joystick_binding_count])
{
    progress_record saved = read_progress_file();
    bool can_continue = saved.level != 0;
    BITMAP* menu = load_artwork("title_menu_small.bmp", 0);
    if (!menu) return false;
    RLE_SPRITE* pointer = get_rle_sprite(load_artwork("pointer.bmp", 0));
    if (!pointer) return false;
    int selection = menu_new_game;
    player.level = -1;
    bool music_asked = false;
    while (player.level == -1) {
        draw_menu(back_buffer, menu, pointer, selection);
        // The menu's first picture is up before the sound device is woken.
        if (!music_asked) host_play_music(music_title);
        music_asked = true;
        menu_action a = next_menu_press(map);
        int before = selection;
        if (a == menu_up) selection = move_pointer(selection, -1, can_continue);
        else if (a == menu_down) selection = move_pointer(selection, +1, can_continue);
        if (selection != before) host_play_effect(effect_menu_move);
        if (a == menu_select) {
            host_play_effect(effect_menu_choose);
            choose(selection, saved, back_buffer, game_font, player);
        }
    }
    wave_wipe(back_buffer, wipe_delay_ms, wipe_band);
    destroy_rle_sprite(pointer);
    // The picture is read again should the menu come back.
    release_artwork(menu);
    return true;
}
