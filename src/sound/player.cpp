#include "sound/player.h"

#include <alsa/asoundlib.h>
#include <allegro.h>

#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/host.h"
#include "sound/bank.h"
#include "sound/score.h"

// The stream is fed in buffers of this many samples (186 ms): far longer than
// the longest stretch between two rests (a level load, a checkpoint's save),
// so the music never runs dry, and short enough that pausing is heard at once.
constexpr int stream_buffer_samples = 4096;
constexpr int music_volume = 170;      // of 255: the effects sit on top
constexpr int effect_volume = 200;
// Each voice may use the whole output range: the music peaks near half of
// it and the effects are balanced below full scale, so the mix seldom reaches
// Allegro's clipping (Allegro's default halves every voice, which left the
// game some 6 dB quieter than the desktop's other sounds).
constexpr int volume_per_voice_scale = 0;
constexpr int centre_pan = 128;
constexpr int normal_pitch = 1000;

namespace {

enum device_state { device_untried, device_ready, device_silent };

struct player_state {
    device_state state = device_untried;
    const char* bank_path = "sound.dat";
    sound_bank bank;
    AUDIOSTREAM* stream = nullptr;
    music_synth synth;
    music_theme theme = music_none;
    bool paused = false;
    bool muted = false;
    int16_t scratch[stream_buffer_samples];
};

player_state& player()
{
    static player_state p;
    return p;
}

// ALSA prints its own lines for a missing card; the game says it once, itself.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

void go_silent(player_state& p, const std::string& why)
{
    p.state = device_silent;
    std::fprintf(stderr, "Ten Vials: playing without sound: %s\n", why.c_str());
}

bool music_heard(const player_state& p)
{
    return !p.paused && !p.muted && p.theme != music_none;
}

void apply_music_volume(player_state& p)
{
    if (p.stream) voice_set_volume(p.stream->voice, music_heard(p) ? music_volume : 0);
}

bool file_exists(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0;
}

std::string env_or(const char* name, const std::string& fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

// Why no device can play, or "" when one might: a sound card, OSS's device, a
// PulseAudio, PipeWire or JACK server's socket, or an ALSA configuration
// beside the system's (the player's own .asoundrc, /etc/asound.conf) that
// could name any other device. ALSA's configuration on a desktop loads the
// PulseAudio client to ask whether its server runs, with what it brings
// (codecs, D-Bus, systemd, gcrypt: about 3 MB), and keeps it loaded even
// when no server answers; on a machine with none of these the sound is not
// brought up at all.
std::string why_no_sound_output()
{
    glob_t cards;
    bool card = glob("/dev/snd/pcmC*", 0, nullptr, &cards) == 0 && cards.gl_pathc > 0;
    globfree(&cards);
    if (card || file_exists("/dev/dsp")) return "";
    std::string home = env_or("HOME", "");
    std::string runtime = env_or("XDG_RUNTIME_DIR", "/run/user/" + std::to_string(getuid()));
    if (std::getenv("PULSE_SERVER") || std::getenv("ALSA_CONFIG_PATH") || std::getenv("JACK_DEFAULT_SERVER")) return "";
    const std::string places[] = {
        env_or("PULSE_RUNTIME_PATH", runtime + "/pulse") + "/native",
        "/run/pulse/native",
        "/var/run/pulse/native",
        runtime + "/" + env_or("PIPEWIRE_REMOTE", "pipewire-0"),
        home.empty() ? "" : home + "/.asoundrc",
        env_or("XDG_CONFIG_HOME", home.empty() ? "" : home + "/.config") + "/alsa/asoundrc",
        "/etc/asound.conf",
    };
    for (const std::string& place : places)
        if (file_exists(place)) return "";
    glob_t jack;
    bool jack_server = glob("/dev/shm/jack_default*", 0, nullptr, &jack) == 0 && jack.gl_pathc > 0;
    globfree(&jack);
    if (jack_server) return "";
    return "no sound card and no sound server";
}

// The device first: without one, the sounds are never read.
void bring_up(player_state& p)
{
    p.state = device_silent;
    if (std::string why = why_no_sound_output(); !why.empty()) {
        go_silent(p, "no sound device (" + why + ")");
        return;
    }
    snd_lib_error_set_handler(quiet_alsa);
    // Every sound is mono at one rate: the mixer runs at it too. An override
    // is never written back to a config file (set_config_int would leave an
    // allegro.cfg in the game's folder at exit).
    static const char mixer_rate[] = "[sound]\nsound_freq = 22050\n";
    static_assert(sound_rate == 22050);
    override_config_data(mixer_rate, (int)sizeof mixer_rate - 1);
    set_volume_per_voice(volume_per_voice_scale);
    if (install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) != 0 || !digi_driver || digi_driver->id == DIGI_NONE) {
        std::string why = allegro_error[0] ? allegro_error : "no sound device was found";
        remove_sound();
        go_silent(p, "no sound device (" + why + ")");
        return;
    }
    std::string err = load_sound_bank(p.bank_path, p.bank);
    if (!err.empty()) {
        remove_sound();
        go_silent(p, err);
        return;
    }
    p.stream = play_audio_stream(stream_buffer_samples, 16, FALSE, sound_rate, 0, centre_pan);
    if (!p.stream) {
        remove_sound();
        go_silent(p, "the sound device would not play a stream");
        return;
    }
    p.state = device_ready;
    apply_music_volume(p);
    feed_music();
}

bool ready()
{
    player_state& p = player();
    if (p.state == device_untried) bring_up(p);
    return p.state == device_ready;
}

}  // namespace

