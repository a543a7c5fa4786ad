#include "base/host.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "base/display_lost.h"
#include "base/view.h"
#include "base/x11_window.h"

std::atomic<int32_t> speed_counter{0};
static std::atomic<bool> close_button{false};

static void close_button_pressed()
{
    close_button = true;
}
END_OF_FUNCTION(close_button_pressed)

void watch_close_button()
{
    LOCK_FUNCTION(close_button_pressed);
    set_close_button_callback(close_button_pressed);
}

// The tick timer is the clock: a tick falls due every 1/105 s from the
// moment the timer starts (or is released), and the ticks due are credited
// at every rest, where play looks at its credit, however many have fallen
// due since the last. (Allegro's timer thread, woken 105 times a second to
// add them one by one, is left asleep.) A held timer credits nothing, and
// starts again from a whole tick when released, as a timer removed and
// installed again would.
static void (*tick_timer)() = nullptr;
static int tick_timer_holds = 0;
constexpr int ticks_per_second = 105;
constexpr int tick_ms = (1000 + ticks_per_second - 1) / ticks_per_second;
constexpr int64_t nanoseconds_per_second = 1000000000;
static int64_t timer_origin_ns = 0;
static int64_t ticks_credited = 0;

static int64_t monotonic_ns()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * nanoseconds_per_second + t.tv_nsec;
}

static void credit_due_ticks()
{
    if (!tick_timer || tick_timer_holds > 0) return;
    int64_t due = (monotonic_ns() - timer_origin_ns) * ticks_per_second / nanoseconds_per_second;
    for (; ticks_credited < due; ticks_credited++) tick_timer();
}

static void restart_tick_clock()
{
    timer_origin_ns = monotonic_ns();
    ticks_credited = 0;
}

void start_tick_timer(void (*tick)())
{
    tick_timer = tick;
    restart_tick_clock();
}

void hold_tick_timer()
{
    if (tick_timer_holds == 0) credit_due_ticks();
    tick_timer_holds++;
}

void release_tick_timer()
{
    if (--tick_timer_holds == 0) restart_tick_clock();
}

static allegro_sound_ops allegro_sound = {};

void set_allegro_sound(const allegro_sound_ops& ops)
{
    allegro_sound = ops;
}

static BITMAP* allegro_screen_bitmap()
{
    return screen;
}

static void allegro_show()
{
    show_window_picture();
    flush_to_display();
}

static void allegro_present(BITMAP* source)
{
    if (!copy_to_shared_picture(source)) blit(source, screen, 0, 0, 0, 0, view_w(), view_h());
    allegro_show();
}

// M (mute), F10 and F11 (the window's size) are never keys to answer a
// prompt with: they are dropped before they reach the key buffer, so a box
// or the pause screen waiting for a key stays open.
static int keep_own_keys_out(int k)
{
    return kept_out_of_key_buffer(k >> 8) ? 0 : k;
}
END_OF_FUNCTION(keep_own_keys_out)

static void allegro_poll_keyboard()
{
    if (keyboard_callback != keep_own_keys_out) {
        LOCK_FUNCTION(keep_own_keys_out);
        keyboard_callback = keep_own_keys_out;
    }
    // Polling also puts the keyboard into polled mode, so key[] holds still
    // between two polls.
    poll_keyboard();
}

static void allegro_poll_joystick()
{
    poll_joystick();
}

// Without a keyboard driver (a start-up failure before it was installed)
// there is nothing to wait for.
static int allegro_keypressed()
{
    return keyboard_driver ? keypressed() : 0;
}

static int allegro_readkey()
{
    return keyboard_driver ? readkey() : 0;
}

static void allegro_clear_keybuf()
{
    if (keyboard_driver) clear_keybuf();
}

// A rest is cut into slices no longer than this, and the music stream is fed
// before each: a second's wait never lets it run dry.
constexpr int rest_slice_ms = 20;

