// The contact sheet: every sprite index of the sprite list, in list order,
// at twice its size on a grey checker so that transparency shows, with its
// index and file name under it.
#include <algorithm>

#include "review.h"
#include "base/game.h"

static const int sheet_columns = 16;
static const int cell_w = 128, picture_h = 104;
static const int label_lines = 4, line_h = 9;
static const int cell_h = picture_h + 4 + label_lines * line_h + 6;
static const int header_h = 28, margin = 8;

// Splits a file name into lines of at most width characters at its spaces.
static std::vector<std::string> wrap_name(const std::string& name, size_t width)
{
    std::vector<std::string> out;
    std::string line;
    size_t pos = 0;
    while (pos <= name.size()) {
        size_t space = name.find(' ', pos);
        if (space == std::string::npos) space = name.size();
        std::string word = name.substr(pos, space - pos);
        pos = space + 1;
        std::string joined = line.empty() ? word : line + " " + word;
        if (joined.size() <= width || line.empty()) line = joined;
        else out.push_back(line), line = word;
        while (line.size() > width) out.push_back(line.substr(0, width)), line = line.substr(width);
    }
    if (!line.empty()) out.push_back(line);
    return out;
}

static void checker(BITMAP* b, int x, int y, int w, int h)
{
    int light = makecol(0x9c, 0x9c, 0x9c), dark = makecol(0x80, 0x80, 0x80);
    for (int cy = 0; cy < h; cy += 8)
        for (int cx = 0; cx < w; cx += 8)
            rectfill(b, x + cx, y + cy, x + std::min(cx + 7, w - 1), y + std::min(cy + 7, h - 1),
                     ((cx + cy) / 8) % 2 ? dark : light);
}

// The picture of a sprite index as a bitmap the caller may stretch: the
// bitmap form when the catalogue keeps one, else its RLE form drawn onto a
// new bitmap (owned tells the caller to destroy it).
static BITMAP* picture_of(const game& g, int index, bool& owned)
{
    owned = false;
    if (g.sprite_bank.sprites[index]) return g.sprite_bank.sprites[index];
    if (BITMAP* kept = cell_bitmap(g.sprite_bank, index)) return kept;
    RLE_SPRITE* r = g.sprite_bank.rle[index];
    if (!r) return nullptr;
    BITMAP* b = create_bitmap(r->w, r->h);
    if (!b) return nullptr;
    clear_to_color(b, bitmap_mask_color(b));
    draw_rle_sprite(b, r, 0, 0);
    owned = true;
    return b;
}

// Twice the size when it fits the cell, else once, else shrunk to fit.
static double picture_scale(int w, int h)
{
    if (2 * w <= cell_w - 8 && 2 * h <= picture_h) return 2.0;
    if (w <= cell_w - 8 && h <= picture_h) return 1.0;
    return std::min((cell_w - 8) / (double)w, picture_h / (double)h);
}

static void draw_cell(BITMAP* sheet, const game& g, const sprite_names& names, int index, int x, int y)
{
    int slot = makecol(0x26, 0x2b, 0x44), gold = makecol(0xfe, 0xae, 0x34);
    int white = makecol(0xff, 0xff, 0xff), grey = makecol(0x8b, 0x9b, 0xb4);
    rectfill(sheet, x + 2, y + 2, x + cell_w - 3, y + picture_h + 1, slot);
    const std::string& name = names.lines[index];
    std::string heading = std::to_string(index);
    bool owned = false;
    BITMAP* pic = name.empty() ? nullptr : picture_of(g, index, owned);
    if (pic) {
        double s = picture_scale(pic->w, pic->h);
        int w = (int)(pic->w * s), h = (int)(pic->h * s);
        int px = x + (cell_w - w) / 2, py = y + 2 + (picture_h - h) / 2;
        checker(sheet, px, py, w, h);
        stretch_sprite(sheet, pic, px, py, w, h);
        if (s != 2.0) heading += s == 1.0 ? "  (1x)" : "  (shrunk)";
        if (owned) destroy_bitmap(pic);
    }
    draw_label(sheet, x + 4, y + picture_h + 5, heading, gold);
    std::vector<std::string> lines = name.empty() ? std::vector<std::string>{"(empty line)"} : wrap_name(name, 15);
    for (size_t k = 0; k < lines.size() && k + 1 < (size_t)label_lines; k++)
        draw_label(sheet, x + 4, y + picture_h + 5 + (int)(k + 1) * line_h, lines[k], name.empty() ? grey : white);
}

std::string write_contact_sheet(const game& g, const sprite_names& names, const std::string& path)
{
    int count = (int)names.lines.size();
    if (count == 0) return "the sprite list \"sprlst\" is empty";
    int rows = (count + sheet_columns - 1) / sheet_columns;
    BITMAP* sheet = create_bitmap(2 * margin + sheet_columns * cell_w, header_h + margin + rows * cell_h);
    if (!sheet) return "could not create the contact sheet bitmap";
    clear_to_color(sheet, makecol(0x18, 0x14, 0x25));
    draw_label(sheet, margin, 8,
               "Ten Vials: the sprite list, " + std::to_string(count) +
                   " indices, each picture at 2x on a grey checker (the checker is its transparent area)",
               makecol(0xff, 0xff, 0xff));
    for (int i = 0; i < count; i++)
        draw_cell(sheet, g, names, i, margin + (i % sheet_columns) * cell_w, header_h + (i / sheet_columns) * cell_h);
    std::string err = write_png(sheet, path);
    destroy_bitmap(sheet);
    return err;
}
