#include "base/background.h"

#include <allegro.h>
#include <allegro/platform/aintunix.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>

// Allegro registers two at the most: the X connection's and the sound
// device's.
constexpr int functions_max = 16;
constexpr long nanoseconds_per_second = 1000000000L;

// Held while a round runs; recursive, so that a background function may
// disable interrupts or register another itself.
static pthread_mutex_t round_lock;
static pthread_cond_t interrupts_enabled;
static int disable_count = 0;
static bg_func functions[functions_max];
static pthread_t thread;
static std::atomic<bool> alive{ false };
static std::atomic<long> rounds{ 0 };

static bool before(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Rounds at whole steps of background_round_ms; a round that comes late (a
// busy machine) sets the next from its own time instead of running a burst.
static void* run_rounds(void*)
{
    // Signals go to the main thread (base/signals.h).
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    while (alive) {
        next.tv_nsec += background_round_ms * 1000000L;
        if (next.tv_nsec >= nanoseconds_per_second) {
            next.tv_sec += 1;
            next.tv_nsec -= nanoseconds_per_second;
        }
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) == EINTR) {}
        pthread_mutex_lock(&round_lock);
        while (disable_count > 0 && alive) pthread_cond_wait(&interrupts_enabled, &round_lock);
        if (alive) {
            for (bg_func f : functions)
                if (f) f(1);
            rounds++;
        }
        pthread_mutex_unlock(&round_lock);
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (before(next, now)) next = now;
    }
    return nullptr;
}

static int start_manager()
{
    pthread_mutexattr_t kind;
    pthread_mutexattr_init(&kind);
    pthread_mutexattr_settype(&kind, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&round_lock, &kind);
    pthread_mutexattr_destroy(&kind);
    pthread_cond_init(&interrupts_enabled, nullptr);
    disable_count = 0;
    for (bg_func& f : functions) f = nullptr;
    rounds = 0;
    alive = true;
    if (pthread_create(&thread, nullptr, run_rounds, nullptr) != 0) {
        alive = false;
        return -1;
    }
    return 0;
}

static void stop_manager()
{
    if (!alive) return;
    pthread_mutex_lock(&round_lock);
    alive = false;
    pthread_cond_broadcast(&interrupts_enabled);
    pthread_mutex_unlock(&round_lock);
    pthread_join(thread, nullptr);
    pthread_cond_destroy(&interrupts_enabled);
    pthread_mutex_destroy(&round_lock);
}

static int register_function(bg_func f)
{
    pthread_mutex_lock(&round_lock);
    int done = -1;
    for (bg_func& slot : functions)
        if (!slot) {
            slot = f;
            done = 0;
            break;
        }
    pthread_mutex_unlock(&round_lock);
    return done;
}

static int unregister_function(bg_func f)
{
    pthread_mutex_lock(&round_lock);
    for (bg_func& slot : functions)
        if (slot == f) slot = nullptr;
    pthread_mutex_unlock(&round_lock);
    return 0;
}

static void enable_interrupts()
{
    pthread_mutex_lock(&round_lock);
    if (disable_count > 0 && --disable_count == 0) pthread_cond_broadcast(&interrupts_enabled);
    pthread_mutex_unlock(&round_lock);
}

// Waits for a round under way to end (the lock is held through it).
static void disable_interrupts()
{
    pthread_mutex_lock(&round_lock);
    disable_count++;
    pthread_mutex_unlock(&round_lock);
}

static int interrupts_are_disabled()
{
    pthread_mutex_lock(&round_lock);
    int n = disable_count;
    pthread_mutex_unlock(&round_lock);
    return n > 0;
}

static bg_manager own_manager = {
    1, start_manager, stop_manager, register_function, unregister_function,
    enable_interrupts, disable_interrupts, interrupts_are_disabled,
};

void use_own_background_thread()
{
    // allegro_init points _unix_bg_man at Allegro's own manager and starts
    // it: with its methods the game's, the thread it starts is this one.
    _bg_man_pthreads = own_manager;
}

bg_manager& own_background_manager()
{
    return own_manager;
}

long background_rounds()
{
    return rounds;
}
