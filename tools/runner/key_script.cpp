#include "key_script.h"

#include <allegro.h>

#include <cstdlib>
#include <cstring>

#include "assets/sprites.h"
#include "base/alerts.h"

struct key_name {
    const char* name;
    int code;
};

static const key_name key_names[] = {
    { "LEFT", KEY_LEFT }, { "RIGHT", KEY_RIGHT }, { "UP", KEY_UP },   { "DOWN", KEY_DOWN },
    { "LCONTROL", KEY_LCONTROL }, { "ALT", KEY_ALT }, { "SPACE", KEY_SPACE }, { "P", KEY_P },
    { "J", KEY_J }, { "F2", KEY_F2 }, { "ESC", KEY_ESC },
};

static int key_code(const char* name)
{
    for (const key_name& k : key_names)
        if (std::strcmp(k.name, name) == 0) return k.code;
    // No match gives -1, which parse_script rejects as an unknown key.
    return -1;
}

const char* key_script_name(int code)
{
    for (const key_name& k : key_names)
        if (k.code == code) return k.name;
    return "?";
}

// Parses the key script; answers "" or a message naming the file and line.
std::string parse_script(const std::string& bytes, const std::string& file, std::vector<key_range>& ranges)
{
    std::vector<std::string_view> lines = list_line_views(bytes);
    std::vector<char> line;
    for (size_t n = 0; n < lines.size(); n++) {
        // A NUL would end the line early, and the rest of it would go unread.
        if (lines[n].find('\0') != std::string_view::npos)
            return format_text("Key script \"%s\", line %zu: holds a NUL byte", file.c_str(), n + 1);
        line.assign(lines[n].begin(), lines[n].end());
        line.push_back('\0');
        char* save = nullptr;
        char* word = strtok_r(line.data(), " \t", &save);
        if (!word || word[0] == '#') continue;
        char* to_word = strtok_r(nullptr, " \t", &save);
        char *end1 = nullptr, *end2 = nullptr;
        long from = std::strtol(word, &end1, 10);
        long to = to_word ? std::strtol(to_word, &end2, 10) : -1;
        if (*end1 || !to_word || *end2 || from < 0 || to < from || to > 100000000)
            return format_text("Key script \"%s\", line %zu: expected \"<from_tick> <to_tick> KEY...\"", file.c_str(),
                               n + 1);
        int keys = 0;
        for (char* k = strtok_r(nullptr, " \t", &save); k; k = strtok_r(nullptr, " \t", &save)) {
            int code = key_code(k);
            if (code < 0) return format_text("Key script \"%s\", line %zu: unknown key \"%s\"", file.c_str(), n + 1, k);
            ranges.push_back({ (int)from, (int)to, code, (int)n + 1 });
            keys++;
        }
        if (keys == 0) return format_text("Key script \"%s\", line %zu: no key named", file.c_str(), n + 1);
    }
    return "";
}

void hold_keys_for_tick(const std::vector<key_range>& ranges, int tick)
{
    // Releasing comes first, so overlapping ranges can only add keys; keys outside the table keep
    // their state.
    for (const key_name& k : key_names) key[k.code] = 0;
    for (const key_range& r : ranges)
        if (tick >= r.from && tick <= r.to) key[r.code] = 1;
}

