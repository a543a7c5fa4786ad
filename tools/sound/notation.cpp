#include "notation.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

constexpr int accent_normal = 170;
constexpr int accent_strong = 255;
constexpr int accent_soft = 100;

static int pitch_class(char letter)
{
    static const int classes[7] = { 9, 11, 0, 2, 4, 5, 7 };   // a b c d e f g
    return letter >= 'a' && letter <= 'g' ? classes[letter - 'a'] : -1;
}

// Reads a length at s[at...] ("q", "e.", ...); answers 0 when there is none.
static int read_length(const std::string& s, size_t& at)
{
    if (at >= s.size()) return 0;
    int n;
    switch (s[at]) {
    case 'w': n = 16; break;
    case 'h': n = 8; break;
    case 'q': n = 4; break;
    case 'e': n = 2; break;
    case 's': n = 1; break;
    default: return 0;
    }
    at++;
    if (at < s.size() && s[at] == '.') {
        n += n / 2;
        at++;
    }
    return n;
}

static bool push_note(std::vector<score_note>& out, int note, int steps, int accent, std::string& err)
{
    if (steps > 255) {
        err = "a note longer than 255 steps";
        return false;
    }
    out.push_back({ (uint8_t)note, (uint8_t)steps, (uint8_t)accent });
    return true;
}

bool read_notes(const std::string& text, std::vector<score_note>& out, std::string& err)
{
    std::istringstream in(text);
    std::string t;
    int length = 4;
    long total = 0;
    int bar = 1;
    while (in >> t) {
        if (t == "|") {
            if (total % bar_steps != 0) {
                err = "bar " + std::to_string(bar) + " is not whole (" + std::to_string(total % bar_steps) + " steps over)";
                return false;
            }
            bar++;
            continue;
        }
        size_t at = 0;
        int accent = accent_normal;
        if (t[0] == '!') accent = accent_strong, at++;
        else if (t[0] == '_') accent = accent_soft, at++;
        if (at >= t.size()) {
            err = "cannot read '" + t + "'";
            return false;
        }
        char c = t[at];
        if (c == '~') {
            at++;
            int n = read_length(t, at);
            if (n == 0 || at != t.size() || out.empty() || out.back().note == 0 || out.back().steps + n > 255) {
                err = "cannot hold with '" + t + "'";
                return false;
            }
            out.back().steps = (uint8_t)(out.back().steps + n);
            total += n;
            continue;
        }
        int note = 0;
        if (c == 'r') {
            at++;
        } else {
            int pc = pitch_class(c);
            if (pc < 0) {
                err = "cannot read '" + t + "'";
                return false;
            }
            at++;
            if (at < t.size() && t[at] == '#') pc++, at++;
            else if (at < t.size() && t[at] == 'b' && at + 1 < t.size() && std::isdigit((unsigned char)t[at + 1]))
                pc--, at++;
            if (at >= t.size() || !std::isdigit((unsigned char)t[at])) {
                err = "no octave in '" + t + "'";
                return false;
            }
            int octave = t[at++] - '0';
            note = 12 * (octave + 1) + pc;
        }
        int n = read_length(t, at);
        if (n) length = n;
        if (at != t.size()) {
            err = "cannot read '" + t + "'";
            return false;
        }
        if (!push_note(out, note, length, note ? accent : 0, err)) return false;
        total += length;
    }
    if (total % bar_steps != 0) {
        err = "the last bar is not whole";
        return false;
    }
    return true;
}

static bool chord_tones(const std::string& quality, std::vector<int>& tones)
{
    static const struct {
        const char* name;
        std::vector<int> tones;
    } qualities[] = {
        { "", { 0, 4, 7 } },        { "m", { 0, 3, 7 } },         { "7", { 0, 4, 7, 10 } },
        { "m7", { 0, 3, 7, 10 } },  { "maj7", { 0, 4, 7, 11 } },  { "sus2", { 0, 2, 7 } },
        { "sus4", { 0, 5, 7 } },    { "dim", { 0, 3, 6 } },       { "aug", { 0, 4, 8 } },
        { "add9", { 0, 4, 7, 14 } }, { "6", { 0, 4, 7, 9 } },     { "m6", { 0, 3, 7, 9 } },
        { "m9", { 0, 3, 7, 10, 14 } },
    };
    for (const auto& q : qualities)
        if (quality == q.name) {
            tones = q.tones;
            return true;
        }
    return false;
}

