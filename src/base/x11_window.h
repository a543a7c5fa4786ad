// The game's window as the X desktop sees it: the class and name it is known
// by, its icon, its size (the picture enlarged by a whole factor, or the whole
// screen), the window keys F10 and F11, and a clear word when there is no
// display to open it on.
//
// Allegro draws the 640 x 480 picture into a window of its own inside the
// one the desktop manages (Allegro's `screen`). While the managed window is
// larger than the picture, a window of ours lies over Allegro's and shows the
// same picture enlarged: once a frame the picture goes to the X server, which
// scales it by the whole factor, nearest pixel (XRender), into our window. The
// game's own work does not grow with the factor; on a desktop whose X server
// draws with the graphics card (Xorg or XWayland with glamor) the scaling
// costs the processor nothing either.
#pragma once
#include <allegro.h>

#include <string>

// Before allegro_init: the class the window is created with, "tenvials", so
// that the desktop ties the window to the menu entry (StartupWMClass).
void name_window_class();

// Why Allegro could not start, as the player should read it: no DISPLAY set,
// or a display that cannot be reached.
std::string why_no_display();

// After set_gfx_mode: the window's name, the window keys, and its size: the
// choice kept in "window.cfg", or at the first start the largest factor that
// fits the desktop with room for its panels. Without XRender the window
// stays 640 x 480 and the keys do nothing.
void open_game_window();

// The window's icons for docks and task bars (_NET_WM_ICON), one picture a
// size (the desktop picks the size it shows); the mask colour is transparent.
// Null pictures are left out.
void set_window_icons(BITMAP* const icons[], int count);

// Shows what Allegro's screen holds now, enlarged, while the window is
// larger than the picture; at 640 x 480 Allegro shows it itself and this
// does nothing. Called after every picture put onto the screen.
void show_window_picture();

// Copies a finished 640 x 480 picture (a memory bitmap of the screen's
// depth) into Allegro's shared picture and sends it to Allegro's window at
// once, when Allegro's screen is that shared picture itself (XShm, the
// server's pixel format): the rows are stored past the cache, since the X
// server reads them and the game never does, and the window gets one request
// instead of one a row. False, having done nothing, when the screen is not
// such a picture (no XShm, another pixel format): Allegro's blit is the way.
bool copy_to_shared_picture(BITMAP* source);

// Acts on F10 (the next factor; from fullscreen, back to the window) and
// F11 (fullscreen on and off) pressed since the last call, and follows the
// window's size when the desktop changed it. Called at every rest.
void apply_window_keys();
