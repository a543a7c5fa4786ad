// Opening, reading and writing the game's files, so that no file can hang,
// flood or trick the game: every reader and writer of the game goes through
// here.
//
// Reading: the file is opened without waiting (a FIFO never blocks the
// game), must be a regular file (a folder, a device, a FIFO or a socket is
// refused), and at most the bytes its format can hold are read (a link to an
// endless or a huge file never fills memory). Files of the player's own
// folder (saves, bindings, recordings) are the game's own: a link there was
// planted and is refused.
//
// Writing: bytes go to a temporary file created afresh beside the target
// (never through a link planted at its name), flushed to the disk and renamed
// over the target, so a crash, a kill, a power cut or a full disk mid-write
// keeps the old file whole. A temporary file left by a process that was
// killed is removed at the next start.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// ---- reading --------------------------------------------------------------

enum read_outcome {
    read_done = 0,
    read_not_opened,    // missing, unreadable or a link where none may be (error says why)
    read_not_regular,   // a folder, a device, a FIFO or a socket
    read_too_large,     // more bytes than the format can hold: refused whole
    read_failed,        // reading failed (error says why)
};

// How a file may be read.
struct read_rules {
    size_t most;               // the most bytes the format can hold
    bool keep_first = false;   // a longer file gives its first `most` bytes instead of a refusal
    bool player_file = false;  // in the player's folder: a link there is refused
};

struct read_result {
    read_outcome outcome = read_done;
    int error = 0;         // errno of a failed open or read
    const char* kind = ""; // what a file that is not regular is ("a FIFO", "a folder", ...)
    int64_t size = 0;      // the bytes found, when too large (at least most + 1)
    explicit operator bool() const { return outcome == read_done; }
};

// Reads the file into bytes (emptied first) by the rules.
read_result read_file(const std::string& path, const read_rules& rules, std::string& bytes);

// Why a read failed, for a message after the file's name: "No such file or
// directory", "it is a FIFO, not a file", "it holds more than 1048576 bytes".
std::string read_problem(const read_result& r);

// The game's own message for a file it cannot read, then on a line of its
// own the file and why: "Could not open ...!\nsprlst: it is a FIFO, not a file".
std::string read_refusal(const std::string& message, const std::string& path, const read_result& r);

// Reads a data file or a tool's input of at most any_file_most bytes
// (links followed); false when it cannot be read by those rules.
constexpr size_t any_file_most = 64u << 20;
bool read_whole_file(const std::string& path, std::string& bytes, size_t most = any_file_most);

// Opens path for reading by the rules of read_file (without its size limit):
// a file descriptor, or -1 with r saying why.
int open_for_reading(const std::string& path, bool player_file, read_result& r);

// A whole file mapped read-only into memory while the object lives: the
// 25 MB artwork is read where it lies in the page cache instead of copied.
// ok is false when the file cannot be opened (or is not a regular file) or
// mapped; an empty file maps to no bytes.
struct mapped_file {
    const char* data = nullptr;
    size_t size = 0;
    bool ok = false;
    read_result why;   // when not ok
    explicit mapped_file(const std::string& path);
    ~mapped_file();
    mapped_file(const mapped_file&) = delete;
    mapped_file& operator=(const mapped_file&) = delete;
    std::string_view bytes() const { return std::string_view(data ? data : "", size); }
};

// A file kept open to read pieces of it later (the artwork's pictures are
// read when first shown). fd is -1 when it cannot be opened or is not a
// regular file. read_at answers false when the file no longer holds the
// piece (cut short since it was opened) or cannot be read.
struct open_file {
    int fd = -1;
    explicit open_file(const std::string& path);
    ~open_file();
    open_file(const open_file&) = delete;
    open_file& operator=(const open_file&) = delete;
    bool read_at(size_t offset, void* buffer, size_t size) const;
};

// ---- writing --------------------------------------------------------------

// Which step of a write failed.
enum write_outcome {
    write_done = 0,
    write_not_created,   // the temporary file could not be created
    write_not_written,   // writing, syncing or renaming it failed
};

// Writes bytes to a temporary file "<path>.tmp.<pid>" in path's folder,
// created new (O_EXCL, never through a link), in one go, flushes it to the
// disk and renames it over path (then syncs the folder, so the rename itself
// survives a power cut). On failure the old file at path is left as it was,
// the temporary file is removed and errno says what failed.
write_outcome write_file_atomically_step(const std::string& path, const std::string& bytes);

// The same, answering only whether path now holds bytes.
bool write_file_atomically(const std::string& path, const std::string& bytes);

// Removes the temporary file of a write in progress, if any: for a signal
// handler (it calls only unlink), so that a game ended mid-write leaves
// nothing behind.
void remove_write_in_progress();

// Removes the temporary files "<name>.tmp.<pid>" in folder that no running
// process is writing (left by a game killed between a write and its rename).
// Answers how many it removed.
int remove_stale_temporary_files(const std::string& folder);
