// tenvials_runner: plays a level without a window, tick by tick, from a key
// script, and reports where the hero ended up.
//
// Run it from the game folder (the one holding artwork.dat, sprlst, tilelst
// and Levels/):
//
//   tenvials_runner --level N [--seed S] [--script FILE] [--ticks T] [--trace]
//                   [--frames-every K --frames-dir DIR] [--depth 16|32]
//
// The key script is plain text, one range of held keys per line:
//
//   # comment lines and blank lines are skipped
//   <from_tick> <to_tick> KEY [KEY ...]
//
// Ticks count from 0; both ends of the range are included. A key is held in
// a tick when any line's range covers it. Key names: LEFT RIGHT UP DOWN
// LCONTROL (jump) ALT (fire) SPACE (cartwheel) P J F2 ESC. ESC is only
// pressed when a script says so (and then ends the run, as in the game).
//
// The run stops when the hero's health is gone, when the level is done or
// after T ticks (default 1000). It prints the hero's state after every tick
// with --trace:
//
//   tick col row x_off y_off vx vy flags health
//
// and at the end the same after the word "end", followed by the number of
// enemies placed during the run.
//
// flags lists the hero's set flags by letter: g on ground, f falling,
// j jumping, i on ice, w in water, c in cannon, k climbing, a at climbable,
// r cartwheel, v level done (the vial's summary sets health 0). With --frames-every K the world is drawn every K ticks (and
// at tick 0) and saved as DIR/frame_NNNNN.bmp, at 32 bits per pixel or the
// --depth given.
//
// With --sounds FILE every sound the run asked for is written to FILE at the
// end, one a line: the tick, the virtual time and the sound ("tick 645 ms 6140
// effect stomp_2.wav", "music world1.mus", "pause_music", "mute", ...).
//
// With --tolerance the recorded run's every input (one key's unbroken hold)
// is shifted alone, earlier and later, to find how much a player's timing
// may be off before the hero dies near it (tolerance.h, README.md).
//
// The game draws about one frame per tick, and drawing places the enemies
// that come into view and makes waterfalls splash; the runner does the same
// once before every tick, whether or not it saves a picture. Sequences that
// would wait for the player (pause, text boxes) run on the headless host and
// get Enter at once. A checkpoint and the level's goal write the save files,
// as in the game: into a scratch folder of the runner's own, removed at the
// end, or into the folder --save-dir names, never where a player keeps his.
//
//   tenvials_runner --replay FILE
//
// plays a recording of a life the game played (src/app/recording.h) exactly
// as it was played, and says whether it ended as recorded; --record FILE
// with --level records a scripted run as such a life (README.md).
#include <allegro.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

#include "assets/sprites.h"
#include "assets/tiles.h"
#include "level/level.h"
#include "render/world.h"
#include "base/alerts.h"
#include "base/files.h"
#include "base/game.h"
#include "save/progress.h"
#include "screens/title.h"
#include "base/headless_host.h"
#include "sound/catalogue.h"
#include "app/main_loop.h"
#include "app/recording.h"
#include "app/replay.h"
#include "base/view.h"
#include "key_script.h"
#include "tolerance.h"

// A soak's recorded runs play to their ends: none is near this long.
constexpr int soak_tick_limit = 60000;
// The game's tick timer runs 105 times a second (for the windows in ms).
constexpr int game_ticks_per_second = 105;
// A timing search gives each shifted play this long beyond the recorded
// run's end before counting it as lost.
constexpr int tolerance_extra_ticks = 1500;

struct runner_options {
    int level = 1;
    unsigned seed = 12345;
    std::string script;
    int ticks = 1000;
    int frames_every = 0;
    int depth = 32;
    std::string frames_dir;
    bool trace = false;
    std::string game_scripts;   // --game DIR: a whole game from the title menu
    std::string soak_scripts;   // --soak DIR: every recorded run, many rounds
    std::string title_frame;    // --title-frame FILE: the title menu's picture
    std::string sounds;         // --sounds FILE: the log of the sounds asked for
    std::string replay;         // --replay FILE: a recorded life of the game
    std::string record;         // --record FILE: the level played as a life of the game, recorded
    std::string replay_bytes;
    int rounds = 100;
    std::string save_dir;       // --save-dir DIR: where the save files go
    bool tolerance = false;   // --tolerance: every input of the script shifted alone
    int max_shift = 30;
    int near_ticks = 210;
    int shift_input = 0;      // --shift I:D: input I of the script (as the timing table numbers it) moved by D ticks
    int shift_by = 0;
};

