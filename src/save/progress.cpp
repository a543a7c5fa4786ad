#include "save/progress.h"

#include <cerrno>
#include <cstring>

#include "level/level.h"
#include "base/alerts.h"
#include "base/bytes.h"
#include "base/files.h"

constexpr int32_t most_lives = 99;
constexpr int32_t most_points = 99999;

std::string progress_bytes(const progress_record& p)
{
    // The order here fixes the offsets 0, 4 and 8 that parse_progress reads.
    std::string out;
    put_le32(out, p.level);
    put_le32(out, p.lives);
    put_le32(out, p.score);
    return out;
}

progress_record parse_progress(const std::string& bytes)
{
    const progress_record none = { 0, 0, 0 };
    // The size test comes first because the reads below reach up to byte 11.
    if (bytes.size() < (size_t)progress_size) return none;
    progress_record p = { read_le32(bytes, 0), read_le32(bytes, 4), read_le32(bytes, 8) };
    if (p.level < first_level || p.level > last_level) return none;
    if (p.lives < 1 || p.lives > most_lives) return none;
    if (p.score < 0 || p.score > most_points) return none;
    return p;
}

progress_record read_progress_file()
{
    std::string bytes;
    read_rules rules{ .most = progress_size, .keep_first = true, .player_file = true };
    if (!read_file(progress_file, rules, bytes)) return { 0, 0, 0 };
    return parse_progress(bytes);
}

void write_progress_file(const progress_record& p)
{
    if (!write_file_atomically(progress_file, progress_bytes(p)))
        fatal_message(format_text("Could not write to the snapshot file!\n%s: %s", progress_file, std::strerror(errno)));
}

// A file left behind when emptying fails holds the level after level 10,
// which counts as no progress; so the failure is passed over.
void empty_progress_file()
{
    write_file_atomically(progress_file, "");
}
