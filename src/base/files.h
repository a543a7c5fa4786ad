// Writing the game's files so that a failure never leaves a damaged one: a
// crash, a power cut or a full disk mid-write keeps the old file whole.
#pragma once
#include <string>

// Which step of a write failed.
enum write_outcome {
    write_done = 0,
    write_not_created,   // the temporary file could not be created
    write_not_written,   // writing, syncing or renaming it failed
};

// Writes bytes to a temporary file in path's folder in one go, flushes it to
// the disk and renames it over path (then syncs the folder, so the rename
// itself survives a power cut). On failure the old file at path is left as it
// was and the temporary file removed.
write_outcome write_file_atomically_step(const std::string& path, const std::string& bytes);

// The same, answering only whether path now holds bytes.
bool write_file_atomically(const std::string& path, const std::string& bytes);