[[noreturn]] static void usage_error(const std::string& message)
{
    std::fprintf(stderr, "tenvials_runner: %s\n", message.c_str());
    std::fprintf(stderr, "usage: tenvials_runner --level N [--seed S] [--script FILE] [--ticks T] [--trace] "
                         "[--frames-every K --frames-dir DIR] [--depth 16|32] [--save-dir DIR] [--shift I:D] [--sounds FILE]\n"
                         "       tenvials_runner --tolerance --level N --script FILE [--max-shift M] [--near T]\n"
                         "       tenvials_runner --replay FILE [--trace] [--frames-every K --frames-dir DIR] "
                         "[--depth 16|32]\n"
                         "       tenvials_runner --level N --script FILE --record FILE [--seed S] [--ticks T]\n");
    std::exit(2);
}

static int number_argument(const char* option, const char* text, int low)
{
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < low || v > 100000000) usage_error(format_text("bad value \"%s\" for %s", text, option));
    return (int)v;
}

static runner_options read_options(int argc, char** argv)
{
    runner_options o;
    bool ticks_given = false;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--trace" || a == "--tolerance") {
            (a == "--trace" ? o.trace : o.tolerance) = true;
            continue;
        }
        if (i + 1 >= argc) usage_error("missing value after " + a);
        const char* v = argv[++i];
        if (a == "--level") o.level = number_argument("--level", v, 1);
        else if (a == "--seed") o.seed = (unsigned)number_argument("--seed", v, 0);
        else if (a == "--script") o.script = v;
        else if (a == "--ticks") {
            o.ticks = number_argument("--ticks", v, 0);
            ticks_given = true;
        }
        else if (a == "--frames-every") o.frames_every = number_argument("--frames-every", v, 1);
        else if (a == "--frames-dir") o.frames_dir = v;
        else if (a == "--game") o.game_scripts = v;
        else if (a == "--depth") o.depth = number_argument("--depth", v, 16);
        else if (a == "--soak") o.soak_scripts = v;
        else if (a == "--title-frame") o.title_frame = v;
        else if (a == "--sounds") o.sounds = v;
        else if (a == "--rounds") o.rounds = number_argument("--rounds", v, 1);
        else if (a == "--save-dir") o.save_dir = v;
        else if (a == "--replay") o.replay = v;
        else if (a == "--record") o.record = v;
        else if (a == "--max-shift") o.max_shift = number_argument("--max-shift", v, 1);
        else if (a == "--near") o.near_ticks = number_argument("--near", v, 0);
        else if (a == "--shift") {
            char* end = nullptr;
            long input = std::strtol(v, &end, 10);
            long by = *end == ':' ? std::strtol(end + 1, &end, 10) : 0;
            if (input < 1 || input > 100000000 || *end || by < -100000000 || by > 100000000 || !std::strchr(v, ':'))
                usage_error(format_text("bad value \"%s\" for --shift (INPUT:TICKS, as 25:-8)", v));
            o.shift_input = (int)input;
            o.shift_by = (int)by;
        }
        else usage_error("unknown option " + a);
    }
    if (o.frames_every > 0 && o.frames_dir.empty()) usage_error("--frames-every needs --frames-dir");
    if (o.depth != 16 && o.depth != 32) usage_error("--depth is 16 or 32");
    if (!o.soak_scripts.empty() && !ticks_given) o.ticks = soak_tick_limit;
    if (o.tolerance && o.script.empty()) usage_error("--tolerance needs --script");
    if (o.tolerance && !ticks_given) o.ticks = soak_tick_limit;
    return o;
}

// The data the game opens by relative paths from its working folder.
constexpr const char* data_entries[] = { "artwork.dat", "font.dat", "sprlst", "tilelst", "sound.dat", "Levels" };

// The scratch folder the run plays in when no --save-dir is given.
static std::string scratch_dir;

