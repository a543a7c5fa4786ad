// The theme scenes: for each of the ten level themes a small level is built
// in memory (terrain, items, hazards, the hero and live enemies on the
// theme's background) and drawn by draw_world exactly as the game draws a
// frame. The ten frames are shrunk to half size and tiled into one image.
#include <cstring>

#include "assets/sprites.h"
#include "enemies/placement.h"
#include "panel/panel.h"
#include "render/world.h"
#include "review.h"
#include "base/game.h"

// Turns ten character maps into pictures, one after another, through a single game object.
// write_theme_scenes drives it: build_scene fills the map, the hero and the enemies, draw_scene
// renders into g.back_buffer, and that buffer is saved and shrunk onto the sheet before the next
// scene overwrites it. Because the scenes share g, build_scene must run before each drawing and
// reset what the last scene left. Failures travel up as text, empty meaning success, and the first
// one ends the run. At 32 pixels a cell the 20 by 15 map is 640 by 480, twice each side of its
// sheet tile.
static const int scene_cols = 20, scene_rows = 15;

struct theme_scene {
    // The name is used in four places: as the prefix of themed sprite names, in the background's
    // file name, in the name of the saved picture and on the sheet label. Renaming a theme
    // therefore means renaming its artwork too.
    const char* name;
    // All fifteen rows must be given, because build_scene calls strlen on each and a left-out row
    // would be a null pointer.
    const char* rows[scene_rows];
};

// Map characters. Terrain pieces are the theme's own ("<theme> top.bmp");
// the digits 0-9 and @ $ % & are the enemy kinds 0 to 13, written on the row
// the enemy stands in; P is the hero, standing in that row; D and N are the
// wooden and stone doors, four quarters each.
struct legend_entry {
    char ch;
    const char* picture;
    // When true, the theme's name and a space go before the picture name, so one character gives a
    // different sprite in each theme.
    bool themed;
};

// legend_for takes the first match, so a character should appear once. Digits, @ $ % & and P must
// stay out of this table: build_scene handles them before it looks here, and an entry for one of
// them would not be reached.
static const legend_entry legend[] = {
    { '.', "empty space.bmp", false },  { '^', "top.bmp", true },
    { '[', "top left.bmp", true },      { ']', "top right.bmp", true },
    { '<', "left.bmp", true },          { '>', "right.bmp", true },
    { '#', "fill.bmp", true },          { '_', "bottom.bmp", true },
    { '{', "bottom left.bmp", true },   { '}', "bottom right.bmp", true },
    { 'B', "block.bmp", true },         { '=', "platform.bmp", true },
    { 'W', "wall.bmp", true },          { ',', "deco 1.bmp", true },
    { '"', "deco 2.bmp", true },        { 'b', "bananas 1.bmp", false },
    { 'a', "apple little 1.bmp", false }, { 'g', "grapes 1.bmp", false },
    { 'm', "watermelon 1.bmp", false }, { 'c', "coffee 1.bmp", false },
    { 'h', "heart 1.bmp", false },      { 'k', "key.bmp", false },
    { 'X', "crate 1.bmp", false },      { 'V', "antidote.bmp", false },
    { 'K', "checkpoint.bmp", false },   { 'T', "talkblock.bmp", false },
    { 'o', "air bubble 1.bmp", false }, { '~', "water 1.bmp", false },
    { 'w', "water middle.bmp", false }, { 'f', "waterfall 1.bmp", false },
    { 'L', "lava 1.bmp", false },       { 'l', "lava 4.bmp", false },
    { 'A', "spikes up.bmp", false },    { 'v', "spikes down.bmp", false },
    { 'E', "electricity 1 left.bmp", false }, { 'e', "electricity 1 right.bmp", false },
    { 'I', "icicle.bmp", false },       { '(', "conveyor right left end 1.bmp", false },
    { '-', "conveyor right middle 1.bmp", false }, { ')', "conveyor right right end 1.bmp", false },
    { 'q', "conveyor left left end 4.bmp", false }, { 'u', "conveyor left middle 4.bmp", false },
    { 'p', "conveyor left right end 4.bmp", false }, { 's', "spring up 1.bmp", false },
    { 'n', "spring down 1.bmp", false }, { 'F', "spring left 1.bmp", false },
    { 'R', "spring right 1.bmp", false }, { 'r', "rope.bmp", false },
    { 'i', "vine.bmp", false },         { 'C', "chain.bmp", false },
    { '*', "switch block blue.bmp", false }, { ':', "dotted outline red.bmp", false },
    { ';', "filled block green.bmp", false }, { 'D', "door wooden locked 1.bmp", false },
    { 'N', "stone door 1.bmp", false },
};

