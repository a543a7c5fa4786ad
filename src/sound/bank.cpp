#include "sound/bank.h"

#include <cstdlib>
#include <cstring>

#include "assets/datafile_check.h"
#include "base/alerts.h"

// The 8 bytes of a sample object before its samples: bits, rate, length.
constexpr size_t sample_header_size = 8;
// The game's sounds take about a megabyte; a file of more is not its own.
constexpr size_t sound_file_most = 16u << 20;

static int big16(std::string_view b, size_t at)
{
    return (uint8_t)b[at] << 8 | (uint8_t)b[at + 1];
}

static uint32_t big32(std::string_view b, size_t at)
{
    return (uint32_t)big16(b, at) << 16 | (uint32_t)big16(b, at + 2);
}

// Checks the file's bytes and finds every sound in them: the samples'
// headers and where their samples lie, and every theme read.
static std::string index_bank(std::string_view bytes, const std::string& file_name, sound_bank& out)
{
    const char* f = file_name.c_str();
    std::string err = check_datafile(bytes, file_name, datafile_sounds);
    if (!err.empty()) return err;
    std::vector<datafile_entry> entries = datafile_entries(bytes);
    const datafile_entry* found_effect[effect_count] = {};
    const datafile_entry* found_theme[music_count] = {};
    for (const datafile_entry& e : entries) {
        for (int k = 0; k < effect_count; k++)
            if (e.type == (uint32_t)DAT_SAMPLE && e.name == effect_table[k].name && !found_effect[k]) found_effect[k] = &e;
        for (int k = 0; k < music_count; k++)
            if (e.type == (uint32_t)DAT_DATA && e.name == music_names[k] && !found_theme[k]) found_theme[k] = &e;
    }
    for (int k = 0; k < effect_count; k++)
        if (!found_effect[k]) return format_text("%s has no sample \"%s\"", f, effect_table[k].name);
    for (int k = 0; k < music_count; k++) {
        if (!found_theme[k]) return format_text("%s has no theme \"%s\"", f, music_names[k]);
        const datafile_entry& e = *found_theme[k];
        std::string why = parse_score(bytes.substr(e.at, e.size), out.themes[k]);
        if (!why.empty()) return format_text("%s is damaged: the theme \"%s\" is %s", f, music_names[k], why.c_str());
    }
    for (int k = 0; k < effect_count; k++) {
        const datafile_entry& e = *found_effect[k];
        SAMPLE& s = out.effects[k];
        std::memset(&s, 0, sizeof s);
        s.bits = big16(bytes, e.at);
        s.freq = big16(bytes, e.at + 2);
        s.len = big32(bytes, e.at + 4);
        s.priority = 128;
        s.loop_end = s.len;
        out.sample_at[k] = e.at + sample_header_size;
    }
    return "";
}

// A bank read again lets go of the samples it had read.
static void release_samples(sound_bank& b)
{
    for (SAMPLE& s : b.effects) {
        std::free(s.data);
        s.data = nullptr;
    }
}

std::string read_sound_bank(std::string bytes, const std::string& file_name, sound_bank& out)
{
    release_samples(out);
    out.name = file_name;
    out.file.reset();
    out.bytes = std::move(bytes);
    return index_bank(out.bytes, file_name, out);
}

std::string load_sound_bank(const std::string& path, sound_bank& out)
{
    release_samples(out);
    out.name = path;
    out.bytes.clear();
    // Checked where it lies: only the headers and the note data are read,
    // not the samples.
    mapped_file map(path);
    if (map.ok && map.size > sound_file_most) {
        map.why.outcome = read_too_large;
        map.why.size = (int64_t)map.size;
    }
    if (!map.ok || map.size > sound_file_most)
        return format_text("%s cannot be read: %s", path.c_str(), read_problem(map.why).c_str());
    std::string err = index_bank(map.bytes(), path, out);
    if (!err.empty()) return err;
    out.file = std::make_unique<open_file>(path);
    if (out.file->fd < 0) return format_text("%s cannot be read", path.c_str());
    return "";
}

const SAMPLE* bank_sample(sound_bank& b, sound_effect e)
{
    if (e < 0 || e >= effect_count) return nullptr;
    SAMPLE& s = b.effects[e];
    if (s.data) return &s;
    if (s.len == 0) return nullptr;
    size_t size = (size_t)s.len * (s.bits / 8);
    // malloc'd, so 16-bit samples sit on an even address as Allegro reads them.
    void* data = std::malloc(size);
    if (!data) return nullptr;
    bool ok = b.file ? b.file->read_at(b.sample_at[e], data, size)
                     : b.sample_at[e] + size <= b.bytes.size() && std::memcpy(data, b.bytes.data() + b.sample_at[e], size);
    if (!ok) {
        std::free(data);
        return nullptr;
    }
    s.data = data;
    return &s;
}
