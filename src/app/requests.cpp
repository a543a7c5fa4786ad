#include "app/requests.h"

#include <cstdlib>
#include <string>

#include "app/input_feed.h"
#include "app/screenshot.h"
#include "base/game.h"
#include "base/host.h"
#include "base/requests.h"
#include "base/view.h"
#include "input/keys.h"
#include "screens/doors.h"
#include "save/snapshot.h"
#include "screens/pause.h"
#include "screens/summary.h"
#include "screens/text.h"
#include "sound/catalogue.h"

// A checkpoint pauses the game while the hero's place is saved.
constexpr int checkpoint_rest_ms = 250;

// Every message of the talk block at (col, row), one box after another.
static void show_talk_messages(game& g, int32_t col, int32_t row)
{
    const level_map_record& m = g.level_map;
    host_play_effect(effect_talk_block);
    for (int k = 0; k < m.message_count && k < message_slots; k++) {
        if (m.message_col[k] != col || m.message_row[k] != row) continue;
        show_text_centered(g.back_buffer, g.game_font, view_w() / 2, true, true, m.message_text[k]);
    }
}

static void save_checkpoint(game& g, const request_record& r)
{
    host_play_effect(effect_checkpoint);
    show_short_message(g.back_buffer, g.game_font, "Saving...");
    write_snapshot_files(checkpoint_bytes(r.col, r.row, r.hero), std::string(r.map_image, (size_t)r.map_image_size));
    host_rest(checkpoint_rest_ms);
}

// The time spent in a door, a checkpoint or a talk block is not made up
// afterwards; the summary ends the level, whose ticks end with it.
static void run_request(game& g, const request_record& r)
{
    if (r.kind == request_summary) {
        show_level_summary(g, r);
        return;
    }
    keep_speed_counter kept;
    switch (r.kind) {
    case request_door: take_door(g, r); break;
    case request_checkpoint: save_checkpoint(g, r); break;
    case request_talk: show_talk_messages(g, r.col, r.row); break;
    default: break;
    }
}

bool run_requests(game& g)
{
    int n = g.requests.count;
    // The sounds of the tick so far come before the sequence (a jump's before
    // the talk block's box it bumps).
    if (n > 0) play_raised_cues(g);
    for (int i = 0; i < n && i < request_slots; i++) run_request(g, g.requests.slot[i]);
    clear_requests(g);
    if (n > 0) take_input_again(g);
    return n > 0;
}

void run_global_keys(game& g)
{
    if (holds(g.input, hold_quit) && !replaying_input()) std::exit(0);
    // A failed screenshot (a full disk) keeps the old file and play goes on.
    if (holds(g.input, hold_screenshot) && !replaying_input()) save_screenshot(g.back_buffer, "screenshot.bmp");
    if (holds(g.input, hold_joystick_setup)) {
        if (!replaying_input()) {
            keep_speed_counter kept;
            configure_joysticks(g.joystick_map, g.game_font, g.back_buffer, false);
        }
        take_input_again(g);
    }
    if (holds(g.input, hold_key_setup)) {
        if (!replaying_input()) {
            keep_speed_counter kept;
            configure_keys(g.keys, g.game_font, g.back_buffer);
        }
        take_input_again(g);
    }
    if (pressed_once(holds(g.input, hold_pause), g.controls.pause_latch)) {
        if (!replaying_input()) pause_game(g.back_buffer, g.controls, g.game_font);
        else g.controls.pause_latch = -1;   // as the pause screen leaves it
        take_input_again(g);
    }
}
