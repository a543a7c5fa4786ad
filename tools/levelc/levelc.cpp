// The level compiler: reads a text level, checks it against the sprite list
// and the tile list, and writes the binary map and the information file.
#include "levelc.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "assets/sprites.h"
#include "level/level.h"

namespace {

constexpr int name_field = 50;          // bytes of the name in the map header
constexpr int message_max = 50;
constexpr int door_max = 200;
// 4998 characters and the newline make 4999, which leaves one byte of the 5000 for the closing
// zero; the background limit follows from 2000 in the same way.
constexpr int info_line_max = 4998;     // the game reads lines into 5000 bytes, line end included
constexpr int background_max = 1998;    // ... and the background name into 2000
constexpr int attr_water = 10;
// Attributes from this value up mark an enemy start, which check_cell judges by its kind instead
// of its animation frames.
constexpr int attr_enemy = 30;
// Kinds are numbered in the order read_catalogue meets their first pictures, so this number and
// the next depend on the order of the sprite list.
constexpr int fish_kind = 1;
constexpr int jellyfish_kind = 10;

// A cell named in the source: "(col,row)" or a map character.
struct place {
    int is_char;   // -1: the cells marked ch; 0: (col, row)
    char ch;
    int col, row;
};

// Messages and doors wait in these records until the map is read, because a character names no
// cells before then. The line is kept for errors found at that later stage.
struct pending_message {
    int line;
    place at;
    std::string text;
};

struct pending_door {
    int line;
    place src;
    int target_level;
    place target;
};

// What parse_source gathers. compile_level zeroes it, so a line number of 0 doubles as "not given
// yet"; that works because source lines count from 1.
struct level_source {
    std::string name;
    int name_line;
    std::string background;
    int background_line;
    int kind_values[levelc_kind_count][4];
    int kind_line[levelc_kind_count];    // 0 while the kind has no line
    int enemy_lines;
    int first_enemy_line;
    int legend[256];                     // sprite index per map character, -1 unset
    int legend_line[256];
    std::vector<pending_message> messages;
    std::vector<pending_door> doors;
    std::vector<std::string> rows;
    int map_line;                        // the "map:" line; row r is on map_line + 1 + r
};

// The compiled map and where its rows came from.
struct level_grid {
    int width, height;
    // Sprite indices; cell (c,r) is at r * width + c, so in a map 20 wide (3,2) is element 43.
    std::vector<int> cells;              // row by row
};

// Sprite indices of pictures with special rules, -1 for one the sprite list lacks. Grid cells are
// never negative, so comparing one with a missing role simply fails; arithmetic on a role needs a
// test first.
struct roles {
    int player_front, empty_space, talkblock, talk_crate, door_locked, door_shut, stone_door;
};

// The parsing and checking steps return this text on failure and an empty string on success;
// callers test empty() and pass it up unchanged.
std::string fail(const std::string& src, int line, const std::string& msg)
{
    return src + ":" + std::to_string(line) + ": " + msg;
}

// Source text echoed in a message, in quotes and cut to a readable length
// (a damaged file can hold a line of megabytes).
constexpr size_t echo_max = 80;

std::string quoted(const std::string& text)
{
    std::string q = "\"";
    if (text.size() <= echo_max) return q.append(text).append("\"");
    return q.append(text, 0, echo_max - 3).append("...\" (").append(std::to_string(text.size())).append(" characters)");
}

bool is_space(char c) { return c == ' ' || c == '\t'; }

std::string trim(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && is_space(s[a])) a++;
    while (b > a && is_space(s[b - 1])) b--;
    return s.substr(a, b - a);
}

// Cuts a trailing comment: '#' at the start or after white space.
std::string strip_comment(const std::string& s)
{
    // The white space test keeps a '#' inside a word: "rock#2.bmp # grey" becomes "rock#2.bmp".
    for (size_t i = 0; i < s.size(); i++)
        if (s[i] == '#' && (i == 0 || is_space(s[i - 1]))) return trim(s.substr(0, i));
    return trim(s);
}

