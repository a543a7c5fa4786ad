// Status panel pictures: the small and big digits, the life bar frame and
// its icon, the oxygen icon and the cross of the lives counter.
#include "art_common.h"
#include "painters.h"

// Builds the panel pictures by name. paint_panel matches the requested file name and hands over to
// one painter, which makes a fresh canvas, draws on it and returns it for the caller to free.
// Digits start as text patterns, while the life bar's three pieces share one column table so that
// they line up. The digits and icons leave a margin and run ink_outline late, once their shape is
// complete.
static const char* const small_digits[10] = {
    ".###./#...#/#..##/#.#.#/##..#/#...#/.###.", "..#../.##../..#../..#../..#../..#../.###.",
    ".###./#...#/....#/...#./..#../.#.../#####", "####./....#/....#/.###./....#/....#/####.",
    "...#./..##./.#.#./#..#./#####/...#./...#.", "#####/#..../####./....#/....#/#...#/.###.",
    ".###./#..../#..../####./#...#/#...#/.###.", "#####/....#/...#./..#../..#../..#../..#..",
    ".###./#...#/#...#/.###./#...#/#...#/.###.", ".###./#...#/#...#/.####/....#/....#/.###.",
};

// Ten rows of seven cells for each digit. Doubled, a digit fills 14 x 20 pixels, so a change of
// size here also affects the canvas, the tones and the loops in big_digit.
static const char* const big_digits[10] = {
    ".#####./#.....#/#....##/#...#.#/#..#..#/#.#...#/##....#/#.....#/#.....#/.#####.",
    "...#.../..##.../.#.#.../...#.../...#.../...#.../...#.../...#.../...#.../.#####.",
    ".#####./#.....#/......#/......#/....##./..##.../.#...../#....../#....../#######",
    ".#####./#.....#/......#/......#/..####./......#/......#/......#/#.....#/.#####.",
    "....##./...#.#./..#..#./.#...#./#....#./#######/.....#./.....#./.....#./.....#.",
    "#######/#....../#....../######./......#/......#/......#/......#/#.....#/.#####.",
    ".#####./#.....#/#....../#....../######./#.....#/#.....#/#.....#/#.....#/.#####.",
    "#######/......#/.....#./.....#./....#../....#../...#..../...#..../...#..../...#...",
    ".#####./#.....#/#.....#/#.....#/.#####./#.....#/#.....#/#.....#/#.....#/.#####.",
    ".#####./#.....#/#.....#/#.....#/#.....#/.######/......#/......#/#.....#/.#####.",
};

// Draws a '/'-separated pattern with each '#' as a scale x scale block of
// the colour chosen by the row (face tones from top to bottom).
static void draw_pattern(BITMAP* b, const char* pattern, int x0, int y0, int scale, const int* row_tone)
{
    // These count pattern cells, not pixels; a cell's left pixel is x0 + col * scale.
    int row = 0, col = 0;
    for (const char* p = pattern; *p; p++) {
        // The separator starts a new row and must skip the col++ below, or the row would begin one
        // cell too far right.
        if (*p == '/') { row++; col = 0; continue; }
        // Tones are looked up by pixel row, so row_tone needs pattern rows times scale entries: 7
        // for small digits, 20 for big ones. At scale 2, cell row 4 reads entries 8 and 9.
        if (*p == '#')
            for (int dy = 0; dy < scale; dy++)
                for (int dx = 0; dx < scale; dx++) put(b, x0 + col * scale + dx, y0 + row * scale + dy, row_tone[row * scale + dy]);
        col++;
    }
}

// d must be 0 to 9, as it indexes the pattern table unchecked. The 5 x 7 pattern sits at (1, 1) on
// a 7 x 9 canvas, which leaves one clear pixel all round for the outline.
static BITMAP* small_digit(int d)
{
    static const int tones[7] = {pal::white, pal::white, pal::white, pal::white, pal::grey_light, pal::grey_light, pal::grey_light};
    BITMAP* b = new_canvas(7, 9);
    draw_pattern(b, small_digits[d], 1, 1, 1, tones);
    ink_outline(b);
    return b;
}

