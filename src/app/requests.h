// Runs what the rules asked for (base/requests.h), in the order raised.
#pragma once

struct game;

// Every request of the queue, then the queue emptied. After any of them the
// tick's input is taken again: a sequence may have let the player change
// what he holds. Answers whether any ran.
bool run_requests(game& g);

// The global keys of the tick's record, before the hero's controls: Esc
// quits, F2 saves a screenshot, J sets up the joysticks, P pauses. A replay
// shows none of these screens (they change nothing in play).
void run_global_keys(game& g);
