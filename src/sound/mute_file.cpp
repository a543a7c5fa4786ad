#include "sound/mute_file.h"

#include "base/files.h"

// More than this is no mute file.
constexpr size_t mute_file_limit = 64;

bool muted_from_bytes(std::string_view bytes)
{
    return bytes == "mute 1\n";
}

std::string mute_file_bytes(bool muted)
{
    return muted ? "mute 1\n" : "mute 0\n";
}

bool read_mute_file(const std::string& path)
{
    // A folder, a pipe, a link or a large file of that name is no choice.
    std::string bytes;
    read_rules rules{ .most = mute_file_limit, .player_file = true };
    return read_file(path, rules, bytes) && muted_from_bytes(bytes);
}

bool write_mute_file(const std::string& path, bool muted)
{
    return write_file_atomically(path, mute_file_bytes(muted));
}

void remember_mute(bool muted)
{
    write_mute_file(mute_file_name, muted);
}
