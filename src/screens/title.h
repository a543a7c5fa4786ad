// The title menu: the menu picture with four entries (new game, continue,
// how to play, quit) and a pointer moved by the keyboard or the joystick.
#pragma once
#include <allegro.h>

#include "input/joystick.h"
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

extern const char* const how_to_play_text;
extern const char* const how_to_play_more_text;

// Draws and presents the menu with the pointer on the first entry, as the
// menu's first frame shows it, so that the rest of the game's data can be
// read while the player sees it. False when a menu picture gives no sprite.
bool show_title_picture(BITMAP* back_buffer);

// Runs the menu until the player starts a new game (level 1, five lives, no
// points) or continues from the progress file (its level, lives and score),
// then wipes the screen. Continue is offered only when the progress file
// holds a sound record. The quit entry ends the program with exit code 0.
// Answers false when a menu picture gives no sprite.
bool title_menu(BITMAP* back_buffer, FONT* game_font, player_record& player,
                const joystick_binding map[joystick_binding_count]);
