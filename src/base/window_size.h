// How large the game's window is on the desktop. The game always draws its
// 640 x 480 picture; the window shows it enlarged by a whole factor, every
// pixel a sharp square, or fills the screen with the picture centred at the
// largest whole factor the screen holds and black around it. The player's
// choice is kept in "window.cfg". Only arithmetic and bytes live here; the
// X side is base/x11_window.
#pragma once
#include <cstdint>
#include <string>

constexpr const char* window_file = "window.cfg";

// A file asking for more is damaged: no desktop holds a picture 17 times as
// large (10880 x 8160).
constexpr int largest_window_factor = 16;

// What the player chose, as "window.cfg" keeps it: the factor (4 bytes),
// then the fullscreen flag (4 bytes, -1 or 0), little-endian.
struct window_choice {
    int32_t factor;      // 1, 2, 3, ...: the window is this many times 640 x 480
    int32_t fullscreen;  // -1: the picture fills the screen; 0: a window
};
constexpr size_t window_file_size = 8;

// A part of the desktop, in the root window's pixels.
struct screen_area {
    int x, y, w, h;
};

// The largest whole factor at which the picture fits w x h; at least 1.
int factor_fitting(int w, int h);

// Room a window needs beyond its picture: its frame and title bar, and,
// where the desktop does not say which part of the screen its panels
// leave free, the panels too.
constexpr int frame_room_w = 16;
constexpr int frame_room_h = 48;
constexpr int panel_room_w = 32;
constexpr int panel_room_h = 96;

// The largest factor whose window, with its frame, fits the usable part of
// the screen. panels_known: usable is the desktop's work area (the screen
// less its panels); otherwise it is the whole screen and room is kept for
// panels as well.
int window_factor_fitting(screen_area usable, bool panels_known);

// F10: the next factor, back to 1 after the largest that fits.
int next_window_factor(int factor, int largest);

// Where the picture goes in a window of w x h: the largest whole factor
// that fits, centred (a window of exactly a factor's size is filled).
struct picture_place {
    int factor;
    int x, y;  // the picture's top left in the window
    int w, h;  // the enlarged picture's size
};
picture_place place_picture(int window_w, int window_h);

// "window.cfg" as bytes and back. A file of another size, a factor outside
// 1 .. largest_window_factor or a flag other than -1 or 0 is damaged:
// parse_window_file answers false and the choice counts as never made.
std::string window_file_bytes(const window_choice& c);
bool parse_window_file(const std::string& bytes, window_choice& c);

// The kept choice; false when the file is missing, unreadable or damaged.
bool read_window_choice(window_choice& c);
// Writes it atomically; false when the file could not be written (the old
// one is then left as it was).
bool write_window_choice(const window_choice& c);

// The factor to open with: the kept choice when there is one and it still
// fits (a kept factor too large for this desktop gives the largest that
// fits), otherwise the largest that fits.
int opening_factor(bool kept, const window_choice& c, int largest);
