// The generated art, checked against the picture list it was drawn from and
// against what the drawing code needs of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "assets/sprites.h"
#include "fixture.h"

namespace {

struct def_line {
    std::string name;
    int attribute, frames;
};

// The picture list the generator draws from: name|attribute|frames, '#'
// comment lines and blank lines skipped.
std::vector<def_line> sprite_def()
{
    std::string bytes = file_bytes(std::string(SOURCE_DIR) + "/tools/sprites.def");
    std::vector<def_line> out;
    for (const std::string& line : split_list_lines(bytes)) {
        if (line.empty() || line[0] == '#') continue;
        size_t a = line.find('|'), b = line.rfind('|');
        def_line d{ line.substr(0, a), 0, 0 };
        if (a != std::string::npos && b > a) {
            d.attribute = std::atoi(line.c_str() + a + 1);
            d.frames = std::atoi(line.c_str() + b + 1);
        }
        out.push_back(d);
    }
    return out;
}

// artwork.dat as the game's pictures come from it, loaded once.
DATAFILE* artwork()
{
    static DATAFILE* d = load_datafile("artwork.dat");
    return d;
}

BITMAP* artwork_picture(const std::string& name)
{
    DATAFILE* o = artwork() ? find_datafile_object(artwork(), name.c_str()) : nullptr;
    return o && o->type == DAT_BITMAP ? (BITMAP*)o->dat : nullptr;
}

const char* const screen_names[] = { "title_small.bmp", "title_menu_small.bmp", "end_small.bmp", "end_words_small.bmp" };
const char* const background_names[] = {
    "bg meadow.bmp", "bg cave.bmp",   "bg lake.bmp",  "bg ice.bmp",    "bg foundry.bmp",
    "bg volcano.bmp", "bg castle.bmp", "bg storm.bmp", "bg jungle.bmp", "bg dream.bmp",
};

struct pixel_count {
    int mask = 0, near_mask = 0, other = 0;
};

// Counts exact magenta, colours within a few steps of it (which the
// drawing routines would show as a pink speck), and the rest.
pixel_count count_pixels(BITMAP* b)
{
    pixel_count n;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            int p = getpixel(b, x, y), r = getr(p), g = getg(p), bl = getb(p);
            if (r == 255 && g == 0 && bl == 255) n.mask++;
            else if (255 - r + g + 255 - bl <= 24) n.near_mask++;
            else n.other++;
        }
    return n;
}

}  // namespace

TEST(Art, EveryListedPictureIsInTheListsAtItsLineAndInTheDatafile)
{
    ASSERT_NE(artwork(), nullptr) << "artwork.dat is missing from the working directory";
    std::vector<def_line> def = sprite_def();
    ASSERT_FALSE(def.empty()) << "tools/sprites.def could not be read";
    std::vector<std::string> sprlst = split_list_lines(file_bytes("sprlst"));
    std::vector<std::string> tilelst = split_list_lines(file_bytes("tilelst"));
    ASSERT_EQ(sprlst.size(), def.size());
    ASSERT_EQ(tilelst.size(), def.size());
    for (size_t i = 0; i < def.size(); i++) {
        EXPECT_EQ(sprlst[i], def[i].name) << "sprite index " << i;
        EXPECT_EQ(tilelst[i].substr(std::min<size_t>(6, tilelst[i].size())), def[i].name) << "tile list line " << i;
        EXPECT_EQ(std::atoi(tilelst[i].substr(0, 2).c_str()), def[i].attribute) << def[i].name;
        EXPECT_EQ(std::atoi(tilelst[i].substr(3, 2).c_str()), def[i].frames) << def[i].name;
        EXPECT_NE(artwork_picture(def[i].name), nullptr) << def[i].name << " is not in artwork.dat";
    }
}

TEST(Art, EveryMapPictureHasAnRleFormForEachFrame)
{
    // Enemy frames and the effects drawn turned or flipped keep only their
    // bitmaps; they never stand in a map (an enemy's first frame is its start
    // cell, which is never drawn).
    const std::vector<std::string> effect_only = { "cannon active.bmp", "smack cannon.bmp", "bomb explosion 1.bmp",
                                                   "blast 1.bmp", "blast 2.bmp", "crosshair angles.bmp",
                                                   "spear horizontal.bmp", "plank.bmp" };
    auto g = fresh_game();
    std::vector<std::string> names = split_list_lines(file_bytes("sprlst"));
    const tile_table_record& t = g->tile_table;
    for (size_t i = 0; i < names.size(); i++) {
        if (names[i].empty() || t.attribute[i] >= attr_enemy_start) continue;
        if (starts_with(names[i], "enemy") ||
            std::find(effect_only.begin(), effect_only.end(), names[i]) != effect_only.end())
            continue;
        ASSERT_GE(t.anim_frames[i], 1) << names[i];
        for (int f = 0; f < t.anim_frames[i]; f++) {
            ASSERT_LT(i + f, names.size()) << names[i] << " runs past the end of the list";
            EXPECT_NE(g->sprite_bank.rle[i + f], nullptr) << names[i] << " frame " << f << " has no RLE form";
        }
    }
}