// The order here sets the number on each label and the tile's place on the sheet. A \" in a row is
// one cell, so such a row looks one character too long in the source yet is still 20 wide. An
// enemy taller than one cell needs a '.' or 'w' in the row where its box starts.
static const theme_scene scenes[] = {
    { "meadow", {
        "....................",
        "....................",
        "....................",
        "....................",
        "..............0.....",
        "..........aa.2......",
        "..X.T.B..[^^^^].....",
        ".........{____}.....",
        "....................",
        "...====.........c.h.",
        "......WW....b.b.....",
        ".6..P.WW,\"K.3.....kV",
        "^^^^^^^^^^^^]~~~~[^^",
        "############>wwww<##",
        "#############^^^^###" } },
    { "cave", {
        "####################",
        "####################",
        "####################",
        "____________________",
        "...r....v.v....0....",
        "...r................",
        "...r.....[^^]..g.g..",
        "...r.....{__}.......",
        "...r.......BX.......",
        "......WW......===...",
        ".NN...WW..c.........",
        ".NNP.,\"..5.......2kV",
        "^^^^^^^^^^]...[^^^^^",
        "##########>...<#####",
        "##########>AAA<#####" } },
    { "lake", {
        "....................",
        "....................",
        "....................",
        "....................",
        "........a.a.a.......",
        "...XB...[^^^^]......",
        "........{____}..c...",
        ".WW............===..",
        ".WWP.,\"k.........4V.",
        "^^^^^^^]~~~~~~~~~[^^",
        "#######>wwwwwwwww<##",
        "#######>wo1wwww@w<##",
        "#######>wwwwwwwww<##",
        "#######>wwwwwwwww<##",
        "########^^^^^^^^^###" } },
    { "ice", {
        "....................",
        "....................",
        "....................",
        "....................",
        "..........a.a.9.....",
        "......0..[^^^^].....",
        ".........{____}.....",
        ".......X..I.I.I.....",
        "....................",
        "...BBB..===......kV.",
        ".WW............[^^^^",
        ".WWP.,\"..5..c..<####",
        "^^^^^^^^^^^^^^^#####",
        "####################",
        "####################" } },
    { "foundry", {
        "....................",
        "....................",
        "....................",
        "....................",
        "........a.a.a.......",
        "....B..(-----)......",
        "....................",
        "..X..........c..&...",
        ".qup.====...[^^]....",
        "............{__}....",
        ".WW.............Ee..",
        ".WWP.,\"...7.,...EekV",
        "^^^^^^^^^^^^]..[^^^^",
        "############>..<####",
        "############>..<####" } },
    { "volcano", {
        "....................",
        "....................",
        "....................",
        "....................",
        ".............0......",
        "........g.g.........",
        ".......[^^^]........",
        ".......{___}....XB..",
        "....................",
        "..====..............",
        ".....c.........WW...",
        ".4.P.,\"........WW&kV",
        "^^^^^^^^]LLLLL[^^^^^",
        "########>lllll<#####",
        "########>lllll<#####" } },
    { "castle", {
        "....................",
        "....................",
        "....................",
        "....B...............",
        "....C.....a.a.......",
        "....C....[^^^^^]....",
        "....C....{_____}..9.",
        "....C.....vvvvv.....",
        "..X...WW............",
        "......WW...====.....",
        "DD...........c......",
        "DD.P.,\"..%......7.kV",
        "^^^^^^^^^^]...[^^^^^",
        "##########>...<#####",
        "##########>AAA<#####" } },
    { "storm", {
        "....................",
        "....................",
        "....................",
        "....................",
        "...........8........",
        "..........b.b.b.....",
        "..B.......[^^^].....",
        "..n.......{___}.....",
        "......X.===.....B...",
        "......0........FBR..",
        "WW..............B.c.",
        "WW.P.,\"..s.....6B.kV",
        "^^^^^^^^^^^]..[^^^^^",
        "###########>..<#####",
        "###########>..<#####" } },
    { "jungle", {
        "....................",
        "....................",
        "....................",
        "....................",
        "...........a.a...6kV",
        "...[^^^].....f[^^^^^",
        "...{___}.....f<#####",
        ".....i..===..f<#####",
        ".....i.......f<#####",
        ".....i.XB....f<#####",
        ".WW..i....c..f<#####",
        ".WWP.,\"$.....f<#####",
        "^^^^^^^^^]~~~~<#####",
        "#########>w1ww<#####",
        "##########^^^^######" } },
    { "dream", {
        "....................",
        "....................",
        "....................",
        ".................9..",
        "...:;*.........B....",
        ".........(--)..r....",
        "..X....$.......r.g.g",
        "......[^^].....r....",
        "......{__}.WW..r....",
        "..===......WW..r....",
        "..........c.........",
        ".s.P.,\"...A.....2.kV",
        "^^^^^^]~~~[]LLL[^^^^",
        "######>w1w<>lll<####",
        "#######^^^##lll#####" } },
};

