// Joystick bindings: seven controls, each a button or a stick direction.
#pragma once
#include <allegro.h>

#include <cstdint>
#include <string>

constexpr int joystick_binding_count = 7;

// The joystick controls, by their place in the bindings. The last is never
// bound: it is held while jump, fire or cartwheel is.
enum : int {
    control_left = 0,
    control_right = 1,
    control_up = 2,
    control_down = 3,
    control_jump = 4,
    control_fire = 5,
    control_cartwheel = 6,
    control_any_action = 7,
};

struct joystick_binding {
    int32_t binding_is_button;   // -1: a button; 0: a direction of a stick axis
    int32_t binding_joystick;
    int32_t binding_stick;       // -1 for a button
    int32_t binding_axis;        // -1 for a button
    int32_t binding_code;        // a button's number; for an axis 0 = d1, 1 = d2
};

// Whether joystick control n (0..7) is held now through its binding. Always
// false with no joystick attached; a control outside 0..7 or a joystick
// number that is not attached ends the game with a message.
bool joystick_input(const joystick_binding map[joystick_binding_count], int n);

// "joystick.cfg": the seven bindings in control order, each its five fields
// as little-endian signed 32-bit values, no header.
constexpr const char* joystick_file = "joystick.cfg";
constexpr int joystick_entry_size = 20;
constexpr int joystick_file_size = joystick_binding_count * joystick_entry_size;   // 140

std::string joystick_file_bytes(const joystick_binding map[joystick_binding_count]);

// Reads the seven bindings from the file's bytes; false (map untouched) when
// the bytes are too few for all seven.
bool parse_joystick_file(const std::string& bytes, joystick_binding map[joystick_binding_count]);

// Whether every binding names a joystick attached now and a button, or a
// stick, axis and direction, that joystick has.
bool bindings_attached(const joystick_binding map[joystick_binding_count]);

// The bindings of "joystick.cfg" into map when it holds seven that the
// joysticks attached now have; false (map untouched) otherwise: a missing,
// short or damaged file, one from a machine with other joysticks, or a file
// that is not a regular one of the player's folder (a FIFO, a link, ...).
bool read_joystick_file(joystick_binding map[joystick_binding_count]);

// The input held now that a prompt would take: the last pressed button or
// pushed stick direction in scan order (each joystick's buttons, then its
// sticks and axes); false when nothing is held.
bool held_joystick_input(joystick_binding& found);

// Asks for one input per control, each prompt in a box in the middle of the
// screen; an input already taken for an earlier control is refused.
void capture_bindings(BITMAP* back_buffer, joystick_binding map[joystick_binding_count], FONT* game_font,
                      const char* const prompts[], int count);

// With a joystick attached: at start-up (try_file) the bindings come from
// "joystick.cfg" when it holds seven bindings the attached joysticks have;
// otherwise, and always on the J key, the player is asked for each control,
// told that J asks again, and the answers are written to "joystick.cfg"
// (a file that cannot be written ends the game with a message). Without a
// joystick nothing is shown, read or written.
void configure_joysticks(joystick_binding map[joystick_binding_count], FONT* game_font, BITMAP* back_buffer,
                         bool try_file);
