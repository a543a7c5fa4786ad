#include "screens/summary.h"

#include <allegro.h>

#include <cstdlib>

#include "save/progress.h"
#include "screens/text.h"
#include "sound/catalogue.h"
#include "base/alerts.h"
#include "base/game.h"
#include "player/cell_step.h"
#include "base/host.h"
#include "base/view.h"

const char* const level_summary_format =
    "|<^l - COMPLETE<~~Enemies killed>%d~Points earned>%ld~~Your vision blurs, and everything starts to fade away`";

constexpr int dissolve_steps = 175;
constexpr int dissolve_squares = 1000;
constexpr int dissolve_half_square = 2;
constexpr int dissolve_darkening = 18;
constexpr int dissolve_step_ms = 10;
constexpr int after_dissolve_ms = 500;

std::string level_summary_text(int kills, long points, const game& g)
{
    std::string formatted = format_text(level_summary_format, kills, points);
    // Expanded after formatting, so a percent sign in a level name is not taken for a conversion.
    // The returned array is ours to delete.
    char* expanded = expand_message(formatted.c_str(), g.player, g.level_map);
    std::string text = expanded;
    delete[] expanded;
    return text;
}

void show_level_summary(game& g, const request_record& r)
{
    std::string text = level_summary_text(r.kills, r.points, g);
    host_play_effect(effect_level_complete);
    host_play_music(music_summary);
    show_text_centered(g.back_buffer, g.game_font, view_w() / 2, true, true, text);
    dissolve_screen();
    clear_bitmap(host_screen());
    host_show();
    host_rest(after_dissolve_ms);
    write_progress_file({ r.next_level, r.lives, r.score });
}

void level_complete(game& g)
{
    complete_level(g);
    for (int i = 0; i < g.requests.count; i++)
        if (g.requests.slot[i].kind == request_summary) show_level_summary(g, g.requests.slot[i]);
    clear_requests(g);
}

static int darker(int channel)
{
    // Stops at 0: 200 becomes 182, 10 becomes 0.
    return channel > dissolve_darkening ? channel - dissolve_darkening : 0;
}

void dissolve_screen()
{
    BITMAP* shown = host_screen();
    const int w = view_w(), h = view_h(), d = dissolve_half_square;
    for (int step = 0; step < dissolve_steps; step++) {
        for (int i = 0; i < dissolve_squares; i++) {
            int x = rand() % (w - 4);
            int y = rand() % (h - 4);
            int c = getpixel(shown, x, y);
            int dark = makecol(darker(getr(c)), darker(getg(c)), darker(getb(c)));
            rectfill(shown, x - d, y - d, x + d, y + d, dark);
        }
        host_show();
        host_rest(dissolve_step_ms);
    }
}
