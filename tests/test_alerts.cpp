// Alerts wait for keys without spinning, and the window's close button ends
// the program while an error message waits.
#include <gtest/gtest.h>

#include "base/alerts.h"
#include "base/headless_host.h"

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

TEST(Alerts, TheCloseButtonEndsAnErrorWithExitCodeOne)
{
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
