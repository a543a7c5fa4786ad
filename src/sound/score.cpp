#include "sound/score.h"

#include <cmath>
#include <cstring>

static const char score_magic[4] = { 'T', 'V', 'M', 'U' };
constexpr uint8_t score_version = 1;
constexpr int max_bpm = 400;
constexpr int min_bpm = 20;

int64_t channel_steps(const score_channel& c)
{
    int64_t n = 0;
    for (const score_note& e : c.notes) n += e.steps;
    return n;
}

int64_t score_ms(const score& s)
{
    if (s.channels.empty() || s.bpm <= 0) return 0;
    return channel_steps(s.channels[0]) * 60000 / ((int64_t)s.bpm * steps_per_beat);
}

static void put16(std::string& out, int v)
{
    out += (char)(v & 0xff);
    out += (char)((v >> 8) & 0xff);
}

std::string score_bytes(const score& s)
{
    std::string out(score_magic, 4);
    out += (char)score_version;
    out += (char)(s.loops ? 1 : 0);
    put16(out, s.bpm);
    out += (char)s.channels.size();
    for (const score_channel& c : s.channels) {
        const instrument& i = c.sound;
        out += (char)i.shape;
        out += (char)i.volume;
        put16(out, i.attack_ms);
        put16(out, i.decay_ms);
        out += (char)i.sustain;
        put16(out, i.release_ms);
        out += (char)i.gate;
        out += (char)i.vibrato_depth;
        out += (char)i.vibrato_rate;
        out += (char)i.cutoff;
        out += (char)i.detune;
        out += '\0';
        out += '\0';
        put16(out, (int)c.notes.size());
        for (const score_note& e : c.notes) {
            out += (char)e.note;
            out += (char)e.steps;
            out += (char)e.accent;
        }
    }
    return out;
}

static int get16(std::string_view b, size_t at)
{
    return (uint8_t)b[at] | (uint8_t)b[at + 1] << 8;
}

std::string parse_score(std::string_view b, score& out)
{
    out = score{};
    if (b.size() < score_header_size) return "shorter than a theme's header";
    if (std::memcmp(b.data(), score_magic, 4) != 0) return "not a theme (no TVMU mark)";
    if ((uint8_t)b[4] != score_version) return "a theme of another version";
    if ((uint8_t)b[5] > 1) return "unknown flags";
    out.loops = b[5] == 1;
    out.bpm = get16(b, 6);
    if (out.bpm < min_bpm || out.bpm > max_bpm) return "tempo out of range";
    int channels = (uint8_t)b[8];
    if (channels < 1 || channels > score_channel_limit) return "channel count out of range";
    size_t at = score_header_size;
    int volume_sum = 0;
    int64_t length = -1;
    for (int k = 0; k < channels; k++) {
        if (b.size() - at < score_instrument_size + 2) return "cut short in an instrument";
        score_channel c;
        instrument& i = c.sound;
        i.shape = (uint8_t)b[at];
        if (i.shape > shape_drum_kit) return "unknown instrument shape";
        i.volume = (uint8_t)b[at + 1];
        i.attack_ms = (uint16_t)get16(b, at + 2);
        i.decay_ms = (uint16_t)get16(b, at + 4);
        i.sustain = (uint8_t)b[at + 6];
        i.release_ms = (uint16_t)get16(b, at + 7);
        i.gate = (uint8_t)b[at + 9];
        i.vibrato_depth = (uint8_t)b[at + 10];
        i.vibrato_rate = (uint8_t)b[at + 11];
        i.cutoff = (uint8_t)b[at + 12];
        i.detune = (int8_t)b[at + 13];
        if (b[at + 14] != 0 || b[at + 15] != 0) return "unknown instrument fields";
        size_t count = (size_t)get16(b, at + score_instrument_size);
        at += score_instrument_size + 2;
        if ((b.size() - at) / score_note_size < count) return "cut short in the notes";
        c.notes.resize(count);
        for (size_t n = 0; n < count; n++, at += score_note_size) {
            score_note& e = c.notes[n];
            e.note = (uint8_t)b[at];
            e.steps = (uint8_t)b[at + 1];
            e.accent = (uint8_t)b[at + 2];
            if (e.note > 127) return "note out of range";
            if (e.steps == 0) return "a note of no length";
        }
        int64_t steps = channel_steps(c);
        if (steps == 0) return "a channel with no notes";
        if (length >= 0 && steps != length) return "channels of different lengths";
        length = steps;
        volume_sum += i.volume;
        out.channels.push_back(std::move(c));
    }
    if (volume_sum > 255) return "channel volumes add up past full scale";
    if (at != b.size()) return "bytes after the last channel";
    return "";
}

