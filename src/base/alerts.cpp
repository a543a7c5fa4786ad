#include "base/alerts.h"

#include <allegro.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "base/host.h"

// Without a keyboard driver (a start-up failure before it was installed, or
// Allegro brought up without a system) no key can come on the Allegro host.
static bool keys_can_come()
{
    return keyboard_driver || current_host().keypressed != allegro_host().keypressed;
}

// Waits for a key, resting 1 ms between checks; the window's close button
// ends the program with close_code meanwhile.
static void wait_for_key(int close_code)
{
    while (keys_can_come()) {
        if (host_close_requested()) exit(close_code);
        if (host_keypressed()) {
            host_readkey();
            return;
        }
        host_rest(1);
    }
}

// Each line of the message on a row of its own.
static void draw_alert(const std::string& message)
{
    BITMAP* shown = host_screen();
    size_t start = 0;
    for (int y = 0; shown && start <= message.size(); y += text_height(font) + 2) {
        size_t end = message.find('\n', start);
        if (end == std::string::npos) end = message.size();
        std::string line = message.substr(start, end - start);
        textout_ex(shown, font, line.c_str(), 0, y, makecol(255, 255, 255), makecol(0, 0, 0));
        start = end + 1;
    }
    if (shown) host_show();
    host_clear_keybuf();
}

// A warning: closing the window while it waits quits as ESC would.
void show_alert(const std::string& message)
{
    draw_alert(message);
    wait_for_key(0);
}

static void to_stderr(const std::string& message)
{
    fprintf(stderr, "%s\n", message.c_str());
    fflush(stderr);
}

static std::string (*error_note)() = nullptr;

void set_error_note(std::string (*note)())
{
    error_note = note;
}

static std::string with_note(const std::string& message)
{
    return error_note ? message + error_note() : message;
}

void raise_error(const std::string& given)
{
    const std::string message = with_note(given);
    to_stderr(message);
    draw_alert(message);
    wait_for_key(1);
    host_clear_keybuf();
    wait_for_key(1);
    exit(1);
}

// The box may not reach a player who started the game from a terminal, so
// the message goes to the standard error stream as well.
void fatal_message(const std::string& given)
{
    const std::string message = with_note(given);
    to_stderr(message);
    allegro_message("%s", message.c_str());
    exit(1);
}

void startup_failure(const std::string& message)
{
    to_stderr(message);
    exit(1);
}

std::string format_text(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    char buf[4096];
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}
