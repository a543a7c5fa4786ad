// Every headless test runs with Allegro brought up without a display: memory
// bitmaps, datafiles and fonts work, and key[] is a plain array.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 2;
    set_color_depth(32);
    return RUN_ALL_TESTS();
}
