#include "base/files.h"

#include <allegro.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

// The path with its slashes as this system writes them.
static std::string fixed_path(const std::string& path)
{
    std::string fixed = path;
    fix_filename_slashes(fixed.data());
    return fixed;
}

// ---- reading --------------------------------------------------------------

static const char* kind_of(mode_t mode)
{
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a regular file";
}

int open_for_reading(const std::string& path, bool player_file, read_result& r)
{
    std::string fixed = fixed_path(path);
    // O_NONBLOCK: opening a FIFO would wait for a writer; a regular file
    // reads as usual with it.
    int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (player_file ? O_NOFOLLOW : 0);
    int fd = open(fixed.c_str(), flags);
    if (fd < 0) {
        r.error = errno;
        struct stat st;
        if (errno == ELOOP && player_file && lstat(fixed.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            r.outcome = read_not_regular;
            r.kind = kind_of(st.st_mode);
        } else {
            r.outcome = read_not_opened;
        }
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        r.outcome = read_failed;
        r.error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        r.outcome = read_not_regular;
        r.kind = kind_of(st.st_mode);
    } else {
        return fd;
    }
    close(fd);
    return -1;
}

read_result read_file(const std::string& path, const read_rules& rules, std::string& bytes)
{
    read_result r;
    bytes.clear();
    int fd = open_for_reading(path, rules.player_file, r);
    if (fd < 0) return r;
    struct stat st;
    size_t expected = fstat(fd, &st) == 0 && st.st_size > 0 ? (size_t)st.st_size : 0;
    if (expected > rules.most && !rules.keep_first) {
        close(fd);
        r.outcome = read_too_large;
        r.size = (int64_t)expected;
        return r;
    }
    // One byte past the most tells a file too large (files of /proc give no size).
    size_t limit = rules.keep_first ? rules.most : rules.most + 1;
    bytes.resize(std::min(limit, expected ? expected : (size_t)65536));
    size_t done = 0;
    while (done < limit) {
        // Once everything the file's size promised is read, a short read tells
        // whether there is more, without doubling the bytes first (which kept
        // twice a large file's size, and three times it while copying).
        bool probing = done == bytes.size();
        char more[4096];
        char* into = probing ? more : &bytes[done];
        size_t room = probing ? std::min(sizeof more, limit - done) : bytes.size() - done;
        ssize_t n = read(fd, into, room);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.outcome = read_failed;
            r.error = errno;
            break;
        }
        if (n == 0) break;
        if (probing) {
            bytes.resize(std::min(limit, std::max(bytes.size() * 2, done + (size_t)n)));
            std::memcpy(&bytes[done], more, (size_t)n);
        }
        done += (size_t)n;
    }
    close(fd);
    bytes.resize(done);
    if (r.outcome == read_done && done > rules.most) {
        r.outcome = read_too_large;
        r.size = (int64_t)std::max(done, expected);
    }
    if (r.outcome != read_done) bytes.clear();
    return r;
}

std::string read_problem(const read_result& r)
{
    switch (r.outcome) {
    case read_done: return "read";
    case read_not_opened:
    case read_failed: return std::strerror(r.error);
    case read_not_regular: return std::string("it is ") + r.kind + ", not a file";
    case read_too_large: return "it holds more bytes than such a file can (" + std::to_string(r.size) + ")";
    }
    return "unreadable";
}

std::string read_refusal(const std::string& message, const std::string& path, const read_result& r)
{
    return message + "\n" + path + ": " + read_problem(r);
}

bool read_whole_file(const std::string& path, std::string& bytes, size_t most)
{
    return (bool)read_file(path, { most }, bytes);
}

mapped_file::mapped_file(const std::string& path)
{
    int fd = open_for_reading(path, false, why);
    if (fd < 0) return;
    struct stat st;
    if (fstat(fd, &st) == 0) {
        size = (size_t)st.st_size;
        void* p = size ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : nullptr;
        ok = size == 0 || p != MAP_FAILED;
        data = ok && size ? (const char*)p : nullptr;
        if (!ok) {
            why.outcome = read_failed;
            why.error = errno;
            size = 0;
        }
    }
    close(fd);
}

mapped_file::~mapped_file()
{
    if (data) munmap((void*)data, size);
}