// Empties the scratch folder (links and the files the game wrote, none of
// them followed) and removes it.
static void remove_scratch_dir()
{
    if (scratch_dir.empty()) return;
    if (DIR* d = opendir(scratch_dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                unlink((scratch_dir + "/" + e->d_name).c_str());
        closedir(d);
    }
    rmdir(scratch_dir.c_str());
}

// A path given relative to the folder the runner was started in, made
// absolute so that it still names the same file after the move.
static void anchor(std::string& path, const std::string& start)
{
    if (!path.empty() && path[0] != '/') path = start + "/" + path;
}

// Moves the run into the folder that takes the save files: --save-dir's, or
// a new scratch folder removed at exit. The data of the start folder is
// linked into it where it has no entry of that name (an entry it has, file or
// link, is left as it is), so a run started in the game folder plays that
// folder's data while a player's saves are never written over.
static void enter_save_dir(runner_options& o)
{
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) usage_error("cannot tell the working folder");
    std::string start = cwd, dir = o.save_dir;
    anchor(o.frames_dir, start);
    anchor(o.game_scripts, start);
    anchor(o.sounds, start);
    anchor(o.soak_scripts, start);
    if (dir.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/tenvials-runner.XXXXXX";
        if (!mkdtemp(pattern.data())) usage_error("cannot make a scratch folder in " + pattern);
        dir = scratch_dir = pattern;
        std::atexit(remove_scratch_dir);
    }
    struct stat st;
    for (const char* entry : data_entries) {
        std::string here = dir + "/" + entry, there = start + "/" + entry;
        if (lstat(here.c_str(), &st) == 0 || lstat(there.c_str(), &st) != 0) continue;
        if (symlink(there.c_str(), here.c_str()) != 0)
            usage_error(format_text("cannot link %s into \"%s\": %s", entry, dir.c_str(), std::strerror(errno)));
    }
    if (chdir(dir.c_str()) != 0) usage_error(format_text("cannot enter \"%s\": %s", dir.c_str(), std::strerror(errno)));
}

// With placed >= 0 the line ends with the number of enemies placed.
static void print_state(int tick, const player_record& p, int placed = -1)
{
    std::printf("%d %s", tick, hero_state_text(p).c_str());
    if (placed >= 0) std::printf(" %d", placed);
    std::printf("\n");
}

static int live_enemies(const game& g)
{
    int n = 0;
    for (const enemy_record& e : g.enemies) n += e.active == -1;
    return n;
}

static void save_frame(game& g, const std::string& dir, int tick)
{
    draw_world(g);
    std::string path = format_text("%s/frame_%05d.bmp", dir.c_str(), tick);
    if (save_bitmap(path.c_str(), g.back_buffer, nullptr) != 0)
        std::fprintf(stderr, "tenvials_runner: could not write %s\n", path.c_str());
}

static void bring_up_allegro(game& g, int depth)
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "tenvials_runner: Allegro could not start\n");
        std::exit(1);
    }
    set_color_depth(depth);
    game_defaults(g, requested_w, requested_h);
    g.back_buffer = create_bitmap(requested_w, requested_h);
    g.status_panel = create_bitmap(requested_w, 95);
    if (!g.back_buffer || !g.status_panel) {
        std::fprintf(stderr, "tenvials_runner: could not create the back buffer\n");
        std::exit(1);
    }
    clear_bitmap(g.back_buffer);
}

// --sounds: the headless host's log of the sounds, written when the run ends.
static const headless_host* sound_log_host = nullptr;
static std::string sound_log_path;

static void write_sound_log()
{
    if (!sound_log_host) return;
    std::string out;
    for (const logged_sound& s : sound_log_host->sounds) {
        out += format_text("tick %d ms %lld ", (int)s.tick, (long long)s.at_ms);
        switch (s.call) {
        case sound_call::effect:
            out += format_text("effect %s", s.id >= 0 && s.id < effect_count ? effect_table[s.id].name : "?");
            break;
        case sound_call::music:
            out += format_text("music %s", s.id >= 0 && s.id < music_count ? music_names[s.id] : "none");
            break;
        case sound_call::pause_music: out += "pause_music"; break;
        case sound_call::resume_music: out += "resume_music"; break;
        case sound_call::mute: out += "mute"; break;
        case sound_call::unmute: out += "unmute"; break;
        }
        out += "\n";
    }
    if (!write_file_atomically(sound_log_path, out)) {
        std::fprintf(stderr, "tenvials_runner: cannot write \"%s\"\n", sound_log_path.c_str());
        _exit(1);
    }
}

// Logs the sounds of the run on host (the game's ticks read from g) when
// --sounds asks for them.
static void log_sounds(headless_host& host, const game& g, const runner_options& o)
{
    if (o.sounds.empty()) return;
    host.tick = &g.tick_count;
    set_cue_player(play_cue_on_host);
    sound_log_host = &host;
    sound_log_path = o.sounds;
    std::atexit(write_sound_log);
}

