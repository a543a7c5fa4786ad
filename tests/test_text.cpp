// Text boxes laid out on memory bitmaps with the game font, and their
// opening, typing and waiting driven through the headless host.
#include <gtest/gtest.h>

#include <vector>

#include "bitmap_compare.h"
#include "fixture.h"
#include "screens/text.h"
#include "base/headless_host.h"

namespace {

struct text_bench {
    std::unique_ptr<game> g = fresh_game();
    FONT* f = g->game_font;
    BITMAP* page = create_bitmap(640, 480);
    headless_host host;
    text_bench()
    {
        // A backdrop with every channel well above the darkening, so the box
        // shows exactly where it is.
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++) putpixel(page, x, y, makecol(100 + x % 100, 100 + y % 100, 150));
        install_headless_host(host);
    }
    ~text_bench()
    {
        remove_headless_host(host);
        destroy_bitmap(page);
    }
    int w(const char* s) const { return text_length(f, s); }
    int th() const { return text_height(f); }
};

// Where one glyph of a laid-out text must land.
struct placed {
    const char* glyph;
    int x, y;
    bool bold;
};

// The box's own picture: the backdrop darkened over width x height, then the
// glyphs where the rules put them.
BITMAP* expected_box(const text_bench& b, int x, int y, int width, int height, const std::vector<placed>& glyphs)
{
    BITMAP* e = create_bitmap(640, 480);
    blit(b.page, e, 0, 0, 0, 0, 640, 480);
    darken_rect(e, x, y, x + width - 1, y + height - 1, 70);
    for (const placed& p : glyphs) draw_outlined_glyph(e, b.f, p.x, p.y, p.glyph, p.bold);
    return e;
}

// Draws the text in a box on a copy of the backdrop and answers where it
// first differs from the box composed by the rules ("" when it does not).
std::string laid_out_difference(const text_bench& b, int x, int y, int width, const std::string& text, int height,
                                const std::vector<placed>& glyphs)
{
    BITMAP* drawn = create_bitmap(640, 480);
    blit(b.page, drawn, 0, 0, 0, 0, 640, 480);
    show_text_box(drawn, b.f, x, y, width, false, false, text);
    BITMAP* want = expected_box(b, x, y, width, height, glyphs);
    std::string d = first_difference(drawn, want);
    if (d.empty() && !(d = first_difference(b.host.screen, want)).empty()) d += " on the screen";
    destroy_bitmap(drawn);
    destroy_bitmap(want);
    return d;
}

// Runs of one glyph, so that line breaks are easy to work out.
std::string repeat(char c, int n)
{
    return std::string(n, c);
}

}  // namespace

TEST(Text, MarkupPlacesEveryGlyphAndTheBoxHeightFollowsItsOwnCount)
{
    text_bench b;
    const int x = 100, y = 50, width = 200, tx = x + 10, ty = y + 8;
    const int line = b.th() + 3, one_line = b.th() + 18;
    const int a = b.w("a"), bb = b.w("b"), c = b.w("c"), lead = b.w("`");
    const int right_of_bc = x + width - 10 - (bb + c) - 1;
    // The leaders run from after the label while another still fits short
    // of the value.
    std::vector<placed> leader_line = { { "a", tx, ty, false } };
    int pos = tx + a;
    for (; pos + lead < right_of_bc; pos += lead) leader_line.push_back({ "`", pos, ty, false });
    leader_line.push_back({ "b", pos, ty, false });
    leader_line.push_back({ "c", pos + bb, ty, false });
    ASSERT_GT(leader_line.size(), 10u) << "a short label leaves room for many leaders";

    struct layout_case {
        const char* what;
        std::string text;
        int height;
        std::vector<placed> glyphs;
    } cases[] = {
        { "a break, and two in a row leave an empty line", "ab~c~~a", one_line + 3 * line,
          { { "a", tx, ty, false }, { "b", tx + a, ty, false }, { "c", tx, ty + line, false },
            { "a", tx, ty + 3 * line, false } } },
        { "a break at the very start leaves the first line empty", "~a", one_line + line,
          { { "a", tx, ty + line, false } } },
        { "bold widens each glyph by one pixel and ends at the next <", "<ab<c", one_line,
          { { "a", tx, ty, true }, { "b", tx + a + 1, ty, true }, { "c", tx + a + 1 + bb + 1, ty, false } } },
        { "| centres the rest of the line", "|bc~a", one_line + line,
          { { "b", x + width / 2 - (bb + c) / 2, ty, false }, { "c", x + width / 2 - (bb + c) / 2 + bb, ty, false },
            { "a", tx, ty + line, false } } },
        { "\\ ends the rest of the line 11 pixels inside the right edge", "a\\bc", one_line,
          { { "a", tx, ty, false }, { "b", right_of_bc, ty, false }, { "c", right_of_bc + bb, ty, false } } },
        { "> fills the gap with leaders", "a>bc", one_line, leader_line },
    };
    for (const layout_case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(measure_text_height(b.f, width, k.text), k.height);
        EXPECT_EQ(laid_out_difference(b, x, y, width, k.text, k.height, k.glyphs), "");
    }
}

