// The music as note data, and the synthesiser that plays it.
//
// A theme ("title.mus", "world1.mus", ... in sound.dat) is a few monophonic
// channels, each an instrument and a list of notes, all of the same length in
// steps (a step is a sixteenth note). The file, little-endian:
//   0  "TVMU"            4  version (1)         5  flags (bit 0: loops)
//   6  tempo, beats a minute (16 bits)          8  channel count (1..8)
//   then per channel a 16-byte instrument and its notes:
//   0  shape (a wave_shape, or 7 for the drum kit)   1  volume (0..255)
//   2  attack ms (16 bits)   4  decay ms (16 bits)   6  sustain (0..255)
//   7  release ms (16 bits)  9  gate: how much of a note's length it is held
//   (0..255)  10  vibrato depth, hundredths of a semitone  11  vibrato rate,
//   tenths of a hertz  12  low-pass cutoff, 50 Hz units (0 none)
//   13  detune, hundredths of a semitone (signed)  14, 15  zero
//   16  note count (16 bits), then per note: MIDI note (0 is a rest; the drum
//   kit's notes name its drums), length in steps (1..255), accent (0..255).
// The volumes of a theme's channels add up to 255 at most, so the mix never
// clips.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sound/synth.h"

constexpr uint8_t shape_drum_kit = wave_shape_count;
constexpr int score_channel_limit = 8;
constexpr int score_header_size = 9;
constexpr int score_instrument_size = 16;
constexpr int score_note_size = 3;
constexpr int steps_per_beat = 4;

// The drums of the kit, by note number.
enum drum : uint8_t {
    drum_kick = 36,
    drum_rim = 37,
    drum_snare = 38,
    drum_clap = 39,
    drum_hat = 42,
    drum_tom_low = 45,
    drum_open_hat = 46,
    drum_tom_high = 48,
    drum_crash = 49,
    drum_shaker = 70,
};

struct score_note {
    uint8_t note, steps, accent;
};

struct instrument {
    uint8_t shape = wave_square;
    uint8_t volume = 40;
    uint16_t attack_ms = 5, decay_ms = 100;
    uint8_t sustain = 160;
    uint16_t release_ms = 80;
    uint8_t gate = 220;
    uint8_t vibrato_depth = 0, vibrato_rate = 0;
    uint8_t cutoff = 0;
    int8_t detune = 0;
};

struct score_channel {
    instrument sound;
    std::vector<score_note> notes;
};

struct score {
    int bpm = 120;
    bool loops = true;
    std::vector<score_channel> channels;
};

// The length of a channel in steps.
int64_t channel_steps(const score_channel& c);
// The length of a theme (its first channel) in milliseconds.
int64_t score_ms(const score& s);

// The file form of a theme.
std::string score_bytes(const score& s);

// Reads a theme from its bytes: "" or what is wrong (out is then undefined).
std::string parse_score(std::string_view bytes, score& out);

// One channel as it plays.
struct channel_voice {
    size_t next = 0;            // the note to start when this one's steps run out
    int steps_left = 0;
    bool sounding = false;
    uint8_t note = 0;
    double gain = 0;
    double hz = 0;
    int64_t age = 0;            // samples since the note started
    int64_t held = 0;           // samples it is held before its release
    oscillator osc;
    one_pole smooth;
    double smooth_coefficient = 0;  // the instrument's low-pass, worked out once
    state_filter drum_filter;
    filter_coefficients drum_coefficients{};
    double vibrato_phase = 0;
};

struct music_synth {
    const score* s = nullptr;
    double samples_per_step = 0;
    double until_step = 0;      // samples left in the current step
    bool finished = true;       // a theme that does not loop has ended (or none started)
    channel_voice voices[score_channel_limit];
};

// Starts s from its beginning (null: silence).
void music_start(music_synth& m, const score* s);

// The next count samples of the theme; silence once a theme that does not
// loop has ended.
void music_render(music_synth& m, int16_t* out, int count);
