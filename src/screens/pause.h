// The pause screen: the frame darkened with "PAUSE!" in the middle, until P
// is released and pressed again.
#pragma once
#include <allegro.h>

#include "player/player.h"

// Keeps the tick credit it found, so the paused time is not made up, and
// leaves pause_latch set so that P still held does not pause again at once.
void pause_game(BITMAP* back_buffer, controls_record& controls, FONT* game_font);
