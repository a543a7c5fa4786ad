// The status panel: life bar, oxygen or weapon with its ammunition, score,
// lives and keys, redrawn element by element into its own bitmap.
#pragma once
#include <allegro.h>
#include <cstdint>

#include "assets/tiles.h"
#include "level/camera.h"
#include "player/player.h"

enum : int {
    panel_life_icon = 0x001,
    panel_o2_icon = 0x002,
    panel_weapon_icon = 0x004,
    panel_life_bar = 0x008,
    panel_lives = 0x010,
    panel_score = 0x020,
    panel_o2_bar = 0x040,
    panel_ammo_bar = 0x080,
    panel_keys = 0x100,
    panel_second_row = 0x200,
    // What a level load draws: icons, the life bar, lives, score and keys;
    // with a weapon also its icon and ammunition.
    panel_level_start = panel_life_icon | panel_life_bar | panel_lives | panel_score | panel_keys,
    panel_level_start_weapon = panel_weapon_icon | panel_ammo_bar,
};

struct colour_rgb {
    uint8_t r, g, b;
};

colour_rgb colour_components(int pixel);
colour_rgb add_colour_clamped(colour_rgb c, int dr, int dg, int db);
int make_colour(colour_rgb c);

struct game;
// Redraws the parts of the status panel the mask names, from the game's hero.
void redraw_panel(game& g, int mask);
void redraw_panel(int mask, BITMAP* status_panel, RLE_SPRITE* const rle[], const player_record& p,
                  const camera_record& cam, const tile_table_record& t);
void draw_panel_bars(int mask, BITMAP* status_panel, const player_record& p, const camera_record& cam,
                     RLE_SPRITE* const rle[], const tile_table_record& t);
int draw_big_numbers(int x, int y, int value, BITMAP* status_panel, RLE_SPRITE* const rle[],
                     const tile_table_record& t);
void draw_small_numbers(int x, int y, int value, BITMAP* bitmap, RLE_SPRITE* const rle[],
                        const tile_table_record& t);
void ease_health_bar(player_record& p, BITMAP* status_panel, RLE_SPRITE* const rle[], const camera_record& cam,
                     const tile_table_record& t);
