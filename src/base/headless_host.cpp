#include "base/headless_host.h"

#include <cstdio>
#include <cstdlib>

#include "base/host.h"
#include "base/view.h"

static headless_host* installed = nullptr;

// Nothing can move a headless run on but a rest: a loop that keeps asking
// at the same moment this often spins instead of waiting.
static const int64_t spin_limit = 10 * 1000 * 1000;

[[noreturn]] static void stuck(const char* why)
{
    std::fprintf(stderr, "headless host: %s at %lld ms of virtual time\n", why, (long long)installed->now_ms);
    std::abort();
}

static void count_call()
{
    if (++installed->calls_at_this_ms > spin_limit) stuck("a wait spins without resting");
}

// key[] follows the script for every scancode the script names; the others
// are left as the caller set them. As on a real keyboard, the modifiers
// (Shift, Control, Alt and the like) never reach the key buffer.
static void apply_script()
{
    headless_host& h = *installed;
    for (scripted_key& k : h.keys) {
        if (k.scancode < 0 || k.scancode >= KEY_MAX) continue;
        key[k.scancode] = 0;
    }
    for (scripted_key& k : h.keys) {
        if (k.scancode < 0 || k.scancode >= KEY_MAX || h.now_ms < k.at_ms) continue;
        if (!k.delivered) {
            k.delivered = true;
            // M, F10 and F11 never enter the key buffer (base/host.h), nor
            // do the modifiers.
            if (!kept_out_of_key_buffer(k.scancode) && k.scancode < KEY_MODIFIERS) h.buffer.push_back(k.scancode << 8);
        }
        if (h.now_ms < k.at_ms + k.hold_ms) key[k.scancode] = 1;
    }
}

static void advance(int ms)
{
    headless_host& h = *installed;
    int64_t before = h.now_ms;
    h.now_ms += ms < 0 ? 0 : ms;
    h.calls_at_this_ms = 0;
    h.rests++;
    if (h.credit_by_time) speed_counter += (int32_t)(h.now_ms * 105 / 1000 - before * 105 / 1000);
    else speed_counter += h.credit_per_rest;
    if (h.now_ms > h.limit_ms) stuck("still running past the time limit");
    apply_script();
}

static BITMAP* headless_screen_bitmap()
{
    return installed->screen;
}

static void headless_present(BITMAP* source)
{
    blit(source, installed->screen, 0, 0, 0, 0, view_w(), view_h());
    installed->frames_presented++;
}

// The memory screen is what a player would see: drawn is seen.
static void headless_show() {}

static void headless_rest(int ms)
{
    advance(ms);
}

// On to the moment the timer's next tick is due (ticks fall at whole
// milliseconds of 1000 / 105); a tick per rest of 5 ms without the clock's
// credit.
static void headless_rest_until_tick()
{
    headless_host& h = *installed;
    if (!h.credit_by_time) return advance(5);
    int64_t next = h.now_ms * 105 / 1000 + 1;
    advance((int)((next * 1000 + 104) / 105 - h.now_ms));
}

static void headless_poll_keyboard()
{
    count_call();
    apply_script();
    if (installed->on_poll) installed->on_poll(*installed);
}

static void headless_poll_joystick()
{
    count_call();
    if (installed->on_joystick_poll) installed->on_joystick_poll(*installed);
}

static int headless_keypressed()
{
    count_call();
    apply_script();
    if (installed->buffer.empty() && installed->on_idle) installed->on_idle(*installed);
    apply_script();
    return installed->buffer.empty() ? 0 : 1;
}

static int headless_readkey()
{
    while (!headless_keypressed()) advance(1);
    int k = installed->buffer.front();
    installed->buffer.pop_front();
    return k;
}

static void headless_clear_keybuf()
{
    apply_script();
    installed->buffer.clear();
}

static bool headless_close_requested()
{
    count_call();
    return installed->close_at_ms >= 0 && installed->now_ms >= installed->close_at_ms;
}

// The joysticks are what the test writes into num_joysticks and joy[].
static void headless_install_joystick() {}

static void log_sound(sound_call call, int id)
{
    headless_host& h = *installed;
    h.sounds.push_back({ h.tick ? *h.tick : -1, h.now_ms, call, id });
}

static void headless_play_effect(int effect)
{
    log_sound(sound_call::effect, effect);
}

static void headless_play_music(int theme)
{
    log_sound(sound_call::music, theme);
}

static void headless_pause_music(bool paused)
{
    log_sound(paused ? sound_call::pause_music : sound_call::resume_music, -1);
}

static void headless_set_muted(bool muted)
{
    log_sound(muted ? sound_call::mute : sound_call::unmute, -1);
}

static const host_ops headless_ops = {
    headless_screen_bitmap,   headless_present,          headless_show,        headless_rest,
    headless_rest_until_tick,
    headless_poll_keyboard,   headless_poll_joystick,    headless_keypressed,  headless_readkey,
    headless_clear_keybuf,    headless_close_requested,  headless_install_joystick, headless_play_effect,
    headless_play_music,      headless_pause_music,      headless_set_muted,
};

void install_headless_host(headless_host& h)
{
    installed = &h;
    if (!h.screen) h.screen = create_bitmap(requested_w, requested_h);
    clear_bitmap(h.screen);
    set_host(headless_ops);
}

void remove_headless_host(headless_host& h)
{
    // A key the script still holds is let go with the host, so the next one
    // does not start with it down (a wait for every key to be let go would
    // wait for good).
    for (const scripted_key& k : h.keys)
        if (k.scancode >= 0 && k.scancode < KEY_MAX) key[k.scancode] = 0;
    set_host(allegro_host());
    if (h.screen) destroy_bitmap(h.screen);
    h.screen = nullptr;
    if (installed == &h) installed = nullptr;
}

void reset_headless_host(headless_host& h)
{
    h.now_ms = 0;
    h.calls_at_this_ms = 0;
    h.frames_presented = 0;
    h.rests = 0;
    h.keys.clear();
    h.buffer.clear();
}

void script_key(headless_host& h, int64_t at_ms, int scancode, int hold_ms)
{
    h.keys.push_back({ at_ms, scancode, hold_ms, false });
}

void press_key_now(headless_host& h, int scancode, int hold_ms)
{
    script_key(h, h.now_ms, scancode, hold_ms);
}
