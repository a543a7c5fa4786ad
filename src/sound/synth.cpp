#include "sound/synth.h"

#include <cmath>

static const double pi = 3.141592653589793;

double white_noise(noise_source& n)
{
    uint32_t x = n.state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    n.state = x;
    return (double)x / 2147483648.0 - 1.0;
}

// The polyBLEP correction near a jump of the wave at phase 0: t is the phase,
// dt the phase step of one sample.
static double blep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

static double pulse(double phase, double dt, double duty)
{
    double v = phase < duty ? 1.0 : -1.0;
    v += blep(phase, dt);
    double falling = phase - duty;
    if (falling < 0) falling += 1.0;
    v -= blep(falling, dt);
    // A thin pulse sits off centre: take its mean out, then bring its peak
    // back to 1.
    return (v - (2 * duty - 1)) / (2 * (1 - duty));
}

// A sine from a table of one turn, read between its entries: as smooth as the
// sine itself at 16 bits, and a few times quicker.
constexpr int sine_table_size = 4096;

static const double* sine_table()
{
    static double table[sine_table_size + 1];
    static bool made = false;
    if (!made) {
        for (int i = 0; i <= sine_table_size; i++) table[i] = std::sin(2 * pi * i / sine_table_size);
        made = true;
    }
    return table;
}

double sine_of_turn(double phase)
{
    static const double* table = sine_table();
    if (!(phase >= 0 && phase < 1)) phase -= std::floor(phase);
    if (!(phase >= 0 && phase < 1)) phase = 0;   // not a number
    double x = phase * sine_table_size;
    int i = (int)x;
    double f = x - i;
    return table[i] + (table[i + 1] - table[i]) * f;
}

double oscillate(oscillator& o, wave_shape shape, double freq)
{
    double dt = freq * (1.0 / sound_rate);
    if (dt > 0.5) dt = 0.5;
    if (dt < 0) dt = 0;
    double p = o.phase;
    double v;
    switch (shape) {
    case wave_sine: v = sine_of_turn(p); break;
    case wave_triangle: v = p < 0.5 ? 4 * p - 1 : 3 - 4 * p; break;
    case wave_square: v = pulse(p, dt, 0.5); break;
    case wave_pulse_quarter: v = pulse(p, dt, 0.25); break;
    case wave_pulse_eighth: v = pulse(p, dt, 0.125); break;
    case wave_saw: v = 2 * p - 1 - blep(p, dt); break;
    default: v = o.held; break;
    }
    p += dt;
    if (p >= 1.0) {
        p -= 1.0;
        o.held = white_noise(o.noise);
    }
    o.phase = p;
    return v;
}

double adsr_level(const adsr& e, double t, double held_s)
{
    auto held_level = [&e](double at) {
        if (at < 0) return 0.0;
        if (at < e.attack_s) return at / e.attack_s;
        at -= e.attack_s;
        if (at < e.decay_s) return 1.0 - (1.0 - e.sustain) * (at / e.decay_s);
        return e.sustain;
    };
    if (t < held_s) return held_level(t);
    double after = t - held_s;
    if (e.release_s <= 0 || after >= e.release_s) return 0.0;
    return held_level(held_s) * (1.0 - after / e.release_s);
}

double one_pole_coefficient(double cutoff_hz)
{
    return 1.0 - std::exp(-2 * pi * cutoff_hz / sound_rate);
}

double low_pass(one_pole& f, double x, double cutoff_hz)
{
    return low_pass_by(f, x, one_pole_coefficient(cutoff_hz));
}

filter_coefficients filter_at(double cutoff_hz, double resonance)
{
    double limit = sound_rate * 0.45;
    if (cutoff_hz > limit) cutoff_hz = limit;
    if (cutoff_hz < 10) cutoff_hz = 10;
    double g = std::tan(pi * cutoff_hz / sound_rate);
    double k = 2 * (1 - resonance);
    if (k < 0.05) k = 0.05;
    double a1 = 1 / (1 + g * (g + k));
    return { a1, g * a1, g * g * a1, k };
}

filter_out filter_step_by(state_filter& f, double x, const filter_coefficients& c)
{
    double v3 = x - f.ic2;
    double v1 = c.a1 * f.ic1 + c.a2 * v3;
    double v2 = f.ic2 + c.a2 * f.ic1 + c.a3 * v3;
    f.ic1 = 2 * v1 - f.ic1;
    f.ic2 = 2 * v2 - f.ic2;
    return { v2, v1, x - c.k * v1 - v2 };
}

filter_out filter_step(state_filter& f, double x, double cutoff_hz, double resonance)
{
    return filter_step_by(f, x, filter_at(cutoff_hz, resonance));
}

double note_hz(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

int16_t to_pcm16(double v)
{
    double s = std::round(v * 32767.0);
    if (s > 32767) s = 32767;
    if (s < -32768) s = -32768;
    return (int16_t)s;
}
