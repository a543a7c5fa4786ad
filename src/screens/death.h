// The hero's death: the life bar empties, he falls away (unless he already
// fell below the map), a wavy curtain closes, and a life is gone.
#pragma once

struct game;

// Takes one life; health is refilled and the weapon and keys are lost.
void death_sequence(game& g);
