// The pause screen, reached through the controls as in play and driven by
// keys scripted in the headless host's virtual time.
#include <gtest/gtest.h>

#include "bitmap_compare.h"
#include "hero_helpers.h"
#include "app/main_loop.h"
#include "player/controls.h"
#include "screens/text.h"
#include "base/headless_host.h"
#include "base/host.h"

namespace {

struct paused_run {
    std::unique_ptr<game> g = hero_game({ "....", "....", "....", "####" }, 1, 1, 0.0, 19.0);
    headless_host host;
    BITMAP* frame = create_bitmap(640, 480);
    paused_run()
    {
        release_all_keys();
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++) putpixel(g->back_buffer, x, y, makecol(x % 256, y % 256, 120));
        blit(g->back_buffer, frame, 0, 0, 0, 0, 640, 480);
        host.credit_by_time = true;
        install_headless_host(host);
    }
    ~paused_run()
    {
        remove_headless_host(host);
        destroy_bitmap(frame);
        release_all_keys();
    }
};

}  // namespace

TEST(Pause, PHeldPausesOnceAndAFreshPressResumesWithTheCreditKept)
{
    paused_run run;
    script_key(run.host, 0, KEY_P, 100);
    script_key(run.host, 150, KEY_ESC, 50);   // ignored while paused
    script_key(run.host, 300, KEY_P, 200);
    speed_counter = 7;
    read_controls(*run.g);
    EXPECT_EQ(run.host.now_ms, 300) << "paused until P was let go and pressed again";
    EXPECT_EQ(speed_counter, 7) << "the 300 ms paused are not made up";
    EXPECT_EQ(run.g->controls.pause_latch, -1);
    EXPECT_EQ(run.host.frames_presented, 1);
    // The screen showed the frame darkened with the caption in the middle.
    darken_rect(run.frame, 0, 0, 639, 479, 70);
    FONT* f = run.g->game_font;
    draw_outlined_glyph(run.frame, f, 320 - text_length(f, "PAUSE!") / 2, 240 - text_height(f) / 2, "PAUSE!", false);
    EXPECT_EQ(first_difference(run.host.screen, run.frame), "");
    // P still held on the next tick does not pause again.
    read_controls(*run.g);
    EXPECT_EQ(run.host.now_ms, 300);
    EXPECT_EQ(run.host.frames_presented, 1);
}

TEST(Pause, TheCloseButtonEndsThePausedGameWithExitCode0)
{
    paused_run run;
    script_key(run.host, 0, KEY_P, 100);
    run.host.close_at_ms = 2000;
    EXPECT_EXIT(read_controls(*run.g), testing::ExitedWithCode(0), "");
}
