// The asset generator: draws every picture of the sprite list, the screens
// and the level backgrounds, packs them into artwork.dat with Allegro's dat
// tool, builds font.dat, and writes the sprite list and tile list the game
// reads at start-up.
//
//   gen_assets <sprites.def> <game_dir> <work_dir>
#include "art_common.h"
#include "painters.h"

#include <loadpng.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

struct sprite_line {
    std::string name;
    int attribute;
    int frames;
};

static const char* const screen_names[] = {
    "title_small.bmp", "title_menu_small.bmp", "pointer.bmp", "end_small.bmp", "end_words_small.bmp",
    "tenvials-icon-16.bmp", "tenvials-icon-32.bmp", "tenvials-icon.bmp",   // the window's icons
};
static const char* const background_names[] = {
    "bg meadow.bmp", "bg cave.bmp", "bg lake.bmp", "bg ice.bmp", "bg foundry.bmp",
    "bg volcano.bmp", "bg castle.bmp", "bg storm.bmp", "bg jungle.bmp", "bg dream.bmp",
};

static int fail(const char* what, const std::string& detail)
{
    fprintf(stderr, "gen_assets: %s: %s\n", what, detail.c_str());
    return -1;
}

static int read_file(const std::string& path, std::string& out)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return fail("cannot open", path);
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    fclose(f);
    return 0;
}

// Parses "name|attribute|frames" lines; '#' starts a comment line.
static int parse_sprite_def(const std::string& text, const std::string& path, std::vector<sprite_line>& out)
{
    size_t pos = 0;
    int line_no = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        line_no++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t a = line.find('|'), b = a == std::string::npos ? a : line.find('|', a + 1);
        if (b == std::string::npos)
            return fail("bad line (want name|attribute|frames)", path + ":" + std::to_string(line_no));
        sprite_line s;
        s.name = line.substr(0, a);
        s.attribute = atoi(line.substr(a + 1, b - a - 1).c_str());
        s.frames = atoi(line.substr(b + 1).c_str());
        if (s.name.empty() || s.attribute < 0 || s.attribute > 99 || s.frames < 1 || s.frames > 99)
            return fail("bad values", path + ":" + std::to_string(line_no));
        out.push_back(s);
    }
    if (out.empty()) return fail("no sprites listed in", path);
    if (out.size() > 500) return fail("more than 500 sprites in", path);
    return 0;
}

static int write_text(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return fail("cannot write", path);
    int ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    if (fclose(f) != 0 || !ok) return fail("cannot write", path);
    return 0;
}

// "sprlst": one name a line. "tilelst": attribute in columns 1-2, frame
// count in columns 4-5, the name from column 7.
static int write_lists(const std::vector<sprite_line>& sprites, const std::string& game_dir)
{
    std::string sprlst, tilelst;
    for (const sprite_line& s : sprites) {
        sprlst += s.name + "\n";
        char head[16];
        snprintf(head, sizeof head, "%2d %2d ", s.attribute, s.frames);
        tilelst += head + s.name + "\n";
    }
    if (write_text(game_dir + "/sprlst", sprlst)) return -1;
    return write_text(game_dir + "/tilelst", tilelst);
}

static BITMAP* paint_sprite(const std::string& name)
{
    BITMAP* (*painters[])(const std::string&) = {paint_hero, paint_enemy, paint_terrain, paint_object, paint_panel};
    for (auto p : painters)
        if (BITMAP* b = p(name)) return b;
    return nullptr;
}

static int save_picture(BITMAP* b, const std::string& dir, const std::string& name, std::vector<std::string>& files)
{
    if (!b) return fail("no painter draws", name);
    std::string path = dir + "/" + name;
    int r = save_bitmap(path.c_str(), b, nullptr);
    destroy_bitmap(b);
    if (r != 0) return fail("cannot save", path);
    files.push_back(path);
    return 0;
}

static int make_dir(const std::string& path)
{
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return fail("cannot create folder", path);
    return 0;
}

// One dat call adds every picture (each call rewrites the whole file); -k
// keeps the file names as object names, -s1 drops the grabber's dates so
// that the output is the same on every run, -c0 stores the objects unpacked
// so that the game can check the file's layout before Allegro loads it.
static int pack_artwork(const std::string& dat_path, const std::string& log, const std::vector<std::string>& files)
{
    remove(dat_path.c_str());
    std::vector<const char*> argv = {"dat", "-a", "-k", "-s1", "-c0", "-t", "BMP", dat_path.c_str()};
    for (const std::string& f : files) argv.push_back(f.c_str());
    argv.push_back(nullptr);
    int r = run_program(argv.data(), log.c_str());
    if (r != 0) return fail("dat failed packing", dat_path + " (see " + log + ")");
    return 0;
}

