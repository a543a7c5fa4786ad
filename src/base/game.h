// The record holding all state of one run.
#pragma once
#include <allegro.h>
#include <cstdint>

#include "base/cues.h"
#include "base/input_record.h"
#include "base/requests.h"
#include "assets/backdrop.h"
#include "assets/sprites.h"
#include "assets/tiles.h"
#include "effects/effects.h"
#include "enemies/enemy_table.h"
#include "input/joystick.h"
#include "input/key_bindings.h"
#include "level/camera.h"
#include "level/level.h"
#include "panel/panel.h"
#include "player/player.h"
#include "player/probe.h"

struct game {
    BITMAP* back_buffer;
    BITMAP* status_panel;
    panel_content_record panel_content;   // where the status panel holds anything
    FONT* game_font;
    sprite_bank_record sprite_bank;
    tile_table_record tile_table;
    // The level's background: as a backdrop when it has at most 16 colours
    // (every background of the game's artwork; at 32 bpp read straight from
    // the artwork file, at 16 bpp made from the picture the artwork holds in
    // memory, which then draws faster than a copy), else the picture, an object
    // of the artwork datafile, freed by the artwork when another level's
    // background is loaded. Backgrounds are opaque: it is blitted. One of
    // the two is set.
    backdrop_record backdrop;
    BITMAP* level_background;
    level_map_record level_map;
    door_record doors[door_slots];
    int32_t door_count;
    camera_record camera;
    player_record player;
    controls_record controls;
    body_record body;
    contacts_record contacts;
    enemy_record enemies[enemy_slot_count];
    enemy_kind_record enemy_kinds[enemy_kind_count];
    effect_record effects[effect_slot_count];
    bumped_block_record bumped_block;
    joystick_binding joystick_map[joystick_binding_count];
    key_bindings keys;   // the hero's controls on the keyboard
    double sin_table[256];
    double cos_table[256];
    int32_t tick_count;
    input_record input;        // what the player holds this tick
    request_queue requests;    // what the rules asked of the top this tick
    cue_list cues;             // the sounds the rules raised this tick
};

// Everything zero, then the start-up defaults of the records and the
// trigonometry tables (no Allegro calls).
void game_defaults(game& g, int screen_w, int screen_h);

// A free request slot, cleared, its kind set; the rules fill in the rest.
request_record& raise_request(game& g, int32_t kind);
// Frees what the request captured and empties the queue.
void clear_requests(game& g);

void raise_cue(game& g, int32_t cue);
// Who plays the cues (none until set: then they are dropped).
void set_cue_player(void (*play)(int32_t cue));
// Hands the raised cues to the cue player in order and empties the list.
void play_raised_cues(game& g);
