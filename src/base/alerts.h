// The three ways the game reports trouble.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Writes the message at the top left of the screen in Allegro's own font and
// waits for a key. The text is drawn as it is, never used as a format.
void show_alert(const std::string& message);

// Standard error and the screen, a second key, then exit code 1.
[[noreturn]] void raise_error(const std::string& message);

// For start-up and file-creation failures: allegro_message, then exit code 1.
[[noreturn]] void fatal_message(const std::string& message);

// Reads a whole file into bytes; false when it cannot be opened or read.
bool read_whole_file(const std::string& path, std::string& bytes);

// A whole file mapped read-only into memory while the object lives: the
// 25 MB artwork is read where it lies in the page cache instead of copied.
// ok is false when the file cannot be opened or mapped; an empty file maps
// to no bytes.
struct mapped_file {
    const char* data = nullptr;
    size_t size = 0;
    bool ok = false;
    explicit mapped_file(const std::string& path);
    ~mapped_file();
    mapped_file(const mapped_file&) = delete;
    mapped_file& operator=(const mapped_file&) = delete;
    std::string_view bytes() const { return std::string_view(data ? data : "", size); }
};

// A file kept open to read pieces of it later (the artwork's pictures are
// read when first shown). read_at answers false when the file no longer
// holds the piece (cut short since it was opened) or cannot be read.
struct open_file {
    int fd = -1;
    explicit open_file(const std::string& path);
    ~open_file();
    open_file(const open_file&) = delete;
    open_file& operator=(const open_file&) = delete;
    bool read_at(size_t offset, void* buffer, size_t size) const;
};

// printf-style formatting into a std::string.
std::string format_text(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
