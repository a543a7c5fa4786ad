#include "fuzz_game.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "app/main_loop.h"
#include "assets/datafile_check.h"
#include "base/alerts.h"
#include "base/files.h"
#include "base/host.h"
#include "level/camera.h"
#include "level/level.h"
#include "panel/panel.h"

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
    // Created on the first call and returned for every path, so all catalogue entries are built
    // from one 32 by 32 bitmap.
    static BITMAP* b = create_bitmap(32, 32);
    return b;
}

void load_fuzz_catalogue(fuzz_catalogue& c)
{
    std::string sprlst = fuzz_game_file("sprlst"), tilelst = fuzz_game_file("tilelst");
    player_defaults(c.hero);
    tile_table_defaults(c.tiles);
    std::string err = build_sprite_catalogue(sprlst, stand_in_picture, c.bank, c.hero, c.kinds, c.tiles);
    // Checked only after a successful build, so the first error is the one reported.
    if (err.empty()) err = check_catalogue(c.bank, c.tiles, c.kinds);
    if (!err.empty()) {
        std::fprintf(stderr, "fuzzer: %s\n", err.c_str());
        std::exit(1);
    }
    parse_tile_attributes(c.tiles, tilelst, sprlst);
}

void fuzz_open_artwork()
{
    load_artwork(fuzz_game_dir() + "/artwork.dat", -1);
}

void fuzz_start_play(fuzz_play& f, const fuzz_catalogue& c)
{
    f.catalogue = &c;
    f.level_bytes = fuzz_game_file("Levels/level1.dat");
    f.g = std::make_unique<game>();
    game& g = *f.g;
    game_defaults(g, 640, 480);
    g.back_buffer = create_bitmap(640, 480);
    g.status_panel = create_bitmap(640, 95);
    g.level_background = create_bitmap(960, 720);
    clear_bitmap(g.level_background);
    // The boxes of talk blocks and checkpoints met in play are drawn with it.
    std::string err;
    g.game_font = load_checked_font(fuzz_game_dir() + "/font.dat", err);
    if (!g.game_font) {
        std::fprintf(stderr, "fuzzer: %s\n", err.c_str());
        std::exit(1);
    }
    f.host.on_idle = [](headless_host& h) { press_key_now(h, KEY_ENTER, 20); };
    install_headless_host(f.host);
    host_ops quiet = current_host();
    quiet.present = [](BITMAP*) {};
    set_host(quiet);
    fuzz_restart_level(f);
}

void fuzz_restart_level(fuzz_play& f)
{
    game& g = *f.g;
    const fuzz_catalogue& c = *f.catalogue;
    if (g.level_map.width != 0) free_level_map(g.level_map);
    std::string err = parse_level_data(f.level_bytes, "Levels/level1.dat", g.level_map, 1);
    if (!err.empty()) {
        std::fprintf(stderr, "fuzzer: %s\n", err.c_str());
        std::exit(1);
    }
    g.sprite_bank = c.bank;
    g.tile_table = c.tiles;
    for (int k = 0; k < enemy_kind_count; k++) g.enemy_kinds[k] = c.kinds[k];
    g.player = c.hero;
    g.player.level = 1;
    g.controls = controls_record{};
    g.bumped_block = bumped_block_record{};
    g.door_count = 0;
    g.tick_count = 0;
    for (enemy_record& e : g.enemies) e.active = 0;
    for (effect_record& e : g.effects) e.active = 0;
    clear_panel(g.status_panel, g.panel_content);
    place_player_at_start(g.level_map, g.player, g.camera, g.tile_table);
    g.player.health = g.player.max_health;
    speed_counter = 0;
    reset_headless_host(f.host);
}

void fuzz_run_ticks(fuzz_play& f, int n)
{
    game& g = *f.g;
    for (int t = 0; t < n && g.player.health > 0 && g.player.level_done != -1; t++) {
        if (!run_tick(g)) break;
        g.tick_count += 1;
    }
}
