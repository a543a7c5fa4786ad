// The generated art, checked against the picture list it was drawn from and
// against what the drawing code needs of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "assets/sprites.h"
#include "assets/tiles.h"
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


// How a picture reads to the eye, over its opaque pixels: mean luma
// (Rec. 601, 0 .. 255), the spread of luma (standard deviation), mean chroma
// (largest minus smallest of R, G, B) and the brightest luma.
struct tone_stats {
    double mean = 0, spread = 0, chroma = 0, brightest = 0;
};

double luma_of(int p)
{
    return 0.299 * getr(p) + 0.587 * getg(p) + 0.114 * getb(p);
}

bool is_mask(int p)
{
    return getr(p) == 255 && getg(p) == 0 && getb(p) == 255;
}

tone_stats measure_tones(BITMAP* b)
{
    tone_stats t;
    double sum = 0, sum_sq = 0, chroma = 0;
    int n = 0;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            int p = getpixel(b, x, y);
            if (is_mask(p)) continue;
            double l = luma_of(p);
            int r = getr(p), g = getg(p), bl = getb(p);
            sum += l, sum_sq += l * l, n++;
            chroma += std::max({ r, g, bl }) - std::min({ r, g, bl });
            t.brightest = std::max(t.brightest, l);
        }
    if (n == 0) return t;
    t.mean = sum / n;
    t.spread = std::sqrt(std::max(0.0, sum_sq / n - t.mean * t.mean));
    t.chroma = chroma / n;
    return t;
}

// The lit top edge of a piece of ground: in each column the brightest of the
// first three opaque pixels from the top (the rim and the highlight under
// it), averaged over the columns.
double top_edge_luma(BITMAP* b)
{
    double sum = 0;
    int columns = 0;
    for (int x = 0; x < b->w; x++) {
        double best = -1;
        int seen = 0;
        for (int y = 0; y < b->h && seen < 3; y++) {
            int p = getpixel(b, x, y);
            if (is_mask(p)) continue;
            best = std::max(best, luma_of(p)), seen++;
        }
        if (seen) sum += best, columns++;
    }
    return columns ? sum / columns : 0;
}

// Mean luma of the rows y1 .. y2 - 1 of a picture.
double rows_luma(BITMAP* b, int y1, int y2)
{
    double sum = 0;
    for (int y = y1; y < y2; y++)
        for (int x = 0; x < b->w; x++) sum += luma_of(getpixel(b, x, y));
    return sum / ((double)(y2 - y1) * b->w);
}

const char* const theme_names[] = { "meadow", "cave", "lake", "ice", "foundry", "volcano", "castle", "storm", "jungle", "dream" };

bool stands_on(int attribute)
{
    return attribute == attr_solid || attribute == attr_ice || attribute == attr_conveyor_right ||
           attribute == attr_conveyor_left || attribute == attr_one_way;
}

// The first frame of every picture of a theme's terrain set ("<theme> ...")
// whose tile attribute is solid ground (stand) or passable (empty or front
// decoration).
struct theme_pieces {
    std::vector<std::string> stand, pass;
};

theme_pieces pieces_of(const std::vector<def_line>& def, const std::string& theme)
{
    theme_pieces out;
    for (size_t i = 0; i < def.size(); i += std::max(1, def[i].frames)) {
        if (!starts_with(def[i].name, theme + " ")) continue;
        int a = def[i].attribute;
        if (stands_on(a)) out.stand.push_back(def[i].name);
        else if (a == attr_empty || a == attr_front) out.pass.push_back(def[i].name);
    }
    return out;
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

TEST(Art, EveryMapPictureHasACellPictureForEachFrame)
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
            EXPECT_TRUE(g->sprite_bank.rle[i + f] || cell_bitmap(g->sprite_bank, (int)(i + f)))
                << names[i] << " frame " << f << " has neither an RLE form nor a kept bitmap";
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

// Whatever the hero can pass through stands back: in every theme each
// passable piece is at least 30% darker than the darkest piece of solid
// ground, its luma spread at most 70% of the flattest, its chroma below the
// least saturated, and none of its pixels brighter than the darkest solid
// piece's mean, so it has no lit edge a player would jump onto.
TEST(Art, PassablePiecesAreDarkerFlatterAndDullerThanSolidGroundInEveryTheme)
{
    ASSERT_NE(artwork(), nullptr);
    std::vector<def_line> def = sprite_def();
    for (const char* theme : theme_names) {
        theme_pieces set = pieces_of(def, theme);
        ASSERT_FALSE(set.stand.empty()) << theme;
        ASSERT_FALSE(set.pass.empty()) << theme;
        double darkest = 1e9, flattest = 1e9, dullest = 1e9;
        for (const std::string& name : set.stand) {
            BITMAP* b = artwork_picture(name);
            ASSERT_NE(b, nullptr) << name;
            tone_stats t = measure_tones(b);
            darkest = std::min(darkest, t.mean), flattest = std::min(flattest, t.spread);
            dullest = std::min(dullest, t.chroma);
        }
        for (const std::string& name : set.pass) {
            BITMAP* b = artwork_picture(name);
            ASSERT_NE(b, nullptr) << name;
            tone_stats t = measure_tones(b);
            EXPECT_LE(t.mean, 0.7 * darkest) << name << ": mean luma against the darkest solid piece " << darkest;
            EXPECT_LE(t.spread, 0.7 * flattest) << name << ": luma spread against the flattest solid piece " << flattest;
            EXPECT_LT(t.chroma, dullest) << name << ": chroma against the least saturated solid piece " << dullest;
            EXPECT_LE(t.brightest, darkest) << name << ": its brightest pixel against the darkest solid piece";
        }
    }
}

// Ground the hero lands on shows a crisp lit top edge: at least 1.3 times
// the piece's mean luma.
TEST(Art, SolidGroundHasALitTopEdgeInEveryTheme)
{
    ASSERT_NE(artwork(), nullptr);
    for (const char* theme : theme_names)
        for (const char* piece : { "top", "top left", "top right", "block", "platform" }) {
            std::string name = std::string(theme) + " " + piece + ".bmp";
            BITMAP* b = artwork_picture(name);
            ASSERT_NE(b, nullptr) << name;
            EXPECT_GE(top_edge_luma(b), 1.3 * measure_tones(b).mean) << name;
        }
}

// A gap in the ground shows the background's lower part (from about row 460
// down), so there every background falls away into the dark: below navy on
// average, at least 20% darker than the scenery above, and no band of 20
// rows as bright as slate_dark, so no friendly hill fills a pit.
TEST(Art, BackgroundsFallAwayIntoTheDarkBelowTheGround)
{
    ASSERT_NE(artwork(), nullptr);
    const int depth_row = 460, band = 20;
    const double navy_luma = luma_of(makecol(0x26, 0x2b, 0x44)), slate_dark_luma = luma_of(makecol(0x3a, 0x44, 0x66));
    for (const char* s : background_names) {
        BITMAP* b = artwork_picture(s);
        ASSERT_NE(b, nullptr) << s;
        ASSERT_GT(b->h, depth_row + band) << s;
        double depths = rows_luma(b, depth_row, b->h), scenery = rows_luma(b, 0, depth_row);
        EXPECT_LT(depths, navy_luma) << s;
        EXPECT_LE(depths, 0.8 * scenery) << s << ": the scenery above averages " << scenery;
        for (int y = depth_row; y + band <= b->h; y += band)
            EXPECT_LT(rows_luma(b, y, y + band), slate_dark_luma) << s << ": rows " << y << " to " << y + band - 1;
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