// ---- playing --------------------------------------------------------------------

static const double pi = 3.141592653589793;

void music_start(music_synth& m, const score* s)
{
    m = music_synth{};
    m.s = s;
    m.finished = s == nullptr;
    if (!s) return;
    m.samples_per_step = sound_rate * 60.0 / ((double)s->bpm * steps_per_beat);
    m.until_step = 0;
    for (int k = 0; k < (int)s->channels.size(); k++) {
        m.voices[k].osc.noise.state = 0x2545f491u + 977u * (uint32_t)k;
        uint8_t cutoff = s->channels[k].sound.cutoff;
        if (cutoff) m.voices[k].smooth_coefficient = one_pole_coefficient(cutoff * 50.0);
    }
}

// The filter each drum puts its noise through.
static filter_coefficients drum_filter(uint8_t d)
{
    switch (d) {
    case drum_snare: return filter_at(3000, 0.2);
    case drum_clap: return filter_at(1500, 0.5);
    case drum_hat: case drum_open_hat: return filter_at(3600, 0.1);
    case drum_crash: return filter_at(3200, 0.05);
    case drum_shaker: return filter_at(3000, 0.4);
    default: return filter_at(1000, 0);
    }
}

// How long a drum rings before it is below hearing in the mix (its decay
// down to about -54 dB).
static double drum_length_s(uint8_t d)
{
    switch (d) {
    case drum_kick: return 0.45;
    case drum_snare: return 0.36;
    case drum_rim: return 0.08;
    case drum_clap: return 0.32;
    case drum_hat: return 0.1;
    case drum_open_hat: return 0.7;
    case drum_tom_low: return 0.7;
    case drum_tom_high: return 0.63;
    case drum_crash: return 2.4;
    case drum_shaker: return 0.16;
    default: return 0;
    }
}

// Starts the channel's next note (or rest) when its steps have run out.
static void step_channel(music_synth& m, int k)
{
    channel_voice& v = m.voices[k];
    if (--v.steps_left > 0) return;
    const score_channel& c = m.s->channels[k];
    if (v.next >= c.notes.size()) {
        if (!m.s->loops) {
            m.finished = true;
            return;
        }
        v.next = 0;
    }
    const score_note& e = c.notes[v.next++];
    v.steps_left = e.steps;
    if (e.note == 0) return;
    v.sounding = true;
    v.note = e.note;
    v.age = 0;
    double length = e.steps * m.samples_per_step;
    v.held = (int64_t)(length * c.sound.gate / 255.0);
    v.gain = c.sound.volume / 255.0 * (0.55 + 0.45 * e.accent / 255.0);
    v.hz = note_hz(e.note + c.sound.detune / 100.0);
    v.osc.phase = 0;
    v.vibrato_phase = 0;
    if (c.sound.shape == shape_drum_kit) v.drum_coefficients = drum_filter(e.note);
}

