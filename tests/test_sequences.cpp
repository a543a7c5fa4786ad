// The level summary with its dissolve, the ending and "Game Over!", driven to
// their end through the headless host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "fixture.h"
#include "save/progress.h"
#include "screens/ending.h"
#include "screens/summary.h"
#include "base/headless_host.h"

namespace {

// A fresh game on level 1 in a folder of its own; every wait for a key gets
// Enter at once, and the screen is kept as it was at each wait.
struct sequence_run {
    scratch_folder folder;
    std::unique_ptr<game> g = fresh_game();
    headless_host host;
    std::vector<BITMAP*> at_waits;
    sequence_run()
    {
        host.on_idle = [this](headless_host& h) {
            BITMAP* copy = create_bitmap(640, 480);
            blit(h.screen, copy, 0, 0, 0, 0, 640, 480);
            at_waits.push_back(copy);
            press_key_now(h, KEY_ENTER, 20);
        };
        install_headless_host(host);
        g->player.level = 1;
        load_level(1, *g);
    }
    ~sequence_run()
    {
        for (BITMAP* b : at_waits) destroy_bitmap(b);
        remove_headless_host(host);
    }
};

}  // namespace

TEST(LevelSummary, ShowsTheLevelsKillsAndPointsAndRemembersTheNextLevel)
{
    sequence_run run;
    player_record& p = run.g->player;
    p.level = 3;
    p.lives = 4;
    p.kills = 12;
    p.score = 5000;
    p.score_at_level_start = 1600;
    p.health = 90;
    EXPECT_EQ(level_summary_text(12, 3400, *run.g),
              "|<Green Meadow - COMPLETE<~~Enemies killed>12~Points earned>3400~~"
              "Your vision blurs, and everything starts to fade away`");
    level_complete(*run.g);

    EXPECT_EQ(run.at_waits.size(), 1u) << "the summary waits for a key";
    EXPECT_EQ(p.level_done, -1);
    EXPECT_EQ(p.level, 3) << "the lives loop moves on to the next level";
    EXPECT_EQ(p.health, 0) << "the frame loop ends";
    EXPECT_EQ(p.kills, 0);
    EXPECT_EQ(p.score_at_level_start, 5000) << "the next level's points count from here";
    EXPECT_EQ(file_bytes(progress_file), progress_bytes({ 4, 4, 5000 }));
    EXPECT_EQ(lit_pixels(run.host.screen, 0, 0, 640, 480), 0) << "dissolved, then cleared";
    EXPECT_GE(run.host.now_ms, 175 * 10 + 500);
}

TEST(LevelSummary, TheDissolveDarkensTheScreenInSquares)
{
    sequence_run run;
    BITMAP* shown = run.host.screen;
    clear_to_color(shown, makecol(200, 120, 40));
    srand(11);
    dissolve_screen();
    EXPECT_EQ(run.host.rests, 175);
    EXPECT_EQ(run.host.now_ms, 1750);
    EXPECT_EQ(run.host.frames_presented, 0) << "it darkens the screen itself";
    int untouched = 0, brighter = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            int c = getpixel(shown, x, y);
            untouched += c == makecol(200, 120, 40);
            brighter += getr(c) > 200 || getg(c) > 120 || getb(c) > 40;
        }
    EXPECT_EQ(brighter, 0);
    EXPECT_LT(untouched, 640 * 480 / 100) << "a few pixels by the right and bottom edges may be missed";
    // Squares are centred on points up to (635, 475): the last two columns
    // and rows are never reached (the screen is cleared after the dissolve).
    EXPECT_EQ(getpixel(shown, 639, 479), makecol(200, 120, 40));
}

TEST(Ending, ShowsTheLastWordsWaitsForAKeyAndLeavesNothingToContinue)
{
    sequence_run run;
    write_progress_file({ 11, 3, 9000 });   // what finishing level 10 wrote
    ending_sequence(run.g->back_buffer, run.g->game_font);
    EXPECT_EQ(file_bytes(progress_file), "");
    EXPECT_EQ(read_progress_file().level, 0);
    ASSERT_EQ(run.at_waits.size(), 3u) << "the paragraph, the goodnight and \"The End\" each wait for a key";
    EXPECT_EQ(lit_pixels(run.host.screen, 0, 0, 640, 480), 0) << "the curtain has closed";
    EXPECT_GT(run.host.now_ms, 1000 + 84 * 5);
}

TEST(Ending, TheParagraphIsOneBreakAndNoOtherMarkup)
{
    std::string text = ending_paragraph;
    EXPECT_EQ(text.size(), 458u);
    EXPECT_EQ(text.rfind("    As our hero drinks the final vial,", 0), 0u);
    EXPECT_NE(text.find("~~"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '~'), 2);
    EXPECT_EQ(text.find_first_of("<|\\>^"), std::string::npos);
    EXPECT_STREQ(ending_goodnight, "Goodnight, and sweet dreams...");
}

TEST(GameOver, StaysUntilAKeyOrFiveSeconds)
{
    struct wait_case {
        const char* what;
        int64_t key_at_ms;   // -1: no key
        int64_t gone_at_ms;
    } cases[] = { { "no key", -1, 5000 }, { "a key after 1.2 s", 1200, 1200 } };
    for (const wait_case& c : cases) {
        SCOPED_TRACE(c.what);
        sequence_run run;
        run.host.on_idle = nullptr;
        if (c.key_at_ms >= 0) script_key(run.host, c.key_at_ms, KEY_SPACE);
        clear_bitmap(run.g->back_buffer);
        game_over(run.g->back_buffer, run.g->game_font);
        EXPECT_NEAR(run.host.now_ms, c.gone_at_ms, 2);
        // One line in the middle of the screen: glyphs on rows around 240,
        // none above or below the line.
        int line_h = text_height(run.g->game_font);
        EXPECT_GT(lit_pixels(run.host.screen, 260, 240 - line_h, 380, 240 + line_h), 50);
        EXPECT_EQ(lit_pixels(run.host.screen, 0, 0, 640, 240 - line_h), 0);
        EXPECT_EQ(lit_pixels(run.host.screen, 0, 240 + line_h, 640, 480), 0);
    }
}