TEST(Text, WordsWrapWholeAndAWordWiderThanTheLineBreaksUntilItsRestFits)
{
    text_bench b;
    const int m = b.w("m"), tx = 10, ty = 8, line = b.th() + 3;
    // Room for three and a half m between the margins.
    const int width = 21 + 3 * m + m / 2;
    struct wrap_case {
        const char* what;
        std::string text;
        int width;
        std::vector<placed> glyphs;
    } cases[] = {
        // After "mm " the next word no longer fits: it starts the next line.
        { "a word that does not fit goes to the next line", "mm mm", width,
          { { "m", tx, ty, false }, { "m", tx + m, ty, false }, { " ", tx + 2 * m, ty, false },
            { "m", tx, ty + line, false }, { "m", tx + m, ty + line, false } } },
        // Eight m: after each glyph the rest of the word is measured, so the
        // line breaks after every glyph until the last three fit together.
        { "a word wider than the line", repeat('m', 8), width,
          { { "m", tx, ty, false }, { "m", tx, ty + line, false }, { "m", tx, ty + 2 * line, false },
            { "m", tx, ty + 3 * line, false }, { "m", tx, ty + 4 * line, false }, { "m", tx, ty + 5 * line, false },
            { "m", tx + m, ty + 5 * line, false }, { "m", tx + 2 * m, ty + 5 * line, false } } },
        // Not even one m fits: the line breaks at the '<', which then does
        // nothing else, so the m stays plain.
        { "< at a line break does not toggle bold", "<m", 21 + m - 1, { { "m", tx, ty + line, false } } },
    };
    for (const wrap_case& k : cases) {
        SCOPED_TRACE(k.what);
        int height = measure_text_height(b.f, k.width, k.text);
        EXPECT_EQ(laid_out_difference(b, 0, 0, k.width, k.text, height, k.glyphs), "");
    }
}

TEST(Text, MeasuresFollowTheirOwnRules)
{
    text_bench b;
    const int a = b.w("a"), m = b.w("m"), th = b.th();
    // measure_run: bold adds one per glyph, < adds nothing, it stops at the
    // stop character and at ~ \ |, and > counts as a glyph.
    EXPECT_EQ(measure_run("am m", 0, b.f, ' '), a + m);
    EXPECT_EQ(measure_run("<am<m", 0, b.f, '~'), a + 1 + m + 1 + m);
    EXPECT_EQ(measure_run("xam~m", 1, b.f, ' '), a + m);
    EXPECT_EQ(measure_run("a\\m", 0, b.f, '~'), a);
    EXPECT_EQ(measure_run("a|m", 0, b.f, '~'), a);
    EXPECT_EQ(measure_run("a>m", 0, b.f, '~'), a + b.w(">") + m);
    EXPECT_EQ(measure_run("am", 2, b.f, '~'), 0);
    // measure_text_height counts markup characters as glyphs and breaks at
    // width - 10: a line of m's one pixel short of the limit stays one line
    // until a '<' is added to it.
    int width = 10 + 4 * m + 10;
    EXPECT_EQ(measure_text_height(b.f, width, "mmmm"), th + 18);
    EXPECT_EQ(measure_text_height(b.f, width, "mmmmm"), th + 18 + th + 3);
    EXPECT_EQ(measure_text_height(b.f, width, "<mmmm"), th + 18 + th + 3) << "the '<' is measured";
    EXPECT_EQ(measure_text_height(b.f, width, "mm~"), th + 18 + th + 3) << "a closing break counts a line";
}

