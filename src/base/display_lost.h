// Losing the X connection (the window killed, the X server gone) ends the
// game at once with a message and exit code 1.
#pragma once

// Installs the Xlib I/O error handler. Called after the graphics mode is set,
// so it replaces any handler installed before it. Xlib's own handler would
// exit through the atexit hooks, where Allegro's shutdown talks to the dead
// connection again and can abort or deadlock.
void end_on_lost_display();
