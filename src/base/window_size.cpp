#include "base/window_size.h"

#include <algorithm>

#include "base/bytes.h"
#include "base/files.h"
#include "base/view.h"

int factor_fitting(int w, int h)
{
    int k = std::min(w / requested_w, h / requested_h);
    return std::clamp(k, 1, largest_window_factor);
}

int window_factor_fitting(screen_area usable, bool panels_known)
{
    int room_w = panels_known ? frame_room_w : panel_room_w;
    int room_h = panels_known ? frame_room_h : panel_room_h;
    return factor_fitting(usable.w - room_w, usable.h - room_h);
}

int next_window_factor(int factor, int largest)
{
    return factor >= largest ? 1 : factor + 1;
}

picture_place place_picture(int window_w, int window_h)
{
    int k = factor_fitting(window_w, window_h);
    int w = requested_w * k, h = requested_h * k;
    return { k, (window_w - w) / 2, (window_h - h) / 2, w, h };
}

std::string window_file_bytes(const window_choice& c)
{
    std::string b;
    put_le32(b, c.factor);
    put_le32(b, c.fullscreen);
    return b;
}

bool parse_window_file(const std::string& bytes, window_choice& c)
{
    if (bytes.size() != window_file_size) return false;
    window_choice read = { read_le32(bytes, 0), read_le32(bytes, 4) };
    if (read.factor < 1 || read.factor > largest_window_factor) return false;
    if (read.fullscreen != -1 && read.fullscreen != 0) return false;
    c = read;
    return true;
}

bool read_window_choice(window_choice& c)
{
    read_rules rules{ .most = window_file_size, .player_file = true };
    std::string bytes;
    return read_file(window_file, rules, bytes) && parse_window_file(bytes, c);
}

bool write_window_choice(const window_choice& c)
{
    return write_file_atomically(window_file, window_file_bytes(c));
}

int opening_factor(bool kept, const window_choice& c, int largest)
{
    return kept ? std::min(c.factor, largest) : largest;
}