void skip_spaces(const char*& p)
{
    while (is_space(*p)) p++;
}

// A decimal integer with an optional sign; false when there is none or it overflows.
bool read_int(const char*& p, int& v)
{
    // Reads through a copy, so p and v change only on success.
    const char* q = p;
    int sign = 1;
    if (*q == '-' || *q == '+') {
        if (*q == '-') sign = -1;
        q++;
    }
    if (*q < '0' || *q > '9') return false;
    long long n = 0;
    while (*q >= '0' && *q <= '9') {
        n = n * 10 + (*q - '0');
        // Tested after each digit, so n cannot outgrow long long however many digits follow. The
        // limit applies before the sign, which makes -2147483647 the lowest number accepted.
        if (n > INT_MAX) return false;
        q++;
    }
    v = (int)(n * sign);
    p = q;
    return true;
}

bool expect(const char*& p, char c)
{
    skip_spaces(p);
    if (*p != c) return false;
    p++;
    return true;
}

// "(col,row)" or a single non-blank character.
bool read_place(const char*& p, place& at)
{
    skip_spaces(p);
    // An opening bracket is taken as the start of coordinates, so it cannot serve as a map
    // character here. Negative or too large numbers pass; the range is checked once the map size
    // is known.
    if (*p == '(') {
        p++;
        at.is_char = 0;
        skip_spaces(p);
        if (!read_int(p, at.col) || !expect(p, ',')) return false;
        skip_spaces(p);
        return read_int(p, at.row) && expect(p, ')');
    }
    if (*p == 0 || is_space(*p)) return false;
    at.is_char = -1;
    at.ch = *p++;
    return true;
}

// "X = picture.bmp": a legend line (X is any non-blank character, '#' too).
bool is_legend_line(const std::string& line)
{
    // Works on the untrimmed line: X must stand in the first column with a blank after it. "X ="
    // alone also counts, so that parse_legend can report the missing picture.
    if (line.size() < 3 || is_space(line[0]) || !is_space(line[1])) return false;
    size_t i = 1;
    while (i < line.size() && is_space(line[i])) i++;
    return i < line.size() && line[i] == '=' && (i + 1 == line.size() || is_space(line[i + 1]));
}

std::string parse_legend(const std::string& src, int n, const std::string& line,
                         const levelc_catalogue& cat, level_source& lv)
{
    // char may be signed; without the cast a byte above 127 could index the tables with a negative
    // number.
    unsigned char ch = (unsigned char)line[0];
    // The search starts at 1 because '=' may itself be the map character: in "= = rock.bmp" the
    // sign at 0 is X and the one at 2 is the separator.
    std::string picture = strip_comment(line.substr(line.find('=', 1) + 1));
    if (picture.empty()) return fail(src, n, "legend entry without a picture");
    if (lv.legend[ch] >= 0)
        return fail(src, n, std::string("map character '") + (char)ch + "' already given on line " +
                                std::to_string(lv.legend_line[ch]));
    int index = find_sprite(cat, picture);
    if (index < 0) return fail(src, n, "picture " + quoted(picture) + " is not in the sprite list");
    lv.legend[ch] = index;
    lv.legend_line[ch] = n;
    return "";
}