// A big digit stands on a dark plate of its own, so that it reads over any
// sky behind the panel: white clouds, a moon, a waterfall.
static const int big_digit_w = 19, big_digit_h = 24;

static BITMAP* big_digit(int d)
{
    int tones[20];
    for (int i = 0; i < 20; i++) tones[i] = i < 9 ? pal::white : i < 15 ? pal::grey_light : pal::grey;
    BITMAP* b = new_canvas(big_digit_w, big_digit_h);
    draw_pattern(b, big_digits[d], 2, 2, 2, tones);
    // Thicker upright strokes: each one grows a pixel to the right.
    for (int y = 2; y < 22; y++)
        for (int x = 16; x >= 3; x--)
            if (is_clear(b, x, y) && !is_clear(b, x - 1, y)) putpixel(b, x, y, getpixel(b, x - 1, y)), x--;
    // A lit edge on the top-left of each stroke, a shade on the bottom-right.
    BITMAP* face = create_bitmap(big_digit_w, big_digit_h);
    blit(b, face, 0, 0, 0, 0, big_digit_w, big_digit_h);
    for (int y = 2; y < 22; y++)
        for (int x = 2; x < 17; x++) {
            if (is_clear(face, x, y)) continue;
            if (is_clear(face, x + 1, y) && is_clear(face, x, y + 1) == 0 && y > 11) put(b, x, y, pal::slate);
            else if (is_clear(face, x, y + 1) && y > 5) put(b, x, y, pal::grey);
        }
    destroy_bitmap(face);
    ink_outline(b);
    // The plate: navy with rounded corners and an ink rim, under the digit.
    BITMAP* plate = new_canvas(big_digit_w, big_digit_h);
    box(plate, 1, 0, big_digit_w - 2, big_digit_h - 1, pal::ink);
    box(plate, 0, 1, big_digit_w - 1, big_digit_h - 2, pal::ink);
    box(plate, 1, 1, big_digit_w - 2, big_digit_h - 2, pal::navy);
    stamp(plate, b, 0, 0);
    destroy_bitmap(b);
    return plate;
}

// The life bar frame, 16 rows: a pure black outline and bright rims that the
// fill leaves alone, and a dark grey groove (rows 4 to 12) that takes the
// bar's tint where it is filled.
static const int bar_column[16] = {
    -1, pal::grey_light, pal::grey, -1, pal::slate, pal::slate_dark, pal::slate_dark, pal::slate_dark,
    pal::slate_dark, pal::slate_dark, pal::navy, pal::navy, pal::navy, -1, pal::grey, -1,
};

static void bar_column_at(BITMAP* b, int x)
{
    for (int y = 0; y < 16; y++) {
        // -1 marks pure black, which is written as a raw colour because it is not a palette entry
        // for put.
        if (bar_column[y] < 0) putpixel(b, x, y, makecol(0, 0, 0));
        else put(b, x, y, bar_column[y]);
    }
}

static BITMAP* lifebar_piece(int which)
{
    int black = makecol(0, 0, 0);
    // The middle piece is a single column, the same one that ends the left piece and starts the
    // right one, so the three join without a step.
    if (which == 1) {
        BITMAP* b = new_canvas(1, 16);
        bar_column_at(b, 0);
        return b;
    }
    BITMAP* b = new_canvas(which == 0 ? 6 : 8, 16);
    if (which == 0) {
        bar_column_at(b, 4);
        bar_column_at(b, 5);
        // The rounded end cap: its outer black line is shorter than the rim beside it.
        vline(b, 0, 2, 13, black);
        vline(b, 1, 1, 14, pcol(pal::grey_light));
        // Has to follow the rim line above, which covers rows 1 to 14 and would paint over these
        // two black corners.
        putpixel(b, 1, 1, black), putpixel(b, 1, 14, black);
        hline(b, 2, 0, 3, black), hline(b, 2, 15, 3, black);
        vline(b, 2, 1, 14, pcol(pal::grey_light));
        hline(b, 2, 14, 3, pcol(pal::grey));
        vline(b, 3, 1, 2, pcol(pal::grey_light));
        // Closes the groove at its end, from row 3 to 13.
        vline(b, 3, 3, 13, black);
        putpixel(b, 3, 14, pcol(pal::grey));
        return b;
    }
    for (int x = 0; x < 4; x++) bar_column_at(b, x);
    vline(b, 4, 3, 13, black);
    vline(b, 4, 1, 2, pcol(pal::grey));
    putpixel(b, 4, 14, pcol(pal::grey));
    vline(b, 5, 1, 14, pcol(pal::grey));
    vline(b, 6, 1, 14, pcol(pal::slate));
    hline(b, 4, 0, 5, black), hline(b, 4, 15, 5, black);
    putpixel(b, 6, 1, black), putpixel(b, 6, 14, black);
    vline(b, 7, 2, 13, black);
    return b;
}