// Gives the enemy kind for a map character, or -1 for anything else, which is how build_scene
// tells enemies from scenery.
static int enemy_kind_of(char ch)
{
    if (ch >= '0' && ch <= '9') return ch - '0';
    // The position in this string is the kind minus ten, so the order matters: '%' is at position
    // 2 and gives kind 12.
    const char* more = "@$%&";
    // strchr also finds the terminating zero of the string, so without the test on ch a zero
    // character would come out as kind 14.
    const char* at = ch ? std::strchr(more, ch) : nullptr;
    return at ? 10 + (int)(at - more) : -1;
}

static const legend_entry* legend_for(char ch)
{
    for (const legend_entry& e : legend)
        if (e.ch == ch) return &e;
    return nullptr;
}

// Carries the message out of cell_for, whose return value is already taken by the sprite index.
// Empty text means that no cell has failed so far.
struct scene_error {
    std::string text;
};

// The sprite index a map character stands for at (c, r); doors pick their
// quarter from the door characters above and to the left.
static int cell_for(const theme_scene& s, const sprite_names& names, int c, int r, scene_error& err)
{
    char ch = s.rows[r][c];
    const legend_entry* e = legend_for(ch);
    if (!e) {
        err.text = std::string("theme scene \"") + s.name + "\": unknown map character '" + ch + "'";
        return -1;
    }
    // In the meadow scene '^' becomes "meadow top.bmp", while 'k' is "key.bmp" in every theme.
    std::string picture = e->themed ? std::string(s.name) + " " + e->picture : e->picture;
    int v = name_index(names, picture);
    if (v < 0) err.text = "the sprite list has no \"" + picture + "\" (theme scene \"" + s.name + "\")";
    else if (ch == 'D' || ch == 'N') v += (r > 0 && s.rows[r - 1][c] == ch ? 2 : 0) + (c > 0 && s.rows[r][c - 1] == ch ? 1 : 0);
    return v;
}

static void new_map(level_map_record& m)
{
    // The record owns its rows and name, so the previous map is released before the fields are
    // reset and its pointers are lost.
    if (m.rows) free_level_map(m);
    m = level_map_record{};
    m.width = scene_cols;
    m.height = scene_rows;
    m.rows = new int32_t*[scene_rows];
    // The cells have no values yet; build_scene writes every one of them before the scene is
    // drawn.
    for (int r = 0; r < scene_rows; r++) m.rows[r] = new int32_t[scene_cols];
    m.name = new char[8];
    std::strcpy(m.name, "Review");
}

