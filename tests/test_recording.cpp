// Recordings of lives: a life played in process as the frame loop plays it
// (the fixture level "Recorded Walk", tests/levels/level98.txt, as level 1)
// is recorded, written, read back and replayed to the same ticks and hero;
// damaged, edited and foreign recordings are refused with what is wrong.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cinttypes>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <functional>

#include "app/main_loop.h"
#include "app/recording.h"
#include "app/replay.h"
#include "base/alerts.h"
#include "base/headless_host.h"
#include "fixture.h"
#include "hero_helpers.h"
#include "level/level.h"
#include "render/world.h"

namespace {

struct held_span {
    int from, to, scancode;
};

// Up on the talk block, right through the checkpoint to the wall, up
// through the door, then left into the spikes.
const std::vector<held_span> walk_to_the_spikes = {
    { 10, 30, KEY_LCONTROL }, { 60, 230, KEY_RIGHT }, { 260, 330, KEY_UP }, { 400, 560, KEY_LEFT },
};
// ... or right from the door to the vial.
const std::vector<held_span> walk_to_the_vial = {
    { 10, 30, KEY_LCONTROL }, { 60, 230, KEY_RIGHT }, { 260, 330, KEY_UP }, { 400, 600, KEY_RIGHT },
};

// A run folder whose level 1 is the fixture level, a headless host that
// answers every wait with Enter, and lives recorded into recordings/.
struct recorded_play {
    scratch_folder folder;
    headless_host host;
    std::unique_ptr<game> g;
    std::vector<std::string> trace;   // the hero after every tick

    recorded_play()
    {
        for (const char* ext : { ".dat", ".inf" }) {
            std::string link = std::string("Levels/level1") + ext;
            unlink(link.c_str());
            EXPECT_EQ(symlink((std::string(TEST_LEVELS_DIR) + "/level98" + ext).c_str(), link.c_str()), 0);
        }
        host.on_idle = [](headless_host& h) { press_key_now(h, KEY_ENTER, 20); };
        install_headless_host(host);
        g = fresh_game();
        g->player.level = 1;
        start_first_level(*g);
        record_lives("recordings");
    }
    ~recorded_play()
    {
        release_all_keys();
        remove_headless_host(host);
    }

    // One life as the frame loop plays it: a frame drawn before each tick,
    // two before every seventh, until the life ends or `ticks` have run.
    void play_life(const std::vector<held_span>& keys, int ticks)
    {
        start_life_recording(*g);
        begin_life(*g, nullptr);
        player_record& p = g->player;
        for (int t = 0; t < ticks && p.health > 0 && p.level_done != -1; t++) {
            for (int d = 0; d < (t % 7 == 0 ? 2 : 1); d++) {
                draw_world(*g);
                note_frame_drawn();
            }
            release_all_keys();
            for (const held_span& k : keys)
                if (t >= k.from && t <= k.to) key[k.scancode] = 1;
            if (run_tick(*g)) g->tick_count += 1;
            note_tick_done(*g);
            trace.push_back(hero_state_text(p));
        }
        end_life_recording(*g);
    }
};

life_recording read_recording(const std::string& path)
{
    life_recording r;
    EXPECT_EQ(parse_recording(file_bytes(path), path, r), "");
    return r;
}

// The recording replayed in a game fresh from the data: answers the outcome
// and fills the trace.
replay_outcome replay(const life_recording& r, std::vector<std::string>& trace, std::string* refused = nullptr,
                      std::unique_ptr<game>* kept = nullptr)
{
    auto g = fresh_game();
    struct keep_game {
        std::unique_ptr<game>& g;
        std::unique_ptr<game>* kept;
        ~keep_game()
        {
            if (kept) *kept = std::move(g);
        }
    } keep{ g, kept };
    std::string err = check_recording(*g, r, g->player, "test.rec");
    if (refused) *refused = err;
    if (!err.empty()) return {};
    replay_hooks hooks;
    hooks.after_tick = [](game& g, int64_t, void* c) {
        ((std::vector<std::string>*)c)->push_back(hero_state_text(g.player));
    };
    hooks.context = &trace;
    return replay_life(*g, r, hooks);
}

// The text with its check line made anew (for edits that are to reach the
// checks behind it).
std::string with_fresh_check(const std::string& text)
{
    size_t at = text.rfind("check ");
    std::string body = text.substr(0, at);
    return body + format_text("check %016" PRIx64 "\n", fnv1a64(body));
}

std::string replace_line(const std::string& text, const std::string& start, const std::string& line)
{
    size_t at = text.rfind("\n" + start) + 1;
    size_t end = text.find('\n', at);
    return text.substr(0, at) + line + text.substr(end);
}

}  // namespace