TEST(Art, EnemyKindsHaveBoxesThatFitAndFramesOfOneSize)
{
    auto g = fresh_game();
    for (int k = 0; k < enemy_kind_count; k++) {
        const enemy_kind_record& kind = g->enemy_kinds[k];
        EXPECT_GE(kind.width, 1) << "kind " << k;
        EXPECT_GE(kind.height, 1) << "kind " << k;
        EXPECT_LE(kind.width, 127) << "kind " << k;
        EXPECT_LE(kind.height, 127) << "kind " << k;
        BITMAP* first = g->sprite_bank.sprites[kind.first_sprite];
        ASSERT_NE(first, nullptr) << "kind " << k;
        for (int f = 1; f < kind.frame_count; f++) {
            BITMAP* b = g->sprite_bank.sprites[kind.first_sprite + f];
            ASSERT_NE(b, nullptr) << "kind " << k << " frame " << f;
            EXPECT_EQ(b->w, first->w) << "kind " << k << " frame " << f;
            EXPECT_EQ(b->h, first->h) << "kind " << k << " frame " << f;
        }
    }
}

TEST(Art, MagentaIsTheOnlyTransparentColourAndNoPictureIsEmpty)
{
    ASSERT_NE(artwork(), nullptr);
    std::vector<std::string> names = split_list_lines(file_bytes("sprlst"));
    for (const char* s : screen_names) names.push_back(s);
    names.push_back("pointer.bmp");
    for (const std::string& name : names) {
        BITMAP* b = artwork_picture(name);
        if (name.empty() || !b) continue;
        pixel_count n = count_pixels(b);
        EXPECT_EQ(n.near_mask, 0) << name << " has colours next to magenta";
        if (name == "empty space.bmp") {
            EXPECT_EQ(n.other, 0) << "the empty cell must let the background through";
        } else {
            EXPECT_GT(n.other, 0) << name << " is fully transparent";
        }
    }
    // Nothing clears the screen behind a level background, so it has no holes.
    for (const char* s : background_names) {
        BITMAP* b = artwork_picture(s);
        ASSERT_NE(b, nullptr) << s;
        pixel_count n = count_pixels(b);
        EXPECT_EQ(n.mask + n.near_mask, 0) << s << " has (near) magenta pixels";
    }
}

TEST(Art, ScreensAndBackgroundsHaveTheirSizes)
{
    ASSERT_NE(artwork(), nullptr);
    for (const char* s : screen_names) {
        BITMAP* b = artwork_picture(s);
        ASSERT_NE(b, nullptr) << s;
        EXPECT_EQ(b->w, 640) << s;
        EXPECT_EQ(b->h, 480) << s;
    }
    BITMAP* pointer = artwork_picture("pointer.bmp");
    ASSERT_NE(pointer, nullptr);
    EXPECT_LE(pointer->w, 64);
    for (const char* s : background_names) {
        BITMAP* b = artwork_picture(s);
        ASSERT_NE(b, nullptr) << s;
        EXPECT_GE(b->w, 640) << s;
        EXPECT_GE(b->h, 480) << s;
    }
}

TEST(Art, FontIsMonoWithEveryPrintableGlyph)
{
    FONT* f = load_font("font.dat", nullptr, nullptr);
    ASSERT_NE(f, nullptr) << "font.dat";
    EXPECT_TRUE(is_mono_font(f)) << "a colour font ignores the colour the text boxes ask for";
    EXPECT_GE(text_height(f), 12);
    EXPECT_LE(text_height(f), 16);
    BITMAP* b = create_bitmap(64, 64);
    int ink = makecol(255, 255, 255);
    for (int c = 32; c <= 126; c++) {
        bool in_range = false;
        for (int r = 0; r < get_font_ranges(f); r++)
            in_range = in_range || (get_font_range_begin(f, r) <= c && c <= get_font_range_end(f, r));
        EXPECT_TRUE(in_range) << "no glyph for code " << c;
        char s[2] = { (char)c, 0 };
        clear_bitmap(b);
        textout_ex(b, f, s, 0, 0, ink, -1);
        int inked = 0, top = 64;
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++)
                if (getpixel(b, x, y) == ink) inked++, top = std::min(top, y);
        EXPECT_GT(text_length(f, s), 0) << "code " << c;
        if (c != ' ') {
            EXPECT_GT(inked, 0) << "the glyph for '" << s << "' is blank";
        }
        if (c == '`') {
            EXPECT_GE(top, text_height(f) / 2) << "the backquote is the leader dot, low in the line";
        }
    }
    destroy_bitmap(b);
    destroy_font(f);
}
