#include "app/recording.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/input_feed.h"
#include "base/alerts.h"
#include "base/files.h"
#include "render/world.h"
#include "save/snapshot.h"

static const char* const recording_magic = "Ten Vials recording";

// ---- the hero as text -----------------------------------------------------------

std::string hero_flags(const player_record& p)
{
    std::string f;
    if (p.on_ground == -1) f += 'g';
    if (p.falling == -1) f += 'f';
    if (p.jumping == -1) f += 'j';
    if (p.on_ice == -1) f += 'i';
    if (p.in_water == -1) f += 'w';
    if (p.in_cannon == -1) f += 'c';
    if (p.climbing == -1) f += 'k';
    if (p.at_climbable == -1) f += 'a';
    if (p.cartwheel > 0) f += 'r';
    if (p.level_done == -1) f += 'v';
    return f.empty() ? "-" : f;
}

std::string hero_state_text(const player_record& p)
{
    return format_text("%d %d %.4f %.4f %.4f %.4f %s %d", p.col, p.row, p.x_off, p.y_off, p.vx, p.vy,
                       hero_flags(p).c_str(), p.health);
}

// ---- keys -------------------------------------------------------------------------

struct key_name {
    uint32_t bit;
    const char* name;
};

// The key scripts' names.
static const key_name key_names[] = {
    { hold_left, "LEFT" },      { hold_right, "RIGHT" },   { hold_up, "UP" },        { hold_down, "DOWN" },
    { hold_jump, "LCONTROL" },  { hold_fire, "ALT" },      { hold_cartwheel, "SPACE" }, { hold_pause, "P" },
    { hold_joystick_setup, "J" }, { hold_screenshot, "F2" }, { hold_quit, "ESC" }, { hold_key_setup, "K" },
};

std::string held_keys_text(uint32_t held)
{
    std::string out;
    for (const key_name& k : key_names) {
        if (!(held & k.bit)) continue;
        if (!out.empty()) out += '+';
        out += k.name;
    }
    return out.empty() ? "-" : out;
}

// false when a name is unknown or named twice.
static bool parse_held_keys(const std::string& text, uint32_t& held)
{
    held = 0;
    if (text == "-") return true;
    size_t at = 0;
    while (at <= text.size()) {
        size_t plus = text.find('+', at);
        std::string name = text.substr(at, plus == std::string::npos ? std::string::npos : plus - at);
        uint32_t bit = 0;
        for (const key_name& k : key_names)
            if (name == k.name) bit = k.bit;
        if (bit == 0 || (held & bit)) return false;
        held |= bit;
        if (plus == std::string::npos) return true;
        at = plus + 1;
    }
    return false;
}

static const char* const end_names[] = { "unfinished", "died", "done", "quit", "error" };

const char* life_end_name(int32_t end)
{
    return end >= life_unfinished && end <= life_error ? end_names[end] : "unfinished";
}

// ---- bytes as hex -----------------------------------------------------------------

static std::string hex_of(const void* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    const unsigned char* b = (const unsigned char*)data;
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; i++) {
        out += digits[b[i] >> 4];
        out += digits[b[i] & 15];
    }
    return out;
}

static int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

static bool bytes_of_hex(const std::string& hex, std::string& out)
{
    if (hex.size() % 2) return false;
    out.resize(hex.size() / 2);
    for (size_t i = 0; i < out.size(); i++) {
        int hi = hex_digit(hex[2 * i]), lo = hex_digit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[i] = (char)(hi << 4 | lo);
    }
    return true;
}

