// Allegro's background thread, which reads the X connection's events (the
// keyboard, the mouse, the window) and keeps the sound device fed, calls its
// functions every 10 ms but wakes every millisecond to look at the clock:
// 1,000 wake-ups a second, more than a percent of a core whatever the game
// does. The game gives Allegro a background manager of its own instead, whose
// thread sleeps the 10 ms between two rounds of the same functions.
#pragma once

struct bg_manager;

// The time from one round of the background functions to the next.
constexpr int background_round_ms = 10;

// Called before allegro_init: the manager Allegro starts is the game's.
void use_own_background_thread();

// The game's manager (Allegro calls it through _unix_bg_man): init starts its
// thread, exit stops it; functions registered run every round, not while
// interrupts are disabled.
bg_manager& own_background_manager();

// Rounds run since the manager was started.
long background_rounds();
