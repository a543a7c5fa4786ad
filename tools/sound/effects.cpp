// Every effect of the game, designed from a few layers: tones that sweep in
// pitch, noise through a moving filter, bell partials and short note runs,
// each under its own envelope. Times are in seconds, pitches in hertz or as
// MIDI notes. A clip is scaled so that its loudest sample sits at the
// effect's own peak level, which balances the effects against each other.
#include <cmath>

#include "design.h"
#include "sound/synth.h"

namespace {

const double pi = 3.141592653589793;

struct clip {
    std::vector<double> s;
    noise_source noise;
    explicit clip(double seconds, uint32_t seed) : s((size_t)(seconds * sound_rate), 0.0) { noise.state = seed; }
};

// How a sweep moves from its first to its last value.
enum sweep { sweep_exp, sweep_linear };

double swept(double a, double b, double u, sweep k)
{
    if (k == sweep_linear || a <= 0 || b <= 0) return a + (b - a) * u;
    return a * std::pow(b / a, u);
}

// A percussive envelope: attack, then an exponential fall to silence at the
// end of len (about -60 dB).
adsr pluck(double attack, double len)
{
    return { attack, len - attack, 0.0, 0.0 };
}

double env_at(const adsr& e, double t, double len)
{
    // decay-to-zero envelopes (sustain 0) fall exponentially, which sounds
    // natural for struck and plucked things; held ones use the plain ADSR.
    if (e.sustain == 0 && e.release_s == 0) {
        if (t < e.attack_s) return t / e.attack_s;
        double u = (t - e.attack_s) / (len - e.attack_s);
        if (u >= 1) return 0;
        return std::exp(-6.9 * u) * (1 - u);
    }
    return adsr_level(e, t, len - e.release_s);
}

struct tone_spec {
    wave_shape shape = wave_square;
    double f0 = 440, f1 = 440;
    sweep curve = sweep_exp;
    double vibrato_hz = 0, vibrato_semitones = 0;
};

void tone(clip& c, double at, double len, const tone_spec& t, const adsr& e, double gain)
{
    oscillator o;
    o.noise.state = c.noise.state ^ 0x5bd1e995u;
    size_t first = (size_t)(at * sound_rate), n = (size_t)(len * sound_rate);
    for (size_t i = 0; i < n && first + i < c.s.size(); i++) {
        double time = (double)i / sound_rate, u = time / len;
        double hz = swept(t.f0, t.f1, u, t.curve);
        if (t.vibrato_hz > 0) hz *= std::exp2(t.vibrato_semitones * std::sin(2 * pi * t.vibrato_hz * time) / 12);
        c.s[first + i] += gain * env_at(e, time, len) * oscillate(o, t.shape, hz);
    }
}

enum filter_kind { pass_low, pass_band, pass_high };

struct noise_spec {
    filter_kind kind = pass_band;
    double c0 = 1000, c1 = 1000;   // cutoff sweep
    double resonance = 0.3;
    double flutter_hz = 0;         // a tremolo on the noise (wings, rattles)
};

void noise(clip& c, double at, double len, const noise_spec& ns, const adsr& e, double gain)
{
    state_filter f;
    size_t first = (size_t)(at * sound_rate), n = (size_t)(len * sound_rate);
    for (size_t i = 0; i < n && first + i < c.s.size(); i++) {
        double time = (double)i / sound_rate, u = time / len;
        filter_out o = filter_step(f, white_noise(c.noise), swept(ns.c0, ns.c1, u, sweep_exp), ns.resonance);
        double v = ns.kind == pass_low ? o.low : ns.kind == pass_band ? o.band : o.high;
        double trem = ns.flutter_hz > 0 ? 0.5 + 0.5 * std::sin(2 * pi * ns.flutter_hz * time) : 1.0;
        c.s[first + i] += gain * env_at(e, time, len) * v * trem;
    }
}

// A struck bell or bar: sine partials at the given ratios, the higher ones
// dying sooner.
void bell(clip& c, double at, double len, double hz, std::initializer_list<double> ratios, double gain)
{
    size_t first = (size_t)(at * sound_rate), n = (size_t)(len * sound_rate);
    int k = 0;
    for (double r : ratios) {
        double amp = gain / (1 + k), die = 1.0 + 0.8 * k;
        for (size_t i = 0; i < n && first + i < c.s.size(); i++) {
            double time = (double)i / sound_rate;
            double e = std::exp(-die * 5.0 * time / len) * (time < 0.002 ? time / 0.002 : 1.0) * (1 - time / len);
            c.s[first + i] += amp * e * std::sin(2 * pi * hz * r * time);
        }
        k++;
    }
}

// A run of notes, each step seconds apart, each ringing for ring seconds.
void run(clip& c, double at, double step, double ring, wave_shape shape, std::initializer_list<int> midi, double gain,
         double attack = 0.004)
{
    double t = at;
    for (int m : midi) {
        if (m > 0) tone(c, t, ring, { .shape = shape, .f0 = note_hz(m), .f1 = note_hz(m) }, pluck(attack, ring), gain);
        t += step;
    }
}

// Scales the clip so its loudest sample is at peak, fades its last 4 ms and
// drops the silent tail.
std::vector<int16_t> finish(clip& c, double peak)
{
    double top = 0;
    for (double v : c.s) top = std::fmax(top, std::fabs(v));
    double scale = top > 0 ? peak / top : 0;
    size_t end = c.s.size();
    while (end > 0 && std::fabs(c.s[end - 1] * scale) < 1.0 / 32768) end--;
    std::vector<int16_t> out(end);
    size_t fade = (size_t)(0.004 * sound_rate);
    for (size_t i = 0; i < end; i++) {
        double v = c.s[i] * scale;
        if (end - i < fade) v *= (double)(end - i) / fade;
        out[i] = to_pcm16(v);
    }
    return out;
}

// ---- the designs ------------------------------------------------------------------

std::vector<int16_t> jump()
{
    clip c(0.2, 11);
    tone(c, 0, 0.16, { .shape = wave_pulse_quarter, .f0 = 300, .f1 = 760 }, pluck(0.003, 0.16), 0.8);
    tone(c, 0, 0.12, { .shape = wave_triangle, .f0 = 150, .f1 = 380 }, pluck(0.003, 0.12), 0.4);
    return finish(c, 0.45);
}

std::vector<int16_t> land()
{
    clip c(0.16, 12);
    tone(c, 0, 0.12, { .shape = wave_sine, .f0 = 140, .f1 = 55 }, pluck(0.002, 0.12), 1.0);
    noise(c, 0, 0.07, { .kind = pass_low, .c0 = 1500, .c1 = 300 }, pluck(0.001, 0.07), 0.8);
    return finish(c, 0.5);
}

// A squash and a chime whose note climbs the major chord with the chain.
std::vector<int16_t> stomp(int chain)
{
    static const int chime[4] = { 72, 76, 79, 84 };   // C5 E5 G5 C6
    clip c(0.32, 20 + chain);
    tone(c, 0, 0.07, { .shape = wave_square, .f0 = 520, .f1 = 160 }, pluck(0.002, 0.07), 0.7);
    noise(c, 0, 0.05, { .kind = pass_low, .c0 = 2500, .c1 = 400 }, pluck(0.001, 0.05), 0.5);
    int m = chime[chain - 1];
    tone(c, 0.05, 0.22, { .shape = wave_pulse_quarter, .f0 = note_hz(m), .f1 = note_hz(m) }, pluck(0.003, 0.22), 0.45);
    tone(c, 0.05, 0.22, { .shape = wave_triangle, .f0 = note_hz(m + 12), .f1 = note_hz(m + 12) }, pluck(0.003, 0.22),
         0.3);
    if (chain == 4) tone(c, 0.12, 0.18, { .shape = wave_triangle, .f0 = note_hz(91), .f1 = note_hz(91) }, pluck(0.003, 0.18), 0.3);
    return finish(c, 0.62);
}

std::vector<int16_t> hurt()
{
    clip c(0.36, 13);
    tone(c, 0, 0.32, { .shape = wave_saw, .f0 = 520, .f1 = 140, .vibrato_hz = 28, .vibrato_semitones = 1.2 },
         pluck(0.003, 0.32), 0.7);
    noise(c, 0, 0.12, { .kind = pass_band, .c0 = 2000, .c1 = 600, .resonance = 0.4 }, pluck(0.001, 0.12), 0.6);
    return finish(c, 0.6);
}

// A falling, wobbling little lament: G4 F#4 F4, then down to a low C.
std::vector<int16_t> death()
{
    clip c(1.75, 14);
    const int notes[4] = { 67, 66, 65, 64 };
    for (int i = 0; i < 4; i++) {
        double hz = note_hz(notes[i]);
        tone(c, 0.18 * i, 0.2, { .shape = wave_square, .f0 = hz, .f1 = hz * 0.97 }, pluck(0.004, 0.2), 0.45);
    }
    tone(c, 0.75, 0.95,
         { .shape = wave_pulse_quarter, .f0 = note_hz(60), .f1 = note_hz(48), .vibrato_hz = 6, .vibrato_semitones = 0.4 },
         { 0.01, 0.2, 0.6, 0.5 }, 0.5);
    tone(c, 0.75, 0.95, { .shape = wave_triangle, .f0 = note_hz(36), .f1 = note_hz(36) }, { 0.01, 0.3, 0.5, 0.5 }, 0.5);
    return finish(c, 0.6);
}

std::vector<int16_t> fruit()
{
    clip c(0.2, 15);
    run(c, 0, 0.06, 0.12, wave_triangle, { 88, 91 }, 0.7);     // E6 G6
    run(c, 0, 0.06, 0.1, wave_pulse_eighth, { 88, 91 }, 0.25);
    return finish(c, 0.45);
}

std::vector<int16_t> coffee()
{
    clip c(0.5, 16);
    run(c, 0, 0.055, 0.2, wave_pulse_quarter, { 72, 76, 79, 84, 88 }, 0.45);   // C5 E5 G5 C6 E6
    bell(c, 0.27, 0.22, note_hz(96), { 1, 2.01 }, 0.25);
    return finish(c, 0.5);
}

std::vector<int16_t> heart()
{
    clip c(0.7, 17);
    run(c, 0, 0.07, 0.2, wave_square, { 79, 83, 86, 91 }, 0.35);    // G5 B5 D6 G6
    for (int m : { 79, 83, 86 })
        tone(c, 0.28, 0.4, { .shape = wave_triangle, .f0 = note_hz(m), .f1 = note_hz(m), .vibrato_hz = 7, .vibrato_semitones = 0.15 },
             { 0.01, 0.1, 0.6, 0.25 }, 0.3);
    return finish(c, 0.55);
}

std::vector<int16_t> key_taken()
{
    clip c(0.5, 18);
    bell(c, 0, 0.25, 1568, { 1, 2.76, 5.4 }, 0.6);     // G6
    bell(c, 0.09, 0.4, 2093, { 1, 2.76, 5.4 }, 0.6);   // C7
    noise(c, 0, 0.02, { .kind = pass_high, .c0 = 3000, .c1 = 3000 }, pluck(0.001, 0.02), 0.3);
    return finish(c, 0.5);
}

std::vector<int16_t> ammo()
{
    clip c(0.32, 19);
    noise(c, 0, 0.03, { .kind = pass_high, .c0 = 2500, .c1 = 2500 }, pluck(0.001, 0.03), 0.7);
    tone(c, 0.0, 0.08, { .shape = wave_square, .f0 = 180, .f1 = 120 }, pluck(0.002, 0.08), 0.5);
    noise(c, 0.12, 0.03, { .kind = pass_high, .c0 = 3000, .c1 = 3000 }, pluck(0.001, 0.03), 0.7);
    tone(c, 0.12, 0.1, { .shape = wave_square, .f0 = 240, .f1 = 200 }, pluck(0.002, 0.1), 0.5);
    run(c, 0.18, 0.05, 0.1, wave_pulse_quarter, { 76, 83 }, 0.3);
    return finish(c, 0.5);
}

// Bubbles: short sine chirps that rise, one after another.
std::vector<int16_t> air()
{
    clip c(0.38, 20);
    const double at[4] = { 0, 0.07, 0.15, 0.24 };
    const double base[4] = { 500, 700, 600, 850 };
    for (int i = 0; i < 4; i++)
        tone(c, at[i], 0.09, { .shape = wave_sine, .f0 = base[i], .f1 = base[i] * 2.2 }, pluck(0.003, 0.09), 0.6);
    return finish(c, 0.45);
}

std::vector<int16_t> crate()
{
    clip c(0.38, 21);
    noise(c, 0, 0.3, { .kind = pass_band, .c0 = 1400, .c1 = 350, .resonance = 0.5 }, pluck(0.001, 0.3), 1.0);
    tone(c, 0, 0.12, { .shape = wave_triangle, .f0 = 190, .f1 = 90 }, pluck(0.002, 0.12), 0.7);
    // splinters
    for (int i = 0; i < 5; i++)
        noise(c, 0.04 + 0.045 * i, 0.02, { .kind = pass_high, .c0 = 2600, .c1 = 2000 }, pluck(0.001, 0.02), 0.5 - 0.07 * i);
    return finish(c, 0.62);
}

std::vector<int16_t> switch_block()
{
    clip c(0.28, 22);
    noise(c, 0, 0.015, { .kind = pass_high, .c0 = 3400, .c1 = 3400 }, pluck(0.001, 0.015), 0.6);
    run(c, 0.01, 0.07, 0.12, wave_square, { 72, 79 }, 0.45);    // C5 G5
    tone(c, 0.08, 0.18, { .shape = wave_triangle, .f0 = note_hz(84), .f1 = note_hz(84) }, pluck(0.003, 0.18), 0.3);
    return finish(c, 0.5);
}

std::vector<int16_t> spring()
{
    clip c(0.38, 23);
    tone(c, 0, 0.36, { .shape = wave_triangle, .f0 = 180, .f1 = 620, .vibrato_hz = 14, .vibrato_semitones = 2.0 },
         pluck(0.002, 0.36), 0.9);
    tone(c, 0, 0.2, { .shape = wave_pulse_eighth, .f0 = 360, .f1 = 900 }, pluck(0.002, 0.2), 0.25);
    return finish(c, 0.55);
}

std::vector<int16_t> cannon_enter()
{
    clip c(0.22, 24);
    tone(c, 0, 0.18, { .shape = wave_sine, .f0 = 220, .f1 = 95 }, pluck(0.002, 0.18), 0.9);
    noise(c, 0, 0.04, { .kind = pass_band, .c0 = 900, .c1 = 500 }, pluck(0.001, 0.04), 0.6);
    return finish(c, 0.5);
}

std::vector<int16_t> cannon_fire()
{
    clip c(0.58, 25);
    noise(c, 0, 0.55, { .kind = pass_low, .c0 = 2400, .c1 = 120, .resonance = 0.2 }, pluck(0.001, 0.55), 1.0);
    tone(c, 0, 0.35, { .shape = wave_sine, .f0 = 110, .f1 = 38 }, pluck(0.002, 0.35), 0.9);
    return finish(c, 0.85);
}

std::vector<int16_t> bomb_throw()
{
    clip c(0.26, 26);
    noise(c, 0, 0.24, { .kind = pass_band, .c0 = 500, .c1 = 2200, .resonance = 0.6 }, { 0.08, 0.0, 1.0, 0.16 }, 0.9);
    return finish(c, 0.4);
}

std::vector<int16_t> blast()
{
    clip c(0.88, 27);
    noise(c, 0, 0.85, { .kind = pass_low, .c0 = 3000, .c1 = 90, .resonance = 0.25 }, pluck(0.001, 0.85), 1.0);
    tone(c, 0, 0.5, { .shape = wave_sine, .f0 = 80, .f1 = 30 }, pluck(0.002, 0.5), 0.8);
    // crackle
    for (int i = 0; i < 6; i++)
        noise(c, 0.1 + 0.08 * i, 0.025, { .kind = pass_high, .c0 = 2500, .c1 = 2500 }, pluck(0.001, 0.025), 0.35 - 0.05 * i);
    return finish(c, 0.9);
}

std::vector<int16_t> gun_shot()
{
    clip c(0.2, 28);
    tone(c, 0, 0.16, { .shape = wave_square, .f0 = 1500, .f1 = 260 }, pluck(0.001, 0.16), 0.7);
    noise(c, 0, 0.03, { .kind = pass_high, .c0 = 3000, .c1 = 3000 }, pluck(0.001, 0.03), 0.6);
    return finish(c, 0.5);
}

std::vector<int16_t> spear_throw()
{
    clip c(0.28, 29);
    noise(c, 0, 0.26, { .kind = pass_band, .c0 = 2600, .c1 = 900, .resonance = 0.7 }, { 0.05, 0.0, 1.0, 0.2 }, 0.9);
    tone(c, 0, 0.2, { .shape = wave_triangle, .f0 = 900, .f1 = 500 }, pluck(0.01, 0.2), 0.2);
    return finish(c, 0.42);
}

std::vector<int16_t> spear_hit()
{
    clip c(0.22, 30);
    tone(c, 0, 0.18, { .shape = wave_triangle, .f0 = 320, .f1 = 120 }, pluck(0.001, 0.18), 0.9);
    noise(c, 0, 0.04, { .kind = pass_band, .c0 = 1800, .c1 = 900 }, pluck(0.001, 0.04), 0.6);
    bell(c, 0, 0.2, 1240, { 1, 2.3 }, 0.2);
    return finish(c, 0.55);
}

std::vector<int16_t> splash_in()
{
    clip c(0.48, 31);
    noise(c, 0, 0.42, { .kind = pass_band, .c0 = 2200, .c1 = 450, .resonance = 0.3 }, pluck(0.004, 0.42), 1.0);
    noise(c, 0, 0.1, { .kind = pass_low, .c0 = 900, .c1 = 200 }, pluck(0.002, 0.1), 0.7);
    for (int i = 0; i < 3; i++)
        tone(c, 0.12 + 0.09 * i, 0.07, { .shape = wave_sine, .f0 = 450.0 + 130 * i, .f1 = 1100.0 + 150 * i }, pluck(0.003, 0.07),
             0.3);
    return finish(c, 0.6);
}

std::vector<int16_t> splash_out()
{
    clip c(0.32, 32);
    noise(c, 0, 0.28, { .kind = pass_band, .c0 = 1200, .c1 = 2600, .resonance = 0.3 }, pluck(0.01, 0.28), 0.9);
    tone(c, 0.03, 0.08, { .shape = wave_sine, .f0 = 700, .f1 = 1500 }, pluck(0.003, 0.08), 0.3);
    return finish(c, 0.45);
}

// Two urgent beeps, high then low.
std::vector<int16_t> out_of_air()
{
    clip c(0.36, 33);
    tone(c, 0, 0.12, { .shape = wave_square, .f0 = note_hz(81), .f1 = note_hz(81) }, { 0.003, 0.05, 0.7, 0.03 }, 0.6);
    tone(c, 0.16, 0.16, { .shape = wave_square, .f0 = note_hz(76), .f1 = note_hz(75) }, { 0.003, 0.05, 0.7, 0.05 }, 0.6);
    return finish(c, 0.45);
}

std::vector<int16_t> checkpoint()
{
    clip c(0.88, 34);
    run(c, 0, 0.08, 0.3, wave_pulse_quarter, { 72, 79, 84, 88 }, 0.35);   // C5 G5 C6 E6
    bell(c, 0.32, 0.55, note_hz(91), { 1, 2.0, 3.01 }, 0.35);              // G6
    bell(c, 0.32, 0.55, note_hz(84), { 1, 2.0 }, 0.3);
    return finish(c, 0.55);
}

std::vector<int16_t> talk_block()
{
    clip c(0.28, 35);
    run(c, 0, 0.06, 0.2, wave_triangle, { 81, 88 }, 0.6);     // A5 E6
    noise(c, 0, 0.012, { .kind = pass_high, .c0 = 3200, .c1 = 3200 }, pluck(0.001, 0.012), 0.4);
    return finish(c, 0.42);
}

// A creaking hinge, then the door settling with a thump and a faint chime of
// passing through.
std::vector<int16_t> door_open()
{
    clip c(0.78, 36);
    tone(c, 0, 0.5, { .shape = wave_saw, .f0 = 95, .f1 = 150, .curve = sweep_linear, .vibrato_hz = 23, .vibrato_semitones = 1.5 },
         { 0.05, 0.1, 0.7, 0.1 }, 0.35);
    noise(c, 0, 0.5, { .kind = pass_band, .c0 = 700, .c1 = 1300, .resonance = 0.85, .flutter_hz = 23 },
          { 0.05, 0.1, 0.7, 0.1 }, 0.5);
    tone(c, 0.5, 0.15, { .shape = wave_sine, .f0 = 130, .f1 = 60 }, pluck(0.002, 0.15), 0.8);
    bell(c, 0.52, 0.25, note_hz(88), { 1, 2.0 }, 0.15);
    return finish(c, 0.55);
}

std::vector<int16_t> door_locked()
{
    clip c(0.32, 37);
    for (int i = 0; i < 3; i++) {
        noise(c, 0.09 * i, 0.05, { .kind = pass_band, .c0 = 1100, .c1 = 700, .resonance = 0.6 }, pluck(0.001, 0.05), 0.8);
        tone(c, 0.09 * i, 0.06, { .shape = wave_square, .f0 = 150, .f1 = 110 }, pluck(0.001, 0.06), 0.35);
    }
    tone(c, 0.2, 0.12, { .shape = wave_pulse_quarter, .f0 = note_hz(52), .f1 = note_hz(51) }, pluck(0.003, 0.12), 0.35);
    return finish(c, 0.5);
}

// The vial: a glittering run up C major ninth, then the chord shimmering.
std::vector<int16_t> level_complete()
{
    clip c(1.38, 38);
    run(c, 0, 0.06, 0.25, wave_pulse_quarter, { 72, 76, 79, 83, 86, 88, 91, 95 }, 0.3);
    for (int m : { 72, 76, 79, 83, 86 })
        tone(c, 0.48, 0.85, { .shape = wave_triangle, .f0 = note_hz(m), .f1 = note_hz(m), .vibrato_hz = 5.5, .vibrato_semitones = 0.12 },
             { 0.02, 0.2, 0.6, 0.45 }, 0.22);
    bell(c, 0.48, 0.85, note_hz(96), { 1, 2.0, 3.0 }, 0.25);
    return finish(c, 0.6);
}

std::vector<int16_t> menu_move()
{
    clip c(0.06, 39);
    tone(c, 0, 0.04, { .shape = wave_square, .f0 = 1320, .f1 = 1200 }, pluck(0.001, 0.04), 0.6);
    return finish(c, 0.3);
}

std::vector<int16_t> menu_choose()
{
    clip c(0.32, 40);
    run(c, 0, 0.07, 0.22, wave_square, { 79, 84 }, 0.45);       // G5 C6
    run(c, 0, 0.07, 0.22, wave_triangle, { 67, 72 }, 0.35);
    return finish(c, 0.45);
}

std::vector<int16_t> pause_sound()
{
    clip c(0.28, 41);
    run(c, 0, 0.08, 0.18, wave_triangle, { 88, 83 }, 0.6);      // E6 B5
    run(c, 0, 0.08, 0.18, wave_pulse_eighth, { 76, 71 }, 0.2);
    return finish(c, 0.42);
}

// Slow and sad: C5 B4 Bb4 A4, then a low G and C under it.
std::vector<int16_t> game_over()
{
    clip c(2.55, 42);
    const int notes[4] = { 72, 71, 70, 69 };
    for (int i = 0; i < 4; i++)
        tone(c, 0.38 * i, 0.4, { .shape = wave_pulse_quarter, .f0 = note_hz(notes[i]), .f1 = note_hz(notes[i]), .vibrato_hz = 5, .vibrato_semitones = 0.2 },
             { 0.01, 0.1, 0.7, 0.08 }, 0.4);
    for (int m : { 48, 55, 60, 63 })
        tone(c, 1.52, 1.0, { .shape = wave_triangle, .f0 = note_hz(m), .f1 = note_hz(m), .vibrato_hz = 4.5, .vibrato_semitones = 0.1 },
             { 0.02, 0.3, 0.6, 0.6 }, 0.3);
    return finish(c, 0.6);
}

std::vector<int16_t> enemy_hit()
{
    clip c(0.16, 43);
    tone(c, 0, 0.12, { .shape = wave_square, .f0 = 300, .f1 = 150 }, pluck(0.001, 0.12), 0.6);
    noise(c, 0, 0.04, { .kind = pass_band, .c0 = 2000, .c1 = 800 }, pluck(0.001, 0.04), 0.6);
    return finish(c, 0.5);
}

std::vector<int16_t> enemy_shot()
{
    clip c(0.22, 44);
    tone(c, 0, 0.2, { .shape = wave_saw, .f0 = 950, .f1 = 200 }, pluck(0.001, 0.2), 0.6);
    tone(c, 0, 0.2, { .shape = wave_saw, .f0 = 960, .f1 = 205 }, pluck(0.001, 0.2), 0.4);
    return finish(c, 0.45);
}

// The crack of the bolt, then thunder rolling off.
std::vector<int16_t> lightning()
{
    clip c(0.88, 45);
    noise(c, 0, 0.12, { .kind = pass_high, .c0 = 3600, .c1 = 1200 }, pluck(0.0005, 0.12), 1.0);
    noise(c, 0.03, 0.82, { .kind = pass_low, .c0 = 600, .c1 = 80, .resonance = 0.3, .flutter_hz = 9 }, { 0.05, 0.3, 0.5, 0.45 }, 1.2);
    return finish(c, 0.85);
}

std::vector<int16_t> icicle()
{
    clip c(0.32, 46);
    noise(c, 0, 0.02, { .kind = pass_high, .c0 = 3600, .c1 = 3600 }, pluck(0.0005, 0.02), 0.8);
    bell(c, 0, 0.3, 2637, { 1, 2.4, 4.1 }, 0.5);   // E7
    bell(c, 0.05, 0.25, 3136, { 1, 2.4 }, 0.3);    // G7
    return finish(c, 0.42);
}

std::vector<int16_t> defeat_flutter()
{
    clip c(0.38, 47);
    noise(c, 0, 0.32, { .kind = pass_band, .c0 = 900, .c1 = 600, .resonance = 0.4, .flutter_hz = 26 }, pluck(0.005, 0.32), 0.9);
    tone(c, 0, 0.12, { .shape = wave_sine, .f0 = 1900, .f1 = 2600 }, pluck(0.002, 0.12), 0.35);
    tone(c, 0.12, 0.22, { .shape = wave_pulse_quarter, .f0 = 700, .f1 = 250 }, pluck(0.002, 0.22), 0.3);
    return finish(c, 0.55);
}

std::vector<int16_t> defeat_bloop()
{
    clip c(0.32, 48);
    tone(c, 0, 0.14, { .shape = wave_sine, .f0 = 260, .f1 = 950 }, pluck(0.004, 0.14), 0.9);
    tone(c, 0.12, 0.16, { .shape = wave_sine, .f0 = 420, .f1 = 1300 }, pluck(0.004, 0.16), 0.6);
    return finish(c, 0.55);
}

std::vector<int16_t> defeat_squelch()
{
    clip c(0.32, 49);
    noise(c, 0, 0.28, { .kind = pass_band, .c0 = 350, .c1 = 1100, .resonance = 0.8, .flutter_hz = 18 }, pluck(0.004, 0.28), 1.0);
    tone(c, 0, 0.16, { .shape = wave_triangle, .f0 = 160, .f1 = 90 }, pluck(0.003, 0.16), 0.5);
    return finish(c, 0.55);
}

std::vector<int16_t> defeat_crunch()
{
    clip c(0.33, 50);
    noise_source pick;
    pick.state = 777;
    double t = 0;
    for (int i = 0; i < 7; i++) {
        noise(c, t, 0.03, { .kind = pass_band, .c0 = 1800 + 600 * white_noise(pick), .c1 = 1200, .resonance = 0.5 },
              pluck(0.0005, 0.03), 0.9 - 0.1 * i);
        t += 0.035 + 0.01 * (white_noise(pick) + 1);
    }
    tone(c, 0, 0.1, { .shape = wave_square, .f0 = 240, .f1 = 120 }, pluck(0.001, 0.1), 0.35);
    return finish(c, 0.55);
}

std::vector<int16_t> defeat_croak()
{
    clip c(0.38, 51);
    noise(c, 0, 0.34, { .kind = pass_band, .c0 = 500, .c1 = 350, .resonance = 0.7, .flutter_hz = 32 }, pluck(0.01, 0.34), 0.6);
    tone(c, 0, 0.34, { .shape = wave_pulse_quarter, .f0 = 130, .f1 = 85, .vibrato_hz = 32, .vibrato_semitones = 1.0 },
         pluck(0.01, 0.34), 0.6);
    return finish(c, 0.55);
}

std::vector<int16_t> defeat_poof()
{
    clip c(0.33, 52);
    noise(c, 0, 0.3, { .kind = pass_low, .c0 = 2200, .c1 = 400, .resonance = 0.1 }, { 0.02, 0.05, 0.6, 0.2 }, 1.0);
    tone(c, 0, 0.1, { .shape = wave_sine, .f0 = 700, .f1 = 1400 }, pluck(0.002, 0.1), 0.25);
    return finish(c, 0.5);
}

std::vector<int16_t> defeat_clank()
{
    clip c(0.43, 53);
    bell(c, 0, 0.42, 340, { 1, 2.43, 3.88, 5.1 }, 0.8);
    noise(c, 0, 0.03, { .kind = pass_high, .c0 = 3000, .c1 = 3000 }, pluck(0.0005, 0.03), 0.6);
    bell(c, 0.13, 0.28, 510, { 1, 2.43, 3.88 }, 0.45);
    return finish(c, 0.6);
}

std::vector<int16_t> defeat_puff()
{
    clip c(0.48, 54);
    noise(c, 0, 0.45, { .kind = pass_low, .c0 = 1800, .c1 = 200, .resonance = 0.15 }, { 0.03, 0.1, 0.5, 0.3 }, 1.0);
    noise(c, 0.05, 0.4, { .kind = pass_low, .c0 = 300, .c1 = 90, .resonance = 0.2, .flutter_hz = 7 }, pluck(0.02, 0.4), 0.9);
    return finish(c, 0.6);
}

std::vector<int16_t> defeat_wail()
{
    clip c(0.58, 55);
    tone(c, 0, 0.55, { .shape = wave_sine, .f0 = 900, .f1 = 260, .vibrato_hz = 7, .vibrato_semitones = 0.8 },
         { 0.04, 0.1, 0.8, 0.2 }, 0.8);
    tone(c, 0, 0.55, { .shape = wave_triangle, .f0 = 905, .f1 = 262, .vibrato_hz = 6, .vibrato_semitones = 0.9 },
         { 0.04, 0.1, 0.8, 0.2 }, 0.3);
    noise(c, 0, 0.5, { .kind = pass_band, .c0 = 1400, .c1 = 500, .resonance = 0.5 }, { 0.05, 0.1, 0.5, 0.2 }, 0.3);
    return finish(c, 0.5);
}

// Bones falling: wooden clicks coming faster and fainter.
std::vector<int16_t> defeat_rattle()
{
    clip c(0.43, 56);
    double t = 0, gap = 0.07;
    for (int i = 0; i < 9; i++) {
        tone(c, t, 0.03, { .shape = wave_triangle, .f0 = 900.0 - 40 * (i % 3), .f1 = 500 }, pluck(0.0005, 0.03), 0.9 - 0.08 * i);
        noise(c, t, 0.015, { .kind = pass_band, .c0 = 2200, .c1 = 2200, .resonance = 0.6 }, pluck(0.0005, 0.015), 0.5);
        t += gap;
        gap *= 0.82;
    }
    return finish(c, 0.55);
}

}  // namespace

