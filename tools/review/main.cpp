// tenvials_review: draws the two review images from the real game data.
//
// Run it from the game folder (the one holding artwork.dat, sprlst and
// tilelst):
//
//   tenvials_review <output folder>
//   tenvials_review --levels <output folder>
//   tenvials_review --screens <output folder>
//
// It writes contact-sheet.png (every picture of the sprite list at 2x,
// labelled) and themes.png (one small scene per level theme, drawn by the
// game's own draw_world), plus the ten full-size scenes as theme-<name>.png.
// With --levels it writes levelN.png instead: each level of the game folder
// as a whole, at half size. With --screens it writes the level summary, the
// ending and "Game Over!" as level-summary.png, ending.png and game-over.png.
#include <allegro.h>
#include <loadpng.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>

#include "assets/datafile_check.h"
#include "assets/sprites.h"
#include "assets/tiles.h"
#include "review.h"
#include "base/alerts.h"
#include "base/files.h"
#include "base/game.h"
#include "base/view.h"

static int fail(const std::string& message)
{
    std::fprintf(stderr, "tenvials_review: %s\n", message.c_str());
    return 1;
}

int name_index(const sprite_names& names, const std::string& name)
{
    for (size_t i = 0; i < names.lines.size(); i++)
        if (names.lines[i] == name) return (int)i;
    return -1;
}

void draw_label(BITMAP* b, int x, int y, const std::string& text, int colour)
{
    textout_ex(b, font, text.c_str(), x + 1, y + 1, makecol(0x18, 0x14, 0x25), -1);
    textout_ex(b, font, text.c_str(), x, y, colour, -1);
}

// A 32-bit bitmap would be saved with its unused fourth byte as alpha (all
// clear), so the picture goes through a 24-bit copy first.
std::string write_png(BITMAP* b, const std::string& path)
{
    BITMAP* rgb = create_bitmap_ex(24, b->w, b->h);
    if (!rgb) return "no memory for \"" + path + "\"";
    blit(b, rgb, 0, 0, 0, 0, b->w, b->h);
    int r = save_png(path.c_str(), rgb, nullptr);
    destroy_bitmap(rgb);
    if (r != 0) return "could not write \"" + path + "\"";
    return "";
}

int main(int argc, char** argv)
{
    bool levels = argc == 3 && std::string(argv[1]) == "--levels";
    bool screens = argc == 3 && std::string(argv[1]) == "--screens";
    if (argc != 2 && !levels && !screens) {
        std::fprintf(stderr,
                     "usage: tenvials_review [--levels | --screens] <output folder>   (run from the game folder)\n");
        return 2;
    }
    std::string dir = argv[argc - 1];
    if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return fail("cannot create the folder \"" + dir + "\"");
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return fail("Allegro could not start");
    set_color_depth(32);
    loadpng_init();

    auto g = std::make_unique<game>();
    game_defaults(*g, requested_w, requested_h);
    g->back_buffer = create_bitmap(requested_w, requested_h);
    g->status_panel = create_bitmap(requested_w, 95);
    if (!g->back_buffer || !g->status_panel) return fail("could not create the back buffer");
    load_sprites(g->sprite_bank, g->player, g->enemy_kinds, g->tile_table);
    load_tile_attributes(g->tile_table);

    sprite_names names;
    std::string list;
    if (!read_whole_file("sprlst", list)) return fail("cannot read \"sprlst\" (run from the game folder)");
    names.lines = split_list_lines(list);

    if (screens) {
        std::string font_err;
        g->game_font = load_checked_font("font.dat", font_err);
        if (!g->game_font) return fail(font_err);
        std::string err = write_sequence_screens(*g, dir);
        if (!err.empty()) return fail(err);
        std::printf("tenvials_review: wrote the level summary, the ending and game over to %s\n", dir.c_str());
        return 0;
    }
    if (levels) {
        std::string err = write_level_maps(*g, dir);
        if (!err.empty()) return fail(err);
        std::printf("tenvials_review: wrote the level overviews to %s\n", dir.c_str());
        return 0;
    }
    std::string err = write_contact_sheet(*g, names, dir + "/contact-sheet.png");
    if (err.empty()) err = write_theme_scenes(*g, names, dir);
    if (!err.empty()) return fail(err);
    std::printf("tenvials_review: wrote %s/contact-sheet.png and %s/themes.png\n", dir.c_str(), dir.c_str());
    return 0;
}