// The hero stands in row r at column c, facing right in his idle pose.
static void stand_hero(player_record& p, int c, int r)
{
    p.col = c;
    // The hero's row is the upper of the two cells he covers, so a P in row 11 gives row 10. A P
    // in the top row would put him at row -1.
    p.row = r - 1;
    p.x_off = 0.0;
    // Puts his feet on the lower edge of row r whatever his height. For a height of 60 the offset
    // is 4, and 4 + 60 is exactly two cells.
    p.y_off = 64 - p.height;
    p.vx = p.vy = 0.0;
    p.facing = facing_right;
    p.frame = 8;
    p.health = p.shown_health = p.max_health;
    p.invulnerable = 0;
    p.in_water = p.climbing = p.in_cannon = 0;
    p.cartwheel = 0;
    p.weapon = weapon_none;
}

// An enemy written in row r stands in it: a kind taller than a cell starts
// as many rows higher as its box needs.
static std::string put_enemy(game& g, const theme_scene& s, int kind, int c, int r)
{
    // Rounds the height up to whole cells and moves up by all but one of them. A height of 32
    // gives one cell and stays in row r; 40 or 64 gives two and starts at r - 1; 65 gives three
    // and starts at r - 2.
    int h = g.enemy_kinds[kind].height, start = r - ((h + 31) / 32 - 1);
    if (start < 0) return std::string("theme scene \"") + s.name + "\": an enemy of kind " + std::to_string(kind) +
                          " is too tall for its row";
    char above = s.rows[start][c];
    // Scenery at the start cell would be overwritten by the start marker, so it is refused unless
    // it is empty space or water. When start equals r the cell holds the enemy's own character,
    // which is why that case is let through.
    if (start != r && above != '.' && above != 'w')
        return std::string("theme scene \"") + s.name + "\": the enemy at column " + std::to_string(c) +
               " needs an empty cell above it";
    // Only the start cell gets the kind's first sprite; for a taller enemy, row r keeps the empty
    // space or water written there by the first pass.
    g.level_map.rows[start][c] = g.tile_table.roles.enemy_first_sprite[kind];
    return "";
}

// Works in two passes: the first writes every cell and stands the hero, the second adds the enemy
// start cells. Placement then gets the finished map. Any message returned means the scene must not
// be drawn.
static std::string build_scene(game& g, const theme_scene& s, const sprite_names& names)
{
    new_map(g.level_map);
    // Enemies, effects, the bumped block and the springs live in g and not in the map, so a new
    // map alone would leave those of the previous scene active.
    for (enemy_record& e : g.enemies) e.active = 0;
    for (effect_record& e : g.effects) e.active = 0;
    g.bumped_block.active = 0;
    for (int k = 0; k < spring_slot_count; k++) g.tile_table.spring_active[k] = 0;
    g.tile_table.tile_clock = 0;
    // Every row is measured before any is read by column, since the loops below index all 20
    // characters of each.
    for (int r = 0; r < scene_rows; r++)
        if (std::strlen(s.rows[r]) != (size_t)scene_cols)
            return std::string("theme scene \"") + s.name + "\": row " + std::to_string(r) + " is not " +
                   std::to_string(scene_cols) + " cells wide";
    scene_error err;
    for (int r = 0; r < scene_rows; r++)
        for (int c = 0; c < scene_cols; c++) {
            char ch = s.rows[r][c];
            // The hero and the enemies have no legend entry, so sending them to cell_for would end
            // the scene with an unknown character message.
            bool special = ch == 'P' || enemy_kind_of(ch) >= 0;
            // Water creatures keep the water around them, as placement does.
            int kind = enemy_kind_of(ch);
            int under = kind == 1 || kind == 10 ? g.tile_table.roles.water_middle : g.tile_table.roles.empty_space;
            int v = special ? under : cell_for(s, names, c, r, err);
            // The text is tested and not v, because the message is what the caller needs to pass
            // on.
            if (!err.text.empty()) return err.text;
            g.level_map.rows[r][c] = v;
            if (ch == 'P') stand_hero(g.player, c, r);
        }
    for (int r = 0; r < scene_rows; r++)
        for (int c = 0; c < scene_cols; c++) {
            int kind = enemy_kind_of(s.rows[r][c]);
            if (kind < 0) continue;
            std::string e = put_enemy(g, s, kind, c, r);
            if (!e.empty()) return e;
        }
    g.camera.col = g.camera.row = 0;
    g.camera.x_off = g.camera.y_off = 0.0;
    // The rectangle runs from cell (0, 0) to (19, 14), the whole map, so every start cell written
    // above is covered.
    place_enemies_in_rect(0, 0, scene_cols - 1, scene_rows - 1, g);
    return "";
}

