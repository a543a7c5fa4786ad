// The size of the game's window. The game always asks for 640 x 480; without
// a graphics mode (headless tools and tests) the same size is assumed.
#pragma once
#include <allegro.h>

constexpr int requested_w = 640;
constexpr int requested_h = 480;

inline int view_w() { return SCREEN_W > 0 ? SCREEN_W : requested_w; }
inline int view_h() { return SCREEN_H > 0 ? SCREEN_H : requested_h; }
