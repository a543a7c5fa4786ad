// Any bytes as one of the player's settings files, chosen by the first byte:
// even, "window.cfg": a file the reader takes writes back to the same bytes
// and opens a factor that fits; the bytes past the file's eight, read as
// window sizes, place the picture inside the window whenever it fits. Odd,
// "keys.cfg": a file the reader takes writes back to the same bytes, and the
// set-up would have taken each of its keys in turn; every key has a name.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/window_size.h"
#include "input/keys.h"

// A 16-bit size from the bytes at `at` (0 past the end).
static int size_at(const std::string& b, size_t at)
{
    return at + 1 < b.size() ? (uint8_t)b[at] | (uint8_t)b[at + 1] << 8 : 0;
}

static void window_file_and_sizes(const std::string& bytes)
{
    window_choice c = { 0, 0 };
    std::string file = bytes.substr(0, window_file_size);
    if (parse_window_file(file, c)) {
        if (window_file_bytes(c) != file) std::abort();
        for (int largest = 1; largest <= largest_window_factor; largest++) {
            int k = opening_factor(true, c, largest);
            if (k < 1 || k > largest) std::abort();
        }
    }
    for (size_t at = window_file_size; at + 3 < bytes.size(); at += 4) {
        int w = size_at(bytes, at), h = size_at(bytes, at + 2);
        picture_place p = place_picture(w, h);
        if (p.factor < 1 || p.factor > largest_window_factor || p.w != 640 * p.factor || p.h != 480 * p.factor) std::abort();
        bool fits = w >= 640 && h >= 480;
        if (fits && (p.x < 0 || p.y < 0 || p.x + p.w > w || p.y + p.h > h)) std::abort();
        if (fits && p.factor < largest_window_factor && (w >= 640 * (p.factor + 1) && h >= 480 * (p.factor + 1))) std::abort();
    }
}

static void keys_file_bytes_read(const std::string& bytes)
{
    key_bindings keys = default_keys;
    if (!parse_keys_file(bytes, keys)) return;
    if (keys_file_bytes(keys) != bytes) std::abort();
    for (int i = 0; i < key_binding_count; i++) {
        if (refuse_key(keys.scancode[i], keys, i) != key_accepted) std::abort();
        if (scancode_name(keys.scancode[i]).find_first_of("~<|\\>") != std::string::npos) std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    std::string bytes((const char*)data + 1, size - 1);
    if (data[0] % 2 == 0) window_file_and_sizes(bytes);
    else keys_file_bytes_read(bytes);
    return 0;
}
