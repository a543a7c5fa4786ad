// Any bytes as a level data file (or the map image a checkpoint writes in
// the same layout), checked against the game's real sprite catalogue: a
// clean refusal, or a map whose cells and start marker pass and on which the
// hero is placed.
#include <cstdint>
#include <string>

#include "fuzz_game.h"
#include "level/camera.h"
#include "level/level.h"

static fuzz_catalogue catalogue;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_start_allegro();
    load_fuzz_catalogue(catalogue);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    level_map_record m{};
    if (!parse_level_data(std::string((const char*)data, size), "fuzz.dat", m).empty()) return 0;
    if (check_level_cells(m, catalogue.bank, catalogue.tiles, "fuzz.dat").empty() &&
        check_start_marker(m, catalogue.tiles, "fuzz.dat").empty()) {
        static tile_table_record t;
        t = catalogue.tiles;
        player_record p = catalogue.hero;
        camera_record cam{};
        camera_defaults(cam, 640, 480);
        place_player_at_start(m, p, cam, t);
    }
    free_level_map(m);
    return 0;
}
