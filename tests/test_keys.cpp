// Keys of the player's own: "keys.cfg" byte for byte with every kind of
// damage counting as no file, and the set-up driven through the headless
// host: each new key taken, kept, taken and unusable keys refused with the
// prompt standing, Esc leaving the keys as they were.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "base/headless_host.h"
#include "base/host.h"
#include "fixture.h"
#include "hero_helpers.h"
#include "input/keys.h"
#include "app/main_loop.h"

namespace {

const key_bindings wasd = { { KEY_A, KEY_D, KEY_W, KEY_S, KEY_X, KEY_Z, KEY_C } };

bool same_keys(const key_bindings& a, const key_bindings& b)
{
    return keys_file_bytes(a) == keys_file_bytes(b);
}

struct keys_run {
    scratch_folder folder;
    std::unique_ptr<game> g = fresh_game();
    headless_host host;
    key_bindings keys = default_keys;
    keys_run()
    {
        host.limit_ms = 60 * 1000;
        install_headless_host(host);
    }
    ~keys_run() { remove_headless_host(host); }
    // Presses the keys one after another, 200 ms apart, each held 50 ms.
    void press(std::initializer_list<int> scancodes)
    {
        int64_t at = host.now_ms + 100;
        for (int k : scancodes) {
            script_key(host, at, k, 50);
            at += 200;
        }
    }
    bool configure() { return configure_keys(keys, g->game_font, g->back_buffer); }
};

}  // namespace

TEST(Keys, TheFileHoldsTheSevenScancodesAndADamagedOrImpossibleOneCountsAsNoFile)
{
    keys_run run;
    std::string bytes = keys_file_bytes(wasd);
    ASSERT_EQ(bytes.size(), keys_file_size);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x01\0\0\0\x04\0\0\0", 8)) << "A, then D, little-endian";
    ASSERT_TRUE(write_bytes(keys_file, bytes));
    key_bindings read = default_keys;
    ASSERT_TRUE(read_keys_file(read));
    EXPECT_TRUE(same_keys(read, wasd));

    auto with = [&](int control, int32_t scancode) {
        key_bindings k = wasd;
        k.scancode[control] = scancode;
        return keys_file_bytes(k);
    };
    struct damage_case {
        const char* what;
        std::string bytes;   // "-": no file
    } cases[] = {
        { "missing", "-" },
        { "empty", "" },
        { "short", bytes.substr(0, keys_file_size - 1) },
        { "long", bytes + 'x' },
        { "garbage", std::string(keys_file_size, '\xa5') },
        { "Esc to jump", with(control_jump, KEY_ESC) },
        { "P to move left", with(control_left, KEY_P) },
        { "K to fire", with(control_fire, KEY_K) },
        { "F11 to climb", with(control_up, KEY_F11) },
        { "Caps Lock to cartwheel", with(control_cartwheel, KEY_CAPSLOCK) },
        { "no key (0)", with(control_down, 0) },
        { "past the last key (127)", with(control_down, KEY_MAX) },
        { "a negative scancode", with(control_right, -3) },
        { "two controls on W", with(control_jump, KEY_W) },
    };
    for (const damage_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(keys_file);
        if (c.bytes != "-") {
            ASSERT_TRUE(write_bytes(keys_file, c.bytes));
        }
        key_bindings k = default_keys;
        EXPECT_FALSE(read_keys_file(k));
        EXPECT_TRUE(same_keys(k, default_keys)) << "the default keys stay";
    }
}

TEST(Keys, TheSetUpTakesEachNewKeyAndRefusesKeptTakenAndUnusableOnesWithThePromptStanding)
{
    keys_run run;
    // A (left), D (right), A again (taken), W (up), P (kept), S (down),
    // Caps Lock (the keyboard's), X (jump), Z (fire), Esc is not pressed,
    // C (cartwheel), then Enter on the closing box.
    run.press({ KEY_A, KEY_D, KEY_A, KEY_W, KEY_P, KEY_S, KEY_CAPSLOCK, KEY_X, KEY_Z, KEY_C, KEY_ENTER });
    EXPECT_TRUE(run.configure());
    EXPECT_TRUE(same_keys(run.keys, wasd));
    EXPECT_EQ(file_bytes(keys_file), keys_file_bytes(wasd));
    EXPECT_EQ(run.host.frames_presented, 7 + 3 + 1) << "a prompt a control, again with each refusal, the last box";
    EXPECT_GE(run.host.now_ms, 100 + 200 * 10) << "the closing box waits for its key";
}