std::vector<int16_t> render_effect(sound_effect e)
{
    switch (e) {
    case effect_jump: return jump();
    case effect_land: return land();
    case effect_stomp_1: return stomp(1);
    case effect_stomp_2: return stomp(2);
    case effect_stomp_3: return stomp(3);
    case effect_stomp_4: return stomp(4);
    case effect_hurt: return hurt();
    case effect_death: return death();
    case effect_fruit: return fruit();
    case effect_coffee: return coffee();
    case effect_heart: return heart();
    case effect_key: return key_taken();
    case effect_ammo: return ammo();
    case effect_air: return air();
    case effect_crate: return crate();
    case effect_switch_block: return switch_block();
    case effect_spring: return spring();
    case effect_cannon_enter: return cannon_enter();
    case effect_cannon_fire: return cannon_fire();
    case effect_bomb_throw: return bomb_throw();
    case effect_blast: return blast();
    case effect_gun_shot: return gun_shot();
    case effect_spear_throw: return spear_throw();
    case effect_spear_hit: return spear_hit();
    case effect_splash_in: return splash_in();
    case effect_splash_out: return splash_out();
    case effect_out_of_air: return out_of_air();
    case effect_checkpoint: return checkpoint();
    case effect_talk_block: return talk_block();
    case effect_door_open: return door_open();
    case effect_door_locked: return door_locked();
    case effect_level_complete: return level_complete();
    case effect_menu_move: return menu_move();
    case effect_menu_choose: return menu_choose();
    case effect_pause: return pause_sound();
    case effect_game_over: return game_over();
    case effect_enemy_hit: return enemy_hit();
    case effect_enemy_shot: return enemy_shot();
    case effect_lightning: return lightning();
    case effect_icicle: return icicle();
    case effect_defeat_flutter: return defeat_flutter();
    case effect_defeat_bloop: return defeat_bloop();
    case effect_defeat_squelch: return defeat_squelch();
    case effect_defeat_crunch: return defeat_crunch();
    case effect_defeat_croak: return defeat_croak();
    case effect_defeat_poof: return defeat_poof();
    case effect_defeat_clank: return defeat_clank();
    case effect_defeat_puff: return defeat_puff();
    case effect_defeat_wail: return defeat_wail();
    case effect_defeat_rattle: return defeat_rattle();
    default: return {};
    }
}

std::string wav_bytes(const std::vector<int16_t>& samples, int rate)
{
    auto le32 = [](std::string& o, uint32_t v) {
        for (int i = 0; i < 4; i++) o += (char)((v >> (8 * i)) & 0xff);
    };
    auto le16 = [](std::string& o, uint16_t v) {
        o += (char)(v & 0xff);
        o += (char)(v >> 8);
    };
    uint32_t data = (uint32_t)samples.size() * 2;
    std::string o = "RIFF";
    le32(o, 36 + data);
    o += "WAVEfmt ";
    le32(o, 16);
    le16(o, 1);
    le16(o, 1);
    le32(o, (uint32_t)rate);
    le32(o, (uint32_t)rate * 2);
    le16(o, 2);
    le16(o, 16);
    o += "data";
    le32(o, data);
    for (int16_t s : samples) le16(o, (uint16_t)s);
    return o;
}
