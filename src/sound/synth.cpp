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

double oscillate(oscillator& o, wave_shape shape, double freq)
{
    double dt = freq / sound_rate;
    if (dt > 0.5) dt = 0.5;
    if (dt < 0) dt = 0;
    double p = o.phase;
    double v;
    switch (shape) {
    case wave_sine: v = std::sin(2 * pi * p); break;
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

double low_pass(one_pole& f, double x, double cutoff_hz)
{
    double a = 1.0 - std::exp(-2 * pi * cutoff_hz / sound_rate);
    f.y += a * (x - f.y);
    return f.y;
}

filter_out filter_step(state_filter& f, double x, double cutoff_hz, double resonance)
{
    double limit = sound_rate * 0.45;
    if (cutoff_hz > limit) cutoff_hz = limit;
    if (cutoff_hz < 10) cutoff_hz = 10;
    double g = std::tan(pi * cutoff_hz / sound_rate);
    double k = 2 * (1 - resonance);
    if (k < 0.05) k = 0.05;
    double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
    double v3 = x - f.ic2;
    double v1 = a1 * f.ic1 + a2 * v3;
    double v2 = f.ic2 + a2 * f.ic1 + a3 * v3;
    f.ic1 = 2 * v1 - f.ic1;
    f.ic2 = 2 * v2 - f.ic2;
    return { v2, v1, x - k * v1 - v2 };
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
