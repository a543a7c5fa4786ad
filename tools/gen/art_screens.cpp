// The title picture, the menu picture with its four entries, the menu
// pointer and the two ending pictures, all 640 x 480 except the pointer.
#include "art_common.h"
#include "painters.h"

#include <cmath>

using namespace pal;

// Text with an outline on all eight sides: 1 pixel for small text, thicker
// for big letters.
static int outlined_text(BITMAP* b, int x, int y, const char* text, int face, int edge, int scale)
{
    int e = scale > 2 ? scale / 2 : 1;
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if (dx || dy) font_text(b, x + dx * e, y + dy * e, text, pcol(edge), scale);
    return font_text(b, x, y, text, pcol(face), scale);
}

static int text_width(const char* text, int scale)
{
    return font_text(nullptr, 0, 0, text, -1, scale);
}

// The game's name: big two-tone letters with a dark outline and a shadow.
static void logo(BITMAP* b, int cy)
{
    const char* name = "Ten Vials";
    int scale = 6, w = text_width(name, scale), x = 320 - w / 2, y = cy - font_height() * scale / 2;
    font_text(b, x + 6, y + 6, name, pcol(ink), scale);
    outlined_text(b, x, y, name, white, navy, scale);
    // The lower half of each letter in a cool blue for depth.
    for (int yy = y + 6 * scale; yy < y + 11 * scale; yy++)
        for (int xx = x; xx < x + w; xx++)
            if (getpixel(b, xx, yy) == pcol(white)) putpixel(b, xx, yy, pcol(yy < y + 8 * scale ? grey_light : cyan));
}

// A calm dusk behind the titles: sky bands with checker seams, stars, and
// low hills along the bottom, so the menu and the help box stay readable.
static BITMAP* dusk_scene()
{
    static const int bands[5] = {ink, plum_dark, purple, magenta_soft, pink};
    BITMAP* b = create_bitmap(640, 480);
    for (int i = 0; i < 5; i++) {
        box(b, 0, i * 90, 639, i * 90 + 89, bands[i]);
        if (i > 0) dither_rect(b, 0, i * 90 - 4, 639, i * 90 + 3, pcol(bands[i - 1]), pcol(bands[i]));
    }
    for (int i = 0; i < 160; i++) {
        int x = (int)(hash_noise(i, 1, 900) * 640), y = (int)(hash_noise(i, 2, 900) * 300);
        put(b, x, y, hash_noise(i, 3, 900) > 0.8 ? yellow : white);
    }
    for (int x = 0; x < 640; x++) {
        int far = 420 - (int)(40 * (0.5 + 0.5 * std::sin(x / 70.0)) + 20 * hash_noise(x / 40, 0, 901));
        int near = 455 - (int)(20 * (0.5 + 0.5 * std::sin(x / 45.0 + 2)));
        vline(b, x, far, 479, pcol(purple)), put(b, x, far, magenta_soft);
        vline(b, x, near, 479, pcol(plum_dark)), put(b, x, near, purple);
    }
    return b;
}

static void draw_scaled(BITMAP* dst, BITMAP* src, int x, int y, int scale)
{
    if (!src) return;
    for (int sy = 0; sy < src->h; sy++)
        for (int sx = 0; sx < src->w; sx++) {
            int c = getpixel(src, sx, sy);
            if (c != mask_col()) rectfill(dst, x + sx * scale, y + sy * scale, x + sx * scale + scale - 1, y + sy * scale + scale - 1, c);
        }
}

static void vial(BITMAP* b, int x, int y, int scale)
{
    BITMAP* v = paint_object("antidote.bmp");
    draw_scaled(b, v, x, y, scale);
    destroy_bitmap(v);
}

static void hero(BITMAP* b, const char* pose, int x, int y, int scale)
{
    BITMAP* h = paint_hero(pose);
    draw_scaled(b, h, x, y, scale);
    if (h) destroy_bitmap(h);
}

static BITMAP* title()
{
    BITMAP* b = dusk_scene();
    logo(b, 150);
    hero(b, "player right 1.bmp", 110, 200, 4);
    vial(b, 430, 270, 3);
    outlined_text(b, 320 - text_width("A fever dream in ten worlds", 2) / 2, 436, "A fever dream in ten worlds", white, ink, 2);
    return b;
}

