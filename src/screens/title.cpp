#include "screens/title.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "assets/sprites.h"
#include "screens/doors.h"
#include "save/progress.h"
#include "screens/text.h"
#include "sound/catalogue.h"
#include "base/alerts.h"
#include "base/host.h"

// A control's key in bold, as the pages name it.
static std::string key_of(const key_bindings& keys, int control)
{
    std::string s = "<";
    (s += scancode_name(keys.scancode[control])) += '<';
    return s;
}

static bool on_a_ctrl_key(int scancode)
{
    return scancode == KEY_LCONTROL || scancode == KEY_RCONTROL;
}

static bool on_an_alt_key(int scancode)
{
    return scancode == KEY_ALT || scancode == KEY_ALTGR;
}

// Whether one control is on a Control key and another on an Alt key: with an
// arrow they make the desktop's shortcuts (Control+Alt+Left and Right switch
// workspaces on GNOME and Xfce).
static bool keys_make_desktop_shortcuts(const key_bindings& keys)
{
    bool ctrl = false, alt = false;
    for (int32_t k : keys.scancode) {
        ctrl = ctrl || on_a_ctrl_key(k);
        alt = alt || on_an_alt_key(k);
    }
    return ctrl && alt;
}

std::string how_to_play_page(int page, const key_bindings& keys)
{
    std::string s;
    auto line = [&](int control, const char* what) { ((s += key_of(keys, control)) += what) += '~'; };
    switch (page) {
    case 0:
        s = "|<How to play:<~~";
        line(control_left, ":\\Move left");
        line(control_right, ":\\Move right");
        line(control_up, ":\\Enter door");
        line(control_jump, ":\\Jump");
        line(control_fire, ":\\Fire");
        line(control_cartwheel, ":\\Cartwheel");
        s += "<ESC<:\\Quit";
        break;
    case 1:
        // The controls the first page leaves out.
        s = "|<And also:<~~";
        line(control_down, ":\\Climb, swim down");
        line(control_up, ":\\Climb, swim up");
        s += "<P<:\\Pause~";
        line(control_cartwheel, ":\\Cartwheel on the run");
        line(control_fire, ", bombs:\\Throw a bomb");
        line(control_fire, ", gun:\\Shoot ahead");
        line(control_fire, ", spear:\\Throw the spear");
        ((s += "|Any key or ") += key_of(keys, control_jump)) += " closes a box.";
        break;
    default:
        // The game's own keys, which work wherever it is.
        s = "|<The game's keys:<~~<K<:\\Keys of your own~<J<:\\Set up a joystick~<F10<:\\Window size~"
            "<F11<:\\Fullscreen~<M<:\\Sound off, on~<F2<:\\Screenshot";
        if (keys_make_desktop_shortcuts(keys)) {
            s += "~~Some desktops take CTRL+ALT with an arrow for themselves: press K for other keys.";
        }
        break;
    }
    return s;
}

static const int how_to_play_x = 185;
static const int how_to_play_y = 292;
static const int how_to_play_width = 260;
// A page too tall to open at its place is raised to end here.
static const int how_to_play_bottom = 472;
static const int menu_check_ms = 5;
static const int wipe_delay_ms = 5;
static const int wipe_band = 6;

// Entries lie 20 pixels apart: new game (1) gives 180, quit (4) gives 240.
int menu_pointer_y(int selection)
{
    return 160 + 20 * selection;
}

enum menu_action { menu_none, menu_up, menu_down, menu_select, menu_keys };

// Up before down before select before K, as the keys and the joystick give
// them now. The arrows move the pointer, and so do the player's up and down
// keys.
static menu_action menu_action_held(const joystick_binding map[joystick_binding_count], const key_bindings& keys)
{
    host_poll_keyboard();
    if (key[KEY_UP] || key[keys.scancode[control_up]] || joystick_input(map, control_up)) return menu_up;
    if (key[KEY_DOWN] || key[keys.scancode[control_down]] || joystick_input(map, control_down)) return menu_down;
    if (key[KEY_ENTER] || joystick_input(map, control_any_action)) return menu_select;
    if (key[KEY_K]) return menu_keys;
    return menu_none;
}

// Waits for every menu control to be let go, then for the next one pressed.
static menu_action next_menu_press(const joystick_binding map[joystick_binding_count], const key_bindings& keys)
{
    while (menu_action_held(map, keys) != menu_none) rest_while_waiting(menu_check_ms);
    menu_action a;
    while ((a = menu_action_held(map, keys)) == menu_none) rest_while_waiting(menu_check_ms);
    return a;
}

// Without a saved game the pointer steps over the continue entry.
static int move_pointer(int selection, int step, bool can_continue)
{
    // Standing on the skipped entry first makes the same step land beyond it: from 1 down,
    // selection becomes 2 and then 3; from 3 up, 2 and then 1.
    if (!can_continue && selection + step == menu_continue) selection = menu_continue;
    selection += step;
    // The ends do not wrap: 0 goes back to 1, and 5 to 4.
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
                   player_record& player, const key_bindings& keys)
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
        for (int page = 0; page < how_to_play_pages; page++) {
            std::string text = how_to_play_page(page, keys);
            int y = how_to_play_page_y(game_font, text);
            show_text_box(back_buffer, game_font, how_to_play_x, y, how_to_play_width, true, true, text);
        }
        break;
    case menu_quit:
        exit(0);
    default:
        raise_error("Invalid menu choice!");
    }
}

int how_to_play_page_y(FONT* game_font, const std::string& page)
{
    int h = measure_text_height(game_font, how_to_play_width, page);
    return std::min(how_to_play_y, how_to_play_bottom - h);
}

bool title_menu(BITMAP* back_buffer, FONT* game_font, player_record& player,
                const joystick_binding map[joystick_binding_count], key_bindings& keys)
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
        menu_action a = next_menu_press(map, keys);
        int before = selection;
        if (a == menu_up) selection = move_pointer(selection, -1, can_continue);
        else if (a == menu_down) selection = move_pointer(selection, +1, can_continue);
        if (selection != before) host_play_effect(effect_menu_move);
        if (a == menu_select) {
            host_play_effect(effect_menu_choose);
            choose(selection, saved, back_buffer, game_font, player, keys);
        }
        if (a == menu_keys) configure_keys(keys, game_font, back_buffer);
    }
    wave_wipe(back_buffer, wipe_delay_ms, wipe_band);
    destroy_rle_sprite(pointer);
    // The picture is read again should the menu come back.
    release_artwork(menu);
    return true;
}
