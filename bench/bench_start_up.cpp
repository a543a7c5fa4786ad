// What start-up costs before the title menu, without a window: the artwork
// datafile checked and opened, and the sprite catalogue built from it (which
// reads the sprites' pictures; the backgrounds wait for their levels).
#include <allegro.h>
#include <benchmark/benchmark.h>

#include "assets/sprites.h"
#include "benchmarks.h"
#include "fixture.h"
#include "measure.h"

static void start_up_data_benchmark(benchmark::State& state)
{
    std::string list = file_bytes("sprlst");
    std::vector<double> loads;
    for (auto _ : state) {
        double t0 = thread_cpu_us();
        // Opening again frees the last round's pictures.
        load_artwork("artwork.dat", -1);
        auto g = std::make_unique<game>();
        game_defaults(*g, 640, 480);
        std::string err = build_sprite_catalogue(
            list, [](const std::string& path) { return load_artwork(path, 0); }, g->sprite_bank, g->player,
            g->enemy_kinds, g->tile_table);
        loads.push_back(thread_cpu_us() - t0);
        if (!err.empty()) state.SkipWithError(err.c_str());
        for (RLE_SPRITE* s : g->sprite_bank.rle)
            if (s) destroy_rle_sprite(s);
    }
    state.counters["median_ms"] = median(loads) / 1000.0;
}

void register_start_up_benchmarks()
{
    // Three iterations give three samples, and median picks the second smallest.
    benchmark::RegisterBenchmark("BM_start_up_data", start_up_data_benchmark)->Iterations(3)
        ->Unit(benchmark::kMillisecond);
}