static BITMAP* lifebar_icon()
{
    static const int steel[4] = {pal::white, pal::grey_light, pal::grey, pal::slate};
    BITMAP* b = new_canvas(28, 24);
    // A silver shield with a pink heart on it.
    box(b, 4, 1, 23, 12, pal::grey_light);
    for (int y = 13; y < 23; y++) {
        // The inset grows faster with each row to form the shield's point. Row 13 gives 0 + 1 = 1,
        // so columns 5 to 22; row 17 gives 4 + 5 = 9, so columns 13 to 14.
        int in = (y - 12) * (y - 12) / 6 + (y - 12);
        // From row 18 the inset is 12 or more, the two ends have crossed (16 and 11), and nothing
        // is drawn.
        if (4 + in <= 23 - in) hline(b, 4 + in, y, 23 - in, pcol(pal::grey_light));
    }
    light_opaque(b, steel, 4, 1, 23, 22);
    ink_outline(b);
    // The heart gets its own canvas, so that it is outlined by itself before it is stamped on the
    // finished shield.
    BITMAP* h = new_canvas(28, 24);
    pink_heart(h, 14, 11, 4);
    ink_outline(h);
    stamp(b, h, 0, 0);
    destroy_bitmap(h);
    return b;
}

static BITMAP* o2_icon()
{
    static const int bubble[4] = {pal::white, pal::cyan, pal::blue, pal::blue_dark};
    BITMAP* b = new_canvas(28, 20);
    shaded_ellipse(b, 9, 10, 7, 7, bubble);
    shaded_ellipse(b, 20, 6, 4, 4, bubble);
    shaded_ellipse(b, 21, 15, 3, 3, bubble);
    // "O2" in the big bubble.
    circle(b, 8, 10, 3, pcol(pal::white));
    ink_outline(b);
    return b;
}

static BITMAP* x_icon()
{
    BITMAP* b = new_canvas(10, 10);
    for (int i = 1; i < 9; i++) {
        // The second pixel makes the stroke two wide; at i = 8 it falls back on column 8 to keep
        // out of column 9.
        put(b, i, i, pal::white), put(b, i + 1 < 9 ? i + 1 : i, i, pal::white);
        put(b, 9 - i, i, pal::white), put(b, 8 - i, i, pal::white);
    }
    ink_outline(b);
    return b;
}

// Names must match exactly, including spaces and the .bmp ending; an unknown name gives nullptr.
BITMAP* paint_panel(const std::string& name)
{
    for (int d = 0; d < 10; d++) {
        if (name == "number small " + std::to_string(d) + ".bmp") return small_digit(d);
        if (name == "number big " + std::to_string(d) + ".bmp") return big_digit(d);
    }
    if (name == "lifebar icon.bmp") return lifebar_icon();
    if (name == "lifebar left.bmp") return lifebar_piece(0);
    if (name == "lifebar middle.bmp") return lifebar_piece(1);
    if (name == "lifebar right.bmp") return lifebar_piece(2);
    if (name == "o2 icon.bmp") return o2_icon();
    if (name == "x icon.bmp") return x_icon();
    return nullptr;
}
