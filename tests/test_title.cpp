// The title menu driven by keys scripted in the headless host's virtual
// time, in a scratch folder with or without a progress file. The pointer is
// read off every frame the menu presents.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fixture.h"
#include "save/progress.h"
#include "screens/text.h"
#include "screens/title.h"
#include "base/headless_host.h"

namespace {

// The entry the pointer stands at on the screen, 0 when it is at none.
int pointer_on_screen(BITMAP* shown)
{
    BITMAP* pointer = load_artwork("pointer.bmp", 0);
    int found = 0;
    for (int entry = menu_new_game; entry <= menu_quit; entry++) {
        bool all = true;
        for (int y = 0; y < pointer->h && all; y++)
            for (int x = 0; x < pointer->w && all; x++) {
                int c = getpixel(pointer, x, y);
                // Mask-coloured pixels are skipped because the menu picture shows through there.
                // The first other pixel that differs ends both loops through all.
                if (c != bitmap_mask_color(pointer))
                    all = getpixel(shown, menu_pointer_x + x, menu_pointer_y(entry) + y) == c;
            }
        if (all) found = entry;
    }
    return found;
}

struct menu_run {
    scratch_folder folder;
    std::unique_ptr<game> g = fresh_game();
    headless_host host;
    std::vector<int> pointer;   // where the pointer stood in each menu frame
    int boxes = 0;              // how-to-play boxes that waited for a key
    int frames_seen = 0;
    int64_t box_since = -1;
    explicit menu_run(const std::string& progress)
    {
        if (progress != "-") {
            EXPECT_TRUE(write_bytes(progress_file, progress));
        }
        host.limit_ms = 60 * 1000;
        // The menu polls the keys right after presenting each of its frames;
        // so does the how-to-play box while it opens, and every frame of it
        // darkens the middle of one of its pages.
        BITMAP* picture = load_artwork("title_menu_small.bmp", 0);
        int box_x = 185 + 260 / 2;
        std::vector<int> box_ys;
        for (int page = 0; page < how_to_play_pages; page++) {
            std::string text = how_to_play_page(page, default_keys);
            box_ys.push_back(how_to_play_page_y(g->game_font, text) + measure_text_height(g->game_font, 260, text) / 2);
        }
        host.on_poll = [this, picture, box_x, box_ys](headless_host& h) {
            if (h.frames_presented == frames_seen) return;
            frames_seen = h.frames_presented;
            bool menu = true;
            for (int y : box_ys) menu = menu && getpixel(h.screen, box_x, y) == getpixel(picture, box_x, y);
            if (menu) pointer.push_back(pointer_on_screen(h.screen));
        };
        // Only the how-to-play box waits on the key buffer: ESC closes it a
        // moment after it is complete.
        host.on_idle = [this](headless_host& h) {
            if (box_since < 0) {
                box_since = h.now_ms;
                boxes++;
            } else if (h.now_ms >= box_since + 100) {
                press_key_now(h, KEY_ESC, 20);
                box_since = -1;
            }
        };
        install_headless_host(host);
        for (int k = 0; k < KEY_MAX; k++) key[k] = 0;
    }
    ~menu_run() { remove_headless_host(host); }
    // Presses keys 300 ms apart, each held 60 ms, from the given moment.
    void press(std::initializer_list<int> keys, int64_t from = 100)
    {
        for (int k : keys) {
            script_key(host, from, k, 60);
            from += 300;
        }
    }
    bool run() { return title_menu(g->back_buffer, g->game_font, g->player, g->joystick_map, g->keys); }
};

const std::string no_file = "-";
const std::string saved_game = progress_bytes({ 4, 3, 1500 });

}  // namespace

