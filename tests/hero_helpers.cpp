#include "hero_helpers.h"

#include "level/camera.h"
#include "player/cell_step.h"
#include "player/probe.h"
#include "app/main_loop.h"
#include "app/requests.h"

const std::map<char, std::string>& hero_legend()
{
    static const std::map<char, std::string> legend = {
        { '#', "meadow fill.bmp" },
        { '=', "meadow platform.bmp" },
        { 'I', "ice block.bmp" },
        { '>', "conveyor right middle 1.bmp" },
        { '<', "conveyor left middle 4.bmp" },
        { '~', "water 1.bmp" },
        { 'w', "water middle.bmp" },
        { 'R', "rope.bmp" },
        { 'L', "lava 1.bmp" },
        { 'M', "lava 2.bmp" },
        { 'E', "electricity 1 left.bmp" },
        { 'A', "spikes up.bmp" },
        { 'V', "spikes down.bmp" },
        { '(', "spikes left.bmp" },
        { ')', "spikes right.bmp" },
        { 'u', "spring up 1.bmp" },
        { 'd', "spring down 1.bmp" },
        { 'l', "spring left 1.bmp" },
        { 'r', "spring right 1.bmp" },
        { 'C', "cannon base.bmp" },
        { 'K', "checkpoint.bmp" },
        { 'i', "icicle.bmp" },
        { 'X', "crate 1.bmp" },
        { 'b', "bananas 1.bmp" },
        { 'o', "air bubble 1.bmp" },
        { 'f', "waterfall 1.bmp" },
        { 'S', "switch block blue.bmp" },
        { 'O', "dotted outline blue.bmp" },
        { 'F', "filled block blue.bmp" },
        { 'G', "filled block green.bmp" },
        { 'T', "talkblock.bmp" },
        { 'Z', "antidote.bmp" },
    };
    return legend;
}

int32_t legend_cell(char c)
{
    // The legend has no entry for '.', so it is answered here. For another unknown character at
    // throws, which stops the test.
    if (c == '.') return sprite_index("empty space.bmp");
    return sprite_index(hero_legend().at(c));
}

std::unique_ptr<game> hero_game(const std::vector<std::string>& rows, int col, int row, double x_off, double y_off)
{
    std::unique_ptr<game> g = fresh_game();
    set_map(*g, rows, hero_legend());
    player_record& p = g->player;
    p.col = col;
    p.row = row;
    p.x_off = x_off;
    p.y_off = y_off;
    p.vx = p.vy = 0.0;
    p.facing = 2;
    p.saved_facing = 0;
    p.health = p.max_health;
    p.oxygen = p.max_oxygen;
    g->tile_table.tile_clock = 0;
    // The camera is centred from the map and the hero's position, so both must be set first.
    center_camera(g->level_map, p, g->camera);
    // key is global, so keys left held by earlier code in the same process would otherwise steer
    // this hero.
    release_all_keys();
    return g;
}

void release_all_keys()
{
    for (int i = 0; i < KEY_MAX; i++) key[i] = 0;
}

void hold_keys(std::initializer_list<int> codes)
{
    // Clearing first makes codes the full set of held keys; an empty list holds none.
    release_all_keys();
    for (int c : codes) key[c] = 1;
}

void tick_with(game& g, std::initializer_list<int> codes)
{
    hold_keys(codes);
    // Credit is spent by run_frames, not by run_tick, so it is set rather than added to, and
    // repeated calls do not pile it up.
    speed_counter = 1;
    run_tick(g);
    release_all_keys();
}

void probe_and_step(game& g)
{
    load_body(g.body, 0, 0, g.controls, g.player, g.enemies, g.enemy_kinds, g.effects);
    probe_cells(g.body, g.level_map, g.tile_table, g.contacts);
    player_cell_step(g);
    run_requests(g);
}

double hero_x(const game& g)
{
    // The fraction is kept: column 3 with offset 4.5 gives 100.5.
    return g.player.col * 32 + g.player.x_off;
}

double hero_y(const game& g)
{
    return g.player.row * 32 + g.player.y_off;
}