// Menu text at the font's own size with a dark outline and a drop shadow,
// so that entries 20 pixels apart keep clear gaps between their lines (the
// font's caps are 9 pixels tall, its descenders 3).
static void menu_text(BITMAP* b, int x, int y, const char* text)
{
    font_text(b, x + 2, y + 2, text, pcol(ink), 1);
    outlined_text(b, x, y, text, white, ink, 1);
}

// The pointer's middle row for an entry, as the game places it
// (160 + 20 x entry, 16 pixels high), and the column the entries start at.
static int entry_middle(int entry)
{
    return 160 + 20 * entry + 8;
}
static const int entry_x = 122;

static BITMAP* menu()
{
    BITMAP* b = dusk_scene();
    logo(b, 84);
    static const char* const entries[4] = {"New Game", "Continue", "How to Play", "Quit"};
    // A dark plate behind the entries, with a lit top-left rim.
    int top = entry_middle(1) - 16, bottom = entry_middle(4) + 16;
    box(b, 88, top, 210, bottom, navy);
    dither_rect(b, 88, top, 210, bottom, pcol(navy), pcol(ink));
    rect(b, 88, top, 210, bottom, pcol(slate_dark));
    hline(b, 89, top + 1, 209, pcol(slate)), vline(b, 89, top + 1, bottom - 1, pcol(slate));
    // Each entry's caps are centred on the pointer's middle row.
    for (int i = 0; i < 4; i++) menu_text(b, entry_x, entry_middle(i + 1) - 4 - 1, entries[i]);
    hero(b, "player left 1.bmp", 480, 190, 3);
    vial(b, 560, 260, 2);
    return b;
}

// A small sword pointing right at the entry: pommel, grip, cross-guard and a
// three-pixel blade with a lit edge, 18 x 16 with the blade on rows 7 to 9.
static BITMAP* pointer()
{
    BITMAP* b = new_canvas(18, 16);
    box(b, 1, 7, 2, 9, yellow);
    box(b, 3, 7, 4, 9, brown_light);
    box(b, 5, 3, 6, 13, yellow);
    box(b, 7, 7, 14, 9, grey_light);
    hline(b, 7, 7, 14, pcol(white));
    hline(b, 7, 9, 14, pcol(grey));
    put(b, 15, 8, white), put(b, 15, 7, grey_light), put(b, 15, 9, grey);
    put(b, 16, 8, grey_light);
    ink_outline(b);
    return b;
}

// The hero wakes in his bed; the morning sun through the window.
static BITMAP* ending()
{
    BITMAP* b = create_bitmap(640, 480);
    for (int y = 0; y < 480; y++) hline(b, 0, y, 639, pcol(y < 330 ? (y < 320 ? brown : plum_dark) : brown_light));
    for (int y = 330; y < 480; y += 12) hline(b, 0, y, 639, pcol(brown));
    dither_rect(b, 0, 300, 639, 319, pcol(brown), pcol(plum_dark));
    // Window with a morning sky.
    box(b, 380, 60, 560, 220, brown_light);
    box(b, 390, 70, 550, 210, blue);
    dither_rect(b, 390, 150, 550, 210, pcol(blue), pcol(grey_light));
    disc(b, 500, 120, 22, yellow);
    box(b, 468, 70, 472, 210, brown_light), box(b, 390, 138, 550, 142, brown_light);
    // The bed: the hero sits up against the pillow, the blanket over his legs.
    box(b, 60, 200, 80, 400, brown), box(b, 320, 280, 340, 400, brown);
    box(b, 60, 200, 80, 204, brown_light);
    box(b, 80, 320, 320, 380, brown_light);
    box(b, 80, 300, 320, 330, white);
    box(b, 82, 236, 190, 300, grey_light), box(b, 82, 236, 190, 242, white);
    hero(b, "player front.bmp", 90, 212, 3);
    box(b, 70, 296, 330, 372, blue_dark);
    box(b, 70, 296, 330, 302, blue);
    for (int x = 80; x < 330; x += 20) vline(b, x, 304, 372, pcol(navy));
    // Ten empty vials on the shelf.
    box(b, 380, 260, 600, 266, brown_light);
    for (int i = 0; i < 10; i++) {
        box(b, 386 + i * 21, 240, 396 + i * 21, 259, grey_light);
        box(b, 388 + i * 21, 242, 394 + i * 21, 257, grey);
    }
    outlined_text(b, 40, 430, "Sir wakes up. The fever is gone.", white, ink, 2);
    return b;
}