bool read_chords(const std::string& text, std::vector<chord_span>& out, std::string& err)
{
    std::istringstream in(text);
    std::string t;
    int in_bar = 0;
    while (in >> t) {
        if (t == "|") {
            if (in_bar != 0 && in_bar != bar_steps) {
                err = "a bar of chords is " + std::to_string(in_bar) + " steps";
                return false;
            }
            in_bar = 0;
            continue;
        }
        chord_span c;
        std::string name = t;
        c.steps = 0;
        size_t colon = t.find(':');
        if (colon != std::string::npos) {
            name = t.substr(0, colon);
            c.steps = std::atoi(t.c_str() + colon + 1);
            if (c.steps <= 0) {
                err = "cannot read the length of '" + t + "'";
                return false;
            }
        } else {
            c.steps = bar_steps - in_bar;
        }
        int pc = pitch_class((char)std::tolower((unsigned char)name[0]));
        size_t at = 1;
        if (at < name.size() && name[at] == '#') pc++, at++;
        else if (at < name.size() && name[at] == 'b') pc--, at++;
        c.root = (pc + 12) % 12;
        if (pitch_class((char)std::tolower((unsigned char)name[0])) < 0 || !chord_tones(name.substr(at), c.tones)) {
            err = "unknown chord '" + t + "'";
            return false;
        }
        in_bar += c.steps;
        if (in_bar > bar_steps) {
            err = "chord '" + t + "' runs past its bar";
            return false;
        }
        out.push_back(c);
    }
    if (in_bar != 0 && in_bar != bar_steps) {
        err = "the last bar of chords is not whole";
        return false;
    }
    return true;
}

// The lowest note of pitch class pc at or above low.
static int at_or_above(int pc, int low)
{
    int n = low + ((pc - low) % 12 + 12) % 12;
    return n;
}

// Appends a pattern cycled through steps, its characters turned into notes
// by pick (a character to a note, 0 for a rest; -1 holds).
template <typename pick_fn>
static void cycle_pattern(std::vector<score_note>& out, const std::string& pattern, int steps, int accent, pick_fn pick)
{
    int open = -1;   // the note being held, an index of out
    for (int s = 0; s < steps; s++) {
        char ch = pattern[(size_t)s % pattern.size()];
        int note = ch == '-' ? -1 : ch == '.' ? 0 : pick(ch);
        if (note == -1 && open >= 0 && out[open].steps < 255) {
            out[open].steps++;
            continue;
        }
        if (note <= 0) {
            if (!out.empty() && out.back().note == 0 && out.back().steps < 255) out.back().steps++;
            else out.push_back({ 0, 1, 0 });
            open = -1;
            continue;
        }
        out.push_back({ (uint8_t)note, 1, (uint8_t)accent });
        open = (int)out.size() - 1;
    }
}

std::vector<score_note> bass_line(const std::vector<chord_span>& chords, const std::string& pattern, int low_note)
{
    std::vector<score_note> out;
    for (const chord_span& c : chords) {
        int root = at_or_above(c.root, low_note);
        auto tone = [&](int k) { return root + (k < (int)c.tones.size() ? c.tones[k] : 12); };
        cycle_pattern(out, pattern, c.steps, accent_normal, [&](char ch) {
            switch (ch) {
            case 'R': return root;
            case '3': return tone(1);
            case '5': return tone(2);
            case '7': return c.tones.size() > 3 ? tone(3) : root + 10;
            case 'O': return root + 12;
            default: return 0;
            }
        });
    }
    return out;
}

