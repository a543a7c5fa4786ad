// SIGINT, SIGTERM and SIGHUP end the game at once, whatever it is doing: a
// message on standard error, the temporary file of a write in progress
// removed, exit code 128 + the signal's number. Allegro's own handlers shut
// the library down inside the handler, which can abort or, when SIGINT was
// ignored at start (a background job), leave the game drawing on a freed
// screen; these replace them. Only write, unlink and _exit run in the
// handler, so it is safe on any thread at any moment. A signal that was
// ignored when the game started (nohup's SIGHUP, SIGINT in a shell's
// background job) stays ignored, over Allegro's handler too.
#pragma once

// Notes which of the three signals the game was started with ignored,
// installs the handlers for the others and blocks the three in the calling thread
// until end_on_signals: called first thing in main, so that the threads
// Allegro starts inherit the blocked mask (a signal always reaches the main
// thread) and Allegro's handlers, installed while it starts, never run.
void hold_ending_signals();

// Installs the handlers again (over Allegro's) and unblocks the signals; one
// that came meanwhile ends the game now.
void end_on_signals();

// The exit code for signal n: 128 + n.
constexpr int signal_exit_code(int n) { return 128 + n; }
