// What start-up costs before the title menu, without a window: the artwork
// datafile checked and loaded, and the sprite catalogue built from it.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include "assets/datafile_check.h"
#include "assets/sprites.h"
#include "benchmarks.h"
#include "fixture.h"
#include "measure.h"

static void start_up_data_benchmark(benchmark::State& state)
{
    // Read once before the loop, so no sample includes reading the sprite list.
    std::string list = file_bytes("sprlst");
    std::vector<double> loads;
    for (auto _ : state) {
        double t0 = thread_cpu_us();
        std::string err;
        DATAFILE* d = load_checked_datafile("artwork.dat", datafile_pictures, err);
        if (!d) {
            state.SkipWithError(err.c_str());
            return;
        }
        // The picture callback below passes load_artwork only a path, so the datafile is installed
        // before the catalogue is built.
        set_artwork_datafile(d);
        auto g = std::make_unique<game>();
        game_defaults(*g, 640, 480);
        err = build_sprite_catalogue(
            list, [](const std::string& path) { return load_artwork(path, 0); }, g->sprite_bank, g->player,
            g->enemy_kinds, g->tile_table);
        // The sample ends before the clean-up, so it covers the check, the load and the build but
        // not the freeing.
        loads.push_back(thread_cpu_us() - t0);
        if (!err.empty()) state.SkipWithError(err.c_str());
        // Slots without a sprite are null; the rest are freed here so that iterations do not pile
        // up sprites.
        for (RLE_SPRITE* s : g->sprite_bank.rle)
            if (s) destroy_rle_sprite(s);
        // Cleared before the datafile is freed, so the installed pointer does not dangle.
        set_artwork_datafile(nullptr);
        unload_datafile(d);
    }
    state.counters["median_ms"] = median(loads) / 1000.0;
}

void register_start_up_benchmarks()
{
    // Three iterations give three samples, and median picks the second smallest.
    benchmark::RegisterBenchmark("BM_start_up_data", start_up_data_benchmark)->Iterations(3)
        ->Unit(benchmark::kMillisecond);
}