// "enemy LABEL: hit points, speed, spare, contact damage"; LABEL is the kind's
// name from the sprite list ("bat") or its number.
std::string parse_enemy(const std::string& src, int n, const std::string& label,
                        const std::string& value, const levelc_catalogue& cat, level_source& lv)
{
    int kind = -1;
    const char* p = label.c_str();
    int number;
    // A label that is a number from end to end wins over the names. "3" gives kind 3 at once,
    // while "3x" leaves p on the 'x' and is looked up as a name.
    if (read_int(p, number) && *p == 0) kind = number;
    for (int k = 0; k < cat.kind_count && kind < 0; k++)
        if (cat.kind_label[k] == label) kind = k;
    if (kind < 0 || kind >= levelc_kind_count)
        return fail(src, n, "unknown enemy kind " + quoted(label) + " (a name from the sprite list or 0..13)");
    if (lv.kind_line[kind])
        return fail(src, n, "enemy kind " + std::to_string(kind) + " already given on line " +
                                std::to_string(lv.kind_line[kind]));
    p = value.c_str();
    for (int i = 0; i < 4; i++) {
        skip_spaces(p);
        if (!read_int(p, lv.kind_values[kind][i]) || (i < 3 && !expect(p, ',')))
            return fail(src, n, "enemy values are four whole numbers: hit points, speed, spare, contact damage");
    }
    skip_spaces(p);
    if (*p) return fail(src, n, "enemy values are four whole numbers: hit points, speed, spare, contact damage");
    lv.kind_line[kind] = n;
    // Repeated kinds were refused above, so a count equal to levelc_kind_count means that every
    // kind has its values. parse_source relies on this.
    if (lv.enemy_lines++ == 0) lv.first_enemy_line = n;
    return "";
}

// "message X: text" or "message (col,row): text"; the text is kept as written.
std::string parse_message(const std::string& src, int n, const std::string& rest, level_source& lv)
{
    pending_message m;
    m.line = n;
    const char* p = rest.c_str();
    if (!read_place(p, m.at) || !expect(p, ':'))
        return fail(src, n, "a message line is \"message X: text\" or \"message (col,row): text\"");
    // One blank after the colon belongs to the syntax; further ones are part of the text.
    // parse_source has already trimmed the end of the line.
    if (*p == ' ') p++;
    m.text = p;
    lv.messages.push_back(m);
    return "";
}

// "door: SRC -> TARGET" with SRC a map character or (col,row), and TARGET a
// map character, (col,row) or "level L (col,row)".
std::string parse_door(const std::string& src, int n, const std::string& value, level_source& lv)
{
    pending_door d;
    d.line = n;
    // Level 0 stands for the level being compiled, whether it is left at this default or written
    // as "level 0".
    d.target_level = 0;
    const char* p = value.c_str();
    const char* usage = "a door line is \"door: SRC -> TARGET\" (SRC: X or (col,row); TARGET: X, (col,row) or level L (col,row))";
    if (!read_place(p, d.src)) return fail(src, n, usage);
    skip_spaces(p);
    if (strncmp(p, "->", 2) != 0) return fail(src, n, usage);
    p += 2;
    skip_spaces(p);
    // Testing for the whole word and a blank leaves a lone 'l' free as a map character. p[5] may
    // be read because five characters matched, so at worst it is the closing zero.
    if (strncmp(p, "level", 5) == 0 && is_space(p[5])) {
        p += 5;
        skip_spaces(p);
        if (!read_int(p, d.target_level) || d.target_level < 0) return fail(src, n, usage);
        // With a level given, the target must be coordinates: characters are looked up in this map
        // and say nothing about the cells of another.
        if (!read_place(p, d.target) || d.target.is_char) return fail(src, n, usage);
    } else if (!read_place(p, d.target)) {
        return fail(src, n, usage);
    }
    skip_spaces(p);
    if (*p) return fail(src, n, usage);
    lv.doors.push_back(d);
    return "";
}

