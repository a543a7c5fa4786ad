// The player's choice of sound on or off, remembered in the player's folder
// as "sound.cfg": the one line "mute 1" or "mute 0". A missing, damaged or
// hand-edited file counts as absent: sound on.
#pragma once
#include <string>
#include <string_view>

constexpr const char* mute_file_name = "sound.cfg";

bool muted_from_bytes(std::string_view bytes);
std::string mute_file_bytes(bool muted);

// Reads the choice (false, sound on, when there is none).
bool read_mute_file(const std::string& path);
// Writes it atomically; false when it could not be written (the old file
// then stays as it was).
bool write_mute_file(const std::string& path, bool muted);

// Writes the choice into the working folder's mute file; a failure (a full
// disk) keeps the old file and play goes on.
void remember_mute(bool muted);
