// The game's X display under Allegro: losing the connection (the window
// killed, the X server gone) ends the game at once with a message and exit
// code 1 and a presented frame is sent to the server at once.
#pragma once

// Installs the Xlib I/O error handler. Called after the graphics mode is set,
// so it replaces any handler installed before it. Xlib's own handler would
// exit through the atexit hooks, where Allegro's shutdown talks to the dead
// connection again and can abort or deadlock.
void end_on_lost_display();

// Sends what the game has drawn to the X server now. Allegro's X11 screen
// puts a picture in the client's queue, which its background thread sends
// every 10 ms or so: a presented frame would wait up to that long to show.
void flush_to_display();
