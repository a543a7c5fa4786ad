// The game's benchmarks, one set per level that has a recorded run:
//   BM_run_tick/levelN   every tick of the recorded run, timed alone
//   BM_frame/levelN      the busiest window of the run composed, against a
//                        full-screen blit of the same depth
//   BM_frame_cold/levelN the same with a 5 ms rest before every sample
//   BM_load_level/levelN load_level of the level again and again
// and BM_load_artwork, the pictures read as the game reads them at start-up.
// Run from the game folder; --depth 16 or 32 (default 32) picks the colour
// depth; --instructions makes the drawing benchmarks compose a fixed number
// of frames for callgrind; --figures FILE also writes every counter as a
// line "benchmark counter value" for bench/run, which sums them up against
// the goals.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "assets/sprites.h"
#include "benchmarks.h"
#include "fixture.h"
#include "replay.h"

// The console report, and every counter kept for --figures.
class figures_reporter : public benchmark::ConsoleReporter {
public:
    std::string lines;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            std::string name = r.run_name.function_name;
            for (const auto& [counter, value] : r.counters)
                lines += name + " " + counter + " " + std::to_string(value.value) + "\n";
        }
    }
};

static std::string figures_file;

// Takes "--depth N", "--instructions" and "--figures FILE" out of the arguments.
static int own_arguments(int& argc, char** argv)
{
    int depth = 32, kept = 1;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--depth") == 0 && i + 1 < argc) depth = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--figures") == 0 && i + 1 < argc) figures_file = argv[++i];
        else if (std::strcmp(argv[i], "--instructions") == 0) counting_instructions = true;
        else argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return depth;
}

int main(int argc, char** argv)
{
    int depth = own_arguments(argc, argv);
    if (depth != 16 && depth != 32) {
        std::fprintf(stderr, "tenvials_bench: --depth is 16 or 32\n");
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 2;
    set_color_depth(depth);
    benchmark::Initialize(&argc, argv);
    // Checkpoints and the vial write save files: they go to a scratch folder.
    scratch_folder scratch;
    static std::vector<recorded_run> runs = recorded_runs();
    if (runs.empty()) {
        std::fprintf(stderr, "tenvials_bench: no level has a recorded run\n");
        return 2;
    }
    // Every level reads its background as the game does: from the artwork
    // file, opened after the data the tests' fixtures lend is loaded.
    fresh_game();
    load_artwork("artwork.dat", -1);
    for (const recorded_run& r : runs) register_level_benchmarks(r);
    register_capacity_benchmarks();
    register_start_up_benchmarks();
    figures_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (figures_file.empty()) return 0;
    FILE* f = std::fopen(figures_file.c_str(), "w");
    if (!f || std::fputs(reporter.lines.c_str(), f) < 0 || std::fclose(f) != 0) {
        std::fprintf(stderr, "tenvials_bench: could not write %s\n", figures_file.c_str());
        return 2;
    }
    return 0;
}
