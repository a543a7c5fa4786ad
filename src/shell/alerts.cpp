#include "shell/alerts.h"

#include <allegro.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "shell/host.h"

void show_alert(const std::string& message)
{
    BITMAP* shown = host_screen();
    if (shown) textout_ex(shown, font, message.c_str(), 0, 0, makecol(255, 255, 255), makecol(0, 0, 0));
    host_clear_keybuf();
    host_readkey();
}

static void to_stderr(const std::string& message)
{
    fprintf(stderr, "%s\n", message.c_str());
    fflush(stderr);
}

void raise_error(const std::string& message)
{
    to_stderr(message);
    show_alert(message);
    host_clear_keybuf();
    host_readkey();
    exit(1);
}

// The box may not reach a player who started the game from a terminal, so
// the message goes to the standard error stream as well.
void fatal_message(const std::string& message)
{
    to_stderr(message);
    allegro_message("%s", message.c_str());
    exit(1);
}

bool read_whole_file(const std::string& path, std::string& bytes)
{
    char fixed[1024];
    std::snprintf(fixed, sizeof fixed, "%s", path.c_str());
    fix_filename_slashes(fixed);
    FILE* f = std::fopen(fixed, "rb");
    if (!f) return false;
    bytes.clear();
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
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
