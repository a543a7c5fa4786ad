// The game's sounds as read from "sound.dat": every effect as an Allegro
// SAMPLE and every theme as note data. A missing or damaged file, or one
// without some sound, is refused whole with a message naming it: the game
// then plays without sound.
#pragma once
#include <allegro.h>

#include <string>
#include <string_view>

#include "sound/catalogue.h"
#include "sound/score.h"

struct sound_bank {
    // The file's bytes; the samples' data lies in them (each moved to an even
    // address first, as Allegro reads 16-bit samples a word at a time).
    std::string bytes;
    SAMPLE effects[effect_count];
    score themes[music_count];
};

// Reads the bank from the file's bytes (taken over by the bank). "" or a
// message naming file_name and what is wrong.
std::string read_sound_bank(std::string bytes, const std::string& file_name, sound_bank& out);

// The same from a file.
std::string load_sound_bank(const std::string& path, sound_bank& out);
