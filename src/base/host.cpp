#include "base/host.h"

#include <semaphore.h>

#include <cerrno>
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

static void (*tick_timer)() = nullptr;
static int tick_timer_holds = 0;
constexpr int ticks_per_second = 105;
constexpr int tick_ms = (1000 + ticks_per_second - 1) / ticks_per_second;

// Posted by the timer after every tick it adds: what a rest until the next
// tick waits on.
static sem_t tick_added;
static bool tick_added_made = false;

static void timer_ticked()
{
    tick_timer();
    sem_post(&tick_added);
}
END_OF_FUNCTION(timer_ticked)

void start_tick_timer(void (*tick)())
{
    if (!tick_added_made) {
        sem_init(&tick_added, 0, 0);
        tick_added_made = true;
        LOCK_FUNCTION(timer_ticked);
        LOCK_VARIABLE(tick_timer);
    }
    tick_timer = tick;
    if (tick_timer_holds == 0) install_int_ex(timer_ticked, BPS_TO_TIMER(ticks_per_second));
}

void hold_tick_timer()
{
    if (tick_timer_holds++ == 0 && tick_timer) remove_int(timer_ticked);
}

void release_tick_timer()
{
    if (--tick_timer_holds == 0 && tick_timer) install_int_ex(timer_ticked, BPS_TO_TIMER(ticks_per_second));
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
        return;
    }
    do {
        allegro_sound.feed();
        int slice = ms < rest_slice_ms ? ms : rest_slice_ms;
        rest(slice < 0 ? 0u : (unsigned)slice);
        ms -= slice;
    } while (ms > 0);
}

// The window keys and the music stream are seen to first, as at any rest.
// Posts left from ticks already spent are taken first, so the wait is for a
// tick still to come; a tick posted after that is kept for the wait.
static void allegro_rest_until_tick()
{
    apply_window_keys();
    if (allegro_sound.feed) allegro_sound.feed();
    if (!tick_timer || tick_timer_holds > 0) {
        rest((unsigned)tick_ms);
        return;
    }
    while (sem_trywait(&tick_added) == 0) {}
    if (speed_counter > 0) return;
    timespec until;
    clock_gettime(CLOCK_MONOTONIC, &until);
    // A tick is due within tick_ms; a wait that outlasts two is given up (the
    // loop asks again, and the music is fed meanwhile).
    until.tv_nsec += 2L * tick_ms * 1000000L;
    until.tv_sec += until.tv_nsec / 1000000000L;
    until.tv_nsec %= 1000000000L;
    while (sem_clockwait(&tick_added, CLOCK_MONOTONIC, &until) != 0 && errno == EINTR) {}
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
