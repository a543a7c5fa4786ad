// Composing one frame of play into the back buffer.
#pragma once
#include <allegro.h>
#include <cstdint>

#include "assets/sprites.h"
#include "effects/effects.h"
#include "enemies/enemy_table.h"
#include "level/camera.h"

struct game;

// Composes one frame of play into the back buffer. Drawing also changes the
// game: it first runs update_drawn_window, so enemy start cells in the window
// become live enemies and waterfalls splash at the pace frames are drawn.
void draw_world(game& g);

// What drawing a frame does to the game, without drawing: every enemy start
// cell in the drawn window becomes a live enemy (its cell is emptied), every
// 15th frame each waterfall's foot and head emit a splash, and the frame
// counter advances. A run that draws no frames (the runner) calls this once a
// tick, as one drawn frame per tick would.
void update_drawn_window(game& g);

// Draws the frame from the game state alone (no state changes).
void render_world(game& g);
void draw_enemies(BITMAP* back_buffer, const sprite_bank_record& bank, const camera_record& cam,
                  const enemy_record enemies[enemy_slot_count], const enemy_kind_record kinds[enemy_kind_count]);
void draw_player(BITMAP* back_buffer, const sprite_bank_record& bank, const player_record& p, const camera_record& cam,
                 const tile_table_record& t, bool overlay);
void draw_effects(BITMAP* back_buffer, const sprite_bank_record& bank, const player_record& p,
                  const camera_record& cam, const tile_table_record& t, const effect_record effects[effect_slot_count]);
// A picture of the bank (one kept as a bitmap) at (x, y) with its mask,
// as draw_sprite, draw_sprite_h_flip or draw_sprite_v_flip draws it.
void draw_bank_sprite(BITMAP* back_buffer, const sprite_bank_record& bank, int index, int x, int y, sprite_flip flip);
// A map cell's picture: copied when it has no transparent pixel, copied
// with its mask when it has few, skipped when it has nothing but, otherwise
// drawn as its RLE form.
void draw_cell_picture(BITMAP* back_buffer, const sprite_bank_record& bank, int index, int x, int y);

// The spear in the hero's hand: the shaft rows of the spear's picture, which
// shows it lying on a stand (the picture itself when it has no stand rows).
BITMAP* held_spear_picture(BITMAP* spear);
int cell_anim_frame(int32_t cell, const tile_table_record& t);

// Front cells are drawn over the actors (front decorations, lava's surface,
// cannon bases); front cells, pressed-down springs and upward spikes sit two
// pixels low, ropes, vines and chains never.
bool is_front_cell(int32_t cell, const tile_table_record& t);
bool drawn_low(int32_t cell, const tile_table_record& t, bool front);

// The frame counter the waterfall splashes follow (0 at start, wraps past 10000).
int draw_frame_counter_value();
// Where it stands (a replay starts from a recorded life's).
void set_draw_frame_counter(int value);