open_file::open_file(const std::string& path)
{
    read_result r;
    fd = open_for_reading(path, false, r);
}

open_file::~open_file()
{
    if (fd >= 0) close(fd);
}

bool open_file::read_at(size_t offset, void* buffer, size_t size) const
{
    size_t done = 0;
    while (fd >= 0 && done < size) {
        ssize_t n = pread(fd, (char*)buffer + done, size - done, (off_t)(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += (size_t)n;
    }
    return done == size;
}

// ---- writing --------------------------------------------------------------

// Writes everything, going on after a short write; false on the first error
// (a full disk fails at once instead of byte by byte).
static bool write_all(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += (size_t)n;
    }
    return true;
}

static std::string folder_of(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A folder that cannot be synced (some file systems refuse) is not an error:
// the file itself is already on the disk.
static void sync_folder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The temporary file being written, for remove_write_in_progress: a signal
// handler reads it, so it is a fixed buffer behind a flag set only while the
// buffer holds a whole name.
static char in_progress[4096];
static volatile sig_atomic_t in_progress_set = 0;

void remove_write_in_progress()
{
    if (in_progress_set) unlink(in_progress);
}

static const char temporary_infix[] = ".tmp.";

// A new file only: O_EXCL never opens what is there (a link planted at the
// name included) and O_NOFOLLOW never follows one. A name already taken is
// this process's own (the name holds its pid): left by an earlier process of
// the same number, or planted. It is removed (a link, not what it points to)
// and the name tried once more.
static int create_temporary(const std::string& temp)
{
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    int fd = open(temp.c_str(), flags, 0666);
    if (fd < 0 && errno == EEXIST && unlink(temp.c_str()) == 0) fd = open(temp.c_str(), flags, 0666);
    return fd;
}

write_outcome write_file_atomically_step(const std::string& path, const std::string& bytes)
{
    std::string target = fixed_path(path);
    std::string temp = target + temporary_infix + std::to_string(getpid());
    if (temp.size() >= sizeof in_progress) {
        errno = ENAMETOOLONG;
        return write_not_created;
    }
    std::memcpy(in_progress, temp.c_str(), temp.size() + 1);
    in_progress_set = 1;
    int fd = create_temporary(temp);
    if (fd < 0) {
        in_progress_set = 0;
        return write_not_created;
    }
    bool ok = write_all(fd, bytes) && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) unlink(temp.c_str());
    in_progress_set = 0;
    if (!ok) {
        errno = error;
        return write_not_written;
    }
    sync_folder(folder_of(target));
    return write_done;
}

bool write_file_atomically(const std::string& path, const std::string& bytes)
{
    return write_file_atomically_step(path, bytes) == write_done;
}

// The pid of a temporary file's name "<name>.tmp.<digits>", or 0.
static pid_t temporary_owner(const char* name)
{
    const char* infix = std::strstr(name, temporary_infix);
    if (!infix || infix == name) return 0;
    for (const char* next; (next = std::strstr(infix + 1, temporary_infix));) infix = next;
    const char* digits = infix + sizeof temporary_infix - 1;
    if (!*digits || std::strlen(digits) > 9) return 0;
    pid_t pid = 0;
    for (const char* d = digits; *d; d++) {
        if (*d < '0' || *d > '9') return 0;
        pid = pid * 10 + (*d - '0');
    }
    return pid;
}

static bool process_alive(pid_t pid)
{
    return kill(pid, 0) == 0 || errno == EPERM;
}

int remove_stale_temporary_files(const std::string& folder)
{
    DIR* d = opendir(folder.c_str());
    if (!d) return 0;
    int removed = 0;
    while (dirent* e = readdir(d)) {
        pid_t pid = temporary_owner(e->d_name);
        // At start-up this process writes nothing yet: a file of its own
        // number was left by an earlier process of that number.
        if (pid <= 0 || (pid != getpid() && process_alive(pid))) continue;
        std::string path = folder + "/" + e->d_name;
        struct stat st;
        // Only files (or links) of this user: never a folder, never another's.
        if (lstat(path.c_str(), &st) != 0 || st.st_uid != geteuid()) continue;
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) continue;
        if (unlink(path.c_str()) == 0) removed++;
    }
    closedir(d);
    return removed;
}
