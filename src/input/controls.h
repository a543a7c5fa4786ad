// Reading the keyboard and the joystick once per tick.
#pragma once

struct game;

void read_controls(game& g);
