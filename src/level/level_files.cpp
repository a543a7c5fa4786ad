// Reading the level data and information files from bytes.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "assets/sprites.h"
#include "level/level.h"
#include "base/alerts.h"
#include "base/bytes.h"

constexpr int info_line_max = 5000;

void level_number_text(char* buffer, int level)
{
    if (level <= 0) {
        buffer[0] = 0;
        return;
    }
    std::sprintf(buffer, "%d", level);
}

static std::string level_path(int level, const char* ext)
{
    char digits[16];
    level_number_text(digits, level);
    char path[64];
    std::snprintf(path, sizeof path, "Levels\\level%s%s", digits, ext);
    fix_filename_slashes(path);
    return path;
}

std::string level_data_path(int level) { return level_path(level, ".dat"); }
std::string level_info_path(int level) { return level_path(level, ".inf"); }

std::string write_level_data(const char* name, int32_t width, int32_t height, int32_t reserved,
                             const int32_t* const* rows)
{
    std::string out(level_name_field, '\0');
    size_t n = name ? strnlen(name, level_name_field - 1) : 0;
    if (n) std::memcpy(&out[0], name, n);
    put_le32(out, width);
    put_le32(out, height);
    put_le32(out, reserved);
    out.reserve(out.size() + (size_t)(width > 0 && height > 0 ? width * height * 4 : 0));
    for (int32_t r = 0; r < height; r++)
        for (int32_t c = 0; c < width; c++) put_le32(out, rows[r][c]);
    return out;
}

std::string write_level_data(const level_map_record& map)
{
    return write_level_data(map.name, map.width, map.height, map.reserved, map.rows);
}

void free_level_map(level_map_record& map)
{
    delete[] map.name;
    for (int k = 0; k < map.message_count && k < message_slots; k++) {
        delete[] map.message_text[k];
        map.message_text[k] = nullptr;
    }
    if (map.rows) {
        for (int r = 0; r < map.height; r++) delete[] map.rows[r];
        delete[] map.rows;
    }
    map.name = nullptr;
    map.rows = nullptr;
    map.message_count = 0;
    map.width = map.height = 0;
}

std::string parse_level_data(const std::string& bytes, const std::string& file_name, level_map_record& map,
                             int level)
{
    const char* f = file_name.c_str();
    if (bytes.size() < (size_t)level_header_size)
        return format_text("Level data file \"%s\" is truncated: %zu bytes, the header alone is %d", f,
                           bytes.size(), level_header_size);
    size_t name_len = strnlen(bytes.data(), level_name_field);
    if (name_len == (size_t)level_name_field)
        return format_text("Level data file \"%s\": the level name field has no terminating NUL", f);
    int32_t width = read_le32(bytes, 50), height = read_le32(bytes, 54), reserved = read_le32(bytes, 58);
    if (width <= 0 || height <= 0)
        return format_text("Level data file \"%s\" gives a map of %d x %d cells", f, width, height);
    int64_t cells = (int64_t)width * height;
    if (cells > level_cell_limit)
        return format_text("Level data file \"%s\" gives a map of %d x %d cells, more than the game holds", f,
                           width, height);
    if ((int64_t)(bytes.size() - level_header_size) / 4 < cells)
        return format_text("Level data file \"%s\" is truncated: %d x %d cells need %lld bytes, it has %zu", f,
                           width, height, (long long)(level_header_size + cells * 4), bytes.size());
    // The size follows from the header: anything more is damage (a cut
    // header, a file joined to another), never data to ignore.
    if (bytes.size() > (size_t)(level_header_size + cells * 4))
        return format_text("Level data file \"%s\" is damaged: it has %lld bytes past its %d x %d cells", f,
                           (long long)(bytes.size() - level_header_size - cells * 4), width, height);
    for (int64_t i = 0; i < cells; i++) {
        int32_t v = read_le32(bytes, level_header_size + i * 4);
        if (v < 0 || v >= sprite_slots)
            return format_text("Level data file \"%s\": cell (%d, %d) holds %d, not a sprite index 0 .. %d", f,
                               (int)(i % width), (int)(i / width), v, sprite_slots - 1);
    }
    map.rows = new (std::nothrow) int32_t*[height]();
    if (!map.rows)
        fatal_message(format_text("Error allocating memory for loading level #%d, row %d out of %d (%s)", level, 0,
                                  height, f));
    for (int r = 0; r < height; r++) {
        map.rows[r] = new (std::nothrow) int32_t[width];
        if (!map.rows[r])
            fatal_message(format_text("Error allocating memory for loading level #%d, row %d out of %d (%s)", level,
                                      r, height, f));
        std::memcpy(map.rows[r], bytes.data() + level_header_size + (size_t)r * width * 4, (size_t)width * 4);
    }
    map.width = width;
    map.height = height;
    map.reserved = reserved;
    map.name = new char[name_len + 1];
    std::memcpy(map.name, bytes.data(), name_len);
    map.name[name_len] = 0;
    return "";
}