std::string parse_keyword(const std::string& src, int n, const std::string& line,
                          const levelc_catalogue& cat, level_source& lv)
{
    size_t colon = line.find(':');
    if (colon == std::string::npos) return fail(src, n, "cannot read " + quoted(line));
    std::string key = trim(line.substr(0, colon));
    std::string raw = line.substr(colon + 1);
    if (key == "name") {
        if (lv.name_line) return fail(src, n, "second name line");
        // No comment is cut here, so a '#' stays part of the name.
        lv.name = trim(raw);
        lv.name_line = n;
        if (lv.name.empty()) return fail(src, n, "empty level name");
        if ((int)lv.name.size() > name_field - 1)
            return fail(src, n, "the level name has " + std::to_string(lv.name.size()) +
                                    " bytes; the map header holds at most 49");
        return "";
    }
    if (key == "background") {
        if (lv.background_line) return fail(src, n, "second background line");
        lv.background = strip_comment(raw);
        lv.background_line = n;
        if (lv.background.empty() || (int)lv.background.size() > background_max)
            return fail(src, n, "the background needs a picture name of 1 to 1998 bytes");
        return "";
    }
    // A heading for the legend lines, ignored together with whatever follows its colon.
    if (key == "legend") return "";
    if (key == "door") return parse_door(src, n, strip_comment(raw), lv);
    if (key.compare(0, 6, "enemy ") == 0)
        return parse_enemy(src, n, trim(key.substr(6)), strip_comment(raw), cat, lv);
    // Hands over the line rather than key and raw, so that ':' can be the map character: in
    // "message :: Hi" read_place takes the first colon as X and expect finds the second.
    if (line.compare(0, 8, "message ") == 0) return parse_message(src, n, line.substr(8), lv);
    return fail(src, n, "unknown keyword " + quoted(key));
}

std::string parse_source(const std::string& src, const std::string& text,
                         const levelc_catalogue& cat, level_source& lv)
{
    std::vector<std::string> lines = split_list_lines(text);
    for (size_t i = 0; i < lines.size(); i++) {
        int n = (int)i + 1;
        const std::string& line = lines[i];
        // After "map:" each line is a row, stored untrimmed and with no comment or keyword
        // handling, so the map has to be the last section.
        if (lv.map_line) {
            lv.rows.push_back(line);
            continue;
        }
        std::string err;
        std::string t = trim(line);
        if (t.empty()) continue;
        // The legend test must come before the comment test, or "# = rock.bmp" would be dropped as
        // a comment. It sees the raw line, while keywords may be indented.
        if (is_legend_line(line)) err = parse_legend(src, n, line, cat, lv);
        else if (t[0] == '#') continue;
        else if (t == "map:") lv.map_line = n;
        else err = parse_keyword(src, n, t, cat, lv);
        if (!err.empty()) return err;
    }
    while (!lv.rows.empty() && trim(lv.rows.back()).empty()) lv.rows.pop_back();
    // Blank lines at the end were dropped just above. One between rows stays and makes build_grid
    // fail, by its width or by its blanks.
    if (!lv.name_line) return fail(src, 1, "no \"name:\" line");
    if (!lv.background_line) return fail(src, 1, "no \"background:\" line");
    if (!lv.map_line || lv.rows.empty()) return fail(src, lv.map_line ? lv.map_line : 1, "no map");
    if (lv.enemy_lines != levelc_kind_count)
        return fail(src, lv.enemy_lines ? lv.first_enemy_line : 1,
                    "found " + std::to_string(lv.enemy_lines) +
                        " enemy value lines; the game reads exactly 14, one per kind 0..13");
    return "";
}

int row_line(const level_source& lv, int row) { return lv.map_line + 1 + row; }

// Also the form of the cell in the information file's message lines, so a change here changes the
// output and not just the error texts.
std::string cell_text(int col, int row)
{
    char text[32];
    snprintf(text, sizeof text, "(%d,%d)", col, row);
    return text;
}

// Turns map characters into sprite indices through the legend. Needs at least one row, which
// parse_source ensures. Row 0 sets the width for the rest; as the last row is not blank, a grid
// that passes is at least one cell wide.
std::string build_grid(const std::string& src, const level_source& lv, level_grid& g)
{
    g.height = (int)lv.rows.size();
    g.width = (int)lv.rows[0].size();
    // Multiplied in 64 bits so that a huge map cannot overflow the product, and tested before any
    // cell is stored.
    if ((int64_t)g.width * g.height > level_cell_limit)
        return fail(src, lv.map_line, "the map is " + std::to_string(g.width) + " x " + std::to_string(g.height) +
                                          " cells; the game holds at most " + std::to_string(level_cell_limit));
    for (int r = 0; r < g.height; r++) {
        const std::string& row = lv.rows[r];
        if ((int)row.size() != g.width)
            return fail(src, row_line(lv, r), "map row " + std::to_string(r) + " is " +
                                                  std::to_string(row.size()) + " wide, row 0 is " +
                                                  std::to_string(g.width));
        for (int c = 0; c < g.width; c++) {
            int index = lv.legend[(unsigned char)row[c]];
            // A blank cannot have a legend line, so a space or tab in a row also ends here.
            if (index < 0)
                return fail(src, row_line(lv, r), std::string("unknown map character '") + row[c] +
                                                      "' at cell " + cell_text(c, r));
            g.cells.push_back(index);
        }
    }
    return "";
}