TEST(Recording, ALifeReplaysTickByTickToItsRecordedEnd)
{
    recorded_play play;
    play.play_life(walk_to_the_spikes, 2000);
    life_recording r = read_recording("recordings/level1-last.rec");
    EXPECT_EQ(r.end, life_died);
    EXPECT_EQ(r.ticks, (int64_t)play.trace.size());
    EXPECT_EQ(r.end_state, play.trace.back());
    int sequences = 0;   // the talk block, the checkpoint and the door
    for (const tick_run& run : r.runs) sequences += run.records.size() > 1 ? run.count : 0;
    EXPECT_EQ(sequences, 3);

    std::vector<std::string> replayed;
    replay_outcome out = replay(r, replayed);
    EXPECT_EQ(out.problem, "");
    EXPECT_EQ(out.end, life_died);
    EXPECT_EQ(out.ticks, r.ticks);
    EXPECT_EQ(replayed, play.trace);

    // The text reads back to itself.
    EXPECT_EQ(recording_text(r), file_bytes("recordings/level1-last.rec"));
}

TEST(Recording, TheSecondLifeStartsAtTheCheckpointAndTheBestCompletionIsKept)
{
    recorded_play play;
    play.play_life(walk_to_the_spikes, 2000);
    play.g->player.lives -= 1;   // as the death sequence leaves him
    play.trace.clear();
    // From the checkpoint: back over the bananas taken before it (they stay
    // taken), to the wall, through the door, right to the vial.
    const std::vector<held_span> from_checkpoint = { { 0, 40, KEY_LEFT }, { 60, 200, KEY_RIGHT }, { 230, 300, KEY_UP },
                                                     { 360, 560, KEY_RIGHT } };
    int32_t bananas_col = 0, bananas_row = 0;
    EXPECT_FALSE(find_cell(*play.g, sprite_index("bananas 1.bmp"), bananas_col, bananas_row));
    const int32_t score = play.g->player.score;
    play.play_life(from_checkpoint, 2000);
    EXPECT_FALSE(find_cell(*play.g, sprite_index("bananas 1.bmp"), bananas_col, bananas_row));
    EXPECT_EQ(play.g->player.score, score) << "the bananas were taken again";
    life_recording best = read_recording("recordings/level1-best.rec");
    EXPECT_EQ(best.end, life_done);
    EXPECT_FALSE(best.map_image.empty());
    EXPECT_EQ(file_bytes("recordings/level1-best.rec"), file_bytes("recordings/level1-last.rec"));
    std::vector<std::string> replayed;
    std::unique_ptr<game> replayed_game;
    EXPECT_EQ(replay(best, replayed, nullptr, &replayed_game).ticks, best.ticks);
    EXPECT_EQ(replayed, play.trace);
    ASSERT_TRUE(replayed_game);
    EXPECT_EQ(replayed_game->player.score, score);

    // A slower completion is the level's last but not its best.
    std::string best_before = file_bytes("recordings/level1-best.rec");
    play.g->player.level = 1;
    play.g->player.level_done = 0;
    start_first_level(*play.g);
    play.play_life(walk_to_the_vial, 2000);
    EXPECT_EQ(read_recording("recordings/level1-last.rec").end, life_done);
    EXPECT_GT(read_recording("recordings/level1-last.rec").ticks, best.ticks);
    EXPECT_EQ(file_bytes("recordings/level1-best.rec"), best_before);
}

TEST(Recording, AFatalErrorInPlayWritesTheLifeAndSaysWhere)
{
    recorded_play play;
    EXPECT_EXIT(
        {
            start_life_recording(*play.g);
            begin_life(*play.g, nullptr);
            for (int t = 0; t < 50; t++) {
                note_frame_drawn();
                run_tick(*play.g);
                note_tick_done(*play.g);
            }
            raise_error("Trouble in play!");
        },
        testing::ExitedWithCode(1), "Trouble in play!\nThe recording of this life is in .*/recordings/level1-last.rec");
    life_recording r = read_recording("recordings/level1-last.rec");
    EXPECT_EQ(r.end, life_error);
    EXPECT_EQ(r.ticks, 50);
}

