// The game's pixel font: hand-drawn glyphs for the codes 32 to 126, caps 9
// pixels tall with 3-pixel descenders. font.dat holds it as a mono font (an
// 8-bit grid picture grabbed by dat) so the game can draw it in any colour,
// outlined text included. The same glyphs draw the menu and ending texts.
#include "art_common.h"
#include "assets/datafile_check.h"

#include <cstdio>
#include <cstring>
#include <string>

// Glyph rows from the top of the caps, separated by '/'; '#' is ink, any
// other character is blank. The widest row gives the glyph's width.
static const char* const glyph_rows[95] = {
    "...",                                                        // space
    "#/#/#/#/#/#/#//#",                                           // !
    "#.#/#.#/#.#",                                                // "
    "/.#.#./#####/.#.#./.#.#./#####/.#.#.",                       // #
    "..#../.####/#.#../#.#../.###./..#.#/..#.#/####./..#..",      // $
    "/##..#/##..#/...#./..#../.#.../#..##/#..##",                 // %
    ".##../#..#./#..#./.##../.#..#/#.#.#/#..#./#..#./.##.#",      // &
    "#/#/#",                                                      // '
    "..#/.#./#../#../#../#../#../.#./..#",                         // (
    "#../.#./..#/..#/..#/..#/..#/.#./#..",                        // )
    "//..#../#.#.#/.###./#.#.#/..#..",                            // *
    "//..#../..#../#####/..#../..#..",                            // +
    "///////.#/.#/#.",                                            // ,
    "////####",                                                   // -
    "////////#",                                                  // .
    "....#/....#/...#./...#./..#../.#.../.#.../#..../#....",      // /
    ".###./#...#/#..##/#.#.#/#.#.#/##..#/#...#/#...#/.###.",      // 0
    "..#../.##../#.#../..#../..#../..#../..#../..#../#####",      // 1
    ".###./#...#/....#/....#/...#./..#../.#.../#..../#####",      // 2
    ".###./#...#/....#/....#/..##./....#/....#/#...#/.###.",      // 3
    "...#./..##./.#.#./#..#./#..#./#####/...#./...#./...#.",      // 4
    "#####/#..../#..../####./....#/....#/....#/#...#/.###.",      // 5
    ".###./#...#/#..../#..../####./#...#/#...#/#...#/.###.",      // 6
    "#####/....#/....#/...#./...#./..#../..#../..#../..#..",      // 7
    ".###./#...#/#...#/#...#/.###./#...#/#...#/#...#/.###.",      // 8
    ".###./#...#/#...#/#...#/.####/....#/....#/#...#/.###.",      // 9
    "////#////#",                                                 // :
    "////.#////.#/#.",                                            // ;
    "/...#/..#./.#../#.../.#../..#./...#",                        // <
    "///#####//#####",                                            // =
    "/#.../.#../..#./...#/..#./.#../#...",                        // >
    ".###./#...#/....#/...#./..#../..#../..#..//..#..",           // ?
    ".###./#...#/#.###/#.#.#/#.#.#/#.##./#..../#...#/.###.",      // @
    ".###./#...#/#...#/#...#/#####/#...#/#...#/#...#/#...#",      // A
    "####./#...#/#...#/#...#/####./#...#/#...#/#...#/####.",      // B
    ".###./#...#/#..../#..../#..../#..../#..../#...#/.###.",      // C
    "####./#...#/#...#/#...#/#...#/#...#/#...#/#...#/####.",      // D
    "#####/#..../#..../#..../####./#..../#..../#..../#####",      // E
    "#####/#..../#..../#..../####./#..../#..../#..../#....",      // F
    ".###./#...#/#..../#..../#.###/#...#/#...#/#...#/.####",      // G
    "#...#/#...#/#...#/#...#/#####/#...#/#...#/#...#/#...#",      // H
    "###/.#./.#./.#./.#./.#./.#./.#./###",                        // I
    "..###/...#./...#./...#./...#./...#./#..#./#..#./.##..",      // J
    "#...#/#..#./#.#../##.../##.../#.#../#..#./#...#/#...#",      // K
    "#..../#..../#..../#..../#..../#..../#..../#..../#####",      // L
    "#...#/##.##/#.#.#/#.#.#/#...#/#...#/#...#/#...#/#...#",      // M
    "#...#/##..#/##..#/#.#.#/#.#.#/#..##/#..##/#...#/#...#",      // N
    ".###./#...#/#...#/#...#/#...#/#...#/#...#/#...#/.###.",      // O
    "####./#...#/#...#/#...#/####./#..../#..../#..../#....",      // P
    ".###./#...#/#...#/#...#/#...#/#...#/#.#.#/#..#./.##.#",      // Q
    "####./#...#/#...#/#...#/####./#.#../#..#./#...#/#...#",      // R
    ".###./#...#/#..../#..../.###./....#/....#/#...#/.###.",      // S
    "#####/..#../..#../..#../..#../..#../..#../..#../..#..",      // T
    "#...#/#...#/#...#/#...#/#...#/#...#/#...#/#...#/.###.",      // U
    "#...#/#...#/#...#/#...#/#...#/.#.#./.#.#./..#../..#..",      // V
    "#...#/#...#/#...#/#...#/#.#.#/#.#.#/#.#.#/##.##/#...#",      // W
    "#...#/#...#/.#.#./.#.#./..#../.#.#./.#.#./#...#/#...#",      // X
    "#...#/#...#/.#.#./.#.#./..#../..#../..#../..#../..#..",      // Y
    "#####/....#/...#./...#./..#../.#.../.#.../#..../#####",      // Z
    "###/#../#../#../#../#../#../#../###",                        // [
    "#..../#..../.#.../.#.../..#../...#./...#./....#/....#",      // backslash
    "###/..#/..#/..#/..#/..#/..#/..#/###",                        // ]
    "..#../.#.#./#...#",                                          // ^
    "/////////#####",                                             // _
    "////////#.",                                                 // ` (a leader dot)
    "///.###./....#/.####/#...#/#..##/.##.#",                     // a
    "#..../#..../#..../####./#...#/#...#/#...#/#...#/####.",      // b
    "///.###./#...#/#..../#..../#...#/.###.",                     // c
    "....#/....#/....#/.####/#...#/#...#/#...#/#...#/.####",      // d
    "///.###./#...#/#####/#..../#...#/.###.",                     // e
    "..##/.#../.#../####/.#../.#../.#../.#../.#..",               // f
    "///.####/#...#/#...#/#...#/#...#/.####/....#/#...#/.###.",   // g
    "#..../#..../#..../####./#...#/#...#/#...#/#...#/#...#",      // h
    "/#//#/#/#/#/#/#",                                            // i
    "/..#//..#/..#/..#/..#/..#/..#/..#/#.#/.#.",                  // j
    "#.../#.../#.../#..#/#.#./##../#.#./#..#/#..#",               // k
    "##/.#/.#/.#/.#/.#/.#/.#/.##",                                // l
    "///##.#./#.#.#/#.#.#/#.#.#/#.#.#/#.#.#",                     // m
    "///####./#...#/#...#/#...#/#...#/#...#",                     // n
    "///.###./#...#/#...#/#...#/#...#/.###.",                     // o
    "///####./#...#/#...#/#...#/#...#/####./#..../#..../#....",   // p
    "///.####/#...#/#...#/#...#/#...#/.####/....#/....#/....#",   // q
    "///#.##/##../#.../#.../#.../#...",                           // r
    "///.####/#..../.###./....#/....#/####.",                     // s
    "/.#../.#../####/.#../.#../.#../.#../..##",                   // t
    "///#...#/#...#/#...#/#...#/#..##/.##.#",                     // u
    "///#...#/#...#/#...#/.#.#./.#.#./..#..",                     // v
    "///#...#/#...#/#.#.#/#.#.#/#.#.#/.#.#.",                     // w
    "///#...#/.#.#./..#../..#../.#.#./#...#",                     // x
    "///#...#/#...#/#...#/#...#/#...#/.####/....#/#...#/.###.",   // y
    "///#####/...#./..#../.#.../#..../#####",                     // z
    "..#/.#./.#./.#./#../.#./.#./.#./..#",                        // {
    "#/#/#/#/#/#/#/#/#/#",                                        // |
    "#../.#./.#./.#./..#/.#./.#./.#./#..",                        // }
    "///.##.#/#.##.",                                             // ~
};

