// The sound generator: renders every effect into a 16-bit mono sample and
// composes every theme into note data, checks each against its budget, and
// packs them into sound.dat (an Allegro datafile of SAMP and DATA objects,
// stored unpacked and without dates, so that the same code gives the same
// bytes on every build). With --review it writes instead a WAV of every
// effect and of the first seconds of every theme as the game plays it.
//   gen_sound <game_dir> <work_dir>
//   gen_sound --review <dir>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "design.h"
#include "sound/score.h"

constexpr int review_theme_seconds = 5;

static int fail(const std::string& what)
{
    std::fprintf(stderr, "gen_sound: %s\n", what.c_str());
    return 1;
}

static bool write_file(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

static bool make_dir(const std::string& path)
{
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

static void big32(std::string& o, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8) o += (char)((v >> s) & 0xff);
}

static void big16(std::string& o, int v)
{
    o += (char)((v >> 8) & 0xff);
    o += (char)(v & 0xff);
}

static void add_object(std::string& dat, const char* type, const std::string& name, const std::string& body)
{
    dat += "prop";
    dat += "NAME";
    big32(dat, (uint32_t)name.size());
    dat += name;
    dat += type;
    big32(dat, (uint32_t)body.size());
    big32(dat, (uint32_t)body.size());
    dat += body;
}

// A sample object: bits, rate and length big-endian, then the samples as
// Allegro keeps them, unsigned and little-endian.
static std::string sample_body(const std::vector<int16_t>& samples)
{
    std::string b;
    big16(b, 16);
    big16(b, sound_rate);
    big32(b, (uint32_t)samples.size());
    for (int16_t s : samples) {
        uint16_t u = (uint16_t)(s ^ 0x8000);
        b += (char)(u & 0xff);
        b += (char)(u >> 8);
    }
    return b;
}

// Every effect rendered and within its budget, every theme composed, read
// back from its bytes and long enough.
static int make_all(std::vector<std::vector<int16_t>>& effects, std::vector<std::string>& themes)
{
    for (int k = 0; k < effect_count; k++) {
        effects.push_back(render_effect((sound_effect)k));
        const effect_info& info = effect_table[k];
        int64_t ms = (int64_t)effects.back().size() * 1000 / sound_rate;
        if (effects.back().empty()) return fail(std::string(info.name) + " is silent");
        if (ms > info.max_ms)
            return fail(std::string(info.name) + " is " + std::to_string(ms) + " ms, over its " +
                        std::to_string(info.max_ms) + " ms");
    }
    for (int k = 0; k < music_count; k++) {
        std::string err;
        score s = compose_theme((music_theme)k, err);
        if (!err.empty()) return fail(err);
        themes.push_back(score_bytes(s));
        score back;
        std::string why = parse_score(themes.back(), back);
        if (!why.empty()) return fail(std::string(music_names[k]) + " does not read back: " + why);
        if (s.loops && score_ms(s) < theme_min_loop_ms)
            return fail(std::string(music_names[k]) + " loops after " + std::to_string(score_ms(s)) + " ms");
    }
    return 0;
}

static int write_review(const std::string& dir, const std::vector<std::vector<int16_t>>& effects,
                        const std::vector<std::string>& themes)
{
    if (!make_dir(dir)) return fail("cannot create " + dir);
    for (int k = 0; k < effect_count; k++)
        if (!write_file(dir + "/" + effect_table[k].name, wav_bytes(effects[k], sound_rate)))
            return fail("cannot write into " + dir);
    for (int k = 0; k < music_count; k++) {
        score s;
        parse_score(themes[k], s);
        music_synth m;
        music_start(m, &s);
        std::vector<int16_t> pcm((size_t)review_theme_seconds * sound_rate);
        music_render(m, pcm.data(), (int)pcm.size());
        std::string name = music_names[k];
        name = name.substr(0, name.find('.')) + ".wav";
        if (!write_file(dir + "/music_" + name, wav_bytes(pcm, sound_rate))) return fail("cannot write into " + dir);
    }
    return 0;
}

int main(int argc, char** argv)
{
    std::vector<std::vector<int16_t>> effects;
    std::vector<std::string> themes;
    if (argc == 3 && std::string(argv[1]) == "--review") {
        if (make_all(effects, themes)) return 1;
        return write_review(argv[2], effects, themes);
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_sound <game_dir> <work_dir> | gen_sound --review <dir>\n");
        return 1;
    }
    std::string game_dir = argv[1], work_dir = argv[2];
    if (make_all(effects, themes)) return 1;
    std::string dat = "slh.ALL.";
    big32(dat, (uint32_t)((int)effect_count + (int)music_count));
    for (int k = 0; k < effect_count; k++) add_object(dat, "SAMP", effect_table[k].name, sample_body(effects[k]));
    for (int k = 0; k < music_count; k++) add_object(dat, "DATA", music_names[k], themes[k]);
    // Each theme's note data beside, as seeds for the fuzzer.
    if (!make_dir(work_dir) || !make_dir(work_dir + "/music")) return fail("cannot create " + work_dir);
    for (int k = 0; k < music_count; k++)
        if (!write_file(work_dir + "/music/" + music_names[k], themes[k])) return fail("cannot write into " + work_dir);
    std::string path = game_dir + "/sound.dat";
    std::string temp = work_dir + "/sound.dat.new";
    if (!make_dir(work_dir) || !write_file(temp, dat) || std::rename(temp.c_str(), path.c_str()) != 0)
        return fail("cannot write " + path);
    std::printf("gen_sound: %d effects (%zu bytes) and %d themes in %s\n", effect_count, dat.size(), music_count,
                path.c_str());
    return 0;
}