// Has no bounds check: a column equal to the width would quietly read the next row. Coordinates
// taken from the source must pass inside() first.
int cell(const level_grid& g, int col, int row) { return g.cells[(size_t)row * g.width + col]; }

bool inside(const level_grid& g, int col, int row)
{
    return col >= 0 && row >= 0 && col < g.width && row < g.height;
}

// Knows a kind by its first picture alone; later frames give -1, which check_cell reports when the
// cell has an enemy attribute.
int kind_of(const levelc_catalogue& cat, int index)
{
    for (int k = 0; k < cat.kind_count; k++)
        if (cat.kind_first[k] == index) return k;
    return -1;
}

// Fish and jellyfish leave water behind them: they start below a water cell.
bool under_water(const levelc_catalogue& cat, const level_grid& g, int col, int row)
{
    // Row 0 has no row above it to read.
    if (row == 0) return false;
    int above = cell(g, col, row - 1);
    int k = kind_of(cat, above);
    // A swimmer above counts as water, so fish can be stacked. compile_level checks rows from the
    // top, so the upper one has already passed this test and the stack ends at a real water cell.
    return cat.attribute[above] == attr_water || k == fish_kind || k == jellyfish_kind;
}

std::string check_cell(const std::string& src, const level_source& lv, const levelc_catalogue& cat,
                       const level_grid& g, int c, int r)
{
    int index = cell(g, c, r);
    int line = row_line(lv, r);
    std::string at = " at cell " + cell_text(c, r);
    const std::string& name = cat.names[index];
    if (index >= levelc_sprite_max)
        return fail(src, line, quoted(name) + " has sprite index " + std::to_string(index) +
                                   "; the game holds 500 pictures" + at);
    if (!cat.listed[index]) return fail(src, line, quoted(name) + " has no line in the tile list" + at);
    int attr = cat.attribute[index];
    if (attr < attr_enemy && cat.frames[index] < 1)
        return fail(src, line, quoted(name) + " has no animation frames in the tile list" + at);
    if (attr < attr_enemy) return "";
    int k = kind_of(cat, index);
    if (k < 0 || k >= levelc_kind_count)
        return fail(src, line, quoted(name) + " is an enemy start but not the first frame of kinds 0..13" + at);
    if ((k == fish_kind || k == jellyfish_kind) && !under_water(cat, g, c, r))
        return fail(src, line, quoted(name) + " swims: put it below a water cell" + at);
    return "";
}

std::string check_start(const std::string& src, const level_source& lv, const roles& role,
                        const level_grid& g)
{
    int found = 0, first_row = 0;
    for (int r = 0; r < g.height; r++)
        for (int c = 0; c < g.width; c++) {
            // When the sprite list lacks this picture the role is -1, no cell matches, and the
            // error becomes the missing start marker.
            if (cell(g, c, r) != role.player_front) continue;
            if (found++) return fail(src, row_line(lv, r), "second start marker at cell " + cell_text(c, r) +
                                                               " (the first is on line " +
                                                               std::to_string(row_line(lv, first_row)) + ")");
            first_row = r;
            // Has to come before the next test, which reads row r + 1.
            if (r == g.height - 1)
                return fail(src, row_line(lv, r), "the start marker is on the last row; the cell below it is cleared when the level loads");
            if (cell(g, c, r + 1) != role.empty_space)
                return fail(src, row_line(lv, r + 1), "the cell below the start marker is cleared when the level loads: leave it empty");
        }
    if (!found) return fail(src, lv.map_line, "no start marker (\"player front.bmp\") in the map");
    return "";
}