static int verify_artwork(const std::string& dat_path, const std::vector<sprite_line>& sprites)
{
    DATAFILE* d = load_datafile(dat_path.c_str());
    if (!d) return fail("cannot load back", dat_path);
    int bad = 0;
    for (const sprite_line& s : sprites) {
        DATAFILE* o = find_datafile_object(d, s.name.c_str());
        if (!o || !o->dat || o->type != DAT_BITMAP) {
            fail("missing from artwork.dat", s.name);
            bad = -1;
        }
    }
    for (const char* n : screen_names)
        if (!find_datafile_object(d, n)) bad = fail("missing from artwork.dat", n);
    for (const char* n : background_names)
        if (!find_datafile_object(d, n)) bad = fail("missing from artwork.dat", n);
    unload_datafile(d);
    return bad;
}

static int paint_all(const std::vector<sprite_line>& sprites, const std::string& image_dir, std::vector<std::string>& files)
{
    for (const sprite_line& s : sprites)
        if (save_picture(paint_sprite(s.name), image_dir, s.name, files)) return -1;
    for (const char* n : screen_names)
        if (save_picture(paint_screen(n), image_dir, n, files)) return -1;
    for (const char* n : background_names)
        if (save_picture(paint_background(n), image_dir, n, files)) return -1;
    return 0;
}

// A desktop icon as a PNG, each pixel enlarged to a square of factor x
// factor. A 32-bit PNG keeps the alpha byte: opaque everywhere but the mask
// colour.
static int write_icon(const char* painter, int factor, const std::string& path)
{
    BITMAP* b = paint_screen(painter);
    if (!b) return fail("no painter draws", painter);
    BITMAP* big = create_bitmap_ex(32, b->w * factor, b->h * factor);
    for (int y = 0; y < big->h; y++)
        for (int x = 0; x < big->w; x++) {
            int c = getpixel(b, x / factor, y / factor);
            putpixel(big, x, y, c == mask_col() ? makeacol32(0, 0, 0, 0) : makeacol32(getr32(c), getg32(c), getb32(c), 255));
        }
    int r = save_png(path.c_str(), big, nullptr);
    destroy_bitmap(big);
    destroy_bitmap(b);
    return r != 0 ? fail("cannot save", path) : 0;
}

// The icons in the hicolor layout (hicolor/NxN/apps/tenvials.png): 16, 32
// and 48 drawn for their sizes, 64, 128 and 256 the 32 enlarged 2, 4 and 8
// times, pixels kept sharp; and the 48 again as tenvials.png.
static int write_icons(const std::string& work_dir)
{
    struct icon_size {
        int size;
        const char* painter;
        int factor;
    };
    static const icon_size sizes[] = {
        { 16, "tenvials-icon-16.bmp", 1 }, { 32, "tenvials-icon-32.bmp", 1 }, { 48, "tenvials-icon.bmp", 1 },
        { 64, "tenvials-icon-32.bmp", 2 }, { 128, "tenvials-icon-32.bmp", 4 }, { 256, "tenvials-icon-32.bmp", 8 },
    };
    std::string hicolor = work_dir + "/hicolor";
    if (make_dir(hicolor)) return -1;
    for (const icon_size& s : sizes) {
        std::string dir = hicolor + "/" + std::to_string(s.size) + "x" + std::to_string(s.size);
        if (make_dir(dir) || make_dir(dir + "/apps") || write_icon(s.painter, s.factor, dir + "/apps/tenvials.png"))
            return -1;
    }
    return write_icon("tenvials-icon.bmp", 1, work_dir + "/tenvials.png");
}

// Refuses a list that names one picture twice: the datafile can hold it once.
static int check_unique(const std::vector<sprite_line>& sprites)
{
    for (size_t i = 0; i < sprites.size(); i++)
        for (size_t j = i + 1; j < sprites.size(); j++)
            if (sprites[i].name == sprites[j].name) return fail("listed twice", sprites[i].name);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: gen_assets <sprites.def> <game_dir> <work_dir>\n");
        return 1;
    }
    std::string def_path = argv[1], game_dir = argv[2], work_dir = argv[3];
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return fail("cannot start Allegro", allegro_error), 1;
    set_color_depth(32);

    std::string text;
    std::vector<sprite_line> sprites;
    if (read_file(def_path, text) || parse_sprite_def(text, def_path, sprites) || check_unique(sprites)) return 1;
    std::string image_dir = work_dir + "/images";
    if (make_dir(game_dir) || make_dir(work_dir) || make_dir(image_dir)) return 1;

    std::vector<std::string> files;
    if (paint_all(sprites, image_dir, files)) return 1;
    std::string dat_path = game_dir + "/artwork.dat";
    if (pack_artwork(dat_path, work_dir + "/dat_artwork.log", files) || verify_artwork(dat_path, sprites)) return 1;
    if (build_font(work_dir, game_dir)) return 1;
    if (write_lists(sprites, game_dir)) return 1;
    return write_icons(work_dir) ? 1 : 0;
}
