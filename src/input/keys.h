// Keys of the player's own: the hero's seven controls on any keys the player
// chooses (the arrows, Left Control, Left Alt and Space until then), kept in
// "keys.cfg", and the set-up that asks for them one by one (K on the title
// menu and during play).
#pragma once
#include <allegro.h>

#include <cstdint>
#include <string>

#include "input/joystick.h"
#include "input/key_bindings.h"

// "keys.cfg": the seven scancodes in control order, little-endian signed
// 32-bit values, no header.
constexpr const char* keys_file = "keys.cfg";
constexpr size_t keys_file_size = key_binding_count * 4;   // 28

// Why a key cannot be given to a control.
enum key_refusal {
    key_accepted = 0,
    key_kept,       // the game keeps it: Esc, P, F2, J, K, F10, F11, M
    key_not_usable, // the keyboard's or the desktop's (the locks, Print Screen, the Windows and menu keys), or no key
    key_taken,      // an earlier control has it
};

// What the set-up answers for scancode as control `control`, the controls
// before it holding what bindings says.
key_refusal refuse_key(int scancode, const key_bindings& bindings, int control);

// The name the game writes for a key: "LEFT ARROW", "CTRL", "SPACEBAR", "F4",
// "Q" (words, never the text boxes' markup characters).
std::string scancode_name(int scancode);

// The control's action as the How to Play box says it ("Move left", "Jump").
const char* control_action(int control);

std::string keys_file_bytes(const key_bindings& keys);

// The bindings of a file's bytes; false (keys untouched) when the file is
// not exactly 28 bytes, or gives a control a key the set-up would refuse (a
// kept or unusable key, a scancode that is no key, two controls on one key).
bool parse_keys_file(const std::string& bytes, key_bindings& keys);

// The bindings of "keys.cfg"; false (keys untouched) when it is missing,
// damaged or not a regular file of the player's folder.
bool read_keys_file(key_bindings& keys);

// The set-up: one prompt per control in a box in the middle of the screen,
// each taking the next key pressed; a refused key is named with the reason
// and the prompt stays. Esc leaves the keys as they were. After the last,
// the keys are written to "keys.cfg" (a file that cannot be written is said
// in a box; the keys hold until the game ends). It returns once every key is
// let go (Esc or K still held would act in play), answering whether the
// keys were set.
bool configure_keys(key_bindings& keys, FONT* game_font, BITMAP* back_buffer);
