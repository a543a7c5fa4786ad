// The platform as the game's blocking sequences see it: pause, text boxes,
// doors, death, the level summary, the ending, the title menu and the
// joystick prompts present frames, rest, read keys and watch the window's
// close button only through these calls. The game runs on the Allegro host;
// the runner and the tests install the headless host (base/headless_host.h),
// which presents into a memory bitmap, takes keys from a script and rests in
// virtual time, so every sequence can be driven to its end without a window.
#pragma once
#include <allegro.h>

#include <atomic>
#include <cstdint>

// Tick credit: the timer adds 1 105 times a second, every logic tick spends 1.
extern std::atomic<int32_t> speed_counter;

struct host_ops {
    BITMAP* (*screen_bitmap)();       // what the player sees (Allegro's screen)
    void (*present)(BITMAP* source);  // copies a finished picture to the screen
    void (*show)();                   // shows what was drawn straight onto the screen
    void (*rest)(int ms);             // waits; the timer keeps adding credit
    void (*rest_until_tick)();        // waits until the timer has added credit
    void (*poll_keyboard)();          // brings key[] and the key buffer up to date
    void (*poll_joystick)();
    int (*keypressed)();              // non-zero while a key waits in the buffer
    int (*readkey)();                 // takes the next key, waiting for one
    void (*clear_keybuf)();
    bool (*close_requested)();        // the window's close button was pressed
    void (*install_joystick)();       // finds the joysticks: num_joysticks, joy[]
    // Sound (sound/catalogue.h numbers the effects and themes). The Allegro
    // host plays them; the headless host logs each one with its moment.
    void (*play_effect)(int effect);
    void (*play_music)(int theme);    // -1: no music
    void (*pause_music)(bool paused);
    void (*set_muted)(bool muted);
};

// The host every call below goes to; the Allegro host until another is set.
void set_host(const host_ops& ops);
const host_ops& current_host();
const host_ops& allegro_host();

BITMAP* host_screen();
void host_present(BITMAP* source);
// After drawing straight onto host_screen() (the reveal, the dissolve, an
// alert): the picture is ready to be seen. The Allegro host shows it in an
// enlarged window; at 640 x 480 and on the headless host it is already seen.
void host_show();
void host_rest(int ms);
// Waits until the tick timer has added credit (speed_counter above 0): a
// sleep until the next tick falls due, so play neither spins nor rests past
// a tick. Without a timer running (not started, or held) it rests as long as
// a tick lasts. The headless host moves its clock on to the next tick (with
// credit_by_time), or rests 5 ms (credit_per_rest: a tick per rest).
void host_rest_until_tick();
void host_poll_keyboard();
void host_poll_joystick();
bool host_keypressed();
int host_readkey();
void host_clear_keybuf();
bool host_close_requested();
void host_install_joystick();
void host_play_effect(int effect);
void host_play_music(int theme);
void host_pause_music(bool paused);

// M mutes and unmutes every sound, wherever the game reads the keyboard:
// host_poll_keyboard turns each press of M into a toggle (and M never enters
// the key buffer, so it never answers a "press a key"). Each toggle is told
// to the hook (the game remembers it in the player's folder).
bool host_muted();
void host_set_muted(bool muted);
void set_mute_toggled_hook(void (*hook)(bool muted));

// The keys that act wherever the game is and never enter the key buffer: M
// (mute), F10 and F11 (the window's size).
inline bool kept_out_of_key_buffer(int scancode)
{
    return scancode == KEY_M || scancode == KEY_F10 || scancode == KEY_F11;
}

// The Allegro host's sound: the game hands it its player at start-up
// (sound/player.h); until then, and in the tools, the Allegro host is silent.
// feed is called between the slices of every rest, so the music stream is
// kept full during waits as in play.
struct allegro_sound_ops {
    void (*play_effect)(int effect);
    void (*play_music)(int theme);
    void (*pause_music)(bool paused);
    void (*set_muted)(bool muted);
    void (*feed)();
};
void set_allegro_sound(const allegro_sound_ops& ops);

// Copies a whole picture: onto the screen (destination host_screen()) through
// the host, or into another bitmap.
void present_frame(BITMAP* source, BITMAP* destination);

// One check of a loop that waits for the player (a key, a release, a
// button): the window's close button ends the game with exit code 0;
// otherwise the loop rests ms before it looks again, so waiting never spins.
void rest_while_waiting(int ms);

// The rest between checks of a wait for the player (a key, a button, P
// pressed again): 10 ms is quicker than any press can be felt to lag, and
// wakes the game 100 times a second instead of 1000 while nothing happens.
constexpr int player_wait_check_ms = 10;

// The Allegro host's close button: set_close_button_callback reports here.
void watch_close_button();

// The tick timer: tick() runs 105 times a second once started (the game
// starts it when play begins; the headless host never does), for each tick
// due since the last rest, at every rest of the Allegro host. While a
// sequence keeps the tick credit (below) the timer is held: the ticks it
// would add are dropped anyway. Holds nest.
void start_tick_timer(void (*tick)());
void hold_tick_timer();
void release_tick_timer();

// Keeps the tick credit across a sequence and puts it back when the sequence
// ends, so the time spent there is not made up by a burst of ticks.
struct keep_speed_counter {
    int32_t saved;
    keep_speed_counter() : saved(speed_counter) { hold_tick_timer(); }
    ~keep_speed_counter()
    {
        speed_counter = saved;
        release_tick_timer();
    }
    keep_speed_counter(const keep_speed_counter&) = delete;
    keep_speed_counter& operator=(const keep_speed_counter&) = delete;
};
