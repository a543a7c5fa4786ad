// The two ends of a game: the ending after the tenth level, and game over
// when the last life is lost.
#pragma once
#include <allegro.h>

// The story's last words, shown over the waking picture.
extern const char* const ending_paragraph;
extern const char* const ending_goodnight;

// The waking picture with the last words, the progress file emptied (there
// is nothing left to continue), "The End" until a key is pressed, and the
// wave wipe.
void ending_sequence(BITMAP* back_buffer, FONT* game_font);

// "Game Over!" in a box on one line, until a key is pressed or five seconds
// pass.
void game_over(BITMAP* back_buffer, FONT* game_font);
