// Helpers for the hero's tests: small maps with a legend of the common
// cells, placing the hero, holding keys, and running ticks.
#pragma once
#include <allegro.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fixture.h"

// Map characters used across the hero's tests.
const std::map<char, std::string>& hero_legend();

// A fresh game on the given map with the hero at (col, row, x_off, y_off),
// standing still, facing right, full health, the camera centred on him.
std::unique_ptr<game> hero_game(const std::vector<std::string>& rows, int col, int row, double x_off, double y_off);

// Holds exactly the given keys (every other key up).
void hold_keys(std::initializer_list<int> codes);
void release_all_keys();

// One real tick with the given keys held.
void tick_with(game& g, std::initializer_list<int> codes);

// The probe for the hero, then his cell step and what it asked for (no input,
// no movement).
void probe_and_step(game& g);

// Pixel position of the hero's top-left corner.
double hero_x(const game& g);
double hero_y(const game& g);

// The sprite index of a legend character's picture.
int32_t legend_cell(char c);
