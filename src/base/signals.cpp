#include "base/signals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "base/files.h"

static const int ending_signals[] = { SIGINT, SIGTERM, SIGHUP };

static const char* signal_name(int n)
{
    switch (n) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

// The message is put together by hand: no formatting function is safe in a
// signal handler.
static void ended_by_signal(int n)
{
    remove_write_in_progress();
    char message[96] = "Ten Vials: ended by ";
    std::strcat(message, signal_name(n));
    char digits[4] = { (char)('0' + n / 10 % 10), (char)('0' + n % 10), 0, 0 };
    std::strcat(message, " (signal ");
    std::strcat(message, n >= 10 ? digits : digits + 1);
    std::strcat(message, ").\n");
    ssize_t written = write(STDERR_FILENO, message, std::strlen(message));
    (void)written;
    _exit(signal_exit_code(n));
}

static sigset_t ending_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (int n : ending_signals) sigaddset(&set, n);
    return set;
}

static constexpr int ending_signal_count = sizeof ending_signals / sizeof ending_signals[0];

// The signals that were ignored when the game started (nohup ignores
// SIGHUP, a shell ignores SIGINT in its background jobs): they stay ignored,
// as every program that honours its starter does.
static bool ignored_at_start[ending_signal_count];

static void install_handlers()
{
    struct sigaction sa = {};
    sa.sa_handler = ended_by_signal;
    sigfillset(&sa.sa_mask);   // one signal ends the game; a second waits for the exit
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    for (int i = 0; i < ending_signal_count; i++) {
        sigaction(ending_signals[i], ignored_at_start[i] ? &ignore : &sa, nullptr);
    }
}

void hold_ending_signals()
{
    for (int i = 0; i < ending_signal_count; i++) {
        struct sigaction now = {};
        sigaction(ending_signals[i], nullptr, &now);
        ignored_at_start[i] = now.sa_handler == SIG_IGN;
    }
    install_handlers();
    sigset_t set = ending_set();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void end_on_signals()
{
    install_handlers();
    sigset_t set = ending_set();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}
