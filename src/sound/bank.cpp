#include "sound/bank.h"

#include <cstring>

#include "assets/datafile_check.h"
#include "base/alerts.h"
#include "base/files.h"

// The 8 bytes of a sample object before its samples: bits, rate, length.
constexpr size_t sample_header_size = 8;
// The game's sounds take about a megabyte; a file of more is not its own.
constexpr size_t sound_file_most = 16u << 20;

static int big16(const std::string& b, size_t at)
{
    return (uint8_t)b[at] << 8 | (uint8_t)b[at + 1];
}

static uint32_t big32(const std::string& b, size_t at)
{
    return (uint32_t)big16(b, at) << 16 | (uint32_t)big16(b, at + 2);
}

std::string read_sound_bank(std::string bytes, const std::string& file_name, sound_bank& out)
{
    const char* f = file_name.c_str();
    out.bytes = std::move(bytes);
    std::string err = check_datafile(out.bytes, file_name, datafile_sounds);
    if (!err.empty()) return err;
    std::vector<datafile_entry> entries = datafile_entries(out.bytes);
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
        std::string why = parse_score(std::string_view(out.bytes).substr(e.at, e.size), out.themes[k]);
        if (!why.empty()) return format_text("%s is damaged: the theme \"%s\" is %s", f, music_names[k], why.c_str());
    }
    for (int k = 0; k < effect_count; k++) {
        const datafile_entry& e = *found_effect[k];
        SAMPLE& s = out.effects[k];
        std::memset(&s, 0, sizeof s);
        s.bits = big16(out.bytes, e.at);
        s.stereo = 0;
        s.freq = big16(out.bytes, e.at + 2);
        s.len = big32(out.bytes, e.at + 4);
        s.priority = 128;
        s.loop_start = 0;
        s.loop_end = s.len;
        size_t data = e.at + sample_header_size;
        size_t size = e.size - sample_header_size;
        char* base = out.bytes.data();
        // The header is read: the samples may slide one byte down over it.
        if (s.bits == 16 && ((uintptr_t)(base + data) & 1)) {
            std::memmove(base + data - 1, base + data, size);
            data -= 1;
        }
        s.data = base + data;
    }
    return "";
}

std::string load_sound_bank(const std::string& path, sound_bank& out)
{
    std::string bytes;
    read_result r = read_file(path, { .most = sound_file_most }, bytes);
    if (!r) return format_text("%s cannot be read: %s", path.c_str(), read_problem(r).c_str());
    return read_sound_bank(std::move(bytes), path, out);
}
