// Any bytes as the checkpoint file (save1.dat) of level 1: a refusal, or the
// hero put on the checkpoint and the status panel drawn with what he carried
// there, as a restore after a death does; then, when the byte after the
// file's 448 is odd, a locked wooden door built where he stands and taken
// with the keys he brought back, and a few ticks of play.
#include <allegro.h>

#include <cstdint>
#include <string>

#include "app/requests.h"
#include "fuzz_game.h"
#include "level/camera.h"
#include "level/doors.h"
#include "level/level.h"
#include "panel/panel.h"
#include "save/snapshot.h"

static fuzz_catalogue catalogue;
static fuzz_play play;
constexpr int ticks_played = 8;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_start_allegro();
    load_fuzz_catalogue(catalogue);
    fuzz_start_play(play, catalogue);
    return 0;
}

// The door's four quarters where the hero stands, locked, leading back to
// where he stands.
static void lock_door_here(game& g)
{
    const player_record& p = g.player;
    for (int k = 0; k < 4; k++)
        if (!in_map(g.level_map, p.col + k % 2, p.row + k / 2)) return;
    for (int k = 0; k < 4; k++) g.level_map.rows[p.row + k / 2][p.col + k % 2] = g.tile_table.roles.door_wooden_locked + k;
    g.doors[0] = { p.col, p.row, 0, p.col, p.row };
    g.door_count = 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    checkpoint_record c{};
    if (!parse_checkpoint(std::string((const char*)data, size), c)) return 0;
    fuzz_restart_level(play);
    game& g = *play.g;
    if (!check_checkpoint(c, 1, g.level_map).empty()) return 0;
    player_record& p = g.player;
    redraw_panel(g, put_hero_on_checkpoint(c, g.level_map, g.tile_table, p, g.camera));
    // A life starts as the lives loop starts it.
    p.health = p.max_health;
    p.weapon = weapon_none;
    if (size > (size_t)checkpoint_size && (data[checkpoint_size] & 1)) {
        lock_door_here(g);
        p.on_ground = -1;
        p.facing = facing_back;
        ask_for_door(g);
        run_requests(g);
    }
    fuzz_run_ticks(play, ticks_played);
    return 0;
}
