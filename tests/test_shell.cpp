// The shell's own drawing: the checkerboard reveal at the start of a life.
#include <gtest/gtest.h>

#include "bitmap_compare.h"
#include "app/main_loop.h"

TEST(Shell, RevealShowsTheWholeBackBufferAndResetsTheTickCredit)
{
    BITMAP* back = create_bitmap(640, 480);
    // Red never exceeds 250, so no pixel equals the white the fake screen starts with, and a cell
    // left out by both passes shows up as a difference.
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) putpixel(back, x, y, makecol(x % 251, y % 241, (x + y) % 239 + 1));
    BITMAP* fake_screen = create_bitmap(640, 480);
    clear_to_color(fake_screen, makecol(255, 255, 255));
    BITMAP* real_screen = screen;
    screen = fake_screen;
    // A credit other than 0, so that the check below sees the reset.
    speed_counter = 50;
    reveal_frame(back);
    screen = real_screen;
    EXPECT_EQ(first_difference(fake_screen, back), "") << "both passes together reveal every 40 x 40 cell";
    EXPECT_EQ(speed_counter, 0);
    destroy_bitmap(back);
    destroy_bitmap(fake_screen);
}