// --game: a whole game as a player would play it, from the title menu (Enter:
// New Game) through every level to the ending. Level N is played by
// DIR/levelN_playthrough.keys, its ticks counted from the level's first tick
// and the random numbers seeded as a single-level run seeds them, so each
// level plays exactly as its own recorded run; the game draws one frame per
// tick. A door to another level keeps the level's script running; a level
// is done when the progress file names the next one. Prints a line per level
// done and, at the ending, what the progress file holds.
struct game_run {
    game* g = nullptr;
    std::vector<key_range> scripts[last_level + 1];
    int level = 0;            // the level whose script is playing
    int32_t first_tick = 0;   // tick_count at its first tick
    unsigned seed = 0;
    bool playing = false;
};
static game_run the_run;

static void load_level_scripts(const std::string& dir)
{
    for (int n = first_level; n <= last_level; n++) {
        std::string path = format_text("%s/level%d_playthrough.keys", dir.c_str(), n), bytes;
        if (!read_whole_file(path, bytes)) usage_error("cannot read \"" + path + "\"");
        std::string err = parse_script(bytes, path, the_run.scripts[n]);
        if (!err.empty()) usage_error(err);
    }
}

static void report_progress()
{
    std::string bytes;
    read_whole_file(progress_file, bytes);
    progress_record saved = parse_progress(bytes);
    bool known = saved.level != 0;
    std::printf("level %d done on its tick %d; save3.dat: %s\n", the_run.level,
                (int)(the_run.g->tick_count - the_run.first_tick),
                known ? format_text("level %d, %d lives, %d points", saved.level, saved.lives, saved.score).c_str()
                      : format_text("%zu bytes, nothing to continue", bytes.size()).c_str());
}

static void play_game_tick(headless_host&)
{
    game& g = *the_run.g;
    if (!the_run.playing) return;
    if (g.player.level != the_run.level) {
        bool next = read_progress_file().level == g.player.level;
        if (next || the_run.level == 0) {
            if (the_run.level != 0) report_progress();
            the_run.level = g.player.level;
            the_run.first_tick = g.tick_count;
            srand(the_run.seed);
        }
    }
    hold_keys_for_tick(the_run.scripts[the_run.level], g.tick_count - the_run.first_tick);
}

static void report_ending()
{
    if (!the_run.playing) return;
    report_progress();
    std::string bytes;
    read_whole_file(progress_file, bytes);
    std::printf("ending: save3.dat holds %zu bytes\n", bytes.size());
    std::fflush(stdout);
}

[[noreturn]] static void run_whole_game(game& g, const runner_options& o)
{
    load_level_scripts(o.game_scripts);
    std::remove(progress_file);
    the_run.g = &g;
    the_run.seed = o.seed;
    static headless_host host;
    host.credit_per_rest = 1;
    host.on_idle = [](headless_host& h) { press_key_now(h, KEY_ENTER, 20); };
    host.on_poll = play_game_tick;
    install_headless_host(host);
    log_sounds(host, g, o);
    std::atexit(report_ending);
    script_key(host, 200, KEY_ENTER, 100);   // New Game
    if (!title_menu(g.back_buffer, g.game_font, g.player, g.joystick_map, g.keys)) usage_error("no title menu");
    start_first_level(g);
    the_run.playing = true;
    run_lives(g);
    std::printf("the game ended without reaching the ending (game over)\n");
    std::exit(3);
}

// --title-frame: the title menu as the game first shows it (the pointer on
// New Game, whatever the progress file holds), written as a BMP
// when the window's close button ends the menu a moment later (the tests
// hold a real window's screenshot against it).
static headless_host title_host;
static std::string title_frame_path;

static void save_title_frame()
{
    if (save_bitmap(title_frame_path.c_str(), title_host.screen, nullptr) != 0) {
        std::fprintf(stderr, "tenvials_runner: cannot write \"%s\"\n", title_frame_path.c_str());
        _exit(1);
    }
}

[[noreturn]] static void draw_title_frame(game& g, const runner_options& o)
{
    title_frame_path = o.title_frame;
    title_host.close_at_ms = 100;
    install_headless_host(title_host);
    std::atexit(save_title_frame);
    title_menu(g.back_buffer, g.game_font, g.player, g.joystick_map, g.keys);
    usage_error("the title menu ended before the close button");
}

