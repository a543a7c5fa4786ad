#include "fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/alerts.h"
#include "base/files.h"

static game* loaded = nullptr;

static const game& loaded_data()
{
    // loaded is set before the files are read, so a failed load is reported once and later calls
    // get the record as far as it was filled.
    if (!loaded) {
        loaded = new game;
        game_defaults(*loaded, 640, 480);
        std::string list = file_bytes("sprlst"), tiles = file_bytes("tilelst");
        DATAFILE* d = load_datafile("artwork.dat");
        if (!d || list.empty() || tiles.empty()) {
            ADD_FAILURE() << "the generated data (artwork.dat, sprlst, tilelst) is missing from the working directory";
            return *loaded;
        }
        set_artwork_datafile(d);
        std::string err = build_sprite_catalogue(
            list, [](const std::string& path) { return load_artwork(path, 0); }, loaded->sprite_bank,
            loaded->player, loaded->enemy_kinds, loaded->tile_table);
        // The check runs only on a catalogue that was built without error, so the first error is
        // the one reported.
        if (err.empty()) err = check_catalogue(loaded->sprite_bank, loaded->tile_table, loaded->enemy_kinds);
        if (!err.empty()) ADD_FAILURE() << err;
        parse_tile_attributes(loaded->tile_table, tiles, list);
        loaded->game_font = load_font("font.dat", nullptr, nullptr);
        if (!loaded->game_font) ADD_FAILURE() << "font.dat is missing from the working directory";
    }
    return *loaded;
}

std::unique_ptr<game> fresh_game()
{
    const game& data = loaded_data();
    auto g = std::make_unique<game>();
    // A shallow copy: the pointers in it, such as the font, still lead to the shared record's
    // objects, so a test must not free or change those. The two bitmaps are replaced just below.
    std::memcpy((void*)g.get(), (const void*)&data, sizeof(game));
    g->back_buffer = create_bitmap(640, 480);
    g->status_panel = create_bitmap(640, 95);
    clear_bitmap(g->back_buffer);
    clear_panel(g->status_panel, g->panel_content);
    return g;
}

int32_t sprite_index(const std::string& name)
{
    std::vector<std::string> lines = split_list_lines(file_bytes("sprlst"));
    // The index is the line number counted from 0, and the whole line must match.
    for (size_t i = 0; i < lines.size(); i++)
        if (lines[i] == name) return (int32_t)i;
    return -1;
}

void set_map(game& g, const std::vector<std::string>& rows, const std::map<char, std::string>& legend)
{
    level_map_record& m = g.level_map;
    m = level_map_record{};
    m.height = (int32_t)rows.size();
    // The first row sets the width, so there must be at least one row and none may be shorter than
    // the first.
    m.width = (int32_t)rows[0].size();
    m.rows = new int32_t*[m.height];
    for (int r = 0; r < m.height; r++) {
        m.rows[r] = new int32_t[m.width];
        for (int c = 0; c < m.width; c++) {
            char ch = rows[r][c];
            auto it = legend.find(ch);
            std::string name = it != legend.end() ? it->second : ch == '.' ? "empty space.bmp" : "";
            int32_t v = sprite_index(name);
            EXPECT_GE(v, 0) << "no picture for map character '" << ch << "'";
            // A character without a picture fails the test but still gets an empty cell, so the
            // map holds valid indices.
            m.rows[r][c] = v < 0 ? g.tile_table.roles.empty_space : v;
        }
    }
    m.name = new char[5];
    std::strcpy(m.name, "Test");
}

bool write_bytes(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose runs even after a short write, and its result counts because buffered bytes may reach
    // the disk only then.
    return std::fclose(f) == 0 && ok;
}

scratch_folder::scratch_folder()
{
    char cwd[4096];
    previous = getcwd(cwd, sizeof cwd) ? cwd : ".";
    // mkdtemp writes the final name over the X characters, so this has to be a writable array.
    char name[] = "/tmp/tenvials-test.XXXXXX";
    path = mkdtemp(name) ? name : "";
    EXPECT_FALSE(path.empty()) << "no scratch folder";
    mkdir((path + "/Levels").c_str(), 0755);
    // The links use the absolute path from getcwd, because a relative target would be looked up
    // from the folder that holds the link.
    for (const char* f : { "artwork.dat", "font.dat", "sprlst", "tilelst" })
        symlink((previous + "/" + f).c_str(), (path + "/" + f).c_str());
    if (DIR* d = opendir((previous + "/Levels").c_str())) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            symlink((previous + "/Levels/" + e->d_name).c_str(), (path + "/Levels/" + e->d_name).c_str());
        }
        closedir(d);
    }
    EXPECT_EQ(chdir(path.c_str()), 0);
}

scratch_folder::~scratch_folder()
{
    // The old working directory comes back before the folder is deleted, so later relative paths
    // work again. rm removes the links themselves, not the game files they point to.
    if (chdir(previous.c_str()) != 0) ADD_FAILURE() << "could not go back to " << previous;
    std::string cmd = "rm -rf '" + path + "'";
    if (!path.empty() && std::system(cmd.c_str()) != 0) ADD_FAILURE() << "could not remove " << path;
}

void scratch_folder::copy_level(int from, int as)
{
    for (const char* ext : { ".dat", ".inf" }) {
        std::string source = previous + "/Levels/level" + std::to_string(from) + ext;
        std::string target = "Levels/level" + std::to_string(as) + ext;
        // The target may be a link to the game's own level, and writing through it would overwrite
        // that file, so the link goes first. The source is read from the previous folder and is
        // thus unaffected by earlier copies.
        unlink(target.c_str());
        EXPECT_TRUE(write_bytes(target, file_bytes(source))) << "could not copy " << source;
    }
}

std::string file_bytes(const std::string& path)
{
    std::string b;
    read_whole_file(path, b);
    return b;
}

static bool folder_exists(const char* path)
{
    DIR* d = opendir(path);
    if (d) closedir(d);
    return d != nullptr;
}

temp_folder::temp_folder(bool in_memory)
{
    std::string base = in_memory && folder_exists("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string tmpl = base + "/tenvials-temp.XXXXXX";
    char* made = mkdtemp(tmpl.data());
    path = made ? made : "";
    EXPECT_FALSE(path.empty()) << "no temporary folder";
}

temp_folder::~temp_folder()
{
    if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
}

std::string temp_folder::write(const std::string& name, const std::string& bytes) const
{
    std::string p = path + "/" + name;
    EXPECT_TRUE(write_bytes(p, bytes)) << p;
    return p;
}

int temp_folder::entries() const
{
    int n = 0;
    DIR* d = opendir(path.c_str());
    // -1 tells a folder that cannot be opened from an empty one, which gives 0.
    if (!d) return -1;
    while (dirent* e = readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) n++;
    closedir(d);
    return n;
}

bool find_cell(const game& g, int32_t value, int32_t& col, int32_t& row)
{
    // The outputs are the loop counters themselves: on a hit they stay at the cell, and without
    // one they end past the map, so use them only after true.
    for (row = 0; row < g.level_map.height; row++)
        for (col = 0; col < g.level_map.width; col++)
            if (g.level_map.rows[row][col] == value) return true;
    return false;
}

int lit_pixels(BITMAP* b, int x1, int y1, int x2, int y2)
{
    int n = 0;
    // getpixel answers -1 outside the bitmap, which would count as lit, so the rectangle has to
    // lie inside it.
    for (int y = y1; y < y2; y++)
        for (int x = x1; x < x2; x++) n += getpixel(b, x, y) != makecol(0, 0, 0);
    return n;
}