// The cell is one blank row above the 12 pattern rows, 13 in all. Rows 0 to 8 hold the caps and
// rows 9 to 11 the descenders, so the baseline falls under row 8. The blank row keeps the tops of
// the caps off the cell edge.
enum { glyph_top = 1, glyph_rows_max = 12, cell_h = glyph_top + glyph_rows_max };
static_assert(cell_h == game_font_height, "the game checks font.dat for glyphs of this height");

// One parsed pattern. Each row is a 16-bit mask, so a pattern may be at most 16 columns wide; ink
// further right would be lost from the mask while w still counted it.
struct glyph {
    // Width in unscaled pixels without the blank column that follows the glyph; the drawing code
    // and the grid each add that column themselves.
    int w;
    unsigned short rows[glyph_rows_max];  // bit x set = ink at column x
};

// Indexed by character code minus 32, so 'A' (65) is entry 33. Entries are blank until
// prepare_glyphs has run, so each reader calls it first or runs after something that did.
static glyph glyphs[95];
static int glyphs_ready;

// Turns the pattern strings into masks on the first call and does nothing on later ones, which
// lets font_text and glyph_grid both call it freely.
static void prepare_glyphs()
{
    if (glyphs_ready) return;
    for (int g = 0; g < 95; g++) {
        glyph& gl = glyphs[g];
        memset(&gl, 0, sizeof gl);
        int row = 0, col = 0;
        // Stops at the end of the string or after 12 rows, whichever comes first. Rows a short
        // pattern never reaches stay zero, so a hyphen needs no trailing slashes.
        for (const char* p = glyph_rows[g]; *p && row < glyph_rows_max; p++) {
            // A slash ends the row even when nothing was drawn in it, so leading slashes push a
            // glyph down: the three that open "a" make its first ink land in row 3.
            if (*p == '/') { row++; col = 0; continue; }
            // Column 0 goes in bit 0, so masks read mirrored: "#.##." sets bits 0, 2 and 3, giving
            // 13.
            if (*p == '#') gl.rows[row] |= (unsigned short)(1 << col);
            col++;
            // Blanks count towards the width as well as ink. That is how the space, "...", gets
            // width 3 with no ink, and why trailing dots in a pattern widen the glyph.
            if (col > gl.w) gl.w = col;
        }
    }
    glyphs_ready = -1;
}

