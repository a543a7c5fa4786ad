// The progress file ("save3.dat"): the level to continue from, the lives and
// the score after the last completed level, three little-endian 32-bit values.
#pragma once
#include <cstdint>
#include <string>

constexpr const char* progress_file = "save3.dat";
constexpr int progress_size = 12;

struct progress_record {
    int32_t level;   // 0: nothing to continue
    int32_t lives;
    int32_t score;
};

std::string progress_bytes(const progress_record& p);

// Reads progress from the file's bytes. Too short (the ending leaves the file
// empty) or holding a level outside 1..10, lives outside 1..99 or a score
// outside 0..99999 counts as no progress: level 0.
progress_record parse_progress(const std::string& bytes);

// The progress file as the title menu sees it (level 0 when missing).
progress_record read_progress_file();

// Writes the progress file; a file that cannot be written ends the program
// with a message.
void write_progress_file(const progress_record& p);

// Leaves the progress file empty, so there is nothing to continue.
void empty_progress_file();
