// The sounds: the generator's output, every effect and theme measured, the
// music's note data and the sound file read from damaged bytes, the mute
// file, and which sounds the sequences ask the host for.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "assets/datafile_check.h"
#include "base/cues.h"
#include "base/headless_host.h"
#include "base/host.h"
#include "design.h"
#include "app/main_loop.h"
#include "fixture.h"
#include "level/level.h"
#include "save/snapshot.h"
#include "screens/title.h"
#include "sound/bank.h"
#include "sound/catalogue.h"
#include "sound/mute_file.h"
#include "sound/score.h"

namespace {

struct level_figures {
    double peak;   // of full scale
    double rms;
};

level_figures measure(const std::vector<int16_t>& s)
{
    double peak = 0, sum = 0;
    for (int16_t v : s) {
        double x = v / 32768.0;
        peak = std::fmax(peak, std::fabs(x));
        sum += x * x;
    }
    return { peak, s.empty() ? 0 : std::sqrt(sum / (double)s.size()) };
}

std::vector<int16_t> render_theme(const score& s, double seconds)
{
    music_synth m;
    music_start(m, &s);
    std::vector<int16_t> out((size_t)(seconds * sound_rate));
    music_render(m, out.data(), (int)out.size());
    return out;
}

score theme(music_theme t)
{
    std::string err;
    score s = compose_theme(t, err);
    EXPECT_EQ(err, "") << music_names[t];
    return s;
}

}  // namespace