// Height at scale 1. Text drawn by font_text covers this many rows times its scale.
int font_height()
{
    return cell_h;
}

// The cell of a glyph is its width plus one blank column, so outlined text
// keeps a seam between letters.
int font_text(BITMAP* b, int x, int y, const char* text, int colour, int scale)
{
    prepare_glyphs();
    int x0 = x;
    for (const unsigned char* p = (const unsigned char*)text; *p; p++) {
        // Codes without a glyph are skipped and take up no room, so a newline neither breaks the
        // line nor moves x, and the bytes of a multi-byte character vanish.
        if (*p < 32 || *p > 126) continue;
        const glyph& gl = glyphs[*p - 32];
        // A negative colour measures only: x still advances but the bitmap is never touched, so b
        // may be null. When drawing, each ink pixel becomes a scale by scale block; rectfill
        // includes both corners, hence the -1. At scale 3, column 2 fills x+6 to x+8.
        if (colour >= 0)
            for (int r = 0; r < glyph_rows_max; r++)
                for (int c = 0; c < gl.w; c++)
                    if (gl.rows[r] & (1 << c))
                        rectfill(b, x + c * scale, y + (glyph_top + r) * scale, x + (c + 1) * scale - 1,
                                 y + (glyph_top + r + 1) * scale - 1, colour);
        x += (gl.w + 1) * scale;
    }
    // The advance includes the gap after the last glyph, so a following call can start at x plus
    // this value. "Hi" at scale 2 gives (6 + 2) * 2 = 16, of which the last 2 columns are blank.
    return x - x0;
}

