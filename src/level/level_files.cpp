// Reading the level data and information files from bytes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "assets/sprites.h"
#include "level/camera.h"
#include "level/level.h"
#include "base/alerts.h"
#include "base/bytes.h"

// Turns level files into records and back, working on byte strings already in memory. The map
// parser tests header, size and every cell before it allocates, and write_level_data produces the
// same layout. The information parser splits the text into lines and walks them in a fixed order:
// background, enemy values, messages, then one line of doors. Both parsers answer an empty string
// or the first problem found. Message texts stay raw until expand_message puts in the names, which
// needs the map parsed first. Rows, map name and expanded messages are heap arrays that
// free_level_map releases.
constexpr int info_line_max = 5000;

// The caller's buffer must hold the digits and a NUL, 11 bytes for the largest int. Zero and
// negative numbers give an empty text.
void level_number_text(char* buffer, int level)
{
    if (level <= 0) {
        buffer[0] = 0;
        return;
    }
    std::sprintf(buffer, "%d", level);
}

// Level 3 with ".dat" gives "Levels\level3.dat", whose separators then go through
// fix_filename_slashes. Level 0 has no digits and gives "level.dat".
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
    // The field starts out all NUL and at most 49 bytes are copied in, so its last byte stays NUL,
    // which parse_level_data insists on. A null name leaves the field empty.
    std::string out(level_name_field, '\0');
    size_t n = name ? strnlen(name, level_name_field - 1) : 0;
    if (n) std::memcpy(&out[0], name, n);
    // These three numbers land at offsets 50, 54 and 58, where the parser reads them, and complete
    // the 62-byte header.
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

// Can be called again on an emptied map, since the pointers are null and the counts 0 by then. The
// height is cleared last because it tells how many rows to delete.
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