TEST(Title, ThePointerSkipsContinueWithoutASavedGameAndStopsAtTheEnds)
{
    const progress_record new_game = { 1, new_game_lives, 0 }, continued = { 4, 3, 1500 };
    struct menu_case {
        const char* what;
        std::string progress;   // the bytes of save3.dat, or no_file
        std::initializer_list<int> keys;
        // One entry for the first frame and one for each UP or DOWN, even one that cannot move.
        // Without a file UP keeps 1, DOWN passes over 2 to 3, the next gives 4 and another keeps
        // 4. Neither Enter key adds an entry.
        std::vector<int> pointer;
        progress_record chosen;
    } cases[] = {
        { "no progress file", no_file, { KEY_UP, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_UP, KEY_UP, KEY_ENTER },
          { 1, 1, 3, 4, 4, 3, 1 }, new_game },
        { "an empty progress file, as the ending leaves it", "", { KEY_DOWN, KEY_UP, KEY_ENTER }, { 1, 3, 1 }, new_game },
        { "a progress file of 8 bytes", saved_game.substr(0, 8), { KEY_DOWN, KEY_UP, KEY_ENTER }, { 1, 3, 1 }, new_game },
        { "a saved game", saved_game, { KEY_DOWN, KEY_DOWN, KEY_UP, KEY_ENTER }, { 1, 2, 3, 2 }, continued },
        { "a saved game, new game chosen", saved_game, { KEY_ENTER }, { 1 }, new_game },
        { "the keypad's Enter does not select", saved_game, { KEY_ENTER_PAD, KEY_DOWN, KEY_ENTER }, { 1, 2 }, continued },
        { "level 11 saved", progress_bytes({ 11, 3, 1500 }), { KEY_DOWN, KEY_UP, KEY_ENTER }, { 1, 3, 1 }, new_game },
        { "no lives saved", progress_bytes({ 4, 0, 1500 }), { KEY_DOWN, KEY_UP, KEY_ENTER }, { 1, 3, 1 }, new_game },
        { "100 lives saved", progress_bytes({ 4, 100, 1500 }), { KEY_DOWN, KEY_UP, KEY_ENTER }, { 1, 3, 1 }, new_game },
        { "a negative score saved", progress_bytes({ 4, 3, -1 }), { KEY_DOWN, KEY_UP, KEY_ENTER }, { 1, 3, 1 }, new_game },
        { "a score of 100000 saved", progress_bytes({ 4, 3, 100000 }), { KEY_DOWN, KEY_UP, KEY_ENTER }, { 1, 3, 1 },
          new_game },
    };
    for (const menu_case& k : cases) {
        SCOPED_TRACE(k.what);
        menu_run m(k.progress);
        m.press(k.keys);
        ASSERT_TRUE(m.run());
        EXPECT_EQ(m.pointer, k.pointer);
        EXPECT_EQ(m.g->player.level, k.chosen.level);
        EXPECT_EQ(m.g->player.lives, k.chosen.lives);
        EXPECT_EQ(m.g->player.score, k.chosen.score);
    }
}

TEST(Title, EnterHeldWhenTheMenuAppearsDoesNothingUntilPressedAgain)
{
    menu_run m(saved_game);
    // Held until 500 ms, so it is up again before DOWN at 800 and ENTER at 1100. Had it counted,
    // the menu would have ended on entry 1 with level 1.
    script_key(m.host, 0, KEY_ENTER, 500);
    m.press({ KEY_DOWN, KEY_ENTER }, 800);
    ASSERT_TRUE(m.run());
    EXPECT_EQ(m.pointer, (std::vector<int>{ 1, 2 }));
    EXPECT_EQ(m.g->player.level, 4) << "the held Enter did not start a new game";
}

TEST(Title, HowToPlayOpensItsPagesAndTheMenuComesBackWhenTheyClose)
{
    menu_run m(no_file);
    m.press({ KEY_DOWN, KEY_ENTER });
    m.press({ KEY_UP, KEY_ENTER }, 20000);
    ASSERT_TRUE(m.run());
    EXPECT_EQ(m.boxes, 3) << "the page of the hero's keys, the page of the rest, the page of the game's keys";
    // The menu shows as each page closes and when it is redrawn after them.
    EXPECT_EQ(m.pointer, (std::vector<int>{ 1, 3, 3, 3, 3, 3, 1 })) << "the menu is drawn again after the boxes";
    EXPECT_EQ(m.g->player.level, 1);
}

TEST(Title, HowToPlayNamesThePlayersKeysAndWarnsOfControlAltWhileBothAreBound)
{
    std::string first = how_to_play_page(0, default_keys);
    EXPECT_EQ(first, "|<How to play:<~~<LEFT ARROW<:\\Move left~<RIGHT ARROW<:\\Move right~<UP ARROW<:\\Enter door~"
                     "<CTRL<:\\Jump~<ALT<:\\Fire~<SPACEBAR<:\\Cartwheel~<ESC<:\\Quit")
        << "the game's own keys keep the page as it always was";
    const key_bindings mine = { { KEY_A, KEY_D, KEY_W, KEY_S, KEY_X, KEY_RCONTROL, KEY_C } };
    std::string all_default, all_mine;
    for (int page = 0; page < how_to_play_pages; page++) {
        all_default += how_to_play_page(page, default_keys);
        all_mine += how_to_play_page(page, mine);
    }
    for (const char* name : { "<A<:", "<D<:", "<W<:", "<S<:", "<X<:", "<RIGHT CTRL<, bombs", "<C<:", "or <X< closes" })
        EXPECT_NE(all_mine.find(name), std::string::npos) << name;
    for (const char* name : { "ARROW", "SPACEBAR", "<ALT<" }) EXPECT_EQ(all_mine.find(name), std::string::npos) << name;
    EXPECT_NE(all_default.find("CTRL+ALT"), std::string::npos) << "Control jumps and Alt fires";
    EXPECT_EQ(all_mine.find("CTRL+ALT"), std::string::npos) << "no Alt key is bound";
    EXPECT_NE(all_mine.find("<K<:"), std::string::npos) << "how to change them";
}

