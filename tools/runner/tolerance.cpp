#include "tolerance.h"

#include <allegro.h>

#include <algorithm>
#include <cstdio>

#include "base/alerts.h"

std::vector<key_hold> merge_holds(const std::vector<key_range>& ranges)
{
    std::vector<key_range> sorted = ranges;
    std::stable_sort(sorted.begin(), sorted.end(), [](const key_range& a, const key_range& b) {
        return a.code != b.code ? a.code < b.code : a.from < b.from;
    });
    std::vector<key_hold> holds;
    for (const key_range& r : sorted) {
        key_hold* last = holds.empty() ? nullptr : &holds.back();
        if (last && last->code == r.code && r.from <= last->to + 1) last->to = std::max(last->to, r.to);
        else holds.push_back({ r.from, r.to, r.code, r.line });
    }
    std::stable_sort(holds.begin(), holds.end(), [](const key_hold& a, const key_hold& b) {
        return a.from != b.from ? a.from < b.from : a.code < b.code;
    });
    return holds;
}

std::vector<key_range> shift_hold(const std::vector<key_hold>& holds, int moved, int shift)
{
    std::vector<key_range> out;
    for (int i = 0; i < (int)holds.size(); i++) {
        key_hold h = holds[i];
        if (i == moved) {
            h.from += shift;
            h.to += shift;
            if (h.to < 0) continue;
            h.from = std::max(h.from, 0);
        }
        out.push_back({ h.from, h.to, h.code, h.line });
    }
    return out;
}

shift_result classify_shift(const std::vector<key_hold>& holds, int moved, int shift, const play_end& end,
                            int near_ticks)
{
    if (end.reached_vial) return shift_result::vial;
    if (!end.died) return shift_result::loses_step;
    int pressed = holds[moved].from + shift, released = holds[moved].to + shift;
    if (end.tick > released + near_ticks) return shift_result::loses_step;
    // Another hold's press (its first tick) or release (the tick after its
    // last) between the shifted press and the death: the death may be that
    // input's, timed for the recorded run.
    for (int i = 0; i < (int)holds.size(); i++) {
        if (i == moved) continue;
        for (int edge : { holds[i].from, holds[i].to + 1 })
            if (edge > pressed && edge <= end.tick) return shift_result::loses_step;
    }
    return shift_result::dies_near;
}

// Searches one side of a hold's windows: sign -1 earlier, +1 later.
static window_side search_side(const std::vector<key_hold>& holds, int moved, int sign, const play_function& play,
                               int max_shift, int near_ticks, bool progress)
{
    window_side side;
    bool vial_open = true;
    // Earlier than tick 0 there is nothing to press.
    int furthest = sign < 0 ? std::min(max_shift, holds[moved].from) : max_shift;
    for (int d = 1; d <= furthest; d++) {
        int shift = sign * d;
        play_end end = play(shift_hold(holds, moved, shift));
        if (progress) std::fputc('.', stderr);
        shift_result result = classify_shift(holds, moved, shift, end, near_ticks);
        if (vial_open) {
            if (result == shift_result::vial) side.vial = d;
            else {
                side.past_vial = result;
                vial_open = false;
            }
        }
        if (result == shift_result::dies_near) {
            side.real_bounded = true;
            side.death = end;
            break;
        }
        side.real = d;
    }
    return side;
}

std::vector<input_tolerance> measure_tolerance(const std::vector<key_range>& ranges, const std::vector<hero_cell>& path,
                                               const play_function& play, int max_shift, int near_ticks,
                                               bool progress)
{
    std::vector<key_hold> holds = merge_holds(ranges);
    std::vector<input_tolerance> out;
    for (int i = 0; i < (int)holds.size(); i++) {
        if (holds[i].code == KEY_ESC) continue;   // Esc ends the run: nothing to time
        input_tolerance t;
        t.input = i + 1;
        t.hold = holds[i];
        if (!path.empty()) t.at = path[std::min<size_t>(t.hold.from, path.size() - 1)];
        t.early = search_side(holds, i, -1, play, max_shift, near_ticks, progress);
        t.late = search_side(holds, i, +1, play, max_shift, near_ticks, progress);
        out.push_back(t);
    }
    if (progress) std::fputc('\n', stderr);
    return out;
}

static const char* result_name(shift_result r)
{
    switch (r) {
    case shift_result::vial: return "-";
    case shift_result::dies_near: return "dies";
    case shift_result::loses_step: return "step";
    }
    return "?";
}

// "dies t1811 (96,17)" for a side bounded by a death near the input, "open"
// when the search found none.
static std::string side_text(const window_side& s)
{
    if (!s.real_bounded) return "open";
    return format_text("dies t%d (%d,%d)", s.death.tick, s.death.col, s.death.row);
}

std::string tolerance_table(const std::vector<input_tolerance>& inputs, int max_shift, int ticks_per_second)
{
    std::string out = format_text("# shifts searched: %d ticks each way; a window marked + reaches the end of the "
                                  "search on an open side\n",
                                  max_shift);
    out += format_text("%-5s %-5s %-11s %-9s %-10s %-9s %-10s %-9s %-7s %-20s %s\n", "input", "line", "ticks",
                       "key", "hero at", "vial", "miss e/l", "real", "window", "earlier", "later");
    const input_tolerance* tightest = nullptr;
    for (const input_tolerance& t : inputs) {
        bool open = !t.early.real_bounded || !t.late.real_bounded;
        out += format_text("%-5d %-5d %-11s %-9s %-10s %-9s %-10s %-9s %-7s %-20s %s\n", t.input, t.hold.line,
                           format_text("%d-%d", t.hold.from, t.hold.to).c_str(), key_script_name(t.hold.code),
                           format_text("(%d,%d)", t.at.col, t.at.row).c_str(),
                           format_text("-%d..+%d", t.early.vial, t.late.vial).c_str(),
                           format_text("%s/%s", result_name(t.early.past_vial), result_name(t.late.past_vial)).c_str(),
                           format_text("-%d..+%d", t.early.real, t.late.real).c_str(),
                           format_text("%d%s", t.real_window(), open ? "+" : "").c_str(),
                           side_text(t.early).c_str(), side_text(t.late).c_str());
        if (t.real_bounded() && (!tightest || t.real_window() < tightest->real_window())) tightest = &t;
    }
    if (tightest)
        out += format_text("tightest real window: %d ticks (%d ms), input %d (line %d, %s %d-%d), the hero at "
                           "column %d, row %d\n",
                           tightest->real_window(), tightest->real_window() * 1000 / ticks_per_second,
                           tightest->input, tightest->hold.line, key_script_name(tightest->hold.code),
                           tightest->hold.from, tightest->hold.to, tightest->at.col, tightest->at.row);
    else
        out += format_text("tightest real window: none within %d ticks each way\n", max_shift);
    return out;
}
