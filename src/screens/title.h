// The title menu: the menu picture with four entries (new game, continue,
// how to play, quit) and a pointer moved by the keyboard or the joystick.
#pragma once
#include <allegro.h>

#include <string>

#include "input/joystick.h"
#include "input/keys.h"
#include "player/player.h"

// The entries, top to bottom.
enum : int {
    menu_new_game = 1,
    menu_continue = 2,
    menu_how_to_play = 3,
    menu_quit = 4,
};

constexpr int new_game_lives = 5;

// Where the pointer stands for an entry.
constexpr int menu_pointer_x = 97;
int menu_pointer_y(int selection);

// How to Play: its pages, shown one after another, name the player's keys.
constexpr int how_to_play_pages = 3;
std::string how_to_play_page(int page, const key_bindings& keys);
// Where a page's box opens: under the menu, or higher when it is too tall.
int how_to_play_page_y(FONT* game_font, const std::string& page);

// Draws and presents the menu with the pointer on the first entry, as the
// menu's first frame shows it, so that the rest of the game's data can be
// read while the player sees it. False when a menu picture gives no sprite.
bool show_title_picture(BITMAP* back_buffer);

// Runs the menu until the player starts a new game (level 1, five lives, no
// points) or continues from the progress file (its level, lives and score),
// then wipes the screen. Continue is offered only when the progress file
// holds a sound record. The quit entry ends the program with exit code 0.
// K opens the key set-up (input/keys.h), which may change keys. Answers
// false when a menu picture gives no sprite.
bool title_menu(BITMAP* back_buffer, FONT* game_font, player_record& player,
                const joystick_binding map[joystick_binding_count], key_bindings& keys);