// Plays one level from its start as --level does, until the hero's health
// is gone, the level is done or the tick limit; answers the ticks played.
// With a path, the hero's cell after each tick is appended to it.
static int play_level(game& g, const player_record& fresh_hero, int level, const std::vector<key_range>& ranges,
                      const runner_options& o, int& placed, std::vector<hero_cell>* path = nullptr)
{
    g.player = fresh_hero;
    g.player.level = level;
    load_level(level, g);
    g.player.health = g.player.max_health;
    srand(o.seed);
    player_record& p = g.player;
    int tick = 0;
    placed = 0;
    for (; tick < o.ticks && p.health > 0 && p.level_done != -1; tick++) {
        int live = live_enemies(g);
        if (o.frames_every > 0 && tick % o.frames_every == 0) save_frame(g, o.frames_dir, tick);
        else update_drawn_window(g);
        if (live_enemies(g) > live) placed += live_enemies(g) - live;
        hold_keys_for_tick(ranges, tick);
        bool lived = run_tick(g);
        play_raised_cues(g);   // heard with --sounds, else dropped
        if (lived) g.tick_count += 1;
        if (o.trace) print_state(tick, p);
        if (path) path->push_back({ p.col, p.row });
    }
    if (o.frames_every > 0 && tick % o.frames_every == 0) save_frame(g, o.frames_dir, tick);
    return tick;
}

// Resident memory of this process in kB (0 when /proc cannot tell).
static long resident_kb()
{
    std::string status;
    if (!read_whole_file("/proc/self/status", status)) return 0;
    size_t at = status.find("VmRSS:");
    return at == std::string::npos ? 0 : std::atol(status.c_str() + at + 6);
}

// --soak DIR --rounds R: every recorded run DIR/levelN_playthrough.keys played
// R times over in this one process, each from a fresh load of its level.
// Prints each play's level, ticks and resident memory after it, then the
// memory after the first round and after the last; the exit status is 1 when
// a replay ends on another tick than its first play.
[[noreturn]] static void soak(game& g, const player_record& fresh_hero, const runner_options& o)
{
    std::vector<std::pair<int, std::vector<key_range>>> runs;
    for (int n = first_level; n <= last_level; n++) {
        std::string path = format_text("%s/level%d_playthrough.keys", o.soak_scripts.c_str(), n), bytes;
        if (!read_whole_file(path, bytes)) continue;
        runs.push_back({ n, {} });
        std::string err = parse_script(bytes, path, runs.back().second);
        if (!err.empty()) usage_error(err);
    }
    if (runs.empty()) usage_error("no recorded runs in \"" + o.soak_scripts + "\"");
    headless_host host;
    host.on_idle = [](headless_host& h) { press_key_now(h, KEY_ENTER, 20); };
    install_headless_host(host);
    const int64_t single_run_limit_ms = host.limit_ms;
    std::vector<int> first_ticks;
    long after_first = 0;
    int status = 0;
    for (int round = 1; round <= o.rounds; round++) {
        for (size_t k = 0; k < runs.size(); k++) {
            int placed = 0;
            // Each play gets the hour of virtual time a single run has.
            host.limit_ms = host.now_ms + single_run_limit_ms;
            int ticks = play_level(g, fresh_hero, runs[k].first, runs[k].second, o, placed);
            host.keys.clear();
            host.buffer.clear();
            if (round == 1) first_ticks.push_back(ticks);
            else if (ticks != first_ticks[k]) status = 1;
            std::printf("round %d level %d ticks %d rss_kb %ld\n", round, runs[k].first, ticks, resident_kb());
        }
        if (round == 1) after_first = resident_kb();
        std::fflush(stdout);
    }
    std::printf("soak: %zu runs x %d rounds; rss_kb after round 1: %ld, after round %d: %ld%s\n", runs.size(),
                o.rounds, after_first, o.rounds, resident_kb(), status ? "; a replay ended on another tick" : "");
    std::exit(status);
}