// Two runs of the generator write the same bytes, and they are the bytes of
// the game folder's sound.dat.
TEST(Sound, TheGeneratorWritesTheSameFileEveryTime)
{
    temp_folder a, b;
    for (const temp_folder* t : { &a, &b }) {
        std::string cmd = std::string(GEN_SOUND) + " " + t->path + " " + t->path + "/work >/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string first = file_bytes(a.path + "/sound.dat");
    ASSERT_GT(first.size(), 100000u);
    EXPECT_TRUE(first == file_bytes(b.path + "/sound.dat"));
    EXPECT_TRUE(first == file_bytes("sound.dat")) << "the game folder's sound.dat is not what the generator makes";
}

// Each effect: heard (not near silence), with headroom (never at full
// scale), within its length budget, and starting and ending without a click.
TEST(Sound, EveryEffectIsHeardUnclippedAndWithinItsLength)
{
    for (int k = 0; k < effect_count; k++) {
        SCOPED_TRACE(effect_table[k].name);
        std::vector<int16_t> s = render_effect((sound_effect)k);
        ASSERT_FALSE(s.empty());
        level_figures f = measure(s);
        EXPECT_GT(f.rms, 0.015);     // about -36 dB of full scale
        EXPECT_GT(f.peak, 0.25);
        EXPECT_LE(f.peak, 0.95);
        EXPECT_LE((int64_t)s.size() * 1000 / sound_rate, effect_table[k].max_ms);
        EXPECT_LT(std::abs(s.back()), 300);
        EXPECT_LT(std::abs(s.front()), 8000);
        EXPECT_TRUE(s == render_effect((sound_effect)k)) << "two renders differ";
    }
}

// The stomps of a chain climb: each is pitched above the one before (their
// strongest partial after the squash is higher).
TEST(Sound, TheStompRisesWithTheChain)
{
    auto crossings = [](const std::vector<int16_t>& s) {
        int n = 0;
        size_t from = (size_t)(0.08 * sound_rate), to = (size_t)(0.2 * sound_rate);
        for (size_t i = from + 1; i < to && i < s.size(); i++) n += (s[i - 1] < 0) != (s[i] < 0);
        return n;
    };
    int last = 0;
    for (int chain = 1; chain <= 4; chain++) {
        int n = crossings(render_effect((sound_effect)effect_of_cue(stomp_cue(chain))));
        EXPECT_GT(n, last) << "stomp " << chain;
        last = n;
    }
    EXPECT_EQ(effect_of_cue(stomp_cue(9)), effect_stomp_4);
}

// Every theme composes, reads back from its bytes the same, loops after at
// least 40 s (the stings play once, briefly) and plays unclipped and heard,
// the same samples every time.
TEST(Sound, EveryThemeLoopsLongEnoughAndPlaysClean)
{
    for (int k = 0; k < music_count; k++) {
        SCOPED_TRACE(music_names[k]);
        score s = theme((music_theme)k);
        score back;
        ASSERT_EQ(parse_score(score_bytes(s), back), "");
        EXPECT_EQ(score_bytes(back), score_bytes(s));
        bool sting = k == music_summary || k == music_ending;
        EXPECT_EQ(s.loops, !sting);
        if (sting) EXPECT_LE(score_ms(s), 30000);
        else EXPECT_GE(score_ms(s), theme_min_loop_ms);
        std::vector<int16_t> pcm = render_theme(s, 8);
        level_figures f = measure(pcm);
        EXPECT_GT(f.rms, 0.05);
        EXPECT_LT(f.peak, 0.99);
        EXPECT_TRUE(pcm == render_theme(s, 8));
    }
}

// A looping theme comes round again: the synthesiser plays on past the loop
// point without a gap, and a sting falls silent once it has played.
TEST(Sound, ThemesLoopAndStingsEnd)
{
    score meadow = theme(music_world_1);
    double loop_s = score_ms(meadow) / 1000.0;
    std::vector<int16_t> pcm = render_theme(meadow, loop_s + 4);
    std::vector<int16_t> after(pcm.end() - 3 * sound_rate, pcm.end());
    EXPECT_GT(measure(after).rms, 0.05);

    score summary = theme(music_summary);
    std::vector<int16_t> sting = render_theme(summary, score_ms(summary) / 1000.0 + 2);
    std::vector<int16_t> tail(sting.end() - sound_rate, sting.end());
    EXPECT_EQ(measure(tail).peak, 0.0);
}

// Damaged note data is refused with a reason, never read past its end.
TEST(Sound, DamagedThemesAreRefused)
{
    std::string good = score_bytes(theme(music_world_2));
    score out;
    for (size_t n = 0; n < good.size(); n += 7) EXPECT_NE(parse_score(good.substr(0, n), out), "") << n;
    struct damage {
        size_t at;
        char value;
        const char* why;
    } cases[] = {
        { 0, 'X', "no TVMU mark" },
        { 4, 2, "another version" },
        { 5, 4, "unknown flags" },
        { 6, 1, "tempo out of range" },
        { 8, 0, "channel count out of range" },
        { 8, 9, "channel count out of range" },
        { 9, 9, "unknown instrument shape" },
        { 9 + 14, 1, "unknown instrument fields" },
        { 9 + 18, (char)200, "note out of range" },
        { 9 + 19, 0, "a note of no length" },
        { 9 + 19, (char)255, "channels of different lengths" },
        { 10, (char)255, "volumes add up" },
    };
    for (const damage& d : cases) {
        std::string b = good;
        b[d.at] = d.value;
        std::string why = parse_score(b, out);
        EXPECT_NE(why.find(d.why), std::string::npos) << d.why << ": " << why;
    }
    EXPECT_NE(parse_score(good + "x", out).find("bytes after"), std::string::npos);
}

// The game folder's sound.dat holds every effect as a 16-bit sample at the
// game's rate, on an even address, and every theme.
TEST(Sound, TheSoundFileHoldsEverySound)
{
    static sound_bank bank;
    ASSERT_EQ(load_sound_bank("sound.dat", bank), "");
    for (int k = 0; k < effect_count; k++) {
        EXPECT_EQ(bank.effects[k].data, nullptr) << "read before it was played";
        const SAMPLE& s = *bank_sample(bank, (sound_effect)k);
        std::vector<int16_t> want = render_effect((sound_effect)k);
        EXPECT_EQ(s.bits, 16);
        EXPECT_EQ(s.freq, sound_rate);
        ASSERT_EQ(s.len, want.size()) << effect_table[k].name;
        EXPECT_EQ((uintptr_t)s.data % 2, 0u);
        const uint16_t* d = (const uint16_t*)s.data;
        for (size_t i = 0; i < s.len; i += 97) ASSERT_EQ(d[i], (uint16_t)(want[i] ^ 0x8000)) << i;
    }
    for (int k = 0; k < music_count; k++) EXPECT_EQ(score_bytes(bank.themes[k]), score_bytes(theme((music_theme)k)));
}

// A damaged sound file is refused whole with a message naming it and what is
// wrong: the game then plays silent.
TEST(Sound, DamagedSoundFilesAreRefused)
{
    const std::string good = file_bytes("sound.dat");
    ASSERT_FALSE(good.empty());
    std::vector<datafile_entry> entries = datafile_entries(good);
    ASSERT_EQ(entries.size(), (size_t)(effect_count + (int)music_count));
    auto refusal = [](std::string bytes) {
        static sound_bank bank;
        return read_sound_bank(std::move(bytes), "sound.dat", bank);
    };
    for (size_t n : { (size_t)0, (size_t)5, (size_t)100, good.size() / 2, good.size() - 1 }) {
        std::string why = refusal(good.substr(0, n));
        EXPECT_NE(why.find("sound.dat"), std::string::npos) << n << ": " << why;
    }
    std::string renamed = good;
    renamed.replace(good.find("jump.wav"), 8, "jumq.wav");
    EXPECT_NE(refusal(renamed).find("no sample \"jump.wav\""), std::string::npos);
    std::string stereo = good;
    stereo[entries[0].at] = (char)0xFF;   // bits -1...: a stereo or odd sample
    EXPECT_NE(refusal(stereo).find("bits"), std::string::npos);
    std::string bitmap = good;
    bitmap.replace(entries[0].at - 12, 4, "BMP ");
    EXPECT_NE(refusal(bitmap).find("\"BMP \""), std::string::npos);
    std::string theme_bytes = good;
    theme_bytes[entries[effect_count].at] = 'X';
    EXPECT_NE(refusal(theme_bytes).find("title.mus"), std::string::npos);
    static sound_bank missing;
    EXPECT_NE(load_sound_bank("no such sound.dat", missing).find("cannot be read"), std::string::npos);
}

// The mute file: only its own line means muted; anything else, or no file,
// or a folder or a pipe in its place, is sound on. Written, it reads back.
TEST(Sound, TheMuteFileIsReadStrictlyAndWrittenWhole)
{
    struct {
        const char* bytes;
        bool muted;
    } cases[] = {
        { "mute 1\n", true }, { "mute 0\n", false }, { "mute 1", false },     { "mute 1\n\n", false },
        { "MUTE 1\n", false }, { "", false },         { "mute 2\n", false }, { "\xff\xfe", false },
    };
    for (const auto& c : cases) EXPECT_EQ(muted_from_bytes(c.bytes), c.muted) << c.bytes;
    EXPECT_EQ(mute_file_bytes(true), "mute 1\n");

    temp_folder t;
    std::string path = t.path + "/sound.cfg";
    EXPECT_FALSE(read_mute_file(path));
    EXPECT_TRUE(write_mute_file(path, true));
    EXPECT_TRUE(read_mute_file(path));
    EXPECT_TRUE(write_mute_file(path, false));
    EXPECT_FALSE(read_mute_file(path));
    t.write("sound.cfg", std::string(100000, 'm'));
    EXPECT_FALSE(read_mute_file(path));
    unlink(path.c_str());
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(read_mute_file(path));   // and does not wait for a writer
    unlink(path.c_str());
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    EXPECT_FALSE(read_mute_file(path));
    EXPECT_FALSE(write_mute_file(path, true));
    rmdir(path.c_str());
}

namespace {

std::vector<std::pair<sound_call, int>> calls(const headless_host& h)
{
    std::vector<std::pair<sound_call, int>> out;
    for (const logged_sound& s : h.sounds) out.push_back({ s.call, s.id });
    return out;
}

}  // namespace

// The title menu: its theme once its picture is up, a tick for each move of
// the pointer (none at the ends of the menu), a chime when an entry is
// chosen. M mutes and unmutes there, and is no key for the How to Play box.
TEST(Sound, TheTitleMenuPlaysItsThemeAndMenuSounds)
{
    scratch_folder folder;
    std::unique_ptr<game> g = fresh_game();
    headless_host host;
    host.limit_ms = 60 * 1000;
    install_headless_host(host);
    for (int k = 0; k < KEY_MAX; k++) key[k] = 0;
    static int toggles = 0;
    static bool toggled_to = false;
    toggles = 0;
    set_mute_toggled_hook([](bool m) {
        toggled_to = m;
        toggles++;
    });
    // Up at the top moves nothing; down to How to Play and into its box.
    script_key(host, 400, KEY_UP, 60);
    script_key(host, 700, KEY_DOWN, 60);
    script_key(host, 1000, KEY_ENTER, 60);
    // The box waits: M (which must not close it), then Return, and Return
    // again on its second and third pages; back in the menu M again, up to
    // New Game and Return.
    int64_t waiting_since = -1;
    int page = 1;
    host.on_idle = [&waiting_since, &page](headless_host& h) {
        if (waiting_since < 0) {
            waiting_since = h.now_ms;
            press_key_now(h, KEY_M, 60);
        } else if (page == 1 && h.now_ms == waiting_since + 300) {
            press_key_now(h, KEY_ENTER, 60);
            page = 2;
        } else if (page == 2 && h.now_ms > waiting_since + 700) {
            press_key_now(h, KEY_ENTER, 60);
            page = 3;
        } else if (page == 3 && h.now_ms > waiting_since + 1100) {
            press_key_now(h, KEY_ENTER, 60);
            page = 4;
            script_key(h, h.now_ms + 400, KEY_M, 60);
            script_key(h, h.now_ms + 700, KEY_UP, 60);
            script_key(h, h.now_ms + 1000, KEY_ENTER, 60);
        }
    };
    ASSERT_TRUE(title_menu(g->back_buffer, g->game_font, g->player, g->joystick_map, g->keys));
    EXPECT_EQ(g->player.level, 1);
    set_mute_toggled_hook(nullptr);
    remove_headless_host(host);
    using c = sound_call;
    std::vector<std::pair<sound_call, int>> want = {
        { c::music, music_title },       { c::effect, effect_menu_move }, { c::effect, effect_menu_choose },
        { c::mute, -1 },                 { c::unmute, -1 },               { c::effect, effect_menu_move },
        { c::effect, effect_menu_choose },
    };
    EXPECT_EQ(calls(host), want);
    EXPECT_EQ(toggles, 2);
    EXPECT_FALSE(toggled_to);
}

namespace {

struct heard {
    int tick;
    std::string what;   // "effect jump.wav", "music world1.mus", ...
};

// The runner's --sounds log.
std::vector<heard> read_sound_log(const std::string& bytes)
{
    std::vector<heard> out;
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string t, m, kind, name;
        int tick;
        long long ms;
        if (words >> t >> tick >> m >> ms >> kind) {
            words >> name;
            out.push_back({ tick, name.empty() ? kind : kind + " " + name });
        }
    }
    return out;
}

// The first entry at or after from that is what; -1 when none.
int find_heard(const std::vector<heard>& log, const std::string& what, int from = 0)
{
    for (int i = from; i < (int)log.size(); i++)
        if (log[i].what == what) return i;
    return -1;
}

}  // namespace

