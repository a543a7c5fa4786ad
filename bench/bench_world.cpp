// How long one frame of play takes to compose, and one level load.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>

#include "fixture.h"
#include "level/level.h"
#include "render/world.h"

static void BM_draw_world_level1(benchmark::State& state)
{
    auto g = fresh_game();
    load_level(1, *g);
    for (auto _ : state) {
        // The clock steps once per frame and wraps from 1859 to 0, so successive frames are drawn
        // at different clock values.
        g->tile_table.tile_clock = (g->tile_table.tile_clock + 1) % 1860;
        draw_world(*g);
    }
}
BENCHMARK(BM_draw_world_level1)->Unit(benchmark::kMicrosecond);

// Every load goes into the same game, so from the second on it replaces a level already there.
static void BM_load_level1(benchmark::State& state)
{
    auto g = fresh_game();
    for (auto _ : state) load_level(1, *g);
}
BENCHMARK(BM_load_level1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 2;
    // create_bitmap uses the current depth, so this precedes the benchmarks.
    set_color_depth(32);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
