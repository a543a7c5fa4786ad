// The sound generator's designs: every effect as a recipe of oscillators,
// noise, envelopes and filters, and every theme as note data. The generator
// (gen_sound.cpp) renders them into sound.dat; the tests render them again
// and compare.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sound/catalogue.h"
#include "sound/score.h"

// The effect's samples at sound_rate, mono, 16 bits.
std::vector<int16_t> render_effect(sound_effect e);

// The theme as note data; err is set when a score of the generator is wrong
// (a bar too long, a note it cannot read), which fails the build.
score compose_theme(music_theme t, std::string& err);

// A mono 16-bit WAV file of the samples.
std::string wav_bytes(const std::vector<int16_t>& samples, int rate);