// The cells a place names: (col,row) itself, or every cell marked with the character.
std::vector<int> place_cells(const level_source& lv, const level_grid& g, const place& at)
{
    // A flat list of col, row pairs: callers step by 2, and a single cell means size 2.
    // Coordinates come back as given, even when they lie outside the map.
    std::vector<int> out;
    if (!at.is_char) {
        out.push_back(at.col);
        out.push_back(at.row);
        return out;
    }
    // Compares source characters, not sprite indices. If 'D' and 'E' both stand for the same door
    // picture, a line for D leaves the E cells alone.
    for (int r = 0; r < g.height; r++)
        for (int c = 0; c < g.width; c++)
            if (lv.rows[r][c] == at.ch) {
                out.push_back(c);
                out.push_back(r);
            }
    return out;
}

std::string resolve_messages(const std::string& src, const level_source& lv, const roles& role,
                             const level_grid& g, std::string& lines)
{
    int count = 0;
    for (const pending_message& m : lv.messages) {
        std::vector<int> at = place_cells(lv, g, m.at);
        if (at.empty()) return fail(src, m.line, std::string("no cell of the map is marked '") + m.at.ch + "'");
        // Each cell gets its own line and counts towards the limit: text "Hi" for an X at (3,4)
        // and (7,4) gives "(3,4)Hi" and "(7,4)Hi" and counts as two messages.
        for (size_t i = 0; i < at.size(); i += 2) {
            int c = at[i], r = at[i + 1];
            // A crate with a talk block inside breaks open into one on its own cell.
            bool holds_talk = inside(g, c, r) && (cell(g, c, r) == role.talkblock ||
                                                  (role.talk_crate >= 0 && cell(g, c, r) == role.talk_crate));
            if (!holds_talk)
                return fail(src, m.line, "the message's cell " + cell_text(c, r) +
                                             " is neither a \"talkblock.bmp\" nor a \"crate 12.bmp\" cell");
            if (++count > message_max) return fail(src, m.line, "more than 50 messages");
            std::string entry = cell_text(c, r) + m.text;
            if ((int)entry.size() > info_line_max) return fail(src, m.line, "message too long for the game's 5000-byte line");
            lines += entry + "\n";
        }
    }
    return "";
}

// A wooden door is four quarter pictures from its top-left cell.
std::string check_wooden_door(const std::string& src, int line, const roles& role,
                              const level_grid& g, int c, int r)
{
    int v = cell(g, c, r);
    if (v != role.door_locked && v != role.door_shut) return "";
    // The diagonal cell is the farthest of the four, so testing it covers the other two.
    if (!inside(g, c + 1, r + 1))
        return fail(src, line, "the wooden door at " + cell_text(c, r) + " needs its 2x2 block inside the map");
    // The four quarters must follow one another in the sprite list: a door starting at index 120
    // needs 120, 121 in the upper row and 122, 123 below.
    if (cell(g, c + 1, r) != v + 1 || cell(g, c, r + 1) != v + 2 || cell(g, c + 1, r + 1) != v + 3)
        return fail(src, line, "the wooden door at " + cell_text(c, r) +
                                   " needs its four quarters (pictures 1, 2 / 3, 4) in its 2x2 block");
    return "";
}

std::string resolve_target(const std::string& src, const pending_door& d, int own_level,
                           const level_source& lv, const roles& role, const level_grid& g,
                           int& col, int& row)
{
    std::vector<int> at = place_cells(lv, g, d.target);
    // Coordinates give exactly one pair, so only a character can fail here, by marking no cell or
    // several; that is why the text can use ch.
    if (at.size() != 2)
        return fail(src, d.line, std::string("the door target '") + d.target.ch +
                                     "' must mark exactly one cell of the map");
    col = at[0];
    row = at[1];
    if (col < 0 || row < 0) return fail(src, d.line, "the door target " + cell_text(col, row) + " is negative");
    // Another level's map is not at hand, so its target gets no check beyond the sign. Level 0 and
    // the level's own number both go on to the full checks.
    if (d.target_level != 0 && d.target_level != own_level) return "";
    if (!inside(g, col, row)) return fail(src, d.line, "the door target " + cell_text(col, row) + " is outside the map");
    int v = cell(g, col, row);
    // The test of stone_door against 0 matters: with the role at -1, stone_door + 2 would be 1 and
    // match an unrelated picture.
    if ((v == role.door_shut || (role.stone_door >= 0 && v == role.stone_door + 2)) && col + 1 >= g.width)
        return fail(src, d.line, "the door target " + cell_text(col, row) + " steps the hero out of the map");
    return "";
}

