// The level summary: reaching the vial shows the enemies killed and the
// points earned in the level, the screen dissolves into the dark, and the
// progress file remembers the next level.
#pragma once
#include <string>

struct game;

// The summary before the level name is put in: a centred bold title, the
// kills and the points each right-aligned after a leader, and a closing line.
extern const char* const level_summary_format;

// The summary text for a level: its name, kills and points put in.
std::string level_summary_text(int kills, long points, const game& g);

// Ends the level: sets level_done, shows the summary (waiting for a key),
// dissolves the screen, ends the frame loop (health 0), writes the progress
// file with the next level, the lives and the score, and starts the next
// level's count of kills and points.
struct request_record;

// The summary the goal asked for: the level's kills and points in a text
// box, the screen dissolving, and the progress file for the next level.
void show_level_summary(game& g, const request_record& r);

// The goal reached and its summary shown at once (for the review pictures).
void level_complete(game& g);

// Darkens the screen itself by 175 steps of 1000 random 5 x 5 squares.
void dissolve_screen();