// A whole game as the recorded runs play it (the runner's --game), every sound
// logged with its tick: the title theme and New Game's chime, level 1's theme,
// jumps and landings, fruit, a crate, a beetle stomped, the flag, the vial and
// the summary's sting, then level 2's theme; and the ending's sting after
// level 10. (The chain of stomps is the menagerie's, below.)
TEST(Sound, AWholeGameSoundsAsItIsPlayed)
{
    temp_folder t;
    std::string log_path = t.path + "/sounds.txt";
    std::string cmd = std::string(GAME_DIR) + "/tenvials_runner --game " + SOURCE_DIR + "/levels --sounds " + log_path +
                      " >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::vector<heard> log = read_sound_log(file_bytes(log_path));
    ASSERT_GT(log.size(), 20u);
    EXPECT_EQ(log[0].what, "music title.mus");
    EXPECT_EQ(log[1].what, "effect menu_choose.wav");
    EXPECT_EQ(log[2].what, "music world1.mus");
    int summary = find_heard(log, "music summary.mus");
    ASSERT_GT(summary, 2);
    EXPECT_EQ(log[summary - 1].what, "effect level_complete.wav");
    EXPECT_EQ(log[summary + 1].what, "music world2.mus");
    std::vector<heard> level1(log.begin() + 2, log.begin() + summary);
    for (const char* s : { "effect jump.wav", "effect fruit.wav", "effect crate.wav", "effect checkpoint.wav",
                           "effect land.wav", "effect stomp_1.wav", "effect defeat_crunch.wav" })
        EXPECT_GE(find_heard(level1, s), 0) << s << " in level 1";
    EXPECT_GE(find_heard(log, "music ending.mus"), 0);
    for (size_t i = 1; i < log.size(); i++) EXPECT_LE(log[i - 1].tick, log[i].tick) << i;
}