uint64_t fnv1a64(const std::string& bytes, uint64_t h)
{
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

uint64_t levels_hash(const std::string& folder)
{
    std::vector<std::string> files = { "sprlst", "tilelst" };
    for (int n = first_level; n <= last_level; n++) {
        files.push_back(level_data_path(n));
        files.push_back(level_info_path(n));
    }
    uint64_t h = fnv1a64("");
    for (const std::string& f : files) {
        std::string bytes;
        bool there = read_whole_file(folder.empty() ? f : folder + "/" + f, bytes);
        h = fnv1a64(format_text("%s %d %zu\n", f.c_str(), there ? 1 : 0, bytes.size()), h);
        h = fnv1a64(bytes, h);
    }
    return h;
}

// ---- writing ----------------------------------------------------------------------

static uint64_t double_bits(double d)
{
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

std::string recording_text(const life_recording& r)
{
    std::string out = format_text("%s %d\n", recording_magic, recording_version);
    out += format_text("level %d\nseed %u\nlevels %016" PRIx64 "\ntick %d\ndrawn %d\n", r.level, r.seed,
                       r.levels_hash, r.tick_count, r.drawn_frames);
    const controls_record& c = r.controls;
    out += format_text("controls %d %d %d %d %d %d %d %d\n", c.up, c.down, c.left, c.right, c.fire_latch,
                       c.jump_latch, c.cartwheel_latch, c.pause_latch);
    const bumped_block_record& b = r.bumped;
    out += format_text("bumped %d %d %d %016" PRIx64 " %d\n", b.active, b.col, b.row, double_bits(b.dy), b.tick);
    unsigned char hero[440];
    player_to_bytes(r.hero, hero);
    out += "hero " + hex_of(hero, sizeof hero) + "\n";
    out += "checkpoint " + hex_of(r.checkpoint.data(), r.checkpoint.size()) + "\n";
    out += "image " + hex_of(r.map_image.data(), r.map_image.size()) + "\n";
    out += "ticks\n";
    for (const tick_run& run : r.runs) {
        out += format_text("%d %d", run.count, run.draws);
        for (size_t i = 0; i < run.records.size(); i++) out += (i ? " | " : " ") + held_keys_text(run.records[i]);
        out += '\n';
    }
    out += format_text("end %s %" PRId64 " ", life_end_name(r.end), r.ticks) + r.end_state + "\n";
    out += format_text("check %016" PRIx64 "\n", fnv1a64(out));
    return out;
}

int64_t recorded_ticks(const life_recording& r)
{
    int64_t n = 0;
    for (const tick_run& run : r.runs) n += run.count;
    return n;
}

// ---- reading ----------------------------------------------------------------------

namespace {

// The lines of a recording, one at a time, each split into words.
struct line_reader {
    const std::string& bytes;
    const std::string& file;
    size_t at = 0;
    int number = 0;
    size_t line_start = 0;
    std::string line;

    bool next()
    {
        if (at >= bytes.size()) return false;
        line_start = at;
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        line = bytes.substr(at, end - at);
        at = end + 1;
        number++;
        return true;
    }
    std::string fault(const std::string& what) const
    {
        return format_text("Recording \"%s\", line %d: %s", file.c_str(), number, what.c_str());
    }
};

std::vector<std::string> words_of(const std::string& line)
{
    std::vector<std::string> w;
    size_t at = 0;
    while (at < line.size()) {
        size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        w.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return w;
}

// A decimal number in [low, high], written as the recorder writes it: no
// sign but a leading '-', no leading zeros, no spaces.
bool whole_number(const std::string& s, int64_t low, int64_t high, int64_t& v)
{
    size_t i = s.size() > 0 && s[0] == '-' ? 1 : 0;
    if (i == s.size() || s.size() - i > 19) return false;
    if (s[i] == '0' && s.size() - i > 1) return false;
    uint64_t u = 0;
    for (size_t k = i; k < s.size(); k++) {
        if (s[k] < '0' || s[k] > '9') return false;
        u = u * 10 + (uint64_t)(s[k] - '0');
        if (u > (uint64_t)INT64_MAX) return false;
    }
    v = i ? -(int64_t)u : (int64_t)u;
    if (i && u == 0) return false;
    return v >= low && v <= high;
}

bool hex_number(const std::string& s, uint64_t& v)
{
    if (s.size() != 16) return false;
    v = 0;
    for (char c : s) {
        int d = hex_digit(c);
        if (d < 0) return false;
        v = v << 4 | (uint64_t)d;
    }
    return true;
}

// "name value" with value a number in [low, high].
std::string keyed_number(line_reader& in, const char* name, int64_t low, int64_t high, int64_t& v)
{
    if (!in.next()) return in.fault(format_text("it ends before its \"%s\" line", name));
    std::vector<std::string> w = words_of(in.line);
    if (w.size() != 2 || w[0] != name) return in.fault(format_text("\"%s <number>\" expected", name));
    if (!whole_number(w[1], low, high, v))
        return in.fault(format_text("the %s \"%s\" is not a number from %" PRId64 " to %" PRId64, name, w[1].c_str(),
                                    low, high));
    return "";
}

std::string keyed_hex(line_reader& in, const char* name, size_t size, std::string& out)
{
    if (!in.next()) return in.fault(format_text("it ends before its \"%s\" line", name));
    std::vector<std::string> w = words_of(in.line);
    if (w.size() != 2 || w[0] != name) return in.fault(format_text("\"%s <hex bytes>\" expected", name));
    if (w[1].size() != size * 2 || !bytes_of_hex(w[1], out))
        return in.fault(format_text("the %s must be %zu bytes in lower-case hex", name, size));
    return "";
}

std::string parse_tick_line(line_reader& in, tick_run& run)
{
    std::vector<std::string> w = words_of(in.line);
    if (w.size() < 3) return in.fault("\"<ticks> <frames drawn> <keys> [| <keys>]...\" expected");
    int64_t count = 0, draws = 0;
    if (!whole_number(w[0], 1, recording_tick_limit, count))
        return in.fault(format_text("the tick count \"%s\" is not a number from 1 to %" PRId64, w[0].c_str(),
                                    (int64_t)recording_tick_limit));
    if (!whole_number(w[1], 0, draws_per_tick_limit, draws))
        return in.fault(format_text("the frames drawn \"%s\" are not a number from 0 to %d", w[1].c_str(),
                                    draws_per_tick_limit));
    run.count = (int32_t)count;
    run.draws = (int32_t)draws;
    run.records.clear();
    for (size_t i = 2; i < w.size(); i++) {
        if (i > 2) {
            if (w[i] != "|" || i + 1 >= w.size()) return in.fault("records are separated by \" | \"");
            i++;
        }
        uint32_t held = 0;
        if (!parse_held_keys(w[i], held)) return in.fault(format_text("\"%s\" is not a set of keys", w[i].c_str()));
        if ((int)run.records.size() >= records_per_tick_limit)
            return in.fault(format_text("a tick takes at most %d records", records_per_tick_limit));
        run.records.push_back(held);
    }
    return "";
}

// A number as the trace prints one with "%.4f".
bool four_decimals(const std::string& s)
{
    size_t dot = s.find('.');
    if (dot == std::string::npos || s.size() - dot != 5) return false;
    size_t i = s[0] == '-' ? 1 : 0;
    if (dot == i || dot - i > 24) return false;
    for (size_t k = i; k < s.size(); k++)
        if (k != dot && (s[k] < '0' || s[k] > '9')) return false;
    return true;
}

// The hero's flags as hero_flags writes them: "-", or letters in its order.
bool hero_flag_letters(const std::string& s)
{
    static const std::string order = "gfjiwckarv";
    if (s == "-") return true;
    size_t at = 0;
    for (char c : s) {
        size_t k = order.find(c, at);
        if (k == std::string::npos) return false;
        at = k + 1;
    }
    return !s.empty();
}

std::string parse_end_line(line_reader& in, life_recording& r, int64_t ticks)
{
    std::vector<std::string> w = words_of(in.line);
    if (w.size() != 11 || w[0] != "end") return in.fault("\"end <how> <ticks> <hero>\" expected");
    r.end = life_unfinished;
    for (int e = life_died; e <= life_error; e++)
        if (w[1] == end_names[e]) r.end = e;
    if (r.end == life_unfinished) return in.fault("the life ends as died, done, quit or error");
    if (!whole_number(w[2], 0, recording_tick_limit, r.ticks) || r.ticks != ticks)
        return in.fault(format_text("the end says %s ticks, the ticks add up to %" PRId64, w[2].c_str(), ticks));
    int64_t v = 0;
    bool hero = whole_number(w[3], INT32_MIN, INT32_MAX, v) && whole_number(w[4], INT32_MIN, INT32_MAX, v) &&
                whole_number(w[10], INT32_MIN, INT32_MAX, v) && hero_flag_letters(w[9]);
    for (int i = 5; i <= 8; i++) hero = hero && four_decimals(w[i]);
    if (!hero) return in.fault("the hero at the end is \"col row x_off y_off vx vy flags health\" as the trace prints him");
    r.end_state.clear();
    for (size_t i = 3; i < w.size(); i++) r.end_state += (i > 3 ? " " : "") + w[i];
    return "";
}

}   // namespace

std::string parse_recording(const std::string& bytes, const std::string& file_name, life_recording& r)
{
    r = life_recording{};
    line_reader in{ bytes, file_name, 0, 0, 0, "" };
    size_t cr = bytes.find('\r');
    if (cr != std::string::npos) {
        in.number = (int)std::count(bytes.begin(), bytes.begin() + (ptrdiff_t)cr, '\n');
        in.next();
        return in.fault("a line ends in a carriage return (the recording was changed by an editor)");
    }
    if (!in.next() || in.line != format_text("%s %d", recording_magic, recording_version)) {
        if (in.line.rfind(recording_magic, 0) == 0)
            return in.fault(format_text("a recording of another version (this game reads version %d)",
                                        recording_version));
        return format_text("Recording \"%s\" is not a Ten Vials recording", file_name.c_str());
    }
    int64_t v = 0;
    std::string err = keyed_number(in, "level", first_level, last_level, v);
    if (!err.empty()) return err;
    r.level = (int32_t)v;
    if (!(err = keyed_number(in, "seed", 0, UINT32_MAX, v)).empty()) return err;
    r.seed = (uint32_t)v;
    if (!in.next()) return in.fault("it ends before its \"levels\" line");
    std::vector<std::string> w = words_of(in.line);
    if (w.size() != 2 || w[0] != "levels" || !hex_number(w[1], r.levels_hash))
        return in.fault("\"levels <16 hex digits>\" expected");
    if (!(err = keyed_number(in, "tick", 0, INT32_MAX, v)).empty()) return err;
    r.tick_count = (int32_t)v;
    if (!(err = keyed_number(in, "drawn", 0, 10000, v)).empty()) return err;
    r.drawn_frames = (int32_t)v;

    if (!in.next()) return in.fault("it ends before its \"controls\" line");
    w = words_of(in.line);
    if (w.size() != 9 || w[0] != "controls") return in.fault("\"controls\" and eight values expected");
    int32_t* controls[8] = { &r.controls.up, &r.controls.down, &r.controls.left, &r.controls.right,
                             &r.controls.fire_latch, &r.controls.jump_latch, &r.controls.cartwheel_latch,
                             &r.controls.pause_latch };
    for (int i = 0; i < 8; i++) {
        if (!whole_number(w[i + 1], -1, 0, v)) return in.fault("each control is 0 or -1");
        *controls[i] = (int32_t)v;
    }

    if (!in.next()) return in.fault("it ends before its \"bumped\" line");
    w = words_of(in.line);
    uint64_t dy_bits = 0;
    int64_t active = 0, col = 0, row = 0, tick = 0;
    if (w.size() != 6 || w[0] != "bumped" || !whole_number(w[1], -1, 0, active) ||
        !whole_number(w[2], INT32_MIN, INT32_MAX, col) || !whole_number(w[3], INT32_MIN, INT32_MAX, row) ||
        !hex_number(w[4], dy_bits) || !whole_number(w[5], INT32_MIN, INT32_MAX, tick))
        return in.fault("\"bumped <active> <col> <row> <dy bits> <tick>\" expected");
    r.bumped.active = (int8_t)active;
    r.bumped.col = (int32_t)col;
    r.bumped.row = (int32_t)row;
    std::memcpy(&r.bumped.dy, &dy_bits, sizeof dy_bits);
    r.bumped.tick = (int32_t)tick;
    if (!std::isfinite(r.bumped.dy) || std::fabs(r.bumped.dy) > 1000) return in.fault("the bumped block's dy is no step");

    std::string hero;
    if (!(err = keyed_hex(in, "hero", 440, hero)).empty()) return err;
    std::memcpy((void*)&r.hero, hero.data(), 440);
    if (!(err = keyed_hex(in, "checkpoint", checkpoint_size, r.checkpoint)).empty()) return err;
    if (!in.next()) return in.fault("it ends before its \"image\" line");
    w = words_of(in.line);
    if (w.empty() || w[0] != "image" || w.size() > 2 || (w.size() == 2 && w[1].size() > 2 * level_data_most) ||
        !bytes_of_hex(w.size() == 2 ? w[1] : "", r.map_image))
        return in.fault("\"image <hex bytes>\" expected, the map image in lower-case hex");

    if (!in.next() || in.line != "ticks") return in.fault("\"ticks\" expected");
    int64_t ticks = 0;
    for (;;) {
        if (!in.next()) return in.fault("it ends before its \"end\" line");
        if (in.line.rfind("end ", 0) == 0) break;
        tick_run run{ 0, 0, {} };
        if (!(err = parse_tick_line(in, run)).empty()) return err;
        ticks += run.count;
        if (ticks > recording_tick_limit)
            return in.fault(format_text("more than %" PRId64 " ticks", (int64_t)recording_tick_limit));
        r.runs.push_back(std::move(run));
    }
    if (!(err = parse_end_line(in, r, ticks)).empty()) return err;

    size_t checked = in.at;
    if (!in.next()) return in.fault("it ends before its \"check\" line");
    w = words_of(in.line);
    uint64_t check = 0;
    if (w.size() != 2 || w[0] != "check" || !hex_number(w[1], check)) return in.fault("\"check <16 hex digits>\" expected");
    if (in.at < bytes.size()) return in.fault("nothing may follow the check line");
    if (checked > bytes.size() || check != fnv1a64(bytes.substr(0, checked)))
        return in.fault("the check does not match what the recording holds: it is damaged or was edited");
    return "";
}

// ---- the game's recorder ------------------------------------------------------------

namespace {

struct recorder_state {
    bool on = false;
    std::string folder;
    bool in_life = false;
    life_recording life;
    int32_t pending_draws = 0;
    std::vector<uint32_t> tick_records;   // the tick in progress
    player_record after_last_tick{};
    bool writing = false;
    bool warned = false;
    std::string only_file;   // every life into this one file (the runner's)
    bool seed_given = false;
    uint32_t given_seed = 0;
};
recorder_state rec;

void note_record(const input_record& in, bool first)
{
    if (!rec.in_life) return;
    if (first) rec.tick_records.clear();
    rec.tick_records.push_back(in.held);
}

void commit_tick()
{
    life_recording& l = rec.life;
    if (!l.runs.empty() && l.runs.back().draws == rec.pending_draws && l.runs.back().records == rec.tick_records) {
        l.runs.back().count++;
    } else {
        l.runs.push_back({ 1, rec.pending_draws, rec.tick_records });
    }
    rec.pending_draws = 0;
    rec.tick_records.clear();
}

std::string absolute(const std::string& path)
{
    if (!path.empty() && path[0] == '/') return path;
    char here[4096];
    if (!getcwd(here, sizeof here)) return path;
    return std::string(here) + "/" + path;
}

bool write_recording(const std::string& path, const life_recording& l)
{
    if (!rec.folder.empty()) mkdir(rec.folder.c_str(), 0755);
    if (write_file_atomically(path, recording_text(l))) return true;
    if (!rec.warned) std::fprintf(stderr, "Could not write the recording %s: %s\n", path.c_str(), std::strerror(errno));
    rec.warned = true;
    return false;
}

// The recording kept as the level's best: the fewest ticks to its goal.
bool better_than_best(const life_recording& l)
{
    std::string bytes, path = best_recording_path(l.level);
    life_recording best;
    if (!read_whole_file(path, bytes) || !parse_recording(bytes, path, best).empty()) return true;
    return best.end != life_done || l.ticks < best.ticks;
}

// Writes the life in progress as it stands. Answers the last recording's path.
std::string write_life(int32_t end)
{
    life_recording& l = rec.life;
    l.end = end;
    l.ticks = recorded_ticks(l);
    l.end_state = hero_state_text(rec.after_last_tick);
    std::string last = last_recording_path(l.level);
    rec.writing = true;
    bool written = write_recording(last, l);
    if (written && rec.only_file.empty() && end == life_done && better_than_best(l))
        write_recording(best_recording_path(l.level), l);
    rec.writing = false;
    rec.in_life = false;
    return written ? last : "";
}

// Esc, the window's close button or the ending: a tick cut short by the
// quit is not part of the life.
void write_on_exit()
{
    if (!rec.in_life || rec.writing) return;
    rec.tick_records.clear();
    write_life(life_quit);
}

// A fatal error: the tick it happened in is kept, so a replay meets it too.
std::string write_on_error()
{
    if (!rec.in_life || rec.writing) return "";
    if (!rec.tick_records.empty()) commit_tick();
    std::string path = write_life(life_error);
    return path.empty() ? "" : "\nThe recording of this life is in " + absolute(path);
}

}   // namespace

std::string last_recording_path(int level)
{
    if (!rec.only_file.empty()) return rec.only_file;
    return rec.on ? format_text("%s/level%d-last.rec", rec.folder.c_str(), level) : "";
}

std::string best_recording_path(int level)
{
    return rec.on ? format_text("%s/level%d-best.rec", rec.folder.c_str(), level) : "";
}

static void start_recording()
{
    if (!rec.on) {
        std::atexit(write_on_exit);
        set_error_note(write_on_error);
        set_input_listener(note_record);
    }
    rec.on = true;
}

void record_lives(const std::string& folder)
{
    start_recording();
    rec.folder = folder;
}

void record_lives_into(const std::string& file, uint32_t seed)
{
    start_recording();
    rec.folder.clear();
    rec.only_file = file;
    rec.seed_given = true;
    rec.given_seed = seed;
}

void start_life_recording(game& g)
{
    if (!rec.on) return;
    life_recording& l = rec.life;
    l = life_recording{};
    // A new seed for every life, from the clock.
    l.seed = rec.seed_given ? rec.given_seed : (uint32_t)time(nullptr) ^ ((uint32_t)g.tick_count * 2654435761u);
    srand(l.seed);
    l.level = g.player.level;
    l.levels_hash = levels_hash();
    l.tick_count = g.tick_count;
    l.drawn_frames = draw_frame_counter_value();
    l.controls = g.controls;
    l.bumped = g.bumped_block;
    l.hero = g.player;
    // The checkpoint reads its first 448 bytes only.
    read_whole_file(checkpoint_file, l.checkpoint);
    if (l.checkpoint.size() > (size_t)checkpoint_size) l.checkpoint.resize(checkpoint_size);
    l.map_image = read_map_image_file();
    rec.after_last_tick = g.player;
    rec.pending_draws = 0;
    rec.tick_records.clear();
    rec.in_life = true;
}

void note_frame_drawn()
{
    if (rec.in_life) rec.pending_draws++;
}

void note_tick_done(const game& g)
{
    if (!rec.in_life) return;
    commit_tick();
    rec.after_last_tick = g.player;
}

void end_life_recording(const game& g)
{
    if (!rec.in_life) return;
    write_life(g.player.level_done == -1 ? life_done : g.player.health <= 0 ? life_died : life_quit);
}