TEST(Recording, DamagedOrEditedRecordingsAreRefusedWithWhatIsWrong)
{
    recorded_play play;
    play.play_life(walk_to_the_spikes, 2000);
    const std::string good = file_bytes("recordings/level1-last.rec");
    const std::string hero_line = good.substr(good.find("\nhero ") + 1, good.find('\n', good.find("\nhero ") + 1) -
                                                                          good.find("\nhero ") - 1);
    struct damage_case {
        const char* what;
        std::function<std::string(const std::string&)> damage;
        const char* message;
    };
    auto edit = [](const char* start, std::string line) {
        return [=](const std::string& t) { return with_fresh_check(replace_line(t, start, line)); };
    };
    auto add_tick_line = [](const char* line) {
        return [=](const std::string& t) {
            size_t at = t.find("\nend ") + 1;
            return with_fresh_check(t.substr(0, at) + line + "\n" + t.substr(at));
        };
    };
    const damage_case cases[] = {
        { "empty", [](const std::string&) { return std::string(); }, "is not a Ten Vials recording" },
        { "another file", [](const std::string&) { return std::string("GIF89a"); }, "is not a Ten Vials recording" },
        { "another version", edit("Ten Vials", "Ten Vials recording 2"), "line 1: a recording of another version" },
        { "no such level", edit("level ", "level 11"), "line 2: the level \"11\" is not a number from 1 to 10" },
        { "a seed with a sign", edit("seed ", "seed +5"), "line 3: the seed" },
        { "a short hash", edit("levels ", "levels 12ab"), "line 4: \"levels <16 hex digits>\" expected" },
        { "a control neither 0 nor -1", edit("controls ", "controls 0 0 0 0 0 0 0 7"), "line 7: each control is 0 or -1" },
        { "a bumped block moving without end", edit("bumped ", "bumped -1 3 4 7ff0000000000000 0"), "line 8: the bumped block's dy" },
        { "a hero cut short", edit("hero ", "hero 0500"), "line 9: the hero must be 440 bytes in lower-case hex" },
        { "a hero in capitals",
          [&](const std::string& t) {
              std::string upper = hero_line;
              for (char& c : upper) c = (char)toupper(c);
              return with_fresh_check(replace_line(t, "hero ", "hero" + upper.substr(4)));
          },
          "line 9: the hero must be 440 bytes" },
        { "a checkpoint too long", edit("checkpoint ", ("checkpoint " + std::string(898, '0')).c_str()),
          "line 10: the checkpoint must be 448 bytes" },
        { "no ticks heading", edit("ticks", "tick"), "line 12: \"ticks\" expected" },
        { "a run of no ticks", add_tick_line("0 1 -"), "the tick count \"0\" is not a number from 1 to" },
        { "a count past a day", add_tick_line("99999999999999999999 1 -"), "the tick count" },
        { "frames drawn below zero", add_tick_line("1 -1 -"), "the frames drawn \"-1\"" },
        { "a key of no script", add_tick_line("1 1 JUMP"), "\"JUMP\" is not a set of keys" },
        { "a key held twice", add_tick_line("1 1 UP+UP"), "\"UP+UP\" is not a set of keys" },
        { "records not separated", add_tick_line("1 1 UP UP"), "records are separated by \" | \"" },
        { "too many records in a tick", add_tick_line("1 1 - | - | - | - | - | -"), "a tick takes at most 5 records" },
        { "no keys", add_tick_line("1 1"), "\"<ticks> <frames drawn> <keys> [| <keys>]...\" expected" },
        { "an end of another tick",
          [](const std::string& t) {
              size_t at = t.find("\nend ") + 1;
              std::string end = t.substr(at, t.find('\n', at) - at);
              std::vector<std::string> w;
              size_t s = 0, e;
              while ((e = end.find(' ', s)) != std::string::npos) { w.push_back(end.substr(s, e - s)); s = e + 1; }
              w.push_back(end.substr(s));
              w[2] = std::to_string(std::stoll(w[2]) + 1);
              std::string line;
              for (size_t i = 0; i < w.size(); i++) line += (i ? " " : "") + w[i];
              return with_fresh_check(replace_line(t, "end ", line));
          },
          "the end says" },
        { "an end of no kind", edit("end ", "end won 3 1 1 0.0000 0.0000 0.0000 0.0000 - 150"),
          "the life ends as died, done, quit or error" },
        { "a hero at the end the trace never prints",
          [](const std::string& t) {
              size_t at = t.find("\nend ") + 1;
              std::string end = t.substr(at, t.find('\n', at) - at);
              size_t flags = end.rfind(' ', end.rfind(' ') - 1);
              return with_fresh_check(replace_line(t, "end ", end.substr(0, flags) + " zz 150"));
          },
          "the hero at the end is \"col row x_off y_off vx vy flags health\"" },
        { "cut before the end", [](const std::string& t) { return t.substr(0, t.find("\nend ") + 1); },
          "it ends before its \"end\" line" },
        { "cut before the check", [](const std::string& t) { return t.substr(0, t.find("check ")); },
          "it ends before its \"check\" line" },
        { "a byte of the hero changed",
          [&](const std::string& t) {
              std::string d = t;
              size_t at = d.find("\nhero ") + 20;
              d[at] = d[at] == '0' ? '1' : '0';
              return d;
          },
          "the check does not match what the recording holds: it is damaged or was edited" },
        { "a tick's keys changed",
          [](const std::string& t) {
              std::string d = t;
              size_t at = d.find(" RIGHT\n");
              d.replace(at, 7, " LEFT\n");
              return d;
          },
          "it is damaged or was edited" },
        { "something after the check", [](const std::string& t) { return t + "more\n"; },
          "nothing may follow the check line" },
        { "line ends of another system",
          [](const std::string& t) {
              std::string d;
              for (char c : t) d += c == '\n' ? std::string("\r\n") : std::string(1, c);
              return d;
          },
          "line 1: a line ends in a carriage return" },
    };
    for (const damage_case& c : cases) {
        SCOPED_TRACE(c.what);
        life_recording r;
        std::string err = parse_recording(c.damage(good), "level1-last.rec", r);
        EXPECT_NE(err.find("Recording \"level1-last.rec\""), std::string::npos) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

TEST(Recording, RecordingsTheseFilesCannotPlayAreRefused)
{
    recorded_play play;
    play.play_life(walk_to_the_spikes, 2000);
    const life_recording good = read_recording("recordings/level1-last.rec");
    struct foreign_case {
        const char* what;
        std::function<void(life_recording&)> change;
        const char* message;
    };
    const foreign_case cases[] = {
        { "other level files", [](life_recording& r) { r.levels_hash ^= 1; },
          "was made with another version of the level files" },
        { "another hero", [](life_recording& r) { r.hero.width += 1; }, "its hero is not this game's hero" },
        { "no life left", [](life_recording& r) { r.hero.lives = 0; }, "its hero has no life to play" },
        { "a score past the top", [](life_recording& r) { r.hero.score = r.hero.max_score + 1; }, "score is out of range" },
        { "a weapon of no kind", [](life_recording& r) { r.hero.weapon = 9; }, "holds no weapon of the game" },
        { "a wild angle", [](life_recording& r) { r.hero.swim_angle = 300; }, "angles are out of range" },
        { "no number", [](life_recording& r) { r.hero.vx = std::nan(""); }, "not a number in range" },
        { "a name without end", [](life_recording& r) { std::memset(r.hero.name, 'a', sizeof r.hero.name); },
          "name has no end" },
        { "another level's hero", [](life_recording& r) { r.hero.level = 2; }, "its hero is not on its level 1" },
        { "a checkpoint off the map", [](life_recording& r) { r.checkpoint[0] = 100; },
          "its checkpoint does not fit level 1" },
        { "a checkpoint with a wild weapon",
          [](life_recording& r) { r.checkpoint[8 + 188] = 42; }, "its checkpoint carries values out of range" },
    };
    for (const foreign_case& c : cases) {
        SCOPED_TRACE(c.what);
        life_recording r = good;
        c.change(r);
        std::vector<std::string> trace;
        std::string refused;
        replay(r, trace, &refused);
        EXPECT_NE(refused.find("Recording \"test.rec\""), std::string::npos) << refused;
        EXPECT_NE(refused.find(c.message), std::string::npos) << refused;
        EXPECT_TRUE(trace.empty());
    }
}

TEST(Recording, ARecordingThatDoesNotFitItsPlayIsCaughtWhereItParts)
{
    recorded_play play;
    play.play_life(walk_to_the_spikes, 2000);
    const life_recording good = read_recording("recordings/level1-last.rec");
    std::vector<std::string> trace;

    life_recording extra = good;   // a tick given a record it never takes
    extra.runs.insert(extra.runs.begin(), { 1, 1, { 0, 0 } });
    EXPECT_EQ(replay(extra, trace).problem, "tick 0 took 1 input records, the recording holds 2 for it");

    life_recording short_of_one = good;   // the talk block's tick without its second record
    for (tick_run& run : short_of_one.runs)
        if (run.records.size() > 1) {
            run.records.pop_back();
            break;
        }
    trace.clear();
    EXPECT_NE(replay(short_of_one, trace).problem.find("took 2 input records, the recording holds 1"), std::string::npos);

    life_recording past_death = good;
    past_death.runs.push_back({ 5, 1, { 0 } });
    trace.clear();
    EXPECT_EQ(replay(past_death, trace).problem,
              format_text("the recording goes on after the life ended at tick %" PRId64, good.ticks));
}