TEST(Text, ShortMessagesAreAsWideAsTheirFirstWordAndCentred)
{
    text_bench b;
    struct short_case {
        const char* text;
        int first_word;
        int lines;
    } cases[] = {
        { "Saving...", b.w("Saving..."), 1 },
        { "Game Over!", b.w("Game"), 2 },
    };
    for (const short_case& k : cases) {
        SCOPED_TRACE(k.text);
        BITMAP* drawn = create_bitmap(640, 480);
        clear_to_color(drawn, makecol(200, 200, 200));
        show_short_message(drawn, b.f, k.text);
        int width = k.first_word + 21, height = b.th() + 18 + (k.lines - 1) * (b.th() + 3);
        EXPECT_EQ(measure_text_height(b.f, width, k.text), height);
        int x = 320 - width / 2, y = 240 - height / 2;
        // The corners of the darkened box, and the pixels just outside them.
        EXPECT_EQ(getpixel(drawn, x, y), makecol(130, 130, 130));
        EXPECT_EQ(getpixel(drawn, x + width - 1, y + height - 1), makecol(130, 130, 130));
        EXPECT_EQ(getpixel(drawn, x - 1, y), makecol(200, 200, 200));
        EXPECT_EQ(getpixel(drawn, x + width, y + height - 1), makecol(200, 200, 200));
        EXPECT_EQ(getpixel(drawn, x, y + height), makecol(200, 200, 200));
        destroy_bitmap(drawn);
    }
}

TEST(Text, DarkeningStopsAtZeroAndTakesItsCornersInAnyOrder)
{
    BITMAP* bmp = create_bitmap(4, 4);
    clear_to_color(bmp, makecol(100, 50, 200));
    darken_rect(bmp, 2, 2, 1, 0, 70);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++) {
            bool inside = x >= 1 && x <= 2 && y <= 2;
            EXPECT_EQ(getpixel(bmp, x, y), inside ? makecol(30, 0, 130) : makecol(100, 50, 200)) << x << "," << y;
        }
    // A rectangle reaching past the bitmap darkens what lies inside.
    darken_rect(bmp, -5, -5, 9, 9, 70);
    EXPECT_EQ(getpixel(bmp, 3, 3), makecol(30, 0, 130));
    destroy_bitmap(bmp);
}

TEST(Text, OutlinedGlyphsAreWhiteInsideAGreyRimAndBoldDoublesTheFace)
{
    text_bench b;
    const int white = makecol(255, 255, 255), grey = makecol(80, 80, 80), black = makecol(0, 0, 0);
    for (bool bold : { false, true }) {
        SCOPED_TRACE(bold ? "bold" : "plain");
        BITMAP* plain = create_bitmap(40, 30);
        BITMAP* drawn = create_bitmap(40, 30);
        clear_to_color(plain, black);
        clear_to_color(drawn, black);
        textout_ex(plain, b.f, "W", 10, 10, white, -1);
        draw_outlined_glyph(drawn, b.f, 10, 10, "W", bold);
        int faces = 0;
        for (int y = 0; y < 30; y++)
            for (int x = 0; x < 40; x++) {
                bool face = getpixel(plain, x, y) == white || (bold && x > 0 && getpixel(plain, x - 1, y) == white);
                faces += face;
                EXPECT_EQ(getpixel(drawn, x, y) == white, face) << x << "," << y;
                // Every face pixel is enclosed: its eight neighbours are
                // face or rim.
                if (!face) continue;
                for (int dy = -1; dy <= 1; dy++)
                    for (int dx = -1; dx <= 1; dx++) {
                        int n = getpixel(drawn, x + dx, y + dy);
                        EXPECT_TRUE(n == white || n == grey) << x + dx << "," << y + dy;
                    }
            }
        EXPECT_GT(faces, 10);
        destroy_bitmap(plain);
        destroy_bitmap(drawn);
    }
}