// Every returned message comes before the map is touched, so a refused file leaves it as it was.
// On success the name and rows are replaced without being freed, so the caller frees an old map
// first. The message fields are not set here.
std::string parse_level_data(const std::string& bytes, const std::string& file_name, level_map_record& map,
                             int level)
{
    const char* f = file_name.c_str();
    if (bytes.size() < (size_t)level_header_size)
        return format_text("Level data file \"%s\" is truncated: %zu bytes, the header alone is %d", f,
                           bytes.size(), level_header_size);
    // A result of 50 means no NUL within the field; anything less leaves room for the terminator
    // in the copy made at the end.
    size_t name_len = strnlen(bytes.data(), level_name_field);
    if (name_len == (size_t)level_name_field)
        return format_text("Level data file \"%s\": the level name field has no terminating NUL", f);
    int32_t width = read_le32(bytes, 50), height = read_le32(bytes, 54), reserved = read_le32(bytes, 58);
    if (width <= 0 || height <= 0)
        return format_text("Level data file \"%s\" gives a map of %d x %d cells", f, width, height);
    // The product is taken in 64 bits because two valid 32-bit sides can overflow: 70000 x 70000
    // is 4.9 billion. The limit then keeps the later size sums small.
    int64_t cells = (int64_t)width * height;
    if (cells > level_cell_limit)
        return format_text("Level data file \"%s\" gives a map of %d x %d cells, more than the game holds", f,
                           width, height);
    // Counts the whole cells present after the header. A 20 x 15 map needs 62 + 1200 = 1262 bytes;
    // with 1261 only 299 whole cells remain, fewer than 300, and the file is refused.
    if ((int64_t)(bytes.size() - level_header_size) / 4 < cells)
        return format_text("Level data file \"%s\" is truncated: %d x %d cells need %lld bytes, it has %zu", f,
                           width, height, (long long)(level_header_size + cells * 4), bytes.size());
    // The size follows from the header: anything more is damage (a cut
    // header, a file joined to another), never data to ignore.
    if (bytes.size() > (size_t)(level_header_size + cells * 4))
        return format_text("Level data file \"%s\" is damaged: it has %lld bytes past its %d x %d cells", f,
                           (long long)(bytes.size() - level_header_size - cells * 4), width, height);
    // Later code uses cell values as table indices without testing them, so this range test must
    // cover every cell. In a map 20 wide, index 45 is reported as column 5, row 2.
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
        // The bytes are copied as they stand, which equals the values tested above on a
        // little-endian machine. In a map 20 wide, row 2 starts at byte 62 + 160 = 222.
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

// The lines of an information file, each with its line end, read one at a
// time: lines after the door line are never looked at.
struct info_reader {
    std::string_view bytes;
    size_t at = 0;
    size_t number = 0;   // of the line last read, from 1
    bool next(std::string_view& line)
    {
        if (at >= bytes.size()) return false;
        size_t end = bytes.find('\n', at);
        end = end == std::string_view::npos ? bytes.size() : end + 1;
        line = bytes.substr(at, end - at);
        at = end;
        number++;
        return true;
    }
};

static std::string cut_line_end(std::string_view s)
{
    return std::string(s.substr(0, s.find_first_of("\r\n")));
}

// Reads numbers as sscanf's "%d" does (white space skipped, an optional
// sign, decimal digits), into 64 bits that a run of digits cannot overflow:
// a value is checked against its range after, never wrapped.
struct number_scan {
    std::string_view s;
    size_t at = 0;
    static bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
    void skip_space()
    {
        while (at < s.size() && space(s[at])) at++;
    }
    bool literal(char c)
    {
        if (at >= s.size() || s[at] != c) return false;
        at++;
        return true;
    }
    bool number(int64_t& v)
    {
        skip_space();
        bool negative = at < s.size() && s[at] == '-';
        if (at < s.size() && (s[at] == '-' || s[at] == '+')) at++;
        if (at >= s.size() || s[at] < '0' || s[at] > '9') return false;
        constexpr int64_t cap = (int64_t)1 << 40;
        v = 0;
        for (; at < s.size() && s[at] >= '0' && s[at] <= '9'; at++) v = std::min(cap, v * 10 + (s[at] - '0'));
        if (negative) v = -v;
        return true;
    }
    // A number that must fit 32 bits.
    bool number32(int32_t& v)
    {
        int64_t w;
        if (!number(w) || w < INT32_MIN || w > INT32_MAX) return false;
        v = (int32_t)w;
        return true;
    }
};

static bool parse_door_token(std::string_view token, door_record& d)
{
    number_scan n{ token };
    return n.literal('(') && n.number32(d.src_col) && n.literal(',') && n.number32(d.src_row) && n.literal(')') &&
           n.literal('-') && n.literal('(') && n.number32(d.target_level) && n.literal(',') &&
           n.number32(d.target_col) && n.literal(',') && n.number32(d.target_row) && n.literal(')');
}

int parse_door_line(door_record doors[door_slots], bool invalid[door_slots], const std::string& line,
                    std::string& err)
{
    if (line.empty() || line[0] == '\n' || line[0] == '\r') return 0;
    int count = 0;
    size_t i = 0;
    while (i < line.size()) {
        // Semicolons, blanks, tabs and line ends all separate doors. Two in a row give an empty
        // token, which is skipped, so "; " between doors works.
        size_t end = line.find_first_of("; \t\r\n", i);
        if (end == std::string::npos) end = line.size();
        if (end > i) {
            std::string token = line.substr(i, end - i);
            // Tested before the token is stored, so a door too many ends the parse instead of
            // writing past the arrays. Doors stored before an error stay there, but the -1 tells
            // the caller to drop them.
            if (count >= door_slots) {
                err = format_text("more than %d doors", door_slots);
                return -1;
            }
            door_record d{};
            if (!parse_door_token(token, d)) {
                err = "malformed door \"" + token + "\" (expected (col,row)-(level,col,row))";
                return -1;
            }
            // A negative number only marks the door; it is still stored and counted, and the parse
            // goes on.
            invalid[count] = d.src_col < 0 || d.src_row < 0 || d.target_level < 0 || d.target_col < 0 ||
                             d.target_row < 0;
            doors[count++] = d;
        }
        i = end + 1;
    }
    return count;
}

// "hit points, speed, spare, contact damage": four numbers, the commas
// required, white space anywhere around them.
static bool parse_enemy_line(std::string_view line, int64_t v[4])
{
    number_scan n{ line };
    for (int k = 0; k < 4; k++) {
        if (!n.number(v[k])) return false;
        n.skip_space();
        if (k < 3 && !n.literal(',')) return false;
    }
    return true;
}

// The values play uses, checked where they are read: hit points, speed (in
// pixels a tick) and contact damage beyond these are no level's and would
// overflow the arithmetic of play. The spare value is never used.
static std::string check_enemy_values(const int64_t v[4], int kind, const char* f, size_t line)
{
    static const char* const names[4] = { "hit points", "speed", nullptr, "contact damage" };
    for (int k = 0; k < 4; k++) {
        if (!names[k] || (v[k] >= -enemy_value_limit && v[k] <= enemy_value_limit)) continue;
        return format_text("Level information file \"%s\" line %zu: enemy kind %d's %s %lld is outside %d to %d", f,
                           line, kind, names[k], (long long)v[k], -enemy_value_limit, enemy_value_limit);
    }
    return "";
}

std::string parse_level_info(const std::string& bytes, const std::string& file_name, level_info& info)
{
    const char* f = file_name.c_str();
    info_reader in{ bytes };
    std::string_view line;
    // Reads the next line into `line`; false at the end of the file.
    std::string too_long;
    auto next = [&] {
        if (!in.next(line)) return false;
        if (line.size() >= (size_t)info_line_max)
            too_long = format_text("Level information file \"%s\" line %zu is longer than %d characters", f,
                                   in.number, info_line_max - 1);
        return too_long.empty();
    };
    // The last line may lack its line end (an editor that writes none): it
    // is read as any other line.
    if (!next() || !next())
        return !too_long.empty() ? too_long
                                 : format_text("Level information file \"%s\" ends before its background line", f);
    info.background = cut_line_end(line);
    if (info.background.empty()) return format_text("Level information file \"%s\" names no background", f);
    next();   // a comment line
    if (!too_long.empty()) return too_long;
    // The game's own words, then on a line of their own the file and where.
    auto enemy_not_found = [&](int k) {
        return format_text("Enemy not found!\nLevel information file \"%s\" line %zu: no line for enemy kind %d", f,
                           in.number, k);
    };
    for (int k = 0; k < enemy_kind_count; k++) {
        if (!next()) return too_long.empty() ? enemy_not_found(k) : too_long;
        if (line[0] == '#') return enemy_not_found(k);
        int64_t v[4];
        if (!parse_enemy_line(line, v))
            return format_text("Level information file \"%s\" line %zu: enemy kind %d needs four numbers "
                               "\"hit points, speed, spare, damage\"", f, in.number, k);
        std::string err = check_enemy_values(v, k, f, in.number);
        if (!err.empty()) return err;
        // The spare value, never used, is kept within an int.
        for (int i = 0; i < 4; i++) info.kind_values[k][i] = (int32_t)std::clamp<int64_t>(v[i], INT32_MIN, INT32_MAX);
    }
    next();   // the line after the enemy kinds is a comment
    if (!too_long.empty()) return too_long;
    info.message_count = 0;
    info.door_count = 0;
    bool more = next();
    for (; more && line[0] != '#'; more = next()) {
        if (line[0] != '(') return "Incorrectly formatted level .inf file!";
        size_t close = line.find(')');
        number_scan n{ line };
        int32_t c, r;
        if (close == std::string_view::npos || !(n.literal('(') && n.number32(c) && n.literal(',') && n.number32(r)))
            return format_text("Level information file \"%s\" line %zu: a message must start with (column,row)",
                               f, in.number);
        if (info.message_count >= message_slots)
            return format_text("Level information file \"%s\" has more than %d messages", f, message_slots);
        info.message_col[info.message_count] = c;
        info.message_row[info.message_count] = r;
        info.message_raw[info.message_count] = std::string(line.substr(close + 1));
        info.message_count++;
    }
    while (more && line[0] == '#') more = next();
    if (!too_long.empty()) return too_long;
    if (more) {
        std::string err;
        int count = parse_door_line(info.doors, info.door_invalid, std::string(line), err);
        if (count < 0) return format_text("Level information file \"%s\" line %zu: %s", f, in.number, err.c_str());
        info.door_count = count;
    }
    return "";
}

// With hero "Ann" and level "Cave", "^p in ^l" becomes "Ann in Cave". "^^" adds nothing, since the
// second '^' counts as the dropped character.
char* expand_message(const char* text, const player_record& p, const level_map_record& map)
{
    std::string out;
    const char* level_name = map.name ? map.name : "";
    for (size_t i = 0; text[i]; i++) {
        if (text[i] != '^') {
            out += text[i];
            continue;
        }
        // A '^' at the very end has no partner and is dropped. Leaving here matters, because the
        // extra step below would jump over the terminating NUL and the loop would read on past the
        // text.
        if (!text[i + 1]) break;
        if (text[i + 1] == 'l') out += level_name;
        else if (text[i + 1] == 'p') out += std::string(p.name, strnlen(p.name, sizeof p.name));
        i++;
    }
    char* s = new char[out.size() + 1];
    // The extra byte copies the terminating NUL, so even an empty result is a valid string of its
    // own to delete.
    std::memcpy(s, out.c_str(), out.size() + 1);
    return s;
}

std::string map_image_bytes(const level_map_record& map, const enemy_record enemies[enemy_slot_count],
                            const enemy_kind_record enemy_kinds[enemy_kind_count])
{
    // The live map is left as it is: the enemies go into a copy of its rows.
    std::vector<std::vector<int32_t>> cells((size_t)map.height);
    std::vector<const int32_t*> rows((size_t)map.height);
    for (int32_t r = 0; r < map.height; r++) {
        cells[r].assign(map.rows[r], map.rows[r] + map.width);
        rows[r] = cells[r].data();
    }
    for (int i = 0; i < enemy_slot_count; i++) {
        const enemy_record& e = enemies[i];
        if (e.active != -1 || e.kind < 0 || e.kind >= enemy_kind_count) continue;
        if (!in_map(map, e.home_col, e.home_row)) continue;
        cells[e.home_row][e.home_col] = enemy_kinds[e.kind].first_sprite;
    }
    return write_level_data(map.name, map.width, map.height, map.reserved, rows.data());
}
