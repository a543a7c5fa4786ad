#include "base/display_lost.h"

#include <allegro.h>
#include <xalleg.h>
#include <unistd.h>

#include <cstring>

// Runs on whichever thread noticed the loss; writes with write(2) and leaves
// with _exit, touching nothing that another thread may hold locked.
static int display_lost(Display*)
{
    static const char message[] = "Ten Vials: the connection to the X display was lost.\n";
    ssize_t written = write(STDERR_FILENO, message, std::strlen(message));
    (void)written;
    _exit(1);
}

void end_on_lost_display()
{
    XSetIOErrorHandler(display_lost);
}

void flush_to_display()
{
    if (!_xwin.display) return;
    XLOCK();
    XFlush(_xwin.display);
    XUNLOCK();
}