TEST(Text, TypingShowsEachGlyph13MsApartAndLeadersAlwaysTakeTheirTime)
{
    text_bench b;
    BITMAP* drawn = create_bitmap(640, 480);
    show_text_box(drawn, b.f, 0, 0, 300, false, true, "<ab c~d");
    EXPECT_EQ(b.host.now_ms, 5 * 13) << "four glyphs and a space, no markup";
    EXPECT_EQ(b.host.frames_presented, 5) << "typed boxes are shown glyph by glyph and not again at the end";

    b.host.now_ms = 0;
    b.host.frames_presented = 0;
    const int width = 200, lead = b.w("`");
    int right = width - 10 - b.w("b") - 1, leaders = 0;
    for (int pos = 10 + b.w("a"); pos + lead < right; pos += lead) leaders++;
    show_text_box(drawn, b.f, 0, 0, width, false, false, "a>b");
    EXPECT_EQ(b.host.now_ms, 13 * leaders) << "an untyped box still shows its leaders one by one";
    EXPECT_EQ(b.host.frames_presented, leaders + 1);
    destroy_bitmap(drawn);
}

TEST(Text, AnAnimatedBoxOpensWaitsForAKeyAndPutsBackWhatWasBeneath)
{
    const std::string how_to = "|<How to play:<~~<LEFT ARROW<:\\Move left~<ESC<:\\Quit";
    for (bool hurry : { false, true }) {
        SCOPED_TRACE(hurry ? "SPACE held while it opens" : "no key while it opens");
        text_bench b;
        BITMAP* drawn = create_bitmap(640, 480);
        blit(b.page, drawn, 0, 0, 0, 0, 640, 480);
        if (hurry) script_key(b.host, 0, KEY_SPACE, 1000);
        int64_t waited_from = -1;
        b.host.on_idle = [&](headless_host& h) {
            if (waited_from < 0) waited_from = h.now_ms;
            if (h.now_ms >= waited_from + 300) press_key_now(h, KEY_ENTER);
        };
        show_text_box(drawn, b.f, 185, 292, 260, true, false, how_to);
        // 260 pixels open in steps of 13: twenty steps of 10 ms, or of 3 ms
        // with SPACE held.
        EXPECT_EQ(waited_from, hurry ? 60 : 200);
        EXPECT_EQ(first_difference(drawn, b.page), "") << "closing puts back the picture beneath";
        EXPECT_EQ(first_difference(b.host.screen, b.page), "") << "and shows it";
        EXPECT_TRUE(b.host.buffer.size() == 1 && b.host.buffer.front() >> 8 == KEY_ENTER)
            << "the key that closed the box stays in the buffer";
        // Closing takes twenty more steps of 10 ms.
        EXPECT_EQ(b.host.now_ms, waited_from + 300 + 200);
        destroy_bitmap(drawn);
    }
}

TEST(Text, TheRegisteredJoysticksJumpFireOrCartwheelButtonClosesABox)
{
    text_bench b;
    joystick_binding map[joystick_binding_count] = {};
    for (int i = 0; i < joystick_binding_count; i++) map[i] = { -1, 0, -1, -1, i };
    register_text_joystick(map);
    num_joysticks = 1;
    joy[0].num_buttons = 8;
    b.host.on_idle = [&](headless_host& h) {
        if (h.now_ms >= 250) joy[0].button[control_fire].b = 1;
    };
    show_text_box(b.page, b.f, 10, 10, 100, true, false, "Hello");
    EXPECT_GE(b.host.now_ms, 250);
    EXPECT_LT(b.host.now_ms, 500) << "the fire button closed the box";
    num_joysticks = 0;
    joy[0].button[control_fire].b = 0;
}

