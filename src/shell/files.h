// Writing the game's files so that a failure never leaves a damaged one.
#pragma once
#include <string>

// Writes bytes to a temporary file in path's folder in one go, flushes it to
// the disk and renames it over path. Answers false when any step fails; the
// old file at path is then left as it was and the temporary file removed.
bool write_file_atomically(const std::string& path, const std::string& bytes);
