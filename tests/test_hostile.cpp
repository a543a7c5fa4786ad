// Hostile files: every file the game reads put in a shape no damage of its
// bytes gives (a FIFO, a link to an endless device, a file of 1.5 GB, a
// folder, a link planted among the player's own files), and links planted
// where the game writes. Nothing may hang, fill memory or write outside the
// player's folder; each case prints what the game did.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "fixture.h"
#include "input/joystick.h"
#include "level/level.h"
#include "save/progress.h"
#include "save/snapshot.h"
#include "base/bytes.h"
#include "base/files.h"
#include "app/main_loop.h"
#include "app/screenshot.h"

namespace {

constexpr off_t huge_file_size = 1536LL << 20;   // 1.5 GiB, sparse: no disk is used

// A hang ends the test process instead of blocking the run.
struct hang_guard {
    hang_guard() { alarm(60); }
    ~hang_guard() { alarm(0); }
};

enum shape { fifo, endless_device, huge_file, folder, planted_link };

const char* shape_name(shape s)
{
    switch (s) {
    case fifo: return "a FIFO";
    case endless_device: return "a link to /dev/zero";
    case huge_file: return "1.5 GB (itself first)";
    case folder: return "a folder";
    case planted_link: return "a link to a copy";
    }
    return "?";
}

// Puts name in the shape; the huge file and the planted link's copy begin
// with the file's own bytes.
void make_shape(const std::string& name, shape s, const std::string& own_bytes)
{
    unlink(name.c_str());
    switch (s) {
    case fifo: ASSERT_EQ(mkfifo(name.c_str(), 0644), 0); break;
    case endless_device: ASSERT_EQ(symlink("/dev/zero", name.c_str()), 0); break;
    case huge_file:
        ASSERT_TRUE(write_bytes(name, own_bytes));
        ASSERT_EQ(truncate(name.c_str(), huge_file_size), 0);
        break;
    case folder: ASSERT_EQ(mkdir(name.c_str(), 0755), 0); break;
    case planted_link: {
        std::string copy = name + ".copy";
        ASSERT_TRUE(write_bytes(copy, own_bytes));
        ASSERT_EQ(symlink(copy.c_str(), name.c_str()), 0);
        break;
    }
    }
}

void put_back(const std::string& name)
{
    rmdir(name.c_str());
    unlink(name.c_str());
    unlink((name + ".copy").c_str());
}

void print_row(const std::string& file, shape s, const std::string& outcome)
{
    std::printf("  %-19s %-23s %s\n", file.c_str(), shape_name(s), outcome.c_str());
}

}  // namespace

// A data file in each shape ends the game with the game's own message, the file
// and what it is; the data files themselves are links in an installed game,
// so a link to a copy plays.
TEST(HostileDeathTest, EveryDataFileInAShapeNoFileHasIsRefusedAtOnce)
{
    hang_guard guard;
    scratch_folder run;
    auto g = fresh_game();
    struct data_case {
        const char* file;
        std::function<void()> load;
        const char* message;   // the game's own, before the file's line
    } files[] = {
        { "artwork.dat", [&] { load_sprites(g->sprite_bank, g->player, g->enemy_kinds, g->tile_table); },
          "Couldn't load artwork from datafile!" },
        { "font.dat", [&] { load_text_font(g->game_font); }, "Could not load the game font from file font.dat !" },
        { "sprlst", [&] { load_sprites(g->sprite_bank, g->player, g->enemy_kinds, g->tile_table); },
          "Could not open the sprite list file sprlst !" },
        { "tilelst", [&] { load_tile_attributes(g->tile_table); }, "Could not open the tile list file tilelst !" },
        { "Levels/level1.dat", [&] { load_level(1, *g); }, "Could not open level data file \"Levels/level1.dat\"!" },
        { "Levels/level1.inf", [&] { load_level(1, *g); },
          "Could not open level information file \"Levels/level1.inf\"!" },
    };
    struct shape_case {
        shape s;
        const char* why;   // after the file's name
    } shapes[] = {
        { fifo, "it is a FIFO, not a file" },
        { endless_device, "it is a character device, not a file" },
        { huge_file, "more bytes than such a file can" },
        { folder, "it is a folder, not a file" },
    };
    for (const data_case& f : files) {
        std::string own = file_bytes(f.file);
        for (const shape_case& k : shapes) {
            SCOPED_TRACE(std::string(f.file) + " as " + shape_name(k.s));
            // The artwork is mapped, not read: a huge one is checked like any.
            const char* why = std::string(f.file) == "artwork.dat" && k.s == huge_file ? "stray bytes" : k.why;
            make_shape(f.file, k.s, own);
            // The message goes to standard error; allegro_message's copy on
            // standard output would run into the table.
            EXPECT_EXIT((std::freopen("/dev/null", "w", stdout), f.load()), testing::ExitedWithCode(1),
                        testing::ContainsRegex(std::string(f.file) + ".*" + why));
            print_row(f.file, k.s, std::string("exit 1: ") + f.message + " ... " + why);
            put_back(f.file);
            ASSERT_TRUE(write_bytes(f.file, own));
        }
    }
}

