// Any bytes as sound.dat (behind a byte 0) or as one theme's note data
// (behind a byte 1): refused with a message, or read and then played for a
// moment by the music synthesiser without a sample out of range.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sound/bank.h"
#include "sound/score.h"

static void play_a_moment(const score& s)
{
    static int16_t out[4096];
    music_synth m;
    music_start(m, &s);
    music_render(m, out, 4096);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    std::string bytes((const char*)data + 1, size - 1);
    if (data[0] == 0) {
        static sound_bank bank;
        std::string err = read_sound_bank(bytes, "sound.dat", bank);
        if (!err.empty()) {
            if (err.find("sound.dat") == std::string::npos) std::abort();
            return 0;
        }
        for (const score& s : bank.themes) play_a_moment(s);
        for (int k = 0; k < effect_count; k++) {
            const SAMPLE* s = bank_sample(bank, (sound_effect)k);
            if (!s || s->len < 1 || (s->bits != 8 && s->bits != 16) || (s->bits == 16 && (uintptr_t)s->data % 2))
                std::abort();
        }
        return 0;
    }
    score s;
    std::string err = parse_score(bytes, s);
    if (!err.empty()) return 0;
    if (score_bytes(s) != bytes) std::abort();
    play_a_moment(s);
    return 0;
}
