// Any bytes as the checkpoint file (save1.dat) of level 1: a refusal, or the
// hero put on the checkpoint and the status panel drawn with what he carried
// there, as a restore after a death does.
#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_game.h"
#include "level/camera.h"
#include "level/level.h"
#include "panel/panel.h"
#include "save/snapshot.h"

static fuzz_catalogue catalogue;
static level_map_record level_one;
static BITMAP* status_panel;
static panel_content_record panel_content;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_start_allegro();
    load_fuzz_catalogue(catalogue);
    std::string err = parse_level_data(fuzz_game_file("Levels/level1.dat"), "level1.dat", level_one, 1);
    if (!err.empty()) {
        std::fprintf(stderr, "fuzz_checkpoint: %s\n", err.c_str());
        std::exit(1);
    }
    status_panel = create_bitmap(640, 95);
    clear_panel(status_panel, panel_content);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    checkpoint_record c{};
    if (!parse_checkpoint(std::string((const char*)data, size), c)) return 0;
    if (!check_checkpoint(c, 1, level_one).empty()) return 0;
    // The map is shared by every run: the emptied marker cell is put back.
    int32_t marker = level_one.rows[c.row][c.col];
    player_record p = catalogue.hero;
    camera_record cam{};
    camera_defaults(cam, 640, 480);
    int mask = put_hero_on_checkpoint(c, level_one, catalogue.tiles, p, cam);
    redraw_panel(mask, status_panel, panel_content, catalogue.bank.rle, p, cam, catalogue.tiles);
    level_one.rows[c.row][c.col] = marker;
    return 0;
}