// One sample of a drum of the kit, age samples after it was struck.
static double drum_sample(channel_voice& v, double age_s)
{
    const filter_coefficients& f = v.drum_coefficients;
    double n = white_noise(v.osc.noise);
    switch (v.note) {
    case drum_kick: {
        double hz = 45 + 110 * std::exp(-age_s * 40);
        double out = oscillate(v.osc, wave_sine, hz) * std::exp(-age_s * 14);
        return age_s < 0.004 ? out + 0.3 * n * (1 - age_s / 0.004) : out;
    }
    case drum_snare: {
        double tone = oscillate(v.osc, wave_triangle, 185) * std::exp(-age_s * 30);
        double hiss = filter_step_by(v.drum_filter, n, f).high * std::exp(-age_s * 18);
        return 0.5 * tone + 0.8 * hiss;
    }
    case drum_rim: return (0.7 * oscillate(v.osc, wave_square, 820) + 0.3 * n) * std::exp(-age_s * 90);
    case drum_clap: {
        double bursts = age_s < 0.03 ? (std::fmod(age_s, 0.01) < 0.004 ? 1.0 : 0.3) : std::exp(-(age_s - 0.03) * 22);
        return filter_step_by(v.drum_filter, n, f).band * bursts * 1.6;
    }
    case drum_hat: return filter_step_by(v.drum_filter, n, f).high * std::exp(-age_s * 70) * 0.6;
    case drum_open_hat: return filter_step_by(v.drum_filter, n, f).high * std::exp(-age_s * 9) * 0.45;
    case drum_tom_low: return oscillate(v.osc, wave_sine, 95 + 70 * std::exp(-age_s * 20)) * std::exp(-age_s * 9);
    case drum_tom_high: return oscillate(v.osc, wave_sine, 150 + 90 * std::exp(-age_s * 20)) * std::exp(-age_s * 10);
    case drum_crash: return filter_step_by(v.drum_filter, n, f).high * std::exp(-age_s * 2.6) * 0.5;
    case drum_shaker: return filter_step_by(v.drum_filter, n, f).band * std::exp(-age_s * 40) * 0.8;
    default: return 0;
    }
}

static double voice_sample(channel_voice& v, const instrument& i)
{
    if (!v.sounding) return 0;
    double age_s = v.age * (1.0 / sound_rate);
    v.age++;
    double out;
    if (i.shape == shape_drum_kit) {
        if (age_s > drum_length_s(v.note)) {
            v.sounding = false;
            return 0;
        }
        out = drum_sample(v, age_s);
    } else {
        const adsr e = { i.attack_ms / 1000.0, i.decay_ms / 1000.0, i.sustain / 255.0, i.release_ms / 1000.0 };
        double held_s = v.held * (1.0 / sound_rate);
        if (age_s > held_s + e.release_s) {
            v.sounding = false;
            return 0;
        }
        double hz = v.hz;
        if (i.vibrato_depth) {
            // The vibrato sets in after a short while, as a singer's does.
            double depth = i.vibrato_depth / 100.0 * (age_s < 0.15 ? age_s / 0.15 : 1.0);
            v.vibrato_phase += i.vibrato_rate / 10.0 / sound_rate;
            if (v.vibrato_phase >= 1) v.vibrato_phase -= 1;
            // 2 to the power of a few hundredths, near enough as 1 + x ln 2
            hz *= 1.0 + depth * sine_of_turn(v.vibrato_phase) * (0.6931471805599453 / 12.0);
        }
        out = oscillate(v.osc, (wave_shape)i.shape, hz) * adsr_level(e, age_s, held_s);
        if (i.cutoff) out = low_pass_by(v.smooth, out, v.smooth_coefficient);
    }
    // Every voice stays within full scale, so the mix (volumes adding up to
    // 255 at most) never clips.
    if (!(out >= -1.0)) out = out < 0 ? -1.0 : 0.0;
    if (out > 1.0) out = 1.0;
    return out * v.gain;
}

void music_render(music_synth& m, int16_t* out, int count)
{
    for (int n = 0; n < count; n++) {
        if (m.finished || !m.s) {
            out[n] = 0;
            continue;
        }
        if (m.until_step <= 0) {
            for (int k = 0; k < (int)m.s->channels.size(); k++) step_channel(m, k);
            m.until_step += m.samples_per_step;
            if (m.finished) {
                out[n] = 0;
                continue;
            }
        }
        m.until_step -= 1;
        double mix = 0;
        for (int k = 0; k < (int)m.s->channels.size(); k++) mix += voice_sample(m.voices[k], m.s->channels[k].sound);
        out[n] = to_pcm16(mix);
    }
}
