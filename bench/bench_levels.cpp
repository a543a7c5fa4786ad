// The per-level benchmarks: run_tick along the recorded run, the busiest
// frame against a full-screen blit, and load_level.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <map>

#include "assets/sprites.h"
#include "benchmarks.h"
#include "fixture.h"
#include "level/level.h"
#include "measure.h"
#include "render/world.h"
#include "base/view.h"

bool counting_instructions = false;

// Every tick of the run timed alone. A replay is deterministic, so tick i is
// the same work in every replay: its time is the least of all replays, which
// drops what other processes cost it on a shared machine.
static void run_tick_benchmark(benchmark::State& state, const recorded_run* run)
{
    std::vector<double> best;
    for (auto _ : state) {
        run_replay r(*run);
        size_t i = 0;
        while (r.running()) {
            r.prepare_tick();
            double t0 = now_us();
            r.run_one_tick();
            double t = now_us() - t0;
            if (i == best.size()) best.push_back(t);
            else if (t < best[i]) best[i] = t;
            i++;
        }
    }
    state.counters["ticks"] = (double)best.size();
    state.counters["median_us"] = median(best);
    state.counters["p99_us"] = percentile(best, 0.99);
    state.counters["max_us"] = percentile(best, 1.0);
}

// The tick after which the most enemies and effects are alive (the first
// such tick).
static int busiest_tick(const recorded_run& run, int& busy)
{
    static std::map<int, std::pair<int, int>> known;
    auto it = known.find(run.level);
    if (it != known.end()) {
        busy = it->second.second;
        return it->second.first;
    }
    run_replay r(run);
    int best = 0;
    busy = -1;
    while (r.running()) {
        r.prepare_tick();
        r.run_one_tick();
        if (busy_count(*r.g) > busy) {
            busy = busy_count(*r.g);
            best = r.tick - 1;
        }
    }
    known[run.level] = { best, busy };
    return best;
}

// Kept apart so that callgrind can count each (--toggle-collect).
__attribute__((noinline)) void compose_frame(game& g)
{
    render_world(g);
}

__attribute__((noinline)) void reference_blit(BITMAP* source, BITMAP* back_buffer)
{
    blit(source, back_buffer, 0, 0, 0, 0, view_w(), view_h());
}

constexpr int frame_blocks = 40;
constexpr int frames_per_block = 25;
constexpr int cold_samples = 100;

// Blocks of frames and blocks of blits, alternately; or with cold caches one
// frame and one blit, each after a 5 ms rest, as the game rests after
// every frame.
void measure_frames(benchmark::State& state, game& g, bool cold)
{
    BITMAP* source = create_bitmap(view_w(), view_h());
    clear_to_color(source, makecol(40, 80, 120));
    std::vector<double> frames, blits;
    for (auto _ : state) {
        if (counting_instructions) {
            for (int i = 0; i < counted_frames; i++) compose_frame(g);
            for (int i = 0; i < counted_frames; i++) reference_blit(source, g.back_buffer);
            continue;
        }
        int samples = cold ? cold_samples : frame_blocks;
        int each = cold ? 1 : frames_per_block;
        for (int s = 0; s < samples; s++) {
            if (cold) rest_5ms();
            double t0 = thread_cpu_us();
            for (int i = 0; i < each; i++) compose_frame(g);
            frames.push_back((thread_cpu_us() - t0) / each);
            if (cold) rest_5ms();
            t0 = thread_cpu_us();
            for (int i = 0; i < each; i++) reference_blit(source, g.back_buffer);
            blits.push_back((thread_cpu_us() - t0) / each);
        }
    }
    destroy_bitmap(source);
    if (counting_instructions) return;
    state.counters["frame_us"] = median(frames);
    state.counters["blit_us"] = median(blits);
    state.counters["ratio"] = median(frames) / median(blits);
}

// The window of the run's busiest tick.
static void frame_benchmark(benchmark::State& state, const recorded_run* run, bool cold)
{
    int busy = 0;
    int tick = busiest_tick(*run, busy);
    run_replay r(*run);
    r.play_to(tick + 1);
    update_drawn_window(*r.g);
    state.counters["tick"] = tick;
    state.counters["busy"] = busy;
    measure_frames(state, *r.g, cold);
}

constexpr int load_samples = 40;

// Each sample loads the level as the game loads it after another level: the
// artwork is opened as the game opens it (bench_main.cpp), so that the load
// reads its background from the file (the last sample's is freed first,
// untimed).
static void load_level_benchmark(benchmark::State& state, const recorded_run* run)
{
    auto g = fresh_game();
    std::vector<double> loads;
    for (auto _ : state) {
        for (int s = 0; s < load_samples; s++) {
            release_artwork(g->level_background);
            g->level_background = nullptr;
            free_backdrop(g->backdrop);
            double t0 = thread_cpu_us();
            load_level(run->level, *g);
            loads.push_back(thread_cpu_us() - t0);
        }
    }
    state.counters["median_ms"] = median(loads) / 1000.0;
}

void register_level_benchmarks(const recorded_run& run)
{
    std::string n = "/level" + std::to_string(run.level);
    benchmark::RegisterBenchmark(("BM_run_tick" + n).c_str(), run_tick_benchmark, &run)->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_frame" + n).c_str(), frame_benchmark, &run, false)->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_frame_cold" + n).c_str(), frame_benchmark, &run, true)->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_load_level" + n).c_str(), load_level_benchmark, &run)->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}
