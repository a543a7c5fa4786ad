// The written form the themes are composed in, and the accompaniment made
// from a chord chart.
//
// Notes: a pitch, its octave and an optional length, separated by spaces:
// "c5q" (C5, a quarter), "f#4e." (F sharp 4, a dotted eighth), "bb3h" (B flat
// 3, a half). Lengths: w h q e s (16, 8, 4, 2 and 1 steps of a sixteenth), a
// '.' adds half; a note without a length keeps the last one. "r" is a rest,
// "~q" holds the note before a quarter longer, '!' before a note accents it
// and '_' softens it. '|' is a bar line: the notes before it must fill whole
// bars, which catches a miscounted bar.
//
// Chords: "G | C | D:8 Em:8 |": a chord fills its bar unless given a length
// in steps. Names: root (with # or b), then nothing (major), m, 7, m7, maj7,
// sus2, sus4, dim, aug, add9, 6, m6 or m9.
#pragma once
#include <string>
#include <vector>

#include "sound/score.h"

constexpr int bar_steps = 16;

struct chord_span {
    int root;                 // pitch class, 0 is C
    std::vector<int> tones;   // semitones above the root, the root first
    int steps;
};

bool read_notes(const std::string& text, std::vector<score_note>& out, std::string& err);
bool read_chords(const std::string& text, std::vector<chord_span>& out, std::string& err);

// A bass line: per bar the pattern's characters, one a step: R the root, 3
// the third, 5 the fifth, 7 the seventh, O the root an octave up, '-' holds
// the note before, '.' rests. The lowest root is at or above low_note.
std::vector<score_note> bass_line(const std::vector<chord_span>& chords, const std::string& pattern, int low_note);

// One voice of a held chord: the voice-th tone of each chord, put in the
// octave nearest the voice's last note (starting near centre), so the pad
// moves smoothly.
std::vector<score_note> pad_voice(const std::vector<chord_span>& chords, int voice, int centre, int accent);

// A broken chord: pattern digits pick tones of the chord (0 the root, going
// up through the tones and on into the next octave), '-' holds, '.' rests;
// the pattern repeats through each chord from base_note up.
std::vector<score_note> arpeggio(const std::vector<chord_span>& chords, const std::string& pattern, int base_note,
                                 int accent);

// Drums: one pattern a bar, cycled, with the fill as every fill_every-th bar
// (0: none). Characters: k kick, s snare, h hat, o open hat, t low tom,
// T high tom, c crash, r rim, p clap, x shaker, '.' nothing.
std::vector<score_note> drum_line(const std::vector<std::string>& bars, const std::string& fill, int fill_every,
                                  int bar_count, std::string& err);

// The same notes delay steps later and softer (an echo), cut to the same length.
std::vector<score_note> echo(const std::vector<score_note>& notes, int delay, int accent);

// The notes moved by semitones (rests stay rests).
std::vector<score_note> transpose(std::vector<score_note> notes, int semitones);

// Every channel of s is steps long; otherwise err names the theme and channel.
bool check_lengths(const score& s, int64_t steps, const char* theme, std::string& err);
