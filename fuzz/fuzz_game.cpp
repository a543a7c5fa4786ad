#include "fuzz_game.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "base/alerts.h"
#include "base/files.h"

void fuzz_start_allegro()
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "fuzzer: Allegro could not start\n");
        std::exit(1);
    }
    set_color_depth(32);
}

std::string fuzz_game_dir()
{
    const char* dir = std::getenv("TENVIALS_GAME_DIR");
    return dir ? dir : FUZZ_GAME_DIR;
}

std::string fuzz_game_file(const std::string& name)
{
    std::string path = fuzz_game_dir() + "/" + name, bytes;
    if (!read_whole_file(path, bytes)) {
        std::fprintf(stderr, "fuzzer: cannot read %s (set TENVIALS_GAME_DIR to the game folder)\n", path.c_str());
        std::exit(1);
    }
    return bytes;
}

static BITMAP* stand_in_picture(const std::string&)
{
    static BITMAP* b = create_bitmap(32, 32);
    return b;
}

void load_fuzz_catalogue(fuzz_catalogue& c)
{
    std::string sprlst = fuzz_game_file("sprlst"), tilelst = fuzz_game_file("tilelst");
    player_defaults(c.hero);
    tile_table_defaults(c.tiles);
    std::string err = build_sprite_catalogue(sprlst, stand_in_picture, c.bank, c.hero, c.kinds, c.tiles);
    if (err.empty()) err = check_catalogue(c.bank, c.tiles, c.kinds);
    if (!err.empty()) {
        std::fprintf(stderr, "fuzzer: %s\n", err.c_str());
        std::exit(1);
    }
    parse_tile_attributes(c.tiles, tilelst, sprlst);
}
