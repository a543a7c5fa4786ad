#include "base/files.h"

#include <allegro.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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

write_outcome write_file_atomically_step(const std::string& path, const std::string& bytes)
{
    char fixed[4096];
    std::snprintf(fixed, sizeof fixed, "%s", path.c_str());
    fix_filename_slashes(fixed);
    std::string target = fixed;
    std::string temp = target + ".tmp." + std::to_string(getpid());
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return write_not_created;
    bool ok = write_all(fd, bytes) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return write_not_written;
    }
    sync_folder(folder_of(target));
    return write_done;
}

bool write_file_atomically(const std::string& path, const std::string& bytes)
{
    return write_file_atomically_step(path, bytes) == write_done;
}
