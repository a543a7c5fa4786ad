#include "shell/alerts.h"

#include <allegro.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void show_alert(const std::string& message)
{
    if (screen) {
        textout_ex(screen, font, message.c_str(), 0, 0, makecol(255, 255, 255), makecol(0, 0, 0));
    }
    if (keyboard_driver) {
        clear_keybuf();
        readkey();
    }
}

void raise_error(const std::string& message)
{
    fprintf(stderr, "%s\n", message.c_str());
    fflush(stderr);
    show_alert(message);
    if (keyboard_driver) {
        clear_keybuf();
        readkey();
    }
    exit(1);
}

void fatal_message(const std::string& message)
{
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