TEST(Text, TheJumpFireAndCartwheelKeysCloseABoxAndAreLetGoBeforePlayGoesOn)
{
    // The box (200 ms to open, 200 to close) waits; the key comes at 400 and
    // is held 600 ms: the box closes at once and returns once it is let go,
    // so the press does not jump, fire or cartwheel as well. The jump and
    // fire keys are modifiers and never reach the key buffer.
    for (int k : { KEY_LCONTROL, KEY_ALT, KEY_SPACE }) {
        SCOPED_TRACE(k);
        text_bench b;
        script_key(b.host, 400, k, 600);
        int64_t closed_at = -1;
        b.host.on_idle = [&](headless_host& h) {
            if (closed_at < 0 && h.now_ms > 400) closed_at = h.now_ms;
        };
        BITMAP* drawn = create_bitmap(640, 480);
        blit(b.page, drawn, 0, 0, 0, 0, 640, 480);
        show_text_box(drawn, b.f, 10, 10, 100, true, false, "Hello");
        EXPECT_GE(b.host.now_ms, 1000) << "returned only when the key was let go";
        EXPECT_LT(b.host.now_ms, 1020);
        EXPECT_EQ(first_difference(b.host.screen, b.page), "") << "the box was shut while the key was held";
        EXPECT_EQ(b.host.buffer.size(), k == KEY_SPACE ? 1u : 0u);
        destroy_bitmap(drawn);
    }
    // An Enter that closes the box while the jump key is still held from
    // before (the jump that bumped the block) does not wait for that key.
    text_bench b;
    script_key(b.host, 0, KEY_LCONTROL, 5000);
    script_key(b.host, 400, KEY_ENTER, 50);
    show_text_box(b.page, b.f, 10, 10, 100, true, false, "Hello");
    EXPECT_LT(b.host.now_ms, 700);
}

TEST(Text, TheCloseButtonEndsAWaitingBoxWithExitCode0)
{
    text_bench b;
    b.host.close_at_ms = 1000;
    EXPECT_EXIT(show_text_box(b.page, b.f, 10, 10, 100, true, true, "Hello"), testing::ExitedWithCode(0), "");
}

TEST(Text, AKeyStillHeldFromBeforeDoesNotCloseABoxButAFreshPressDoes)
{
    // RIGHT is held from before the box opens and the keyboard repeats it;
    // the box (200 ms to open, 200 to close) waits for ENTER.
    struct held_case {
        const char* name;
        int right_ms, enter_at;
    } cases[] = {
        { "RIGHT let go at 1000, ENTER at 1500", 1000, 1500 },
        { "RIGHT held throughout, ENTER at 800", 5000, 800 },
    };
    for (const held_case& c : cases) {
        SCOPED_TRACE(c.name);
        text_bench b;
        script_key(b.host, 0, KEY_RIGHT, c.right_ms);
        script_key(b.host, c.enter_at, KEY_ENTER, 100);
        b.host.on_idle = [](headless_host& h) {
            if (key[KEY_RIGHT]) h.buffer.push_back(KEY_RIGHT << 8);
        };
        show_text_box(b.page, b.f, 10, 10, 100, true, false, "Hello");
        EXPECT_GE(b.host.now_ms, c.enter_at + 200) << "closed only by the fresh key";
        EXPECT_LT(b.host.now_ms, c.enter_at + 220);
        EXPECT_TRUE(b.host.buffer.size() == 1 && b.host.buffer.front() >> 8 == KEY_ENTER)
            << "the repeats of the held key are dropped";
    }
}

TEST(Text, TheLineEndAMessageKeepsFromItsFileShowsNothing)
{
    // A talk block's text ends with the line end of its line in the level
    // information file; the box looks as if it were not there.
    text_bench b;
    for (const char* end : { "\n", "\r\n" }) {
        SCOPED_TRACE(end[0] == '\r' ? "CR LF" : "LF");
        BITMAP* plain = create_bitmap(640, 480);
        BITMAP* ended = create_bitmap(640, 480);
        blit(b.page, plain, 0, 0, 0, 0, 640, 480);
        blit(b.page, ended, 0, 0, 0, 0, 640, 480);
        show_text_box(plain, b.f, 10, 10, 120, false, false, "|<Hi!<~Hello there, Sir.");
        show_text_box(ended, b.f, 10, 10, 120, false, false, std::string("|<Hi!<~Hello there, Sir.") + end);
        EXPECT_EQ(first_difference(ended, plain), "");
        destroy_bitmap(plain);
        destroy_bitmap(ended);
    }
}