// --tolerance: the recorded run played once (it must reach the vial), then
// every input line of its script shifted alone, earlier and later, each
// shift a play from the level's start; prints the table of windows.
[[noreturn]] static void measure_timing(game& g, const player_record& fresh_hero, const std::vector<key_range>& ranges,
                                        runner_options o)
{
    headless_host host;
    host.on_idle = [](headless_host& h) { press_key_now(h, KEY_ENTER, 20); };
    install_headless_host(host);
    const int64_t single_run_limit_ms = host.limit_ms;
    std::vector<hero_cell> path;
    auto play = [&](const std::vector<key_range>& keys, runner_options& limits) {
        host.limit_ms = host.now_ms + single_run_limit_ms;
        int placed = 0;
        int ticks = play_level(g, fresh_hero, o.level, keys, limits, placed, &path);
        host.keys.clear();
        host.buffer.clear();
        play_end end;
        end.reached_vial = g.player.level_done == -1;
        end.died = !end.reached_vial && g.player.health <= 0;
        end.tick = ticks - 1;
        end.col = g.player.col;
        end.row = g.player.row;
        return end;
    };
    play_end recorded = play(ranges, o);
    if (!recorded.reached_vial)
        usage_error(format_text("the recorded run \"%s\" does not reach the vial (it ends on tick %d at (%d,%d))",
                                o.script.c_str(), recorded.tick, recorded.col, recorded.row));
    std::vector<hero_cell> recorded_path = path;
    runner_options shifted = o;
    shifted.ticks = recorded.tick + 1 + tolerance_extra_ticks;
    auto play_shifted = [&](const std::vector<key_range>& keys) {
        path.clear();
        return play(keys, shifted);
    };
    std::vector<input_tolerance> inputs =
        measure_tolerance(ranges, recorded_path, play_shifted, o.max_shift, o.near_ticks, true);
    std::printf("# level %d, %s: the vial on tick %d\n", o.level, o.script.c_str(), recorded.tick);
    std::fputs(tolerance_table(inputs, o.max_shift, game_ticks_per_second).c_str(), stdout);
    std::exit(0);
}

// --replay FILE: a life the game recorded, played again exactly. Prints the
// trace and saves the frames as a level run does (a frame can only be drawn
// where the game drew one: the last before each tick of the --frames-every
// steps), then the end line and whether it is the recorded end. Exit status
// 0 when it is, 1 when the replay ends otherwise, 2 for a recording refused.
struct replay_run {
    const runner_options* o;
    int64_t saved_tick = -1;
};

static void replay_draw(game& g, int64_t tick, void* context)
{
    replay_run& run = *(replay_run*)context;
    const runner_options& o = *run.o;
    if (o.frames_every > 0 && tick % o.frames_every == 0) {
        save_frame(g, o.frames_dir, (int)tick);
        run.saved_tick = tick;
    } else {
        update_drawn_window(g);
    }
}

static void replay_traced(game& g, int64_t tick, void* context)
{
    const runner_options& o = *((replay_run*)context)->o;
    if (o.trace) print_state((int)tick, g.player);
}

[[noreturn]] static void replay_recording(game& g, const player_record& fresh_hero, const runner_options& o)
{
    const std::string& bytes = o.replay_bytes;
    life_recording r;
    std::string err = parse_recording(bytes, o.replay, r);
    headless_host host;
    host.on_idle = [](headless_host& h) { press_key_now(h, KEY_ENTER, 20); };
    // A life may be long: a day of virtual time.
    host.limit_ms = 24LL * 3600 * 1000;
    install_headless_host(host);
    if (err.empty()) err = check_recording(g, r, fresh_hero, o.replay);
    if (!err.empty()) {
        std::fprintf(stderr, "tenvials_runner: %s\n", err.c_str());
        std::exit(2);
    }
    replay_run run{ &o };
    replay_hooks hooks;
    hooks.draw = replay_draw;
    hooks.after_tick = replay_traced;
    hooks.context = &run;
    replay_outcome out = replay_life(g, r, hooks);
    if (o.frames_every > 0 && out.ticks % o.frames_every == 0 && run.saved_tick != out.ticks)
        save_frame(g, o.frames_dir, (int)out.ticks);
    std::printf("end ");
    print_state((int)out.ticks, g.player);
    if (!out.problem.empty()) {
        std::printf("replay: recording \"%s\" does not fit the play: %s\n", o.replay.c_str(), out.problem.c_str());
        std::exit(1);
    }
    std::string state = hero_state_text(g.player);
    int32_t recorded_end = r.end == life_error ? life_quit : r.end;
    if (out.ticks != r.ticks || state != r.end_state || out.end != recorded_end) {
        std::printf("replay: ends otherwise than recorded: the game's life %s after %" PRId64 " ticks at %s, "
                    "the replay's %s after %" PRId64 " ticks at %s\n",
                    life_end_name(r.end), r.ticks, r.end_state.c_str(), life_end_name(out.end), out.ticks,
                    state.c_str());
        std::exit(1);
    }
    std::printf("replay: as recorded, the life %s after %" PRId64 " ticks\n", life_end_name(r.end), out.ticks);
    std::exit(0);
}

