// The status panel: life bar, oxygen or weapon with its ammunition, score,
// lives and keys, redrawn element by element into its own bitmap.
#pragma once
#include <allegro.h>
#include <cstdint>

#include "assets/masked.h"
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

// A rectangle of the panel (empty while w or h is 0).
struct panel_box {
    int x, y, w, h;
};

// Where the panel may hold anything but the transparent colour: one box per
// element, grown by every drawing of the element since the panel was last
// cleared. Only 4 % of the panel's pixels hold anything, so the world draws
// the panel by these boxes instead of whole.
enum panel_box_index : int {
    box_life_icon, box_second_icon, box_life_bar, box_second_bar, box_score, box_lives, box_keys,
    panel_box_count
};
struct panel_content_record {
    panel_box boxes[panel_box_count];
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
void redraw_panel(int mask, BITMAP* status_panel, panel_content_record& content, RLE_SPRITE* const rle[],
                  const player_record& p, const camera_record& cam, const tile_table_record& t);
void draw_panel_bars(int mask, BITMAP* status_panel, panel_content_record& content, const player_record& p,
                     const camera_record& cam, RLE_SPRITE* const rle[], const tile_table_record& t);

// The whole panel transparent, with nothing in its boxes.
void clear_panel(BITMAP* status_panel, panel_content_record& content);

// Draws the panel over the top of the back buffer: the same pixels as
// draw_sprite of the whole panel, drawn box by box.
void draw_panel_content(BITMAP* back_buffer, BITMAP* status_panel, const panel_content_record& content);
int draw_big_numbers(int x, int y, int value, BITMAP* status_panel, RLE_SPRITE* const rle[],
                     const tile_table_record& t);
// The digits from their RLE forms, or from their masked pictures where
// masked gives one that can be drawn onto bitmap (the same pixels).
void draw_small_numbers(int x, int y, int value, BITMAP* bitmap, RLE_SPRITE* const rle[],
                        const tile_table_record& t, masked_picture* const masked[] = nullptr);
void ease_health_bar(player_record& p, BITMAP* status_panel, panel_content_record& content, RLE_SPRITE* const rle[],
                     const camera_record& cam, const tile_table_record& t);
