// SIGINT, SIGTERM and SIGHUP in the middle of every sequence that waits or
// animates: each ends the game at once with 128 + n and its message; one
// ignored at start (SIGINT in a background job, SIGHUP under nohup) stays
// ignored and the game goes on. tests/e2e/signals.sh
// sends them to the real game in its window at random moments.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include "fixture.h"
#include "screens/doors.h"
#include "screens/death.h"
#include "screens/ending.h"
#include "screens/pause.h"
#include "screens/summary.h"
#include "screens/text.h"
#include "screens/title.h"
#include "base/alerts.h"
#include "base/headless_host.h"
#include "base/host.h"
#include "app/main_loop.h"
#include "base/signals.h"

namespace {

// The host the sequence runs on, with its rests counted: the signal comes at
// the rest numbered signal_at_rest.
host_ops inner_host;
int rests_until_signal = 0;
int signal_to_send = 0;
int signal_after = 0;   // sent at the next rest, when not 0

void count_rest()
{
    rests_until_signal -= 1;
    if (rests_until_signal == 0) raise(signal_to_send);
    if (rests_until_signal == -1 && signal_after != 0) raise(signal_after);
}

void rest_then_maybe_signal(int ms)
{
    count_rest();
    inner_host.rest(ms);
}

void rest_until_tick_then_maybe_signal()
{
    count_rest();
    inner_host.rest_until_tick();
}

}  // namespace

TEST(SignalsDeathTest, EverySequenceEndsAtOnceWith128PlusTheSignal)
{
    scratch_folder run;
    auto g = fresh_game();
    g->player.level = 1;
    load_level(1, *g);
    headless_host host;
    // Keys come late enough for every wait to rest first.
    host.on_idle = [](headless_host& h) {
        if (h.now_ms >= 100) press_key_now(h, KEY_ENTER, 20);
    };
    struct sequence {
        const char* what;
        std::function<void()> run;
    } sequences[] = {
        { "the title menu", [&] { title_menu(g->back_buffer, g->game_font, g->player, g->joystick_map, g->keys); } },
        { "play", [&] {
             host.credit_per_rest = 1;
             run_frames(*g);
         } },
        { "the reveal of a life", [&] { reveal_frame(g->back_buffer); } },
        { "pause", [&] { pause_game(g->back_buffer, g->controls, g->game_font); } },
        { "a talk block's box", [&] {
             show_text_centered(g->back_buffer, g->game_font, 400, true, true, "|<A box<~~typed slowly, then waits");
         } },
        { "a death", [&] { death_sequence(*g); } },
        { "a door's iris", [&] { iris_transition(g->back_buffer, 320, 240, 1, 5, 4, +1); } },
        { "the level summary", [&] { level_complete(*g); } },
        { "the ending", [&] { ending_sequence(g->back_buffer, g->game_font); } },
        { "game over", [&] { game_over(g->back_buffer, g->game_font); } },
        { "an error's wait for keys", [&] { raise_error("Could not read from the snapshot file!"); } },
    };
    // An ignored signal is followed by SIGTERM at the next rest: the game
    // must still be going then, and end by that one.
    struct delivery {
        int signal;
        bool ignored_at_start;
        int ending_signal;
        const char* line;
    } deliveries[] = {
        { SIGINT, false, SIGINT, "Ten Vials: ended by SIGINT \\(signal 2\\)\\." },
        { SIGINT, true, SIGTERM, "Ten Vials: ended by SIGTERM \\(signal 15\\)\\." },
        { SIGTERM, false, SIGTERM, "Ten Vials: ended by SIGTERM \\(signal 15\\)\\." },
        { SIGHUP, false, SIGHUP, "Ten Vials: ended by SIGHUP \\(signal 1\\)\\." },
        { SIGHUP, true, SIGTERM, "Ten Vials: ended by SIGTERM \\(signal 15\\)\\." },
    };
    for (const sequence& s : sequences) {
        for (const delivery& d : deliveries) {
            for (int at_rest : { 1, 7 }) {
                SCOPED_TRACE(std::string(s.what) + ", rest " + std::to_string(at_rest) + ", signal " +
                             std::to_string(d.signal) + (d.ignored_at_start ? ", ignored at start" : ""));
                EXPECT_EXIT(
                    {
                        if (d.ignored_at_start) std::signal(d.signal, SIG_IGN);
                        hold_ending_signals();
                        end_on_signals();
                        install_headless_host(host);
                        inner_host = current_host();
                        host_ops counted = inner_host;
                        counted.rest = rest_then_maybe_signal;
                        counted.rest_until_tick = rest_until_tick_then_maybe_signal;
                        set_host(counted);
                        rests_until_signal = at_rest;
                        signal_to_send = d.signal;
                        signal_after = d.ignored_at_start ? SIGTERM : 0;
                        s.run();
                        std::exit(0);
                    },
                    testing::ExitedWithCode(signal_exit_code(d.ending_signal)), d.line);
            }
        }
    }
}