// --record FILE: the level played from its start as a life of the game
// plays it (checkpointed at the start marker, the life begun from that
// checkpoint, the random numbers seeded with --seed as it begins, one frame
// drawn before every tick), with the keys of the script, and recorded into
// FILE as the game records its lives.
[[noreturn]] static void record_level(game& g, const player_record& fresh_hero, const std::vector<key_range>& ranges,
                                      const runner_options& o)
{
    headless_host host;
    host.on_idle = [](headless_host& h) { press_key_now(h, KEY_ENTER, 20); };
    install_headless_host(host);
    g.player = fresh_hero;
    g.player.level = o.level;
    start_first_level(g);
    record_lives_into(o.record, o.seed);
    start_life_recording(g);
    begin_life(g, nullptr);
    player_record& p = g.player;
    int tick = 0;
    for (; tick < o.ticks && p.health > 0 && p.level_done != -1; tick++) {
        if (o.frames_every > 0 && tick % o.frames_every == 0) save_frame(g, o.frames_dir, tick);
        else update_drawn_window(g);
        note_frame_drawn();
        hold_keys_for_tick(ranges, tick);
        if (run_tick(g)) g.tick_count += 1;
        note_tick_done(g);
        if (o.trace) print_state(tick, p);
    }
    end_life_recording(g);
    std::printf("end ");
    print_state(tick, p);
    std::exit(0);
}

int main(int argc, char** argv)
{
    runner_options o = read_options(argc, argv);
    std::vector<key_range> ranges;
    if (!o.script.empty()) {
        std::string bytes;
        if (!read_whole_file(o.script, bytes)) usage_error("cannot read the key script \"" + o.script + "\"");
        std::string err = parse_script(bytes, o.script, ranges);
        if (!err.empty()) usage_error(err);
        if (o.shift_input > 0) {
            std::vector<key_hold> holds = merge_holds(ranges);
            if (o.shift_input > (int)holds.size())
                usage_error(format_text("\"%s\" has %zu inputs, no input %d to shift", o.script.c_str(), holds.size(),
                                        o.shift_input));
            ranges = shift_hold(holds, o.shift_input - 1, o.shift_by);
        }
    }
    // The recording is read, and the one to write named, from the start folder.
    if (!o.replay.empty() && !read_whole_file(o.replay, o.replay_bytes))
        usage_error("cannot read the recording \"" + o.replay + "\"");
    if (!o.record.empty() && o.record[0] != '/') {
        char here[4096];
        if (getcwd(here, sizeof here)) o.record = std::string(here) + "/" + o.record;
    }
    enter_save_dir(o);

    auto g = std::make_unique<game>();
    bring_up_allegro(*g, o.depth);
    load_text_font(g->game_font);   // the text boxes of talk blocks, checkpoints and the summary
    load_sprites(g->sprite_bank, g->player, g->enemy_kinds, g->tile_table);
    load_tile_attributes(g->tile_table);
    if (!o.game_scripts.empty()) run_whole_game(*g, o);
    if (!o.title_frame.empty()) draw_title_frame(*g, o);
    const player_record fresh_hero = g->player;
    if (!o.soak_scripts.empty()) soak(*g, fresh_hero, o);
    if (o.tolerance) measure_timing(*g, fresh_hero, ranges, o);
    if (!o.replay.empty()) replay_recording(*g, fresh_hero, o);
    if (!o.record.empty()) record_level(*g, fresh_hero, ranges, o);

    // Static: the sound log is written from it at exit, after main's end.
    static headless_host host;
    // A sequence that waits for the player (a talk block, the level summary)
    // gets Enter at once.
    host.on_idle = [](headless_host& h) { press_key_now(h, KEY_ENTER, 20); };
    install_headless_host(host);
    log_sounds(host, *g, o);
    int placed = 0;
    int tick = play_level(*g, fresh_hero, o.level, ranges, o, placed);
    std::printf("end ");
    print_state(tick, g->player, placed);
    return 0;
}
