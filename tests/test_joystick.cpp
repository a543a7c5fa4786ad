// Joystick bindings: "joystick.cfg" byte for byte, what a binding answers,
// and the prompts driven to their end with joystick states set in joy[] at
// moments of the headless host's virtual time.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <functional>

#include "fixture.h"
#include "hero_helpers.h"
#include "app/main_loop.h"
#include "player/controls.h"
#include "input/joystick.h"
#include "base/headless_host.h"
#include "base/host.h"

namespace {

// One joystick with 8 buttons and a stick of two axes, or as many as asked;
// all let go. Put back to no joystick at the end.
struct attached_joysticks {
    // Old states are cleared first, so nothing held in an earlier test is carried over. The count
    // must not exceed MAX_JOYSTICKS, as the loop writes that many entries of joy[].
    explicit attached_joysticks(int count = 1)
    {
        clear();
        num_joysticks = count;
        for (int j = 0; j < count; j++) {
            joy[j].num_buttons = 8;
            joy[j].num_sticks = 1;
            joy[j].stick[0].num_axis = 2;
        }
    }
    ~attached_joysticks() { clear(); }
    static void clear()
    {
        num_joysticks = 0;
        for (int j = 0; j < MAX_JOYSTICKS; j++) joy[j] = JOYSTICK_INFO{};
    }
};

// A button binding has -1 in the kind, stick and axis places, and its last value is the button
// number. An axis binding has kind 0, and there the last value is the direction: 0 for d1, 1 for
// d2.
const joystick_binding button(int j, int b)
{
    return { -1, j, -1, -1, b };
}
const joystick_binding axis(int j, int s, int a, int code)
{
    return { 0, j, s, a, code };
}

// Each joystick state of a test, from its moment until the next one's.
struct joystick_moment {
    int64_t at_ms;
    std::function<void()> set;
};

// The moments must be in order of time, since the search never goes back. Every moment starts from
// all inputs let go, so one that keeps a button down has to press it again. If several are due at
// one poll they are applied in turn and the last one stands. The joystick and button counts are
// left alone.
void follow(headless_host& h, std::vector<joystick_moment> moments)
{
    h.on_joystick_poll = [moments, next = size_t(0)](headless_host& host) mutable {
        while (next < moments.size() && host.now_ms >= moments[next].at_ms) {
            for (int j = 0; j < MAX_JOYSTICKS; j++) {
                for (auto& b : joy[j].button) b.b = 0;
                for (auto& s : joy[j].stick)
                    for (auto& a : s.axis) a.d1 = a.d2 = 0;
            }
            moments[next++].set();
        }
    };
}

// Buttons 0..6 of joystick 0 pressed one after another, 200 ms apart, each
// let go after 50 ms; a key closes the hint that follows.
void press_seven_buttons(headless_host& h)
{
    // Press k comes at 100 + 200 * k ms, so the last of the seven is at 1300 and is let go at
    // 1350. The gap lets each prompt see a new press instead of the previous one still held.
    std::vector<joystick_moment> moments;
    for (int k = 0; k < joystick_binding_count; k++) {
        moments.push_back({ 100 + 200 * k, [k] { joy[0].button[k].b = 1; } });
        moments.push_back({ 150 + 200 * k, [] {} });
    }
    follow(h, moments);
    h.on_idle = [](headless_host& host) { press_key_now(host, KEY_ENTER); };
}

// The same bindings that press_seven_buttons produces, so a map read from a file and one asked for
// can be compared with one expected value.
joystick_binding seven_buttons[joystick_binding_count] = {
    button(0, 0), button(0, 1), button(0, 2), button(0, 3), button(0, 4), button(0, 5), button(0, 6),
};

// Members are built in the order written and destroyed in reverse, so the scratch folder is there
// before the game and the host and outlasts both. The host is removed in the destructor body,
// while it still exists.
struct joystick_run {
    scratch_folder folder;
    std::unique_ptr<game> g = fresh_game();
    headless_host host;
    joystick_run()
    {
        host.limit_ms = 60 * 1000;
        install_headless_host(host);
    }
    ~joystick_run() { remove_headless_host(host); }
    void configure(bool try_file) { configure_joysticks(g->joystick_map, g->game_font, g->back_buffer, try_file); }
    bool map_is(const joystick_binding want[joystick_binding_count]) const
    {
        // Comparing the file form checks all five values of all seven bindings at once.
        return joystick_file_bytes(g->joystick_map) == joystick_file_bytes(want);
    }
};

}  // namespace