TEST(Title, KOpensTheKeySetUpAndThePlayersUpAndDownMoveThePointerAfterIt)
{
    menu_run m(no_file);
    // K, the seven keys, a key on the closing box; then S (down) twice and W
    // (up) twice back to New Game, and Enter.
    m.press({ KEY_K, KEY_A, KEY_D, KEY_W, KEY_S, KEY_X, KEY_Z, KEY_C, KEY_ENTER, KEY_S, KEY_S, KEY_W, KEY_W, KEY_ENTER });
    ASSERT_TRUE(m.run());
    const key_bindings chosen = { { KEY_A, KEY_D, KEY_W, KEY_S, KEY_X, KEY_Z, KEY_C } };
    EXPECT_EQ(keys_file_bytes(m.g->keys), keys_file_bytes(chosen));
    EXPECT_EQ(file_bytes(keys_file), keys_file_bytes(chosen));
    EXPECT_EQ(m.pointer, (std::vector<int>{ 1, 1, 3, 4, 3, 1 })) << "the menu again after the set-up, then S, S, W, W";
    EXPECT_EQ(m.g->player.level, 1);
}

TEST(Title, TheSticksAndButtonsOfTheJoystickDriveTheMenuToo)
{
    menu_run m(saved_game);
    // Each control i gets button i and no stick, so setting joy[0].button[control_cartwheel] below
    // works that control.
    for (int i = 0; i < joystick_binding_count; i++) m.g->joystick_map[i] = { -1, 0, -1, -1, i };
    m.g->joystick_map[control_down] = { 0, 0, 0, 1, 1 };   // stick 0 pushed down
    num_joysticks = 1;
    joy[0].num_buttons = 8;
    joy[0].num_sticks = 1;
    joy[0].stick[0].num_axis = 2;
    // Assigning on_poll replaces the constructor's hook, so that one is kept and called from the
    // new one; without it pointer would stay empty.
    auto watch_pointer = m.host.on_poll;
    m.host.on_poll = [&](headless_host& h) {
        // The stick and the button are down at the same moments as two keys from press(): 100 to
        // 160 ms and 400 to 460 ms.
        joy[0].stick[0].axis[1].d2 = h.now_ms >= 100 && h.now_ms < 160;
        joy[0].button[control_cartwheel].b = h.now_ms >= 400 && h.now_ms < 460;
        watch_pointer(h);
    };
    ASSERT_TRUE(m.run());
    EXPECT_EQ(m.pointer, (std::vector<int>{ 1, 2 }));
    EXPECT_EQ(m.g->player.level, 4);
    // The joystick count is global and would carry over into later tests.
    num_joysticks = 0;
}

TEST(Title, TheQuitEntryAndTheCloseButtonEndTheGameWithExitCode0)
{
    {
        menu_run m(no_file);
        m.press({ KEY_DOWN, KEY_DOWN, KEY_ENTER });
        // EXPECT_EXIT runs the menu in a child process, so its exit does not end the test program.
        // Without a saved game the two DOWNs go to 3 and then 4, the quit entry.
        EXPECT_EXIT(m.run(), testing::ExitedWithCode(0), "");
    }
    {
        menu_run m(no_file);
        m.host.close_at_ms = 500;
        EXPECT_EXIT(m.run(), testing::ExitedWithCode(0), "");
    }
}

TEST(Title, EachLabelOfTheMenuPictureSitsOnThePointersMiddleRow)
{
    auto g = fresh_game();   // loads the artwork
    BITMAP* picture = load_artwork("title_menu_small.bmp", 0);
    BITMAP* pointer = load_artwork("pointer.bmp", 0);
    const int white = makecol(255, 255, 255), label_x = menu_pointer_x + pointer->w;
    for (int entry = menu_new_game; entry <= menu_quit; entry++) {
        // The starting values lie outside the search, so the first white pixel replaces both; a
        // bottom still at -1 means none was found.
        int middle = menu_pointer_y(entry) + pointer->h / 2, top = 480, bottom = -1;
        for (int y = middle - 10; y < middle + 10; y++)
            for (int x = label_x; x < label_x + 200; x++)
                if (getpixel(picture, x, y) == white) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(bottom, 0) << "entry " << entry << " has no label right of the pointer";
        EXPECT_GT(top, middle - 10) << "entry " << entry << " runs into the one above";
        EXPECT_LT(bottom, middle + 10) << "entry " << entry << " runs into the one below";
        // The caps (the top part of the label) are centred on the middle row.
        EXPECT_NEAR(top + 4, middle, 1) << "entry " << entry;
    }
}