// Draws the scene as the game would: background, cells, enemies, hero,
// effects and the status panel. Waterfalls splash on every fifteenth frame,
// so the frame counter is brought round to one first.
static void draw_scene(game& g, const theme_scene& s)
{
    std::string bg = std::string("Levels/bg ") + s.name + ".bmp";
    g.level_background = load_artwork(bg, 0);
    clear_panel(g.status_panel, g.panel_content);
    redraw_panel(g, panel_level_start);
    clear_bitmap(g.back_buffer);
    while (draw_frame_counter_value() % 15 != 0) draw_world(g);
    draw_world(g);
    g.level_background = nullptr;
}

// Half size, each pixel the mean of the four it covers.
static void shrink_into(BITMAP* dst, BITMAP* src, int dx, int dy)
{
    // Stopping at y + 1 and x + 1 keeps all four reads inside the source; an odd last row or
    // column is left out.
    for (int y = 0; y + 1 < src->h; y += 2)
        for (int x = 0; x + 1 < src->w; x += 2) {
            int r = 0, gr = 0, b = 0;
            for (int k = 0; k < 4; k++) {
                // The low bit of k steps right and the high bit steps down, so k = 3 reads the
                // pixel at (x + 1, y + 1).
                int p = getpixel(src, x + (k & 1), y + (k >> 1));
                r += getr(p), gr += getg(p), b += getb(p);
            }
            // The division drops the remainder: reds of 255, 255, 0 and 0 add up to 510 and give
            // 127.
            putpixel(dst, dx + x / 2, dy + y / 2, makecol(r / 4, gr / 4, b / 4));
        }
}

static void label_tile(BITMAP* sheet, int x, int y, int number, const char* name)
{
    std::string text = std::to_string(number) + " " + name;
    // Eight pixels for each character of the font plus eight of padding, so "1 meadow" gets 72.
    int w = (int)text.size() * 8 + 8;
    rectfill(sheet, x + 4, y + 240 - 18, x + 4 + w, y + 240 - 5, makecol(0x18, 0x14, 0x25));
    draw_label(sheet, x + 8, y + 240 - 15, text, makecol(0xff, 0xff, 0xff));
}

// Saves each full-size scene as soon as it is drawn, so after a failure the earlier theme files
// remain but themes.png is not written. The sheet is destroyed on success and failure alike.
std::string write_theme_scenes(game& g, const sprite_names& names, const std::string& dir)
{
    BITMAP* sheet = create_bitmap(2 * 320, 5 * 240);
    if (!sheet) return "could not create the themes bitmap";
    std::string err;
    int n = 0;
    for (const theme_scene& s : scenes) {
        err = build_scene(g, s, names);
        if (!err.empty()) break;
        draw_scene(g, s);
        err = write_png(g.back_buffer, dir + "/theme-" + s.name + ".png");
        if (!err.empty()) break;
        // Fills the sheet left to right, then down: n = 3 lands at (320, 240). Ten scenes fill the
        // two by five tiles, and an eleventh would fall below the sheet unless its height grows.
        int x = (n % 2) * 320, y = (n / 2) * 240;
        shrink_into(sheet, g.back_buffer, x, y);
        label_tile(sheet, x, y, n + 1, s.name);
        n++;
    }
    if (err.empty()) err = write_png(sheet, dir + "/themes.png");
    destroy_bitmap(sheet);
    return err;
}
