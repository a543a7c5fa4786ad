// Any text as a talk block's message: its ^ fields expanded as a level load
// does, its box measured, then laid out and drawn with the game's font,
// centred on a small memory bitmap as the game centres it on the screen, so
// that every box reaches past the bitmap on some side (darkening and putting
// back a box of the window's size pixel by pixel was most of a run). The
// first byte picks the box width (its top five bits: 40 to 640 pixels) and,
// when its low six bits are all set, a box that opens, types its text glyph
// by glyph and waits for a key, as talk blocks do. Such a box darkens and
// shows a frame for every step of its opening and closing and every glyph,
// so these runs are kept to one in 64; the host shows nothing of the frames.
#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "assets/datafile_check.h"
#include "fuzz_game.h"
#include "level/level.h"
#include "screens/text.h"
#include "base/headless_host.h"
#include "base/host.h"
#include "base/view.h"

static headless_host host;
static FONT* game_font;
static BITMAP* back_buffer;
static const int target_w = 32, target_h = 24;
static level_map_record map;
static player_record hero;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_start_allegro();
    std::string err;
    game_font = load_checked_font(fuzz_game_dir() + "/font.dat", err);
    if (!game_font) {
        std::fprintf(stderr, "fuzz_text: %s\n", err.c_str());
        std::exit(1);
    }
    back_buffer = create_bitmap(target_w, target_h);
    // A box waiting for its key gets Enter at once.
    host.on_idle = [](headless_host& h) { press_key_now(h, KEY_ENTER, 20); };
    install_headless_host(host);
    host_ops quiet = current_host();
    quiet.present = [](BITMAP*) {};
    set_host(quiet);
    static char name[] = "Green Meadow";
    map.name = name;
    player_defaults(hero);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    bool talk = (data[0] & 63) == 63;
    int width = 40 + (data[0] >> 3) * (requested_w - 40) / 31;
    std::string text((const char*)data + 1, size - 1);
    char* expanded = expand_message(text.c_str(), hero, map);
    clear_bitmap(back_buffer);
    int height = measure_text_height(game_font, width, expanded);
    show_text_box(back_buffer, game_font, target_w / 2 - width / 2, target_h / 2 - height / 2, width, talk, talk,
                  expanded);
    delete[] expanded;
    // Each run starts the virtual clock again, so that only a box that waits
    // an hour by itself counts as stuck.
    reset_headless_host(host);
    return 0;
}
