// Helpers for the enemies' and weapons' tests: a small map with the hero
// parked on it, enemies put down at pixel positions, and the kinds given
// round numbers.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "hero_helpers.h"

// hero_game on the rows with the hero's top-left corner at pixel (hx, hy),
// the camera at the map's top-left corner, and every enemy kind given speed
// 1, one hit point and 10 damage (the pictures give their sizes).
std::unique_ptr<game> enemy_game(const std::vector<std::string>& rows, int hx, int hy);

// Places an enemy of the kind with its start cell at the cell holding pixel
// (x, y), then moves its hit box's top-left corner to (x, y) with velocity
// (vx, vy) and the facing of vx (left when negative). Answers its slot.
int put_enemy(game& g, int kind, int x, int y, double vx, double vy);

// Pixel position of an enemy's hit box and of the hero.
int enemy_x(const game& g, int slot);
int enemy_y(const game& g, int slot);
void move_hero_to(game& g, int x, int y);

// The hit box size of a kind.
int kind_width(const game& g, int kind);
int kind_height(const game& g, int kind);

// Effect slots in use holding the sprite, in slot order.
std::vector<int> effects_of(const game& g, int32_t sprite);
