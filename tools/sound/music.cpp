// The game's music: a theme for the title, one for each world, and the two
// stings. Each is a chord chart, a written melody and an accompaniment drawn
// from the chart (bass, held chord tones, broken chords, drums), in the key,
// tempo and colours of its world:
//
//   title        D major, 100 a minute: a gentle knight's tune (the motif
//                A-D-E-F# comes back in the last dream and the ending)
//   meadow       G major, 132: bouncy, I-IV-V and the relative minor
//   caves        A minor, 92: slow, echoing, with drips high up
//   lake         F major with the lydian B natural, 84: flowing ripples
//   ice          E minor, 104: bells and clear high runs
//   foundry      C minor, 126: a machine ostinato, staccato lead
//   volcano      D minor with the phrygian E flat, 140: driving, heavy toms
//   castle       A harmonic minor, 112: running baroque eighths
//   storm        B minor, 150: urgent, with wind under it
//   jungle falls A mixolydian, 118: marimba and hand drums, hiss of water
//   last dream   E flat major, 88: slow pads, the title motif, a B major turn
//   summary      C major fanfare;  ending  D major, the title motif at rest
#include "design.h"
#include "notation.h"

namespace {

struct builder {
    score s;
    std::vector<chord_span> chords;
    std::string err;
    const char* name;
    int bars;

