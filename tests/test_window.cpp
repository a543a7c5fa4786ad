// The window's size: which whole factor fits which desktop, where the picture
// goes on a whole screen, F10's cycle, and "window.cfg" byte for byte with
// every kind of damage counting as no choice made.
#include <gtest/gtest.h>

#include "base/window_size.h"
#include "fixture.h"

namespace {

TEST(Window, TheFirstFactorIsTheLargestWhoseWindowFitsWithRoomForFrameAndPanels)
{
    struct fit_case {
        const char* what;
        screen_area usable;
        bool panels_known;
        int factor;
    } cases[] = {
        { "1920 x 1080, panels unknown", { 0, 0, 1920, 1080 }, false, 2 },
        { "1920 x 1080 less a 40-pixel panel", { 0, 40, 1920, 1040 }, true, 2 },
        { "4K", { 0, 0, 3840, 2160 }, false, 4 },
        { "2560 x 1440 less a panel: 3 x would be 1440 high", { 0, 0, 2560, 1400 }, true, 2 },
        { "1366 x 768", { 0, 0, 1366, 768 }, true, 1 },
        { "800 x 600", { 0, 0, 800, 600 }, false, 1 },
        { "smaller than the picture", { 0, 0, 320, 200 }, false, 1 },
        { "exactly 2 x with its frame", { 0, 0, 1280 + frame_room_w, 960 + frame_room_h }, true, 2 },
        { "a pixel short of it", { 0, 0, 1280 + frame_room_w, 960 + frame_room_h - 1 }, true, 1 },
        { "the same without known panels", { 0, 0, 1280 + frame_room_w, 960 + frame_room_h }, false, 1 },
        { "a wall of screens", { 0, 0, 30000, 20000 }, false, largest_window_factor },
    };
    for (const fit_case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(window_factor_fitting(c.usable, c.panels_known), c.factor);
    }
}

TEST(Window, AWholeScreenShowsThePictureCentredAtTheLargestFactorThatFits)
{
    struct place_case {
        int w, h;
        picture_place place;
    } cases[] = {
        { 1920, 1080, { 2, 320, 60, 1280, 960 } },
        { 3840, 2160, { 4, 640, 120, 2560, 1920 } },
        { 2560, 1440, { 3, 320, 0, 1920, 1440 } },
        { 1366, 768, { 1, 363, 144, 640, 480 } },
        { 1280, 960, { 2, 0, 0, 1280, 960 } },   // a 2 x window is filled
        { 640, 480, { 1, 0, 0, 640, 480 } },
        { 1279, 959, { 1, 319, 239, 640, 480 } },
    };
    for (const place_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        picture_place p = place_picture(c.w, c.h);
        EXPECT_EQ(p.factor, c.place.factor);
        EXPECT_EQ(p.x, c.place.x);
        EXPECT_EQ(p.y, c.place.y);
        EXPECT_EQ(p.w, c.place.w);
        EXPECT_EQ(p.h, c.place.h);
    }
}

TEST(Window, F10GoesUpToTheLargestFactorThatFitsThenBackTo1)
{
    int k = 1;
    std::vector<int> seen;
    for (int i = 0; i < 4; i++) seen.push_back(k = next_window_factor(k, 3));
    EXPECT_EQ(seen, (std::vector<int>{ 2, 3, 1, 2 }));
    EXPECT_EQ(next_window_factor(1, 1), 1) << "a small desktop keeps 1 x";
    EXPECT_EQ(next_window_factor(4, 2), 1) << "a factor the desktop no longer holds";
    // The kept factor opens the window unless it no longer fits; no choice
    // kept opens it as large as fits.
    EXPECT_EQ(opening_factor(true, { 3, 0 }, 4), 3);
    EXPECT_EQ(opening_factor(true, { 3, 0 }, 2), 2);
    EXPECT_EQ(opening_factor(false, { 3, 0 }, 2), 2);
}

TEST(Window, TheFileKeepsFactorAndFullscreenAndADamagedOneCountsAsNoChoice)
{
    scratch_folder folder;
    window_choice c = { 0, 0 };
    EXPECT_FALSE(read_window_choice(c)) << "no file";
    ASSERT_TRUE(write_window_choice({ 3, -1 }));
    EXPECT_EQ(file_bytes(window_file), std::string("\x03\0\0\0\xff\xff\xff\xff", 8));
    ASSERT_TRUE(read_window_choice(c));
    EXPECT_EQ(c.factor, 3);
    EXPECT_EQ(c.fullscreen, -1);

    const std::string two_windowed("\x02\0\0\0\0\0\0\0", 8);
    struct damage_case {
        const char* what;
        std::string bytes;
    } damaged[] = {
        { "empty", "" },
        { "short", two_windowed.substr(0, 7) },
        { "long", two_windowed + '\0' },
        { "garbage", "window!!" },
        { "factor 0", std::string("\0\0\0\0\0\0\0\0", 8) },
        { "factor -1", std::string("\xff\xff\xff\xff\0\0\0\0", 8) },
        { "factor 17", std::string("\x11\0\0\0\0\0\0\0", 8) },
        { "fullscreen flag 1", std::string("\x02\0\0\0\x01\0\0\0", 8) },
        { "fullscreen flag 0xff", std::string("\x02\0\0\0\xff\0\0\0", 8) },
    };
    for (const damage_case& d : damaged) {
        SCOPED_TRACE(d.what);
        ASSERT_TRUE(write_bytes(window_file, d.bytes));
        window_choice kept = { 5, 0 };
        EXPECT_FALSE(read_window_choice(kept));
        EXPECT_EQ(kept.factor, 5) << "a damaged file leaves the choice alone";
    }
    ASSERT_TRUE(write_bytes(window_file, std::string("\x10\0\0\0\0\0\0\0", 8)));
    EXPECT_TRUE(read_window_choice(c)) << "16 x is the largest a file may ask for";
    EXPECT_EQ(c.factor, 16);
}

}  // namespace