std::string resolve_doors(const std::string& src, const level_source& lv, int own_level,
                          const roles& role, const level_grid& g, std::string& line)
{
    int count = 0;
    for (const pending_door& d : lv.doors) {
        int tc = 0, tr = 0;
        // Resolved once per door line. Every source cell then gets its own entry with this target,
        // so several doors can lead to one place.
        std::string err = resolve_target(src, d, own_level, lv, role, g, tc, tr);
        if (!err.empty()) return err;
        std::vector<int> at = place_cells(lv, g, d.src);
        if (at.empty()) return fail(src, d.line, std::string("no cell of the map is marked '") + d.src.ch + "'");
        for (size_t i = 0; i < at.size(); i += 2) {
            int c = at[i], r = at[i + 1];
            if (!inside(g, c, r)) return fail(src, d.line, "the door " + cell_text(c, r) + " is outside the map");
            err = check_wooden_door(src, d.line, role, g, c, r);
            if (!err.empty()) return err;
            if (++count > door_max) return fail(src, d.line, "more than 200 doors");
            char token[96];
            // A door at (3,7) to (12,4) with no level given becomes "(3,7)-(0,12,4)". Five numbers
            // of at most 11 characters and the punctuation stay below 96 bytes.
            snprintf(token, sizeof token, "(%d,%d)-(%d,%d,%d)", c, r, d.target_level, tc, tr);
            if (!line.empty()) line += ' ';
            line += token;
            if ((int)line.size() > info_line_max) return fail(src, d.line, "the doors do not fit the game's 5000-byte line");
        }
    }
    return "";
}

std::string write_dat(const level_source& lv, const level_grid& g)
{
    std::vector<const int32_t*> rows;
    // These are pointers into g.cells, not copies, so the grid must stay unchanged until
    // write_level_data returns.
    for (int r = 0; r < g.height; r++) rows.push_back(g.cells.data() + (size_t)r * g.width);
    return write_level_data(lv.name.c_str(), g.width, g.height, 0, rows.data());
}

std::string write_inf(const level_source& lv, const std::string& messages, const std::string& doors)
{
    std::string out = lv.name + "\n" + lv.background + "\n";
    out += "# enemies: hit points, speed, spare, contact damage\n";
    for (int k = 0; k < levelc_kind_count; k++) {
        char line[80];
        const int* v = lv.kind_values[k];
        snprintf(line, sizeof line, "%d, %d, %d, %d\n", v[0], v[1], v[2], v[3]);
        out += line;
    }
    out += "# messages: (col,row)text\n" + messages;
    // Message entries bring their own line ends, the door list does not. Without doors this still
    // writes an empty line after the heading.
    out += "# doors: (col,row)-(level,col,row)\n" + doors + "\n";
    return out;
}

roles find_roles(const levelc_catalogue& cat)
{
    roles r;
    r.player_front = find_sprite(cat, "player front.bmp");
    r.empty_space = find_sprite(cat, "empty space.bmp");
    r.talkblock = find_sprite(cat, "talkblock.bmp");
    r.talk_crate = find_sprite(cat, "crate 12.bmp");
    r.door_locked = find_sprite(cat, "door wooden locked 1.bmp");
    r.door_shut = find_sprite(cat, "door wooden shut 1.bmp");
    r.stone_door = find_sprite(cat, "stone door 1.bmp");
    return r;
}

}  // namespace

