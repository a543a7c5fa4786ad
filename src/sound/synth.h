// The synthesis pieces every sound of the game is made from: oscillators,
// noise, envelopes and filters. The sound generator builds the effects from
// them at build time; the music synthesiser plays the themes with them as the
// game runs. Everything is plain arithmetic on doubles and a fixed-seed
// noise source, so the same call gives the same samples on every run.
#pragma once
#include <cstdint>

// Every sample of the game is mono at this rate.
constexpr int sound_rate = 22050;

// White noise from a 32-bit xorshift: the same sequence from the same seed.
struct noise_source {
    uint32_t state = 0x9e3779b9u;
};
double white_noise(noise_source& n);   // in [-1, 1)

enum wave_shape : uint8_t {
    wave_sine,
    wave_triangle,
    wave_square,         // 50 % duty
    wave_pulse_quarter,  // 25 %: thinner, reedy
    wave_pulse_eighth,   // 12.5 %: nasal
    wave_saw,
    wave_noise,          // noise held for one period: pitched hiss
    wave_shape_count,
};

struct oscillator {
    double phase = 0;    // in [0, 1)
    double held = 0;     // the noise shape's current value
    noise_source noise;
};

// One sample of the shape at freq Hz, then the phase moves on. The pulse and
// saw shapes are smoothed at their jumps (polyBLEP), so high notes do not
// alias into noise.
double oscillate(oscillator& o, wave_shape shape, double freq);

// The sine of a phase in turns, [0, 1), read from a table between its
// entries (as smooth as the sine itself at 16 bits, and quicker).
double sine_of_turn(double phase);

// Attack, decay to the sustain level, release after the note is let go.
struct adsr {
    double attack_s, decay_s, sustain, release_s;
};

// The level (0..1) at t seconds after the note started, for a note held
// for held_s seconds.
double adsr_level(const adsr& e, double t, double held_s);

// A one-pole low-pass filter.
struct one_pole {
    double y = 0;
};
double low_pass(one_pole& f, double x, double cutoff_hz);
// The same with the coefficient of a fixed cutoff worked out once.
double one_pole_coefficient(double cutoff_hz);
inline double low_pass_by(one_pole& f, double x, double coefficient)
{
    f.y += coefficient * (x - f.y);
    return f.y;
}

// A state-variable filter (the trapezoidal form, stable at any cutoff below
// half the rate): low, band and high pass at once.
struct state_filter {
    double ic1 = 0, ic2 = 0;
};
struct filter_out {
    double low, band, high;
};
// resonance from 0 (none) to just under 1; cutoff is kept below 0.45 of the
// rate.
filter_out filter_step(state_filter& f, double x, double cutoff_hz, double resonance);

// The filter's coefficients at a fixed cutoff and resonance, worked out once
// (the tangent is the costly part of a step).
struct filter_coefficients {
    double a1, a2, a3, k;
};
filter_coefficients filter_at(double cutoff_hz, double resonance);
filter_out filter_step_by(state_filter& f, double x, const filter_coefficients& c);

// The frequency of a MIDI note number (69 is A4 = 440 Hz).
double note_hz(double note);

// Converts a sample in [-1, 1] to 16 bits, rounding and holding the ends.
int16_t to_pcm16(double v);