// A rest is also where the window keys (F10, F11) take effect: every loop of
// the game rests, whatever it waits for.
static void allegro_rest(int ms)
{
    apply_window_keys();
    if (!allegro_sound.feed) {
        rest(ms < 0 ? 0u : (unsigned)ms);
        credit_due_ticks();
        return;
    }
    do {
        allegro_sound.feed();
        int slice = ms < rest_slice_ms ? ms : rest_slice_ms;
        rest(slice < 0 ? 0u : (unsigned)slice);
        ms -= slice;
    } while (ms > 0);
    credit_due_ticks();
}

// The window keys and the music stream are seen to first, as at any rest;
// then a sleep until the moment the next tick falls due, unless one has.
static void allegro_rest_until_tick()
{
    apply_window_keys();
    if (allegro_sound.feed) allegro_sound.feed();
    if (!tick_timer || tick_timer_holds > 0) {
        rest((unsigned)tick_ms);
        return;
    }
    credit_due_ticks();
    if (speed_counter > 0) return;
    int64_t due_ns = timer_origin_ns + ((ticks_credited + 1) * nanoseconds_per_second + ticks_per_second - 1) / ticks_per_second;
    timespec until = { (time_t)(due_ns / nanoseconds_per_second), (long)(due_ns % nanoseconds_per_second) };
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {}
    credit_due_ticks();
}

static void allegro_play_effect(int effect)
{
    if (allegro_sound.play_effect) allegro_sound.play_effect(effect);
}

static void allegro_play_music(int theme)
{
    if (allegro_sound.play_music) allegro_sound.play_music(theme);
}

static void allegro_pause_music(bool paused)
{
    if (allegro_sound.pause_music) allegro_sound.pause_music(paused);
}

static void allegro_set_muted(bool muted)
{
    if (allegro_sound.set_muted) allegro_sound.set_muted(muted);
}

static bool allegro_close_requested()
{
    return close_button;
}

// Installing again once installed changes nothing.
static void allegro_install_joystick()
{
    install_joystick(JOY_TYPE_AUTODETECT);
}

static const host_ops allegro_ops = {
    allegro_screen_bitmap,   allegro_present,        allegro_show,         allegro_rest,
    allegro_rest_until_tick,
    allegro_poll_keyboard,   allegro_poll_joystick,  allegro_keypressed,   allegro_readkey,
    allegro_clear_keybuf,    allegro_close_requested, allegro_install_joystick, allegro_play_effect,
    allegro_play_music,      allegro_pause_music,    allegro_set_muted,
};

static host_ops active = allegro_ops;

void set_host(const host_ops& ops)
{
    active = ops;
}

const host_ops& current_host()
{
    return active;
}

const host_ops& allegro_host()
{
    return allegro_ops;
}

BITMAP* host_screen() { return active.screen_bitmap(); }
void host_present(BITMAP* source) { active.present(source); }
void host_show() { active.show(); }
void host_rest(int ms) { active.rest(ms); }
void host_rest_until_tick() { active.rest_until_tick(); }
static bool muted = false;
static bool mute_key_down = false;
static void (*mute_toggled)(bool) = nullptr;

void host_poll_keyboard()
{
    active.poll_keyboard();
    bool down = key[KEY_M] != 0;
    if (down && !mute_key_down) {
        host_set_muted(!muted);
        if (mute_toggled) mute_toggled(muted);
    }
    mute_key_down = down;
}

bool host_muted() { return muted; }

void host_set_muted(bool m)
{
    muted = m;
    active.set_muted(m);
}

void set_mute_toggled_hook(void (*hook)(bool)) { mute_toggled = hook; }
void host_play_effect(int effect) { active.play_effect(effect); }
void host_play_music(int theme) { active.play_music(theme); }
void host_pause_music(bool paused) { active.pause_music(paused); }
void host_poll_joystick() { active.poll_joystick(); }
bool host_keypressed() { return active.keypressed() != 0; }
int host_readkey() { return active.readkey(); }
void host_clear_keybuf() { active.clear_keybuf(); }
bool host_close_requested() { return active.close_requested(); }
void host_install_joystick() { active.install_joystick(); }

void rest_while_waiting(int ms)
{
    if (host_close_requested()) exit(0);
    host_rest(ms);
}

void present_frame(BITMAP* source, BITMAP* destination)
{
    if (destination == host_screen()) host_present(source);
    else blit(source, destination, 0, 0, 0, 0, view_w(), view_h());
}
