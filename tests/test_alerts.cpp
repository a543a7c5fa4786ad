// Alerts wait for keys without spinning, and the window's close button ends
// the program while an error message waits.
#include <gtest/gtest.h>

#include "base/alerts.h"
#include "base/headless_host.h"

// The key is scripted for 200 ms of host time, so the alert has to keep checking until then. The
// count of rests shows that the wait gave time away between checks.
TEST(Alerts, AWarningWaitsForOneKeyRestingBetweenChecks)
{
    headless_host host;
    install_headless_host(host);
    script_key(host, 200, KEY_SPACE);
    show_alert("Invalid door!");
    EXPECT_GE(host.now_ms, 200);
    EXPECT_GE(host.rests, 200) << "one rest of 1 ms per check";
    remove_headless_host(host);
}

// A message of two lines shows each on a row of its own, not one long row
// with the line end drawn as a glyph.
TEST(Alerts, EachLineOfAMessageHasARowOfItsOwn)
{
    headless_host host;
    install_headless_host(host);
    script_key(host, 10, KEY_SPACE);
    show_alert("Error loading sprite #3 from file \"Images/x.bmp\"\nsprlst line 4");
    auto lit = [&](int y0, int y1, int x1) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = 0; x < x1; x++) n += getpixel(host.screen, x, y) == makecol(255, 255, 255);
        return n;
    };
    int row = text_height(font) + 2, second_line_width = text_length(font, "sprlst line 4");
    EXPECT_GT(lit(row, 2 * row, second_line_width), 0) << "the second line is on the second row";
    EXPECT_EQ(lit(row, 2 * row, 640), lit(row, 2 * row, second_line_width)) << "and nothing else is";
    EXPECT_EQ(lit(0, row, 640), lit(0, row, text_length(font, "Error loading sprite #3 from file \"Images/x.bmp\"")));
    remove_headless_host(host);
}

TEST(Alerts, TheCloseButtonEndsAnErrorWithExitCodeOne)
{
    // An error waits for two keys. With keys 0 the close at 500 ms meets the first wait; with keys
    // 1 the key at 10 ms ends that one and the close meets the second.
    struct wait { int keys; const char* what; };
    for (wait w : { wait{ 0, "before the first key" }, wait{ 1, "before the second key" } }) {
        EXPECT_EXIT(
            {
                headless_host host;
                install_headless_host(host);
                if (w.keys) script_key(host, 10, KEY_SPACE);
                host.close_at_ms = 500;
                raise_error("Level data file \"x.dat\" is truncated");
            },
            testing::ExitedWithCode(1), "x.dat")
            << w.what;
    }
    // Without a close request, two keys lead to the same exit code 1.
    EXPECT_EXIT(
        {
            headless_host host;
            install_headless_host(host);
            script_key(host, 10, KEY_SPACE);
            script_key(host, 300, KEY_SPACE);
            raise_error("two keys");
        },
        testing::ExitedWithCode(1), "two keys");
}
