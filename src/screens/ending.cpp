#include "screens/ending.h"

#include <string>

#include "assets/sprites.h"
#include "screens/doors.h"
#include "save/progress.h"
#include "screens/text.h"
#include "sound/catalogue.h"
#include "base/host.h"
#include "base/view.h"

const char* const ending_paragraph =
    "    As our hero drinks the final vial, the glittering caves, the frozen peak and the thundering clouds "
    "begin to fade like chalk in the rain. The poison that sent Sir wandering through ten strange worlds "
    "loosens its grip at last, and the fever breaks.~~Sir opens his eyes in his own little bed, his helmet "
    "hanging on the bedpost and the sunlight warm on his blanket. The dream is over, yet he smiles: "
    "somewhere, an orange frog is still leaping up at thin air.";
const char* const ending_goodnight = "Goodnight, and sweet dreams...";

constexpr int the_end_shown_ms = 1000;
constexpr int game_over_ms = 5000;
// A one-line box's margins: 10 pixels left of the text, 11 right of it.
constexpr int short_message_padding = 21;

// Puts a full-screen picture of the artwork into the back buffer and on the
// screen (a missing picture ends the program inside load_artwork).
static void show_picture(BITMAP* back_buffer, const char* name)
{
    present_frame(load_artwork(name, 0), back_buffer);
    present_frame(back_buffer, host_screen());
}

void ending_sequence(BITMAP* back_buffer, FONT* game_font)
{
    show_picture(back_buffer, "end_small.bmp");
    host_play_music(music_ending);
    empty_progress_file();
    int width = view_w() * 2 / 3;
    show_text_centered(back_buffer, game_font, width, true, true, ending_paragraph);
    show_text_centered(back_buffer, game_font, width, true, true, ending_goodnight);
    show_picture(back_buffer, "end_words_small.bmp");
    host_rest(the_end_shown_ms);
    host_clear_keybuf();
    for (;;) {
        host_poll_keyboard();
        if (host_keypressed()) break;
        rest_while_waiting(player_wait_check_ms);
    }
    host_readkey();
    wave_wipe(back_buffer, 5, 6);
}

// The box is as wide as the whole message: a short message's box fits only
// its first word, and "Over!" would break after its first letter and spill
// out of the box.
void game_over(BITMAP* back_buffer, FONT* game_font)
{
    const std::string text = "Game Over!";
    int width = measure_run(text, 0, game_font, '\0') + short_message_padding;
    host_play_music(music_none);
    host_play_effect(effect_game_over);
    show_text_centered(back_buffer, game_font, width, false, false, text);
    host_clear_keybuf();
    for (int waited = 0; waited < game_over_ms; waited += player_wait_check_ms) {
        host_poll_keyboard();
        if (host_keypressed()) return;
        rest_while_waiting(player_wait_check_ms);
    }
}
