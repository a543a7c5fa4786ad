// What the player holds in one tick: the hero's controls and the game's global
// keys, one bit each. The top builds it once a tick from the keyboard and the
// joystick (or takes it from a recording); the rules read nothing else.
#pragma once
#include <cstdint>

enum : uint32_t {
    hold_left = 1u << 0,
    hold_right = 1u << 1,
    hold_up = 1u << 2,
    hold_down = 1u << 3,
    hold_jump = 1u << 4,        // the jump key (Left Control) or the jump binding
    hold_fire = 1u << 5,        // the fire key (Alt) or the fire binding
    hold_cartwheel = 1u << 6,   // the cartwheel key (Space) or the cartwheel binding
    hold_pause = 1u << 7,       // P
    hold_joystick_setup = 1u << 8,   // J
    hold_screenshot = 1u << 9,  // F2
    hold_quit = 1u << 10,       // Esc
    hold_key_setup = 1u << 11,  // K
};
// Every bit a record may have set.
constexpr uint32_t hold_all = (1u << 12) - 1;

struct input_record {
    uint32_t held;
};

inline bool holds(const input_record& in, uint32_t bit)
{
    return (in.held & bit) != 0;
}

// A press-once control: acts when held with its latch clear, and clears the
// latch on a tick in which it is not held.
inline bool pressed_once(bool held, int32_t& latch)
{
    if (!held) {
        latch = 0;
        return false;
    }
    if (latch != 0) return false;
    latch = -1;
    return true;
}
