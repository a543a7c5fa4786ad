// A host without a window, for the runner and the tests: presented frames go
// into a memory bitmap and are counted, rests cost nothing but move a virtual
// clock (and, if asked, add the timer's credit of 105 ticks a second), and
// keys come from a script of presses in virtual time.
#pragma once
#include <allegro.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

// Key scancode held from at_ms for hold_ms milliseconds of virtual time; the
// press also puts the key into the key buffer.
struct scripted_key {
    int64_t at_ms;
    int scancode;
    int hold_ms;
    bool delivered;
};

// A sound the game asked for, logged with the game tick and the virtual time
// it was asked for at (tick is -1 when no tick counter was given).
enum class sound_call : int8_t { effect, music, pause_music, resume_music, mute, unmute };
struct logged_sound {
    int32_t tick;
    int64_t at_ms;
    sound_call call;
    int id;           // the effect or the theme (sound/catalogue.h); -1 otherwise
};

struct headless_host {
    BITMAP* screen = nullptr;        // what a player would see; made by install
    int64_t now_ms = 0;
    int64_t limit_ms = 3600 * 1000;  // a run still waiting past this is stuck
    bool credit_by_time = false;     // rests add timer credit at 105 a second
    int credit_per_rest = 0;         // or: every rest adds this much credit (one
                                     // tick per drawn frame, as the runner plays)
    int64_t close_at_ms = -1;        // when the close button is pressed (-1 never)
    int frames_presented = 0;
    int rests = 0;
    std::vector<scripted_key> keys;
    std::deque<int> buffer;
    // Called whenever a key is waited for and none is due; may add keys.
    std::function<void(headless_host&)> on_idle;
    // Called at every keyboard poll (the game polls once at the start of
    // every logic tick); lets a test act at a given moment of play.
    std::function<void(headless_host&)> on_poll;
    // Called at every joystick poll; lets a test move the sticks and press
    // the buttons in joy[] at given moments.
    std::function<void(headless_host&)> on_joystick_poll;
    int64_t calls_at_this_ms = 0;
    // Every sound asked for, in order; the ticks are read from *tick (the
    // game's tick_count) when it is set.
    std::vector<logged_sound> sounds;
    const int32_t* tick = nullptr;
};

// Makes h the current host; its screen is a 640 x 480 memory bitmap.
void install_headless_host(headless_host& h);
// Back to the Allegro host; frees the memory screen.
void remove_headless_host(headless_host& h);

// Back to the start of virtual time with no key scripted or waiting and the
// counters at zero, keeping the settings and hooks: what a fuzzer does
// between two runs, so that none inherits another's clock or count of waits
// without a rest.
void reset_headless_host(headless_host& h);

// Schedules a press of scancode at at_ms, held for hold_ms.
void script_key(headless_host& h, int64_t at_ms, int scancode, int hold_ms = 50);
// Schedules a press right now (held for hold_ms).
void press_key_now(headless_host& h, int scancode, int hold_ms = 50);