// The player's own files: the progress file and the joystick bindings count
// as missing, the checkpoint ends the game naming it; a file of 1.5 GB is
// read no further than its format holds.
TEST(HostileDeathTest, EveryPlayerFileInAShapeNoFileHasCountsAsMissingOrIsRefused)
{
    hang_guard guard;
    scratch_folder run;
    auto g = fresh_game();
    g->player.level = 1;
    load_level(1, *g);
    save_snapshot(g->level_map, g->player, g->enemies, g->enemy_kinds, g->player.col, g->player.row);
    const std::string checkpoint = file_bytes(checkpoint_file);
    const std::string progress = progress_bytes({ 4, 3, 1200 });
    joystick_binding buttons[joystick_binding_count];
    for (int i = 0; i < joystick_binding_count; i++) buttons[i] = { -1, 0, -1, -1, i };
    const std::string bindings = joystick_file_bytes(buttons);
    num_joysticks = 1;
    joy[0].num_buttons = 8;

    for (shape s : { fifo, endless_device, huge_file, folder, planted_link }) {
        SCOPED_TRACE(shape_name(s));
        bool whole = s == huge_file;   // the only shape whose first bytes are read

        make_shape(progress_file, s, progress);
        progress_record p = read_progress_file();
        EXPECT_EQ(p.level, whole ? 4 : 0);
        print_row(progress_file, s, whole ? "continues with its first 12 bytes" : "no \"Continue\" (counts as missing)");
        put_back(progress_file);

        make_shape(joystick_file, s, bindings);
        joystick_binding map[joystick_binding_count] = {};
        EXPECT_EQ(read_joystick_file(map), whole);
        print_row(joystick_file, s, whole ? "uses its first 140 bytes" : "asks again (counts as missing)");
        put_back(joystick_file);

        make_shape(checkpoint_file, s, checkpoint);
        if (whole) {
            restore_snapshot(*g);
            EXPECT_EQ(g->player.col, read_le32(checkpoint, 0));
            print_row(checkpoint_file, s, "restores from its first 448 bytes");
        } else {
            const char* why = s == fifo             ? "a FIFO"
                              : s == endless_device ? "a symbolic link"
                              : s == folder         ? "a folder"
                                                    : "a symbolic link";
            EXPECT_EXIT(restore_snapshot(*g), testing::ExitedWithCode(1),
                        testing::ContainsRegex(std::string("for read access!.save1.dat: it is ") + why));
            print_row(checkpoint_file, s, std::string("exit 1: save1.dat: it is ") + why + ", not a file");
        }
        put_back(checkpoint_file);
        ASSERT_TRUE(write_bytes(checkpoint_file, checkpoint));
    }
    num_joysticks = 0;
    joy[0] = JOYSTICK_INFO{};
}

// Links planted where the game writes, pointing outside the player's folder:
// what they point to is never written, the file is written in the folder
// and no temporary file is left.
TEST(Hostile, LinksPlantedWhereTheGameWritesAreNeverFollowed)
{
    hang_guard guard;
    scratch_folder run;
    temp_folder outside;
    auto g = fresh_game();
    g->player.level = 1;
    load_level(1, *g);
    BITMAP* picture = create_bitmap(8, 8);
    clear_to_color(picture, makecol(10, 20, 30));
    struct writer {
        const char* file;
        std::function<void()> write;
    } writers[] = {
        { checkpoint_file,
          [&] { save_snapshot(g->level_map, g->player, g->enemies, g->enemy_kinds, g->player.col, g->player.row); } },
        { progress_file, [] { write_progress_file({ 2, 5, 100 }); } },
        { joystick_file, [] { EXPECT_TRUE(write_file_atomically(joystick_file, std::string(140, 'j'))); } },
        { "screenshot.bmp", [&] { EXPECT_TRUE(save_screenshot(picture, "screenshot.bmp")); } },
    };
    const std::string temp_suffix = ".tmp." + std::to_string(getpid());
    struct plant {
        const char* what;
        bool at_temporary;   // else at the file's own name
        bool as_fifo;
    } plants[] = {
        { "a link at its temporary file's name", true, false },
        { "a link at its own name", false, false },
        { "a FIFO at its temporary file's name", true, true },
    };
    for (const writer& w : writers) {
        for (const plant& k : plants) {
            SCOPED_TRACE(std::string(w.file) + ": " + k.what);
            std::string victim = outside.write(std::string(w.file) + ".victim", "not the game's");
            std::string at = std::string(w.file) + (k.at_temporary ? temp_suffix : "");
            unlink(w.file);
            ASSERT_EQ(k.as_fifo ? mkfifo(at.c_str(), 0644) : symlink(victim.c_str(), at.c_str()), 0);
            w.write();
            EXPECT_EQ(file_bytes(victim), "not the game's") << "what the link points to is untouched";
            struct stat st;
            ASSERT_EQ(lstat(w.file, &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode)) << "the game's file is a file of the folder";
            EXPECT_NE(access((std::string(w.file) + temp_suffix).c_str(), F_OK), 0) << "no temporary file is left";
            std::printf("  %-15s %-36s written in the folder; the link's target untouched\n", w.file, k.what);
        }
    }
    destroy_bitmap(picture);
}
