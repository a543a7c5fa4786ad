// Any bytes as "artwork.dat" (first byte even) or "font.dat" (odd): the
// check refuses them, or Allegro loads them without harm.
#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "assets/datafile_check.h"

static std::string scratch_path()
{
    // The process id keeps fuzzers running side by side from overwriting each other's file.
    return "/tmp/fuzz_datafile." + std::to_string(getpid()) + ".dat";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A static initialiser runs once per process, so Allegro starts on the first input only; the
    // comma expression sets the depth after a successful start.
    static bool up = install_allegro(SYSTEM_NONE, &errno, atexit) == 0 && (set_color_depth(32), true);
    (void)up;
    // An empty input has no byte to choose the kind by.
    if (size < 1) return 0;
    datafile_use use = data[0] % 2 ? datafile_font : datafile_pictures;
    std::string bytes((const char*)data + 1, size - 1);
    if (!check_datafile(bytes, "fuzz.dat", use).empty()) return 0;
    static const std::string path = scratch_path();
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    // Closing flushes the bytes, which the loaders then read back by path.
    std::fclose(f);
    std::string err;
    if (use == datafile_font) {
        FONT* font = load_checked_font(path, err);
        // Freed after every input, so a long run does not accumulate loaded fonts.
        if (font) destroy_font(font);
    } else {
        DATAFILE* d = load_checked_datafile(path, use, err);
        if (d) unload_datafile(d);
    }
    return 0;
}
