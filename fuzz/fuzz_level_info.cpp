// Any bytes as a level information file: a refusal, or what it says put into
// level 1 as a level load does (the enemy kinds' values, the messages, the
// doors with their "Invalid door!" warnings), its background looked up in
// the real artwork, and a few ticks of play with an enemy of every kind
// placed beside the hero, the first where he stands, so that the values
// meet the arithmetic of play: their moves, stomps and hurts.
#include <cstdint>
#include <string>

#include "assets/sprites.h"
#include "enemies/placement.h"
#include "fuzz_game.h"
#include "level/camera.h"
#include "level/doors.h"
#include "level/level.h"
#include "base/view.h"

static fuzz_catalogue catalogue;
static fuzz_play play;
constexpr int ticks_played = 12;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_start_allegro();
    fuzz_open_artwork();
    load_fuzz_catalogue(catalogue);
    fuzz_start_play(play, catalogue);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static level_info info;
    info = level_info{};
    if (!parse_level_info(std::string((const char*)data, size), "fuzz.inf", info).empty()) return 0;
    artwork_has("Levels/" + info.background);
    fuzz_restart_level(play);
    game& g = *play.g;
    apply_level_info(info, g);
    for (int k = 0; k < g.door_count; k++) door_fits_map(g.doors[k], g.level_map, g.tile_table);
    player_record& p = g.player;
    for (int k = 0; k < enemy_kind_count; k++) {
        int32_t col = p.col + k, row = p.row + 1;
        if (in_map(g.level_map, col, row)) g.level_map.rows[row][col] = g.tile_table.roles.enemy_first_sprite[k];
    }
    const camera_record& cam = g.camera;
    place_enemies_in_rect(cam.col, cam.row, cam.col + view_w() / 32, cam.row + view_h() / 32, g);
    fuzz_run_ticks(play, ticks_played);
    return 0;
}