// The fixture level with every enemy kind, played by its recorded run: the
// chain of three stomps without touching the ground (200, 400 and 600
// points) climbs stomp_1, stomp_2, stomp_3, and each enemy defeated sounds
// like what it is; the bomb, the crate it breaks, the coffee, the gunner's
// shot, the storm cloud's lightning and the hurt it does are heard too.
TEST(Sound, TheMenagerieRunSoundsItsStompChainAndEveryCreature)
{
    scratch_folder folder;
    for (const char* ext : { ".dat", ".inf" }) {
        std::string name = std::string("level91") + ext;
        ASSERT_EQ(symlink((std::string(TEST_LEVELS_DIR) + "/" + name).c_str(), ("Levels/" + name).c_str()), 0);
    }
    std::string log_path = folder.path + "/sounds.txt";
    std::string cmd = std::string(GAME_DIR) + "/tenvials_runner --level 91 --seed 12345 --ticks 2600 --script " +
                      SOURCE_DIR + "/docs/enemies/menagerie.keys --sounds " + log_path + " >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::vector<heard> log = read_sound_log(file_bytes(log_path));
    int third = find_heard(log, "effect stomp_3.wav");
    ASSERT_GE(third, 0);
    int second = -1, first = -1;
    for (int i = third - 1; i >= 0 && first < 0; i--) {
        if (second < 0 && log[i].what == "effect stomp_2.wav") second = i;
        else if (second >= 0 && log[i].what == "effect stomp_1.wav") first = i;
        EXPECT_NE(log[i].what, "effect land.wav") << "a landing inside the chain, tick " << log[i].tick;
    }
    ASSERT_GE(first, 0);
    EXPECT_EQ(log[first + 1].what, "effect defeat_crunch.wav");    // the hedgehog
    EXPECT_EQ(log[second + 1].what, "effect defeat_squelch.wav");  // the caterpillar
    EXPECT_EQ(log[third + 1].what, "effect defeat_rattle.wav");    // the skeleton
    for (const char* s : { "effect ammo.wav", "effect bomb_throw.wav", "effect blast.wav", "effect crate.wav",
                           "effect coffee.wav", "effect enemy_shot.wav", "effect defeat_clank.wav",
                           "effect lightning.wav", "effect hurt.wav" })
        EXPECT_GE(find_heard(log, s), 0) << s;
}

