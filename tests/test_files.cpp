// Writing files: the screenshot goes to memory first, then over the old file
// in one go; whatever fails on the way, the old file stays whole.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "fixture.h"
#include "base/files.h"
#include "app/screenshot.h"

namespace {

BITMAP* test_picture()
{
    BITMAP* b = create_bitmap(64, 40);
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 64; x++) putpixel(b, x, y, makecol(x * 4, y * 6, (x + y) * 2));
    return b;
}

}   // namespace

TEST(Files, TheScreenshotIsTheBmpSaveBitmapWrites)
{
    temp_folder dir;
    BITMAP* b = test_picture();
    std::string expected_path = dir.path + "/expected.bmp", shot = dir.path + "/screenshot.bmp";
    ASSERT_EQ(save_bitmap(expected_path.c_str(), b, nullptr), 0);
    ASSERT_TRUE(save_screenshot(b, shot));
    EXPECT_EQ(file_bytes(shot), file_bytes(expected_path));
    EXPECT_EQ(dir.entries(), 2) << "no temporary file is left behind";
    destroy_bitmap(b);
}

// Each way a write can fail keeps the old file whole and leaves no temporary.
TEST(Files, AFailedWriteKeepsTheOldFile)
{
    const std::string old_bytes = "the old screenshot";
    const std::string new_bytes(200000, 'n');
    struct failure {
        const char* what;
        void (*arrange)(const std::string& dir, const std::string& path);
        void (*undo)();
    };
    const failure failures[] = {
        { "the temporary file cannot be created",
          [](const std::string&, const std::string& path) {
              mkdir((path + ".tmp." + std::to_string(getpid())).c_str(), 0755);
          },
          [] {} },
        { "the disk fills up during the write",
          [](const std::string&, const std::string&) {
              std::signal(SIGXFSZ, SIG_IGN);
              rlimit small = { 1000, RLIM_INFINITY };
              setrlimit(RLIMIT_FSIZE, &small);
          },
          [] {
              rlimit none = { RLIM_INFINITY, RLIM_INFINITY };
              setrlimit(RLIMIT_FSIZE, &none);
          } },
    };
    for (const failure& f : failures) {
        temp_folder dir;
        std::string path = dir.path + "/screenshot.bmp";
        ASSERT_TRUE(write_file_atomically(path, old_bytes));
        f.arrange(dir.path, path);
        int before = dir.entries();
        bool written = write_file_atomically(path, new_bytes);
        f.undo();
        EXPECT_FALSE(written) << f.what;
        EXPECT_EQ(file_bytes(path), old_bytes) << f.what;
        EXPECT_EQ(dir.entries(), before) << f.what << ": the temporary file is removed";
    }
}

TEST(Files, AWriteReplacesTheOldFileWhole)
{
    temp_folder dir;
    std::string path = dir.path + "/save.dat";
    ASSERT_TRUE(write_file_atomically(path, std::string(5000, 'a')));
    ASSERT_TRUE(write_file_atomically(path, "short"));
    EXPECT_EQ(file_bytes(path), "short");
    EXPECT_FALSE(write_file_atomically(dir.path + "/no such folder/save.dat", "x"));
}

// The process dies in the middle of writing (here the file size limit kills
// it, as a crash or a power cut would): the old file is still whole.
TEST(Files, AWriterKilledHalfwayLeavesTheOldFile)
{
    temp_folder dir;
    std::string path = dir.path + "/save1.dat";
    const std::string old_bytes(448, 'o');
    ASSERT_TRUE(write_file_atomically(path, old_bytes));
    pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit small = { 4096, 4096 };
        setrlimit(RLIMIT_FSIZE, &small);
        write_file_atomically(path, std::string(1 << 20, 'n'));
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was cut off";
    EXPECT_EQ(file_bytes(path), old_bytes);
}

TEST(Files, AWriteTellsWhichStepFailed)
{
    temp_folder dir;
    EXPECT_EQ(write_file_atomically_step(dir.path + "/no such folder/save.dat", "x"), write_not_created);
    mkdir((dir.path + "/save.dat").c_str(), 0755);   // a folder in the file's place cannot be renamed over
    EXPECT_EQ(write_file_atomically_step(dir.path + "/save.dat", "x"), write_not_written);
    EXPECT_EQ(write_file_atomically_step(dir.path + "/other.dat", "x"), write_done);
}

// A game killed between a write and its rename leaves "<file>.tmp.<pid>":
// the next start removes those of processes that are gone, and nothing else.
TEST(Files, TemporaryFilesOfGameProcessesThatAreGoneAreRemovedAtStart)
{
    temp_folder dir;
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone), alive = std::to_string(getppid());
    struct entry {
        std::string name;
        bool folder;
        bool removed;
    } entries[] = {
        { "save1.dat.tmp." + dead, false, true },
        { "screenshot.bmp.tmp." + dead, false, true },
        { "save3.dat.tmp." + std::to_string(getpid()), false, true },   // this process writes nothing yet
        { "save1.dat.tmp." + alive, false, false },                    // another game writing now
        { "save2.dat.tmp." + dead, true, false },                      // never a folder
        { "save1.dat.tmp.12x", false, false },
        { "save1.dat.tmp.", false, false },
        { ".tmp." + dead, false, false },
        { "save1.dat", false, false },
    };
    for (const entry& e : entries) {
        if (e.folder) ASSERT_EQ(mkdir((dir.path + "/" + e.name).c_str(), 0755), 0);
        else dir.write(e.name, "x");
    }
    ASSERT_EQ(symlink("/nonexistent", (dir.path + "/joystick.cfg.tmp." + dead).c_str()), 0);
    EXPECT_EQ(remove_stale_temporary_files(dir.path), 4);
    for (const entry& e : entries)
        EXPECT_EQ(access((dir.path + "/" + e.name).c_str(), F_OK) != 0, e.removed) << e.name;
}