std::vector<score_note> pad_voice(const std::vector<chord_span>& chords, int voice, int centre, int accent)
{
    std::vector<score_note> out;
    int last = centre;
    for (const chord_span& c : chords) {
        int pc = (c.root + c.tones[(size_t)voice % c.tones.size()]) % 12;
        int best = at_or_above(pc, last - 6);
        last = best;
        if (!out.empty() && out.back().note == best && out.back().steps + c.steps <= 255) {
            out.back().steps = (uint8_t)(out.back().steps + c.steps);
            continue;
        }
        out.push_back({ (uint8_t)best, (uint8_t)c.steps, (uint8_t)accent });
    }
    return out;
}

std::vector<score_note> arpeggio(const std::vector<chord_span>& chords, const std::string& pattern, int base_note,
                                 int accent)
{
    std::vector<score_note> out;
    for (const chord_span& c : chords) {
        int root = at_or_above(c.root, base_note);
        cycle_pattern(out, pattern, c.steps, accent, [&](char ch) {
            if (!std::isdigit((unsigned char)ch)) return 0;
            int k = ch - '0', n = (int)c.tones.size();
            return root + c.tones[(size_t)(k % n)] + 12 * (k / n);
        });
    }
    return out;
}

std::vector<score_note> drum_line(const std::vector<std::string>& bars, const std::string& fill, int fill_every,
                                  int bar_count, std::string& err)
{
    std::vector<score_note> out;
    for (int b = 0; b < bar_count; b++) {
        const std::string& p = fill_every > 0 && (b + 1) % fill_every == 0 ? fill : bars[(size_t)b % bars.size()];
        if (p.size() != bar_steps) {
            err = "a drum bar of " + std::to_string(p.size()) + " steps: " + p;
            return {};
        }
        for (char ch : p) {
            int note;
            switch (ch) {
            case 'k': note = drum_kick; break;
            case 's': note = drum_snare; break;
            case 'h': note = drum_hat; break;
            case 'o': note = drum_open_hat; break;
            case 't': note = drum_tom_low; break;
            case 'T': note = drum_tom_high; break;
            case 'c': note = drum_crash; break;
            case 'r': note = drum_rim; break;
            case 'p': note = drum_clap; break;
            case 'x': note = drum_shaker; break;
            case '.': note = 0; break;
            default: err = std::string("unknown drum '") + ch + "'"; return {};
            }
            if (note == 0 && !out.empty() && out.back().steps < 255) {
                out.back().steps++;
                continue;
            }
            out.push_back({ (uint8_t)note, 1, (uint8_t)(note ? accent_normal : 0) });
        }
    }
    return out;
}

std::vector<score_note> echo(const std::vector<score_note>& notes, int delay, int accent)
{
    std::vector<score_note> out;
    out.push_back({ 0, (uint8_t)delay, 0 });
    int64_t total = 0, limit = 0;
    for (const score_note& n : notes) limit += n.steps;
    limit -= delay;
    for (const score_note& n : notes) {
        if (total >= limit) break;
        score_note e = n;
        if (total + e.steps > limit) e.steps = (uint8_t)(limit - total);
        if (e.note) e.accent = (uint8_t)accent;
        out.push_back(e);
        total += e.steps;
    }
    return out;
}

std::vector<score_note> transpose(std::vector<score_note> notes, int semitones)
{
    for (score_note& n : notes)
        if (n.note) n.note = (uint8_t)(n.note + semitones);
    return notes;
}

bool check_lengths(const score& s, int64_t steps, const char* theme, std::string& err)
{
    for (size_t k = 0; k < s.channels.size(); k++) {
        int64_t n = channel_steps(s.channels[k]);
        if (n != steps) {
            err = std::string(theme) + ": channel " + std::to_string(k) + " is " + std::to_string(n) + " steps, not " +
                  std::to_string(steps);
            return false;
        }
    }
    return true;
}