    builder(const char* theme, int bpm, bool loops, const std::string& chart, int bar_count) : name(theme), bars(bar_count)
    {
        s.bpm = bpm;
        s.loops = loops;
        if (!read_chords(chart, chords, err)) err = std::string(theme) + " chords: " + err;
    }
    void add(const instrument& i, std::vector<score_note> notes)
    {
        if (!err.empty()) return;
        if (notes.empty()) {
            if (err.empty()) err = std::string(name) + ": an empty channel";
            return;
        }
        s.channels.push_back({ i, std::move(notes) });
    }
    std::vector<score_note> notes(const std::string& text, const char* part)
    {
        std::vector<score_note> out;
        if (err.empty() && !read_notes(text, out, err)) err = std::string(name) + " " + part + ": " + err;
        return out;
    }
    std::vector<score_note> drums(const std::vector<std::string>& pattern, const std::string& fill, int every)
    {
        std::vector<score_note> out;
        if (err.empty()) out = drum_line(pattern, fill, every, bars, err);
        if (!err.empty() && err.find(name) == std::string::npos) err = std::string(name) + " drums: " + err;
        return out;
    }
    score finish(std::string& error)
    {
        if (err.empty()) check_lengths(s, (int64_t)bars * bar_steps, name, err);
        error = err;
        return s;
    }
};

instrument make(wave_shape shape, int volume, int attack, int decay, int sustain, int release, int gate,
                int vibrato = 0, int rate = 0, int cutoff = 0, int detune = 0)
{
    instrument i;
    i.shape = (uint8_t)shape;
    i.volume = (uint8_t)volume;
    i.attack_ms = (uint16_t)attack;
    i.decay_ms = (uint16_t)decay;
    i.sustain = (uint8_t)sustain;
    i.release_ms = (uint16_t)release;
    i.gate = (uint8_t)gate;
    i.vibrato_depth = (uint8_t)vibrato;
    i.vibrato_rate = (uint8_t)rate;
    i.cutoff = (uint8_t)cutoff;
    i.detune = (int8_t)detune;
    return i;
}

instrument kit(int volume)
{
    instrument i;
    i.shape = shape_drum_kit;
    i.volume = (uint8_t)volume;
    return i;
}

// A few instruments shared by the themes.
instrument bass_triangle(int volume) { return make(wave_triangle, volume, 4, 160, 200, 50, 225); }
instrument bass_saw(int volume) { return make(wave_saw, volume, 3, 110, 150, 40, 200, 0, 0, 14); }
instrument pad(wave_shape shape, int volume, int cutoff = 0)
{
    return make(shape, volume, 180, 400, 190, 450, 255, 8, 45, cutoff);
}
instrument pluck(wave_shape shape, int volume, int decay = 160)
{
    return make(shape, volume, 2, decay, 0, 60, 255);
}

// ---- the title ----------------------------------------------------------------------

score title(std::string& err)
{
    builder b("title", 100, true,
              "D | Bm | G | A | D | Bm | Em | A7 | "
              "G | A | F#m | Bm | G | A | Bm:8 G:8 | Asus4:8 A:8 | "
              "G | A | D | D |",
              20);
    std::string lead =
        "a4q d5q. e5e f#5q | f#5h e5q d5q | b4q d5q g5q. f#5e | e5h. rq | "
        "a4q d5q. e5e f#5q | b5h a5q f#5q | g5q. f#5e e5q g5q | a5w | "
        "d6q. b5e g5q b5q | c#6q. a5e e5h | c#6q. a5e f#5q a5q | b5h. rq | "
        "g5q a5q b5q d6q | c#6q e6q. d6e c#6q | d6q b5q g5q b5q | d6h c#6h | "
        "b5q. a5e g5q b5q | a5q. g5e e5q c#5q | d5w | rw";
    b.add(make(wave_pulse_quarter, 62, 8, 200, 170, 120, 215, 14, 55), b.notes(lead, "lead"));
    b.add(bass_triangle(58), bass_line(b.chords, "R-------5-------", 38));
    b.add(pad(wave_triangle, 24), pad_voice(b.chords, 1, 66, 150));
    b.add(pad(wave_triangle, 22), pad_voice(b.chords, 2, 69, 150));
    b.add(pluck(wave_pulse_eighth, 22, 140), arpeggio(b.chords, "0.1.2.3.2.1.2.1.", 62, 120));
    b.add(kit(34), b.drums({ "k.......k.k.....", "k.......k...k..." }, "k.......k.s.s.ss", 4));
    b.add(kit(16), b.drums({ "....s.......s...", "....s.......s..." }, "....s.......s...", 0));
    return b.finish(err);
}

// ---- the worlds ---------------------------------------------------------------------

score meadow(std::string& err)
{
    const std::string a_chords = "G | C | D | G | Em | C | D | G | ";
    builder b("meadow", 132, true, a_chords + "C | D | Bm | Em | C | D | Em:8 C:8 | D | " + a_chords, 24);
    std::string a =
        "d5e g5e g5e a5e b5q g5q | c6e b5e a5e g5e e5q g5q | a5e b5e a5e g5e f#5q d5q | g5h rq d5q | "
        "e5e g5e b5e g5e e6q b5q | c6e b5e a5e g5e e5q c5q | d5e f#5e a5e c6e b5q a5q | ";
    std::string lead = a + "g5h. rq | " +
                       "e6q. d6e c6q g5q | f#5q. g5e a5h | b5q. a5e f#5q d5q | e5h. rq | "
                       "c6q. b5e a5q e5q | d6q. c6e b5q a5q | g5q b5q e6q c6q | a5h d6q rq | " +
                       a + "g5q b5q g5h |";
    b.add(make(wave_square, 58, 4, 90, 150, 60, 190, 10, 60), b.notes(lead, "lead"));
    b.add(bass_triangle(62), bass_line(b.chords, "R-R-5-5-R-R-5-O-", 38));
    b.add(pad(wave_pulse_quarter, 18, 24), pad_voice(b.chords, 1, 64, 140));
    b.add(pad(wave_pulse_quarter, 16, 24), pad_voice(b.chords, 2, 67, 140));
    b.add(pluck(wave_pulse_eighth, 20, 110), arpeggio(b.chords, "..2...2...2...2.", 62, 130));
    b.add(kit(44), b.drums({ "k...s...k.k.s..." }, "k...s...k.s.sss.", 8));
    b.add(kit(18), b.drums({ "h.h.h.h.h.h.h.ho" }, "h.h.h.h.c.......", 8));
    return b.finish(err);
}

score caves(std::string& err)
{
    builder b("caves", 92, true,
              "Am | G | F | E | Am | G | F | E | Dm | Am | Dm | E | F | G | Am:8 F:8 | E |", 16);
    std::string lead =
        "a4q. c5e e5h | d5q. b4e g4h | a4q. c5e f5q e5q | e5h. rq | "
        "a5q. g5e e5h | d5q. e5e g5h | f5q e5q d5q c5q | b4h g#4h | "
        "d5q. f5e a5h | c6q. b5e a5h | f5q. e5e d5q f5q | e5h. rq | "
        "c5q. d5e e5q f5q | g5q. f5e e5q d5q | c5q e5q f5q a5q | g#5h e5h |";
    std::vector<score_note> line = b.notes(lead, "lead");
    b.add(make(wave_triangle, 62, 10, 300, 150, 260, 220, 12, 48), line);
    b.add(make(wave_triangle, 26, 10, 300, 150, 260, 220, 12, 48, 0, 4), echo(line, 3, 120));
    b.add(bass_triangle(56), bass_line(b.chords, "R-------R---5---", 33));
    b.add(pad(wave_square, 20, 12), pad_voice(b.chords, 1, 60, 150));
    b.add(pad(wave_square, 18, 12), pad_voice(b.chords, 2, 64, 150));
    // drips: high, sparse, bell-like
    b.add(pluck(wave_sine, 26, 220), arpeggio(b.chords, "5.......4.....7.", 81, 140));
    b.add(kit(30), b.drums({ "k.......k..t....", "k.........t.t..." }, "k.......t.t.T.T.", 8));
    b.add(kit(12), b.drums({ "..x...x...x...x." }, "..x...x...x.x.x.", 8));
    return b.finish(err);
}

score lake(std::string& err)
{
    builder b("lake", 84, true,
              "Fmaj7 | G | Em7 | Am | Dm7 | Bbmaj7 | Gm7 | C | "
              "Fmaj7 | G | Am | Dm7 | Bbmaj7 | C | Fmaj7:8 Dm7:8 | C |",
              16);
    std::string lead =
        "c5q. e5e a5q g5q | b4h d5q g5q | b5q. a5e g5q e5q | e5h. rq | "
        "f5q. e5e d5q a4q | d5q. c5e bb4q d5q | f5q. d5e bb4q g4q | c5h e5q g5q | "
        "a5q. g5e e5q c5q | d5q. b4e d5q g5q | c6q. b5e a5q e5q | f5h. rq | "
        "d6q. c6e a5q f5q | e5q. f5e g5q c6q | a5h f5h | e5h g5h |";
    std::vector<score_note> line = b.notes(lead, "lead");
    b.add(make(wave_sine, 64, 40, 300, 200, 300, 230, 18, 50), line);
    b.add(make(wave_triangle, 18, 40, 300, 200, 300, 230, 18, 50), transpose(line, 12));
    b.add(bass_triangle(52), bass_line(b.chords, "R-------5-----3-", 41));
    b.add(pad(wave_triangle, 22), pad_voice(b.chords, 1, 64, 140));
    b.add(pad(wave_triangle, 20), pad_voice(b.chords, 3, 71, 140));
    b.add(pluck(wave_sine, 34, 260), arpeggio(b.chords, "0123432101234321", 65, 110));
    b.add(kit(16), b.drums({ "x.x.x.x.x.x.x.x.", "x.x.x.x.x.x.xxx." }, "x.x.x.x.r.x.r.x.", 4));
    return b.finish(err);
}

score ice(std::string& err)
{
    builder b("ice", 104, true,
              "Em | C | G | D | Em | C | Am | B | C | D | Bm | Em | C | D | Em:8 C:8 | B | Em | C | G | B |", 20);
    std::string lead =
        "e5e g5e b5e e6e d6q b5q | c6e b5e g5e e5e g5h | d6e b5e g5e d5e b5q g5q | f#5h. rq | "
        "e6q. d6e b5q g5q | e6q. d6e c6q g5q | a5q. b5e c6q e6q | d#6h. rq | "
        "g5q. e5e c6h | a5q. f#5e d6h | b5q. a5e f#5q d5q | e5h. rq | "
        "c6e b5e c6e e6e g6q e6q | d6e c6e d6e f#6e a6q f#6q | e6q b5q c6q g5q | f#5h d#5h | "
        "e5q g5q b5q e6q | e6h. d6q | b5q. a5e g5q d5q | d#5h f#5h |";
    std::vector<score_note> line = b.notes(lead, "lead");
    b.add(make(wave_sine, 60, 2, 420, 40, 300, 230, 6, 60), line);
    // the shimmer: the tune an octave up, a hair sharp
    b.add(make(wave_sine, 20, 2, 300, 20, 200, 230, 0, 0, 0, 6), transpose(line, 12));
    b.add(bass_triangle(56), bass_line(b.chords, "R-----R-5-----R-", 40));
    b.add(pad(wave_triangle, 22), pad_voice(b.chords, 1, 67, 140));
    b.add(pad(wave_triangle, 20), pad_voice(b.chords, 2, 71, 140));
    b.add(pluck(wave_sine, 30, 200), arpeggio(b.chords, "0.2.4.2.0.2.4.5.", 76, 120));
    b.add(kit(30), b.drums({ "k.......s.......", "k.....k.s......." }, "k.......s...s.ss", 4));
    b.add(kit(12), b.drums({ "..h...h...h...h." }, "..h...h...h.hhhh", 4));
    return b.finish(err);
}

score foundry(std::string& err)
{
    const std::string a_chords = "Cm | Cm | Ab | Bb | Cm | Cm | Ab | G | ";
    builder b("foundry", 126, true, a_chords + "Fm | Fm | Cm | Cm | Ab | Bb | G | G | " + a_chords, 24);
    std::string a =
        "c5e c5e eb5e c5e g5q f5e eb5e | d5e eb5e d5e c5e g4h | c5e c5e eb5e c5e ab5q g5e f5e | g5e f5e d5e bb4e f5h | "
        "c6e c6e bb5e g5e eb6q d6e c6e | bb5e g5e eb5e g5e c6h | ab5e g5e f5e eb5e c5q eb5q | ";
    std::string lead = a + "d5h b4h | " +
                       "f5q. ab5e c6q ab5q | g5q. f5e eb5q c5q | eb5q. g5e c6q g5q | bb5h g5h | "
                       "ab5q. c6e eb6q c6q | d6q. bb5e f5q d5q | b5q. d6e g6q d6q | b5h. rq | " +
                       a + "b4h d5q g5q |";
    b.add(make(wave_square, 54, 2, 80, 120, 40, 160, 0, 0, 40), b.notes(lead, "lead"));
    b.add(bass_saw(62), bass_line(b.chords, "R-R-O-R-R-R-5-R-", 36));
    b.add(pad(wave_saw, 18, 18), pad_voice(b.chords, 1, 63, 140));
    b.add(pad(wave_saw, 16, 18), pad_voice(b.chords, 2, 67, 140));
    b.add(pluck(wave_pulse_eighth, 18, 70), arpeggio(b.chords, "0.0.2.0.1.0.2.0.", 60, 110));
    b.add(kit(44), b.drums({ "k...s...k.k.s..." }, "k...s...k.s.s.ss", 8));
    b.add(kit(20), b.drums({ "h.hhr.hhh.hhr.hh" }, "h.hhr.hhc.......", 8));
    return b.finish(err);
}

score volcano(std::string& err)
{
    const std::string a_chords = "Dm | Eb | Dm | Eb | Dm | Bb | C | A | ";
    builder b("volcano", 140, true, a_chords + "Gm | A | Dm | Bb | Gm | A | Bb:8 C:8 | A | " + a_chords, 24);
    std::string a =
        "d5q. a4e d5e e5e f5q | g5q. f5e eb5q d5q | a5q. g5e f5e e5e d5q | eb5h. rq | "
        "d6q. c6e a5q f5q | bb5q. a5e g5q f5q | e5q. f5e g5q c6q | ";
    std::string lead = a + "c#6h. rq | " +
                       "bb5q. a5e g5q d5q | c#5q. d5e e5q a5q | f5q. e5e d5q a5q | bb5h. a5q | "
                       "g5q. bb5e d6q bb5q | a5q. c#6e e6q c#6q | d6q bb5q e6q c6q | a5h e5q c#5q | " +
                       a + "c#6q e6q a6h |";
    b.add(make(wave_pulse_quarter, 56, 3, 120, 150, 60, 200, 16, 62), b.notes(lead, "lead"));
    b.add(bass_saw(60), bass_line(b.chords, "R-R-R-R-R-R-5-O-", 38));
    b.add(pad(wave_saw, 18, 16), pad_voice(b.chords, 1, 62, 150));
    b.add(pad(wave_saw, 16, 16), pad_voice(b.chords, 2, 65, 150));
    b.add(kit(44), b.drums({ "k..k..s.k..k..s.", "k..k..s.k.kt.Ts." }, "k.t.t.T.T.T.t.tt", 8));
    b.add(kit(22), b.drums({ "h.h.h.h.o.h.h.h.", "t...t...t...t.T." }, "c...............", 8));
    return b.finish(err);
}

score castle(std::string& err)
{
    builder b("castle", 112, true,
              "Am | Dm | E | Am | F | Dm | E | E | Am | G | C | F | Dm | E | Am | E | Am | Dm | E | Am |", 20);
    std::string lead =
        "a4e c5e e5e a5e g#5e a5e b5e c6e | d6e c6e b5e a5e f5q d5q | e5e g#5e b5e e6e d6e c6e b5e g#5e | a5h. rq | "
        "f5e a5e c6e a5e f5e a5e c6e f6e | d6e f6e e6e d6e c6q a5q | b5e c6e d6e c6e b5e a5e g#5e a5e | b5h e5h | "
        "c6q. b5e a5q e5q | d6q. c6e b5q g5q | e6q. d6e c6q g5q | a5h f5h | "
        "f5e e5e d5e f5e a5e g5e f5e a5e | g#5e b5e e6e b5e g#5e b5e e6e g#6e | a6q. e6e c6q a5q | g#5h e5h | "
        "a5q c6q e6q a6q | f6q. e6e d6q a5q | g#5q b5q e6q d6q | c6h a5h |";
    b.add(make(wave_pulse_quarter, 58, 1, 260, 40, 90, 255), b.notes(lead, "lead"));
    b.add(make(wave_triangle, 60, 2, 200, 120, 60, 220), bass_line(b.chords, "R-5-O-5-R-5-O-5-", 33));
    b.add(pad(wave_square, 20, 20), pad_voice(b.chords, 1, 64, 140));
    b.add(pad(wave_square, 18, 20), pad_voice(b.chords, 2, 69, 140));
    b.add(kit(30), b.drums({ "k.......k.......", "k.......k...k..." }, "k.......k.......", 0));
    b.add(kit(22), b.drums({ "s..s..s.s..s..s.", "s..s..s.s.s.sss." }, "s.s.s.s.sssssss.", 8));
    return b.finish(err);
}

score storm(std::string& err)
{
    builder b("storm", 150, true,
              "Bm | G | A | F# | Bm | G | Em | F# | G | A | Bm | Bm | G | A | F# | F# | "
              "Em | F# | Bm | G | Em | F# | Bm | Bm | G | A | F# | F# |",
              28);
    std::string lead =
        "f#5e f#5e b5q f#5e d5e b4q | g5e g5e b5q g5e d5e b4q | a5e a5e c#6q a5e e5e c#5q | a#5h. rq | "
        "b5e b5e d6q c#6e b5e f#5q | g5e a5e b5q d6e b5e g5q | e5e f#5e g5q b5e g5e e5q | f#5h. c#5q | "
        "d6q. b5e g5h | e6q. c#6e a5h | f#6q. d6e b5q d6q | c#6h b5h | "
        "b5q d6q g6q d6q | c#6q e6q a6q e6q | f#6h. e6q | c#6h a#5h | "
        "g5q. f#5e e5q b4q | a#4q. c#5e f#5h | d5q. c#5e b4q f#5q | g5h b5h | "
        "e6q. d6e b5q g5q | f#5q. a#5e c#6h | b5q. c#6e d6q f#6q | f#6h. rq | "
        "d6e b5e g5e b5e d6e g6e d6e b5e | c#6e a5e e5e a5e c#6e e6e c#6e a5e | "
        "a#5e c#6e f#6e c#6e a#5e f#5e c#5e a#4e | f#5h. rq |";
    b.add(make(wave_saw, 48, 3, 100, 160, 60, 200, 12, 60, 50), b.notes(lead, "lead"));
    b.add(bass_saw(58), bass_line(b.chords, "R-R-R-R-R-R-R-O-", 35));
    b.add(pad(wave_square, 16, 20), pad_voice(b.chords, 1, 62, 150));
    b.add(pad(wave_square, 14, 20), pad_voice(b.chords, 2, 66, 150));
    // wind: noise held at a low rate, swelling with each chord
    b.add(make(wave_noise, 14, 900, 600, 160, 900, 255, 0, 0, 16), pad_voice(b.chords, 0, 48, 120));
    b.add(kit(40), b.drums({ "k.k.s..kk.k.s...", "k.k.s..kk.k.s.s." }, "k.s.s.s.sssstTtT", 8));
    b.add(kit(18), b.drums({ "h.h.h.h.h.h.h.h." }, "c.......h.h.h.h.", 8));
    return b.finish(err);
}

score jungle(std::string& err)
{
    const std::string a_chords = "A | G | D | A | A | G | D | E | ";
    builder b("jungle falls", 118, true, a_chords + "F#m | D | A | E | F#m | D | G:8 D:8 | E | " + a_chords, 24);
    std::string a =
        "e5e a5e c#6e a5e g5q e5q | d5e g5e b5e g5e d6q b5q | a5e f#5e d5e f#5e a5q d6q | c#6h. rq | "
        "e6e c#6e a5e c#6e e6q g6q | f#6e d6e b5e d6e g6q d6q | a5e b5e a5e f#5e d5q f#5q | ";
    std::string lead = a + "e5h g#5h | " +
                       "c#6q. a5e f#5q a5q | d6q. a5e f#5q d5q | e5q. a5e c#6q e6q | b5h. rq | "
                       "a5q. c#6e f#6q c#6q | d6q. f#6e a6q f#6q | g6q d6q f#6q d6q | e6h b5h | " +
                       a + "e5q g#5q b5q d6q |";
    std::vector<score_note> line = b.notes(lead, "lead");
    b.add(make(wave_triangle, 66, 1, 240, 0, 80, 255), line);
    // the marimba's bright knock: two octaves up, short
    b.add(make(wave_sine, 22, 1, 90, 0, 40, 255), transpose(line, 24));
    b.add(bass_triangle(56), bass_line(b.chords, "R--R--5-R--R--O-", 33));
    b.add(pad(wave_pulse_quarter, 16, 20), pad_voice(b.chords, 1, 64, 140));
    // the falls: a steady hiss of high held noise
    b.add(make(wave_noise, 10, 1500, 0, 255, 1500, 255, 0, 0, 60), pad_voice(b.chords, 0, 96, 100));
    b.add(kit(44), b.drums({ "k..t..k.t.k..T..", "k..t..k.t.k.T.T." }, "t.t.T.T.t.T.tTtT", 8));
    b.add(kit(20), b.drums({ "x.xxx.xxx.xxx.xx" }, "x.xxx.xxp...p...", 8));
    return b.finish(err);
}

score dream(std::string& err)
{
    builder b("last dream", 88, true,
              "Ebmaj7 | Cm7 | Abmaj7 | Bb | Ebmaj7 | Gm7 | Abmaj7 | Bbsus4:8 Bb:8 | "
              "Cm7 | Abmaj7 | Fm7 | Bb | Gm7 | Cm7 | Abmaj7:8 Bmaj7:8 | Bb |",
              16);
    std::string lead =
        "bb4q eb5q. f5e g5q | g5h f5q eb5q | c5q eb5q ab5q. g5e | f5h. rq | "
        "bb4q eb5q. f5e g5q | bb5h g5q f5q | ab5q. g5e eb5q c6q | eb5h d5h | "
        "eb6q. d6e c6q g5q | c6q. bb5e ab5q eb5q | ab5q. g5e f5q c5q | d5h f5h | "
        "bb5q. g5e d5q f5q | g5q. f5e eb5q g5q | c6q eb6q d#6q f#6q | d6h bb5h |";
    b.add(make(wave_sine, 62, 60, 500, 200, 500, 235, 20, 45), b.notes(lead, "lead"));
    b.add(make(wave_triangle, 18, 60, 500, 200, 500, 235, 20, 45, 0, 7), b.notes(lead, "lead chorus"));
    b.add(bass_triangle(48), bass_line(b.chords, "R-------------5-", 39));
    b.add(pad(wave_sine, 26), pad_voice(b.chords, 1, 63, 150));
    b.add(pad(wave_sine, 24), pad_voice(b.chords, 2, 67, 150));
    b.add(pad(wave_triangle, 18), pad_voice(b.chords, 3, 70, 150));
    b.add(pluck(wave_sine, 30, 400), arpeggio(b.chords, "0.1.2.3.4.3.2.1.", 75, 110));
    b.add(kit(8), b.drums({ "..x.....x.....x." }, "..x.....x...c...", 8));
    return b.finish(err);
}

// ---- the stings ---------------------------------------------------------------------

score summary(std::string& err)
{
    builder b("summary", 120, false, "C | C | C |", 3);
    b.add(make(wave_square, 66, 3, 200, 160, 300, 230, 12, 60), b.notes("g4e c5e e5e g5e c6q. b5e | c6h. rq | rw", "lead"));
    b.add(make(wave_triangle, 40, 3, 200, 160, 300, 230), b.notes("e4e g4e c5e e5e g5q. g5e | e5h. rq | rw", "second"));
    b.add(bass_triangle(60), b.notes("c3q c3q g2q g2q | c3h. rq | rw", "bass"));
    b.add(pad(wave_triangle, 30), b.notes("rh e4h | g4w | rw", "pad"));
    b.add(kit(44), b.drums({ "k.s.k.s.k...s.s.", "c...............", "................" }, "", 0));
    return b.finish(err);
}

score ending(std::string& err)
{
    builder b("ending", 92, false, "D | G | A | D | G:8 A:8 | D | D |", 7);
    b.add(make(wave_pulse_quarter, 60, 8, 250, 170, 400, 225, 14, 50),
          b.notes("a4q d5q. e5e f#5q | g5h b5q g5q | a5q. g5e e5q c#5q | d5h f#5q a5q | b5q d6q c#6q e6q | d6w | rw",
                  "lead"));
    b.add(bass_triangle(56), b.notes("d3h a2h | g2h d3h | a2h e3h | d3h a2h | g2h a2h | d2w | rw", "bass"));
    b.add(pad(wave_triangle, 26), pad_voice(b.chords, 1, 66, 150));
    b.add(pad(wave_triangle, 24), pad_voice(b.chords, 2, 69, 150));
    b.add(pluck(wave_pulse_eighth, 22, 300), b.notes(
        "d5e f#5e a5e d6e a5e f#5e d5e a4e | g4e b4e d5e g5e d5e b4e g4e d5e | a4e c#5e e5e a5e e5e c#5e a4e e5e | "
        "d5e f#5e a5e d6e a5e f#5e d5e f#5e | g5e d5e b4e d5e a5e e5e c#5e e5e | d6w | rw", "harp"));
    b.add(kit(20), b.drums({ "k.......k.......", "k.......k.......", "k.......k.......", "k.......k.......",
                             "k.......k...s.s.", "c...............", "................" }, "", 0));
    return b.finish(err);
}

}  // namespace

score compose_theme(music_theme t, std::string& err)
{
    err.clear();
    switch (t) {
    case music_title: return title(err);
    case music_world_1: return meadow(err);
    case music_world_2: return caves(err);
    case music_world_3: return lake(err);
    case music_world_4: return ice(err);
    case music_world_5: return foundry(err);
    case music_world_6: return volcano(err);
    case music_world_7: return castle(err);
    case music_world_8: return storm(err);
    case music_world_9: return jungle(err);
    case music_world_10: return dream(err);
    case music_summary: return summary(err);
    case music_ending: return ending(err);
    default: err = "no such theme"; return {};
    }
}