// The grid Allegro grabs a font from: 16 glyphs a row, each cell framed by
// lines of index 255, background index 0, ink index 1.
static BITMAP* glyph_grid()
{
    prepare_glyphs();
    // The bitmap must fit the widest of the six rows. A row needs one frame line at the left, then
    // for each glyph its width, its blank column and the frame line to its right. The last row has
    // only 15 glyphs, hence the extra i < 95 test.
    int width = 0;
    for (int r = 0; r < 6; r++) {
        int w = 1;
        for (int i = r * 16; i < r * 16 + 16 && i < 95; i++) w += glyphs[i].w + 2;
        if (w > width) width = w;
    }
    // Each row takes 13 pixels plus the frame line above it, and one more line closes the bottom:
    // 6 * 14 + 1 = 85. The depth is given explicitly because main sets the default to 32 bits.
    BITMAP* b = create_bitmap_ex(8, width, 6 * (cell_h + 1) + 1);
    // Everything starts as frame colour and the cells are cut out of it below, so the lines
    // between cells and the unused space right of shorter rows remain 255.
    clear_to_color(b, 255);
    for (int r = 0; r < 6; r++) {
        int x = 1, y = 1 + r * (cell_h + 1);
        for (int i = r * 16; i < r * 16 + 16 && i < 95; i++) {
            const glyph& gl = glyphs[i];
            // The inclusive right edge makes the cell w + 1 columns wide, which puts the blank
            // spacing column inside the glyph that gets grabbed. 'A', 5 wide, gets a 6-column
            // cell.
            rectfill(b, x, y, x + gl.w, y + cell_h - 1, 0);
            for (int gr = 0; gr < glyph_rows_max; gr++)
                for (int c = 0; c < gl.w; c++)
                    if (gl.rows[gr] & (1 << c)) putpixel(b, x + c, y + glyph_top + gr, 1);
            x += gl.w + 2;
        }
    }
    // The caller owns the bitmap; build_font destroys it once it is saved.
    return b;
}

// Writes the grid to work_dir, has dat turn it into font.dat, then loads the result back to check
// it. Both folders must already exist, as main ensures. Returns 0 on success and -1 after printing
// a message.
int build_font(const std::string& work_dir, const std::string& game_dir)
{
    BITMAP* grid = glyph_grid();
    PALETTE p;
    // Palette entries run from 0 to 63 per channel. Background is black, ink white and the frame
    // magenta, so the three indices stay distinct in the saved picture.
    for (int i = 0; i < PAL_SIZE; i++) p[i].r = p[i].g = p[i].b = 0;
    p[1].r = p[1].g = p[1].b = 63;
    p[255].r = 63, p[255].b = 63;
    std::string grid_path = work_dir + "/glyphs.bmp", font_path = game_dir + "/font.dat";
    int saved = save_bitmap(grid_path.c_str(), grid, p);
    destroy_bitmap(grid);
    if (saved != 0) {
        fprintf(stderr, "gen_assets: cannot save %s\n", grid_path.c_str());
        return -1;
    }
    // With -a, dat adds to a datafile that is already there, so an old one is deleted first. The
    // result is ignored because on a first run there is nothing to delete.
    remove(font_path.c_str());
    std::string log = work_dir + "/dat_font.log";
    // The type FONT makes dat read the picture as a glyph grid instead of storing it as a bitmap.
    // The list must end in a null pointer, and the strings behind the c_str pointers must outlive
    // the call.
    const char* argv[] = {"dat", "-a", "-s1", "-c0", "-t", "FONT", font_path.c_str(), grid_path.c_str(), nullptr};
    if (run_program(argv, log.c_str()) != 0) {
        fprintf(stderr, "gen_assets: dat failed making %s (see %s)\n", font_path.c_str(), log.c_str());
        return -1;
    }
    FONT* f = load_font(font_path.c_str(), nullptr, nullptr);
    // The order matters: the null test guards the calls after it. The width of "A" should come
    // back as 5 + 1 = 6, which shows that the frame lines were found and the spacing column
    // survived.
    int ok = f && is_mono_font(f) && text_height(f) == cell_h && text_length(f, "A") == glyphs['A' - 32].w + 1;
    if (f) destroy_font(f);
    if (!ok) {
        fprintf(stderr, "gen_assets: %s is not the expected mono font\n", font_path.c_str());
        return -1;
    }
    return 0;
}