static BITMAP* the_end()
{
    BITMAP* b = create_bitmap(640, 480);
    BITMAP* bg = paint_background("bg castle.bmp");
    stretch_blit(bg, b, 0, 0, bg->w, bg->h, 0, 0, 640, 480);
    destroy_bitmap(bg);
    int w = text_width("The End", 7);
    font_text(b, 320 - w / 2 + 6, 170 + 6, "The End", pcol(ink), 7);
    outlined_text(b, 320 - w / 2, 170, "The End", white, navy, 7);
    vial(b, 304, 330, 1);
    return b;
}

// The night plate every desktop icon stands on: a navy square whose lower
// half dithers into purple, an ink rim with rounded corners, a slate top.
static BITMAP* icon_plate(int size)
{
    BITMAP* b = new_canvas(size, size);
    int last = size - 1, dither_from = size * 26 / 48;
    box(b, 1, 1, last - 1, last - 1, navy);
    dither_rect(b, 1, dither_from, last - 1, last - 1, pcol(navy), pcol(purple));
    rect(b, 0, 0, last, last, pcol(ink));
    for (int x : { 0, last })
        for (int y : { 0, last }) putpixel(b, x, y, mask_col());   // rounded corners
    hline(b, 1, 1, last - 1, pcol(slate));
    return b;
}

// The desktop icon, 48 x 48: Sir's helmeted head and shoulders on a night
// plate, the glowing vial beside him.
static BITMAP* icon()
{
    BITMAP* b = new_canvas(48, 48);
    box(b, 2, 2, 45, 45, navy);
    dither_rect(b, 2, 26, 45, 45, pcol(navy), pcol(purple));
    rect(b, 1, 1, 46, 46, pcol(ink));
    for (int x : { 1, 46 })
        for (int y : { 1, 46 }) putpixel(b, x, y, mask_col());   // rounded corners
    hline(b, 2, 2, 45, pcol(slate));
    BITMAP* h = paint_hero("player right 1.bmp");
    if (h) {
        BITMAP* top = create_sub_bitmap(h, 0, 0, h->w, 40);
        stamp(b, top, 0, 6);
        destroy_bitmap(top);
        destroy_bitmap(h);
    }
    BITMAP* v = paint_object("antidote.bmp");
    if (v) {
        stamp(b, v, 20, 14);
        destroy_bitmap(v);
    }
    return b;
}

// The icon at 32 x 32 (and, enlarged 2, 4 and 8 times, at 64, 128 and 256):
// Sir's helmeted head and plume, cut from his picture, in front of the
// glowing vial.
static BITMAP* icon_32()
{
    BITMAP* b = icon_plate(32);
    BITMAP* v = paint_object("antidote.bmp");
    if (v) {
        BITMAP* body = create_sub_bitmap(v, 6, 2, 22, 29);
        stamp(b, body, 10, 1);
        destroy_bitmap(body);
        destroy_bitmap(v);
    }
    BITMAP* h = paint_hero("player right 1.bmp");
    if (h) {
        BITMAP* head = create_sub_bitmap(h, 6, 7, 22, 24);
        stamp(b, head, 0, 7);
        destroy_bitmap(head);
        destroy_bitmap(h);
    }
    return b;
}

// The icon at 16 x 16, drawn for its size: the vial alone, a cork, a white
// neck and a round cyan body with a white glint and an ink outline.
static BITMAP* icon_16()
{
    BITMAP* b = icon_plate(16);
    BITMAP* v = new_canvas(16, 16);
    box(v, 7, 3, 8, 3, brown_light);   // cork
    box(v, 7, 4, 8, 6, white);         // neck
    disc(v, 7, 10, 3, cyan);
    box(v, 8, 7, 8, 13, cyan);
    disc(v, 8, 10, 3, cyan);
    box(v, 8, 12, 10, 12, blue);       // shade at the bottom right
    box(v, 6, 13, 9, 13, blue);
    put(v, 6, 9, white);               // glint
    put(v, 6, 10, white);
    ink_outline(v);
    stamp(b, v, 0, 0);
    destroy_bitmap(v);
    return b;
}

BITMAP* paint_screen(const std::string& name)
{
    if (name == "tenvials-icon.bmp") return icon();
    if (name == "tenvials-icon-32.bmp") return icon_32();
    if (name == "tenvials-icon-16.bmp") return icon_16();
    if (name == "title_small.bmp") return title();
    if (name == "title_menu_small.bmp") return menu();
    if (name == "pointer.bmp") return pointer();
    if (name == "end_small.bmp") return ending();
    if (name == "end_words_small.bmp") return the_end();
    return nullptr;
}