TEST(Keys, AKeyHeldWhenTheSetUpOpensIsTakenOnlyWhenPressedAgain)
{
    keys_run run;
    // D is still held from play when the set-up opens: it counts only once
    // let go and pressed again, so left is Q and right D.
    script_key(run.host, 0, KEY_D, 80);
    run.press({ KEY_Q, KEY_D, KEY_W, KEY_S, KEY_X, KEY_Z, KEY_C, KEY_ENTER });
    EXPECT_TRUE(run.configure());
    EXPECT_EQ(run.keys.scancode[control_left], KEY_Q);
    EXPECT_EQ(run.keys.scancode[control_right], KEY_D);
    EXPECT_EQ(run.host.frames_presented, 7 + 1);
}

TEST(Keys, EscLeavesTheKeysAsTheyWereAndWaitsUntilItIsLetGo)
{
    keys_run run;
    ASSERT_TRUE(write_bytes(keys_file, keys_file_bytes(wasd)));
    run.keys = wasd;
    script_key(run.host, 100, KEY_Q, 50);
    script_key(run.host, 300, KEY_ESC, 400);
    EXPECT_FALSE(run.configure());
    EXPECT_TRUE(same_keys(run.keys, wasd));
    EXPECT_EQ(file_bytes(keys_file), keys_file_bytes(wasd)) << "nothing written";
    EXPECT_GE(run.host.now_ms, 700) << "Esc still held would quit the game";
    EXPECT_FALSE(host_keypressed());
}

TEST(Keys, KeysThatCannotBeKeptStillHoldForTheGame)
{
    keys_run run;
    ASSERT_EQ(mkdir(keys_file, 0755), 0) << "a folder where the file should be";
    run.press({ KEY_A, KEY_D, KEY_W, KEY_S, KEY_X, KEY_Z, KEY_C, KEY_ENTER });
    EXPECT_TRUE(run.configure());
    EXPECT_TRUE(same_keys(run.keys, wasd));
}

TEST(Keys, EveryKeyHasAPlainNameTheTextBoxesDrawAsItIs)
{
    for (int k = 1; k < KEY_MAX; k++) {
        std::string name = scancode_name(k);
        SCOPED_TRACE(name);
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(name.find_first_of("~<|\\>`"), std::string::npos) << "a markup character";
        EXPECT_EQ(name.rfind("KEY ", 0), std::string::npos) << "scancode " << k << " has no name of its own";
    }
    EXPECT_EQ(scancode_name(KEY_LCONTROL), "CTRL");
    EXPECT_EQ(scancode_name(KEY_SPACE), "SPACEBAR");
    EXPECT_EQ(scancode_name(KEY_F7), "F7");
    EXPECT_EQ(scancode_name(KEY_5_PAD), "KEYPAD 5");
}

TEST(Keys, KInPlayAsksAgainWithoutMakingUpTheTime)
{
    keys_run run;
    run.g->keys = wasd;
    run.host.credit_by_time = true;
    speed_counter = 3;
    script_key(run.host, 0, KEY_K, 50);
    run.press({ KEY_Q, KEY_E, KEY_W, KEY_S, KEY_X, KEY_Z, KEY_C, KEY_ENTER });
    read_controls(*run.g);
    const key_bindings chosen = { { KEY_Q, KEY_E, KEY_W, KEY_S, KEY_X, KEY_Z, KEY_C } };
    EXPECT_TRUE(same_keys(run.g->keys, chosen));
    EXPECT_EQ(file_bytes(keys_file), keys_file_bytes(chosen));
    EXPECT_EQ(speed_counter, 3);
}
