#include "screens/pause.h"

#include "screens/text.h"
#include "sound/catalogue.h"
#include "base/host.h"
#include "base/view.h"

static const char* const pause_caption = "PAUSE!";

void pause_game(BITMAP* back_buffer, controls_record& controls, FONT* game_font)
{
    keep_speed_counter kept;
    host_play_effect(effect_pause);
    host_pause_music(true);
    darken_rect(back_buffer, 0, 0, view_w() - 1, view_h() - 1, text_box_darkening);
    int x = view_w() / 2 - text_length(game_font, pause_caption) / 2;
    int y = view_h() / 2 - text_height(game_font) / 2;
    draw_outlined_glyph(back_buffer, game_font, x, y, pause_caption, false);
    present_frame(back_buffer, host_screen());
    // P must be let go and pressed again.
    for (;;) {
        host_poll_keyboard();
        if (key[KEY_P] && controls.pause_latch == 0) break;
        if (!key[KEY_P]) controls.pause_latch = 0;
        rest_while_waiting(player_wait_check_ms);
    }
    controls.pause_latch = -1;
    host_pause_music(false);
}