void wake_sound_device()
{
    ready();
}

void set_sound_bank_path(const char* path)
{
    player().bank_path = path;
}

void play_effect(sound_effect e)
{
    if (e < 0 || e >= effect_count || !ready()) return;
    player_state& p = player();
    if (p.muted) return;
    if (const SAMPLE* s = bank_sample(p.bank, e)) play_sample(s, effect_volume, centre_pan, normal_pitch, 0);
}

void play_music(music_theme t)
{
    player_state& p = player();
    if (t == p.theme && !p.synth.finished) return;
    p.theme = t >= 0 && t < music_count ? t : music_none;
    if (!ready()) return;
    music_start(p.synth, p.theme == music_none ? nullptr : &p.bank.themes[p.theme]);
    apply_music_volume(p);
}

void pause_music(bool paused)
{
    player_state& p = player();
    p.paused = paused;
    if (p.state == device_ready) apply_music_volume(p);
}

void set_sound_muted(bool muted)
{
    player_state& p = player();
    p.muted = muted;
    if (p.state != device_ready) return;
    apply_music_volume(p);
    if (muted)
        for (SAMPLE& s : p.bank.effects)
            if (s.data) stop_sample(&s);
}

void feed_music()
{
    player_state& p = player();
    if (p.state != device_ready) return;
    while (void* buffer = get_audio_stream_buffer(p.stream)) {
        uint16_t* out = (uint16_t*)buffer;
        // Paused, the music holds its place; muted, it goes on unheard.
        if (p.paused || p.theme == music_none) {
            for (int i = 0; i < stream_buffer_samples; i++) out[i] = 0x8000;
        } else {
            music_render(p.synth, p.scratch, stream_buffer_samples);
            for (int i = 0; i < stream_buffer_samples; i++) out[i] = (uint16_t)(p.scratch[i] ^ 0x8000);
        }
        free_audio_stream_buffer(p.stream);
    }
}

static void effect_by_number(int e)
{
    play_effect((sound_effect)e);
}

static void music_by_number(int t)
{
    play_music((music_theme)t);
}

void hand_sound_to_host()
{
    set_allegro_sound({ effect_by_number, music_by_number, pause_music, set_sound_muted, feed_music });
}

bool sound_device_ready()
{
    return player().state == device_ready;
}
