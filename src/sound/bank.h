// The game's sounds as read from "sound.dat": every effect as an Allegro
// SAMPLE and every theme as note data. A missing or damaged file, or one
// without some sound, is refused whole with a message naming it: the game
// then plays without sound.
//
// The file is checked whole when it is opened, but an effect's samples are
// read from it the first time the effect is played, as the artwork's
// pictures are: a level plays a dozen of the fifty effects, and the others
// never take memory.
#pragma once
#include <allegro.h>

#include <memory>
#include <string>
#include <string_view>

#include "base/files.h"
#include "sound/catalogue.h"
#include "sound/score.h"

struct sound_bank {
    std::string name;                   // for messages
    std::unique_ptr<open_file> file;    // the samples are read from here...
    std::string bytes;                  // ...or from these (a bank read from bytes)
    size_t sample_at[effect_count] = {};
    SAMPLE effects[effect_count] = {};  // data null until first played
    score themes[music_count];
};

// Reads the bank from the file's bytes, which it keeps. "" or a message
// naming file_name and what is wrong.
std::string read_sound_bank(std::string bytes, const std::string& file_name, sound_bank& out);

// The same from a file, which stays open for the samples.
std::string load_sound_bank(const std::string& path, sound_bank& out);

// The effect's sample, its samples read when it is first asked for; null
// when the file no longer holds them (changed since it was checked) or
// memory runs out.
const SAMPLE* bank_sample(sound_bank& b, sound_effect e);