// A fall into level 1's first pit through the game's own loop: the world's
// theme for the life, then the death's sound (the music stops for it), and
// with no life left the game over's.
TEST(Sound, ADeathAndGameOverSoundThroughTheLoop)
{
    scratch_folder folder;
    std::unique_ptr<game> g = fresh_game();
    headless_host host;
    host.credit_per_rest = 1;
    host.tick = &g->tick_count;
    host.on_idle = [](headless_host& h) { press_key_now(h, KEY_ENTER, 20); };
    install_headless_host(host);
    for (int k = 0; k < KEY_MAX; k++) key[k] = 0;
    player_record& p = g->player;
    p.level = 1;
    p.lives = 1;
    load_level(1, *g);
    // The checkpoint over the first pit: the first column with nothing
    // below row 13 down to the bottom of the map.
    const level_map_record& m = g->level_map;
    int32_t pit = 0;
    for (bool open = false; !open && pit < m.width; pit += open ? 0 : 1) {
        open = true;
        for (int32_t r = 13; r < m.height; r++) open = open && m.rows[r][pit] == g->tile_table.roles.empty_space;
    }
    ASSERT_LT(pit, m.width) << "level 1 has a pit";
    save_snapshot(g->level_map, p, g->enemies, g->enemy_kinds, pit, 13);
    run_lives(*g);
    remove_headless_host(host);
    using c = sound_call;
    std::vector<std::pair<sound_call, int>> want = {
        { c::music, music_world_1 }, { c::music, music_none }, { c::effect, effect_death },
        { c::music, music_none },    { c::effect, effect_game_over },
    };
    EXPECT_EQ(calls(host), want);
}