TEST(Joystick, TheFileHoldsTheSevenBindingsAsLittleEndianValues)
{
    joystick_binding map[joystick_binding_count] = {
        axis(0, 0, 0, 0), axis(0, 0, 0, 1), axis(0, 0, 1, 0), axis(0, 0, 1, 1),
        button(0, 2),     button(1, 0),     button(0, 258),
    };
    // The lengths are given because a string built from a bare literal would end at its first zero
    // byte.
    const std::string minus1("\xff\xff\xff\xff", 4), zero("\0\0\0\0", 4), one("\1\0\0\0", 4);
    std::string want = zero + zero + zero + zero + zero     // stick 0 axis 0, d1
                       + zero + zero + zero + zero + one    // stick 0 axis 0, d2
                       + zero + zero + zero + one + zero    // stick 0 axis 1, d1
                       + zero + zero + zero + one + one     // stick 0 axis 1, d2
                       + minus1 + zero + minus1 + minus1 + std::string("\2\0\0\0", 4)
                       + minus1 + one + minus1 + minus1 + zero
                       + minus1 + zero + minus1 + minus1 + std::string("\2\1\0\0", 4);
    // Seven bindings of five values at four bytes each make 140. The last button, 258, is 0x0102
    // and is written as 2, 1, 0, 0, which shows the byte order where a small number could not.
    ASSERT_EQ(want.size(), 140u);
    EXPECT_EQ(joystick_file_bytes(map), want);

    joystick_binding read[joystick_binding_count] = {};
    // Bytes after the first 140 are ignored. A file that is too short is refused before anything
    // is stored, so the caller's map keeps what it had.
    ASSERT_TRUE(parse_joystick_file(want + "extra", read));
    EXPECT_EQ(joystick_file_bytes(read), want);
    joystick_binding untouched[joystick_binding_count] = {};
    EXPECT_FALSE(parse_joystick_file(want.substr(0, 139), untouched)) << "a file one byte short is no file";
    EXPECT_EQ(joystick_file_bytes(untouched), std::string(140, '\0'));
}

TEST(Joystick, ABindingIsHeldWhileItsButtonOrStickDirectionIs)
{
    attached_joysticks one;
    joystick_binding map[joystick_binding_count] = {
        axis(0, 0, 0, 0), axis(0, 0, 0, 1), button(0, 7), button(0, 8), button(0, 4), axis(0, 1, 0, 0), axis(0, 0, 2, 1),
    };
    EXPECT_FALSE(joystick_input(map, control_left));
    joy[0].stick[0].axis[0].d1 = 1;
    EXPECT_TRUE(joystick_input(map, control_left)) << "code 0 is d1";
    EXPECT_FALSE(joystick_input(map, control_right)) << "code 1 is d2";
    // Button 7 is the last of the eight attached. It is bound to up, which is not an action, so
    // the any-action control stays unheld until the jump button is pressed further down.
    joy[0].button[7].b = 1;
    EXPECT_TRUE(joystick_input(map, control_up));
    EXPECT_FALSE(joystick_input(map, control_any_action));
    // Numbers past the joystick's buttons, sticks or axes are never held,
    // whatever the tables beyond them hold.
    joy[0].button[8].b = 1;
    joy[0].stick[1].axis[0].d1 = 1;
    joy[0].stick[0].axis[2].d2 = 1;
    EXPECT_FALSE(joystick_input(map, control_down));
    EXPECT_FALSE(joystick_input(map, control_fire));
    EXPECT_FALSE(joystick_input(map, control_cartwheel));
    joy[0].button[4].b = 1;
    EXPECT_TRUE(joystick_input(map, control_any_action)) << "jump held";
    // Only the count is cleared and button 7 is still down in joy[0], so the count alone makes the
    // answer false. With no joystick at all a binding is just unheld; naming one beyond those
    // attached ends the game, as the death test below shows.
    num_joysticks = 0;
    EXPECT_FALSE(joystick_input(map, control_up)) << "without a joystick nothing is held";
}