// Splits the information file into lines; each keeps its line end, as the
// messages keep theirs.
static std::vector<std::string> info_lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        end = end == std::string::npos ? bytes.size() : end + 1;
        lines.push_back(bytes.substr(start, end - start));
        start = end;
    }
    return lines;
}

static std::string cut_line_end(std::string s)
{
    size_t cut = s.find_first_of("\r\n");
    if (cut != std::string::npos) s.resize(cut);
    return s;
}

static bool parse_door_token(const std::string& token, door_record& d)
{
    char tail;
    return std::sscanf(token.c_str(), "(%d,%d)-(%d,%d,%d%c", &d.src_col, &d.src_row, &d.target_level,
                       &d.target_col, &d.target_row, &tail) == 6 && tail == ')';
}

int parse_door_line(door_record doors[door_slots], bool invalid[door_slots], const std::string& line,
                    std::string& err)
{
    if (line.empty() || line[0] == '\n' || line[0] == '\r') return 0;
    int count = 0;
    size_t i = 0;
    while (i < line.size()) {
        size_t end = line.find_first_of("; \t\r\n", i);
        if (end == std::string::npos) end = line.size();
        if (end > i) {
            std::string token = line.substr(i, end - i);
            if (count >= door_slots) {
                err = format_text("more than %d doors", door_slots);
                return -1;
            }
            door_record d{};
            if (!parse_door_token(token, d)) {
                err = "malformed door \"" + token + "\" (expected (col,row)-(level,col,row))";
                return -1;
            }
            invalid[count] = d.src_col < 0 || d.src_row < 0 || d.target_level < 0 || d.target_col < 0 ||
                             d.target_row < 0;
            doors[count++] = d;
        }
        i = end + 1;
    }
    return count;
}

std::string parse_level_info(const std::string& bytes, const std::string& file_name, level_info& info)
{
    const char* f = file_name.c_str();
    std::vector<std::string> lines = info_lines(bytes);
    for (size_t n = 0; n < lines.size(); n++)
        if (lines[n].size() >= (size_t)info_line_max)
            return format_text("Level information file \"%s\" line %zu is longer than %d characters", f, n + 1,
                               info_line_max - 1);
    // Every line the level compiler writes ends in a line feed: a last line
    // without one is a file cut short, whose messages or doors would be lost.
    if (!bytes.empty() && bytes.back() != '\n')
        return format_text("Level information file \"%s\" is cut short: its last line (line %zu) has no line end", f,
                           lines.size());
    if (lines.size() < 3)
        return format_text("Level information file \"%s\" ends before its background line", f);
    info.background = cut_line_end(lines[1]);
    if (info.background.empty()) return format_text("Level information file \"%s\" names no background", f);
    size_t n = 3;
    for (int k = 0; k < enemy_kind_count; k++, n++) {
        if (n >= lines.size() || lines[n][0] == '#') return "Enemy not found!";
        int32_t* v = info.kind_values[k];
        if (std::sscanf(lines[n].c_str(), "%d , %d , %d , %d", &v[0], &v[1], &v[2], &v[3]) != 4)
            return format_text("Level information file \"%s\" line %zu: enemy kind %d needs four numbers "
                               "\"hit points, speed, spare, damage\"", f, n + 1, k);
    }
    n++;   // the line after the enemy kinds is a comment
    info.message_count = 0;
    for (; n < lines.size() && lines[n][0] != '#'; n++) {
        const std::string& line = lines[n];
        if (line[0] != '(') return "Incorrectly formatted level .inf file!";
        size_t close = line.find(')');
        int c, r;
        if (close == std::string::npos || std::sscanf(line.c_str(), "(%d,%d)", &c, &r) != 2)
            return format_text("Level information file \"%s\" line %zu: a message must start with (column,row)",
                               f, n + 1);
        if (info.message_count >= message_slots)
            return format_text("Level information file \"%s\" has more than %d messages", f, message_slots);
        info.message_col[info.message_count] = c;
        info.message_row[info.message_count] = r;
        info.message_raw[info.message_count] = line.substr(close + 1);
        info.message_count++;
    }
    while (n < lines.size() && lines[n][0] == '#') n++;
    info.door_count = 0;
    if (n < lines.size()) {
        std::string err;
        int count = parse_door_line(info.doors, info.door_invalid, lines[n], err);
        if (count < 0) return format_text("Level information file \"%s\" line %zu: %s", f, n + 1, err.c_str());
        info.door_count = count;
    }
    return "";
}

char* expand_message(const char* text, const player_record& p, const level_map_record& map)
{
    std::string out;
    const char* level_name = map.name ? map.name : "";
    for (size_t i = 0; text[i]; i++) {
        if (text[i] != '^') {
            out += text[i];
            continue;
        }
        if (!text[i + 1]) break;
        if (text[i + 1] == 'l') out += level_name;
        else if (text[i + 1] == 'p') out += std::string(p.name, strnlen(p.name, sizeof p.name));
        i++;
    }
    char* s = new char[out.size() + 1];
    std::memcpy(s, out.c_str(), out.size() + 1);
    return s;
}