void read_catalogue(const std::string& sprlst, const std::string& tilelst, levelc_catalogue& cat)
{
    // The position in this list is the sprite index used throughout, and the three vectors below
    // run parallel to it.
    cat.names = split_list_lines(sprlst);
    size_t n = cat.names.size();
    cat.attribute.assign(n, 0);
    cat.frames.assign(n, 0);
    cat.listed.assign(n, 0);
    cat.kind_count = 0;
    for (size_t i = 0; i < n; i++) {
        const std::string& s = cat.names[i];
        // "enemy bat 1.bmp" has 15 characters: the fifth from the end is '1', and the 5 characters
        // from position 5 are " bat ", trimmed to the label "bat".
        if (s.size() < 10 || s.compare(0, 5, "enemy") != 0 || s[s.size() - 5] != '1') continue;
        if (cat.kind_count == levelc_kind_count) break;
        std::string label = s.substr(5, s.size() - 10);
        cat.kind_first[cat.kind_count] = (int)i;
        cat.kind_label[cat.kind_count++] = trim(label);
    }
    for (const std::string& line : split_list_lines(tilelst)) {
        if (line.size() < 7) continue;
        int index = find_sprite(cat, line.substr(6));
        if (index < 0) continue;
        // Columns are fixed: "30 04 enemy bat 1.bmp" gives attribute 30, 4 frames and the name
        // from column 6. A later line for the same picture replaces an earlier one.
        cat.attribute[index] = atoi(line.substr(0, 2).c_str());
        cat.frames[index] = atoi(line.substr(3, 2).c_str());
        cat.listed[index] = -1;
    }
}

// Names must match exactly, letter case included; if a name occurs twice, the first index wins.
int find_sprite(const levelc_catalogue& cat, const std::string& name)
{
    if (name.empty()) return -1;
    for (size_t i = 0; i < cat.names.size(); i++)
        if (cat.names[i] == name) return (int)i;
    return -1;
}

// "maps/level12.txt" gives "level12" and "a.b.txt" gives "a.b"; a dot in first place does not
// count as an extension.
std::string level_stem(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = base.rfind('.');
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

// Reads the digits at the end: "level12" gives 12. Without digits, or with more than six, the
// answer is 0, the same value that means "this level" in a door.
int level_number_of(const std::string& stem)
{
    size_t i = stem.size();
    while (i > 0 && stem[i - 1] >= '0' && stem[i - 1] <= '9') i--;
    if (i == stem.size() || stem.size() - i > 6) return 0;
    return atoi(stem.c_str() + i);
}

// Runs the steps in the order they depend on each other and keeps the first error. The catalogue
// comes first because legend pictures are looked up during parsing; out is written only after
// every check has passed.
std::string compile_level(const std::string& source_name, const std::string& source,
                          const std::string& sprlst, const std::string& tilelst,
                          levelc_output& out)
{
    levelc_catalogue cat;
    read_catalogue(sprlst, tilelst, cat);
    level_source lv{};
    // 0 is a valid sprite index, so the zeroed table needs -1 as its mark for an unused character.
    for (int i = 0; i < 256; i++) lv.legend[i] = -1;
    std::string err = parse_source(source_name, source, cat, lv);
    level_grid g;
    if (err.empty()) err = build_grid(source_name, lv, g);
    // err.empty() must be tested first: after a parse error g.height has not been set.
    for (int r = 0; err.empty() && r < g.height; r++)
        for (int c = 0; err.empty() && c < g.width; c++) err = check_cell(source_name, lv, cat, g, c, r);
    roles role = find_roles(cat);
    if (err.empty()) err = check_start(source_name, lv, role, g);
    std::string messages, doors;
    if (err.empty()) err = resolve_messages(source_name, lv, role, g, messages);
    int own = level_number_of(level_stem(source_name));
    if (err.empty()) err = resolve_doors(source_name, lv, own, role, g, doors);
    if (!err.empty()) return err;
    out.dat = write_dat(lv, g);
    out.inf = write_inf(lv, messages, doors);
    return "";
}