TEST(JoystickDeathTest, AControlOutside0To7OrAJoystickNotAttachedEndsTheGame)
{
    attached_joysticks one;
    joystick_binding map[joystick_binding_count] = {
        button(0, 0), button(1, 0), button(-1, 0), button(0, 0), button(0, 0), button(0, 0), button(0, 0),
    };
    // Each EXPECT_EXIT runs its statement in a child process, so the exit does not end the test
    // itself. Controls 8 and -1 lie just outside the range, and joysticks 1 and -1 just outside
    // the single one attached.
    EXPECT_EXIT(joystick_input(map, 8), testing::ExitedWithCode(1), "Trying to check for an illegal joystick input!");
    EXPECT_EXIT(joystick_input(map, -1), testing::ExitedWithCode(1), "Trying to check for an illegal joystick input!");
    EXPECT_EXIT(joystick_input(map, control_right), testing::ExitedWithCode(1),
                "Trying to check for an illegal joystick number!");
    EXPECT_EXIT(joystick_input(map, control_up), testing::ExitedWithCode(1),
                "Trying to check for an illegal joystick number!");
}

TEST(Joystick, EachPromptTakesTheLastInputInScanOrderThatNoEarlierControlHas)
{
    joystick_run run;
    attached_joysticks two(2);
    // A state lasts until the next moment, so an input that has just been taken is still held when
    // the next prompt opens. At 500 ms two new buttons are down at once, and the third prompt
    // takes the one on joystick 1 because it comes later in the scan.
    follow(run.host, {
                         { 100, [] { joy[0].button[2].b = 1; } },
                         // Button 2 still held is refused; the stick pushed
                         // with it comes later in the scan.
                         { 200, [] { joy[0].button[2].b = 1; } },
                         { 250, [] { joy[0].button[2].b = joy[0].stick[0].axis[0].d1 = 1; } },
                         { 400, [] {} },
                         { 500, [] { joy[0].button[0].b = joy[1].button[1].b = 1; } },
                         { 600, [] {} },
                         { 700, [] { joy[0].stick[0].axis[1].d2 = 1; } },
                         { 800, [] {} },
                         { 900, [] { joy[0].button[5].b = 1; } },
                         { 1000, [] {} },
                         { 1100, [] { joy[1].stick[0].axis[0].d2 = 1; } },
                         { 1200, [] {} },
                         { 1300, [] { joy[0].button[7].b = 1; } },
                     });
    const char* const prompts[] = { "one", "two", "three", "four", "five", "six", "seven" };
    capture_bindings(run.g->back_buffer, run.g->joystick_map, run.g->game_font, prompts, joystick_binding_count);
    const joystick_binding want[joystick_binding_count] = {
        button(0, 2), axis(0, 0, 0, 0), button(1, 1), axis(0, 0, 1, 1), button(0, 5), axis(1, 0, 0, 1), button(0, 7),
    };
    EXPECT_TRUE(run.map_is(want));
    EXPECT_EQ(run.host.frames_presented, 2 * 7) << "each prompt's box shows itself and is shown again; no frame while waiting";
    // The seventh input comes at 1300 ms, so ending earlier would mean that some prompt had
    // accepted an input it should have refused.
    EXPECT_GE(run.host.now_ms, 1300);
}

TEST(Joystick, StartUpReadsACompleteFileOfAttachedInputsAndAsksOtherwise)
{
    std::string complete = joystick_file_bytes(seven_buttons);
    joystick_binding second_joystick[joystick_binding_count];
    for (int i = 0; i < joystick_binding_count; i++) second_joystick[i] = button(1, i);
    joystick_binding ninth_button[joystick_binding_count];
    // The first binding names button 8, the ninth, and the rest are buttons 7 down to 2, which
    // exist. One bad binding is therefore enough to have the whole file refused.
    for (int i = 0; i < joystick_binding_count; i++) ninth_button[i] = button(0, 8 - i);
    joystick_binding third_axis[joystick_binding_count];
    for (int i = 0; i < joystick_binding_count; i++) third_axis[i] = axis(0, 0, i % 3, 0);
    joystick_binding odd_code[joystick_binding_count];
    for (int i = 0; i < joystick_binding_count; i++) odd_code[i] = axis(0, 0, 0, i % 3);
    // The file with 139 bytes fails on its length. The four after it have the full 140 bytes and
    // can be refused only for what they name.
    struct start_case {
        const char* what;
        std::string file;   // "-" for none
        bool asked;
    } cases[] = {
        { "a complete file", complete, false },
        { "no file", "-", true },
        { "a file of 139 bytes", complete.substr(0, 139), true },
        { "a file for a second joystick", joystick_file_bytes(second_joystick), true },
        { "a file naming a ninth button", joystick_file_bytes(ninth_button), true },
        { "a file naming a third axis", joystick_file_bytes(third_axis), true },
        { "a file with a direction code of 2", joystick_file_bytes(odd_code), true },
    };
    for (const start_case& k : cases) {
        SCOPED_TRACE(k.what);
        joystick_run run;
        attached_joysticks one;
        if (k.file != "-") {
            ASSERT_TRUE(write_bytes(joystick_file, k.file));
        }
        // The file's bindings are the seven buttons; asked, the player
        // presses buttons 0..6 too, so the map ends the same either way.
        press_seven_buttons(run.host);
        run.configure(true);
        // Each box is presented twice, so seven prompts and the hint make 16 frames. A file that
        // is accepted shows none at all.
        EXPECT_EQ(run.host.frames_presented, k.asked ? 2 * 8 : 0) << "seven prompts and the hint";
        EXPECT_TRUE(run.map_is(seven_buttons));
        EXPECT_EQ(file_bytes(joystick_file), k.asked ? complete : k.file);
    }
}

TEST(Joystick, WithoutAJoystickNothingIsShownReadOrWritten)
{
    joystick_run run;
    // With a joystick attached this short file would bring up the prompts and be overwritten, so
    // its unchanged bytes show that it was left alone whether or not the file was to be tried.
    ASSERT_TRUE(write_bytes(joystick_file, "short"));
    run.configure(true);
    run.configure(false);
    EXPECT_EQ(run.host.frames_presented, 0);
    EXPECT_EQ(file_bytes(joystick_file), "short");
}

TEST(Joystick, TheJKeyAsksAgainAndRewritesTheFileWithoutMakingUpTheTime)
{
    joystick_run run;
    attached_joysticks one;
    joystick_binding old[joystick_binding_count];
    // Binding i gets button 7 - i, which never equals i for a whole number, so all seven bindings
    // have to change for the final comparison to hold.
    for (int i = 0; i < joystick_binding_count; i++) old[i] = button(0, 7 - i);
    ASSERT_TRUE(write_bytes(joystick_file, joystick_file_bytes(old)));
    std::memcpy(run.g->joystick_map, old, sizeof old);
    press_seven_buttons(run.host);
    // The host now adds to speed_counter as its virtual time passes. The prompts take more than a
    // second, and the counter must still be back at 3 afterwards, or the game would rush through
    // the ticks it had missed.
    run.host.credit_by_time = true;
    speed_counter = 3;
    hold_keys({ KEY_J });
    read_controls(*run.g);
    release_all_keys();
    EXPECT_TRUE(run.map_is(seven_buttons));
    EXPECT_EQ(file_bytes(joystick_file), joystick_file_bytes(seven_buttons));
    EXPECT_GT(run.host.now_ms, 1500);
    EXPECT_EQ(speed_counter, 3);
}

TEST(JoystickDeathTest, AFileThatCannotBeWrittenEndsTheGameWithItsMessage)
{
    joystick_run run;
    attached_joysticks one;
    // A folder of that name can be neither read nor written as a file, so the prompts run first
    // and the game ends when it comes to save the bindings.
    ASSERT_EQ(mkdir(joystick_file, 0755), 0) << "a folder where the file should be";
    press_seven_buttons(run.host);
    EXPECT_EXIT(run.configure(true), testing::ExitedWithCode(1), "Could not write to joystick.cfg");
}
