#include "assets/sprites.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "assets/datafile_check.h"
#include "base/alerts.h"
#include "base/files.h"

// The game's artwork: each picture is read from the file when first looked
// up, so start-up reads only what the title menu and the sprites need and a
// level's background is read when its level loads.
static picture_file artwork;
// False while the datafile is one a test lent with set_artwork_datafile.
static bool artwork_owned = false;

std::vector<std::string_view> list_line_views(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        lines.push_back(line.substr(0, line.find('\r')));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> split_list_lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    for (std::string_view line : list_line_views(bytes)) lines.emplace_back(line);
    return lines;
}

bool starts_with(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

bool assign_role(std::string_view name, int index, tile_table_record& t)
{
    // One hash lookup per sprite list line instead of 77 comparisons.
    static const std::unordered_map<std::string_view, int32_t role_slots::*> slots = [] {
        std::unordered_map<std::string_view, int32_t role_slots::*> m;
        for (const role_name& r : role_names) m.emplace(r.picture, r.slot);
        return m;
    }();
    auto found = slots.find(name);
    if (found == slots.end()) return false;
    t.roles.*found->second = index;
    return true;
}

std::string artwork_object_name(const std::string& path)
{
    // Both prefixes are 6 characters long and are cut even without a slash after them:
    // "Images2.bmp" becomes "2.bmp".
    if (path.size() >= 6 && (path.compare(0, 6, "Images") == 0 || path.compare(0, 6, "Levels") == 0)) {
        size_t i = 6;
        while (i < path.size() && (path[i] == '/' || path[i] == '\\')) i++;
        return path.substr(i);
    }
    return path;
}

// Map cells no role reaches are held only while a level's map uses them: a
// level shows 45 to 132 of the 343 cell pictures (0.14 to 0.55 MB of 1.35
// MB). The catalogue of the game's artwork read from its file notes where
// each such picture is, and hold_level_cells reads those a level uses when
// it loads and frees those the last one used.
struct level_cell_store {
    const sprite_bank_record* bank = nullptr;   // the catalogue they belong to
    picture_lookup lookup = nullptr;
    picture_release release = nullptr;
    std::vector<std::string> paths;              // by sprite index; "" for pictures always held
    std::vector<uint8_t> held;
};

static level_cell_store& level_cells()
{
    static level_cell_store s;
    return s;
}

static DATAFILE* artwork_entry(const std::string& path)
{
    return find_picture(artwork.d, artwork_object_name(path));
}

bool artwork_has(const std::string& path)
{
    return artwork_entry(path) != nullptr;
}

void set_artwork_datafile(DATAFILE* d)
{
    // Cells held by level belong to the artwork they were read from.
    level_cells() = level_cell_store{};
    if (artwork_owned) close_picture_file(artwork);
    artwork = picture_file{};
    artwork.d = d;
    artwork_owned = false;
}

BITMAP* load_artwork(const std::string& name, int mode)
{
    std::string err;
    if (mode == -1) {
        set_artwork_datafile(nullptr);
        artwork_owned = true;
        if (!open_picture_file(name, artwork, err)) fatal_message("Couldn't load artwork from datafile!\n" + err);
        return nullptr;
    }
    DATAFILE* obj = artwork_entry(name);
    if (!obj)
        fatal_message(format_text("Couldn't find artwork in datafile!\nartwork.dat has no picture named \"%s\"",
                                  artwork_object_name(name).c_str()));
    if (obj->type != DAT_BITMAP) return nullptr;
    BITMAP* b = picture_file_bitmap(artwork, obj, err);
    if (!b) fatal_message("Couldn't load artwork from datafile!\n" + err);
    return b;
}

int transparent_pixel_count(BITMAP* b)
{
    if (!is_memory_bitmap(b)) return -1;
    const int mask = bitmap_mask_color(b), depth = bitmap_color_depth(b);
    int count = 0;
    for (int y = 0; y < b->h; y++) {
        const unsigned char* row = b->line[y];
        for (int x = 0; x < b->w; x++) {
            int c;
            if (depth == 8) c = row[x];
            else if (depth <= 16) c = ((const uint16_t*)row)[x];
            else if (depth == 24) c = row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16;
            else c = (int)((const uint32_t*)row)[x];
            if (c == mask) count++;
        }
    }
    return count;
}

// A map cell picture is blitted when it has no transparent pixel, copied
// with its mask when it has few, and skipped when it has nothing else.
static void note_cell_form(BITMAP* b, int n, sprite_bank_record& bank)
{
    int transparent = transparent_pixel_count(b);
    bank.opaque[n] = transparent == 0 ? b : nullptr;
    bank.dense[n] = transparent > 0 && transparent <= b->w * b->h / 4 ? b : nullptr;
    bank.blank[n] = transparent == b->w * b->h ? -1 : 0;
}

BITMAP* artwork_in_memory(const std::string& path)
{
    DATAFILE* obj = artwork_entry(path);
    return obj && obj->type == DAT_BITMAP ? (BITMAP*)obj->dat : nullptr;
}

void release_artwork(BITMAP* b)
{
    release_picture(artwork, b);
}

bool read_artwork_backdrop(const std::string& path, backdrop_record& b)
{
    b = backdrop_record{};
    DATAFILE* obj = artwork_entry(path);
    if (!obj || obj->type != DAT_BITMAP) return false;
    if (obj->dat) return backdrop_from_bitmap(b, (BITMAP*)obj->dat);
    if (!artwork.file) return false;
    const waiting_picture& pic = artwork.waiting[(size_t)(obj - artwork.d)];
    if (!start_backdrop(b, pic.w, pic.h, 32)) return false;
    std::string err;
    int done = picture_file_rows(
        artwork, obj, [&](int y, uint32_t* pixels) { return add_backdrop_row(b, y, pixels); }, err);
    if (done < 0) fatal_message("Couldn't load artwork from datafile!\n" + err);
    return done == 1;
}

static bool is_bitmap_only(std::string_view name)
{
    static const std::string_view names[] = { "cannon active.bmp", "smack cannon.bmp", "bomb explosion 1.bmp",
                                         "blast 1.bmp", "blast 2.bmp", "crosshair angles.bmp",
                                         "spear horizontal.bmp", "plank.bmp" };
    for (std::string_view n : names)
        if (name == n) return true;
    return false;
}

// Enemy frames: a "1" frame opens a new kind, any other frame adds to the last.
static std::string add_enemy_frame(std::string_view name, int n, BITMAP* b, int& kinds_found,
                                   enemy_kind_record kinds[enemy_kind_count], tile_table_record& t)
{
    bool first = name.size() >= 5 && name[name.size() - 5] == '1';
    if (first) {
        if (kinds_found >= enemy_kind_count)
            return format_text("sprlst line %d: \"%.*s\" starts a 15th enemy kind; the game has %d kinds",
                               n + 1, (int)name.size(), name.data(), enemy_kind_count);
        if (b->w - 8 < 1 || b->w - 8 > 127 || b->h - 4 < 1 || b->h - 4 > 127)
            return format_text("sprlst line %d: enemy picture \"%.*s\" is %d x %d; enemy pictures must be "
                               "9 to 135 wide and 5 to 131 high", n + 1, (int)name.size(), name.data(), b->w, b->h);
        enemy_kind_record& k = kinds[kinds_found];
        t.roles.enemy_first_sprite[kinds_found] = n;
        k.first_sprite = n;
        k.width = (int8_t)(b->w - 8);
        k.height = (int8_t)(b->h - 4);
        k.frame_count = 1;
        kinds_found++;
        return "";
    }
    if (kinds_found == 0)
        return format_text("sprlst line %d: enemy frame \"%.*s\" comes before any first enemy frame",
                           n + 1, (int)name.size(), name.data());
    enemy_kind_record& k = kinds[kinds_found - 1];
    if (k.frame_count >= 10)
        return format_text("sprlst line %d: \"%.*s\" is an 11th frame; an enemy kind has at most 10",
                           n + 1, (int)name.size(), name.data());
    k.frame_count++;
    return "";
}

static void add_reached_rle_forms(sprite_bank_record& bank, const tile_table_record& t,
                                  const std::vector<std::string_view>& lines);
static void mark_reached(const role_slots& roles, bool reached[sprite_slots]);

static bool is_cell_name(std::string_view name)
{
    return !(name == "bomb.bmp" || name == "spear.bmp" || name == "gun.bmp" || starts_with(name, "player") ||
             is_bitmap_only(name) || starts_with(name, "enemy"));
}

// A cell's forms from its picture: a kept bitmap (opaque, dense), else an
// RLE form, the bitmap then handed back.
static void read_cell_forms(BITMAP* b, int n, sprite_bank_record& bank, picture_release release)
{
    note_cell_form(b, n, bank);
    // Opaque and dense cells are drawn from their bitmaps; the few reached
    // by a role get an RLE form after the list is read.
    if (!cell_bitmap(bank, n)) bank.rle[n] = get_rle_sprite(b);
    // Drawn only from its RLE form: the bitmap is not kept beside it.
    if (release && bank.rle[n] && !bank.opaque[n] && !bank.dense[n]) release(b);
}

// The RLE pictures effects draw by the dozen in one window (the numbers
// defeated enemies leave, splashes, air bubbles) also keep their rows and
// pixels as a masked picture: drawn 16 or 32 bytes at a time instead of by
// Allegro's pixel loop, the same pixels (a few kB in all).
static void add_effect_masks(sprite_bank_record& bank, const tile_table_record& t)
{
    struct effect_pictures {
        int32_t role_slots::*slot;
        int count;
    };
    static const effect_pictures drawn_often[] = {
        { &role_slots::number_small_0, 10 }, { &role_slots::splash, 7 }, { &role_slots::bubble, 2 } };
    for (const effect_pictures& e : drawn_often) {
        for (int k = 0; k < e.count; k++) {
            int i = t.roles.*e.slot + k;
            if (t.roles.*e.slot < 0 || i >= sprite_slots) break;
            RLE_SPRITE* r = bank.rle[i];
            if (!r || bank.sprites[i] || bank.masked[i]) continue;
            if (BITMAP* kept = cell_bitmap(bank, i)) {
                bank.masked[i] = make_masked_picture(kept, false);
                continue;
            }
            BITMAP* b = create_bitmap_ex(r->color_depth, r->w, r->h);
            if (!b) continue;
            clear_to_color(b, bitmap_mask_color(b));
            draw_rle_sprite(b, r, 0, 0);
            bank.masked[i] = make_masked_picture(b, true);
            destroy_bitmap(b);
        }
    }
}

std::string build_sprite_catalogue(const std::string& sprlst_bytes, picture_lookup lookup,
                                   sprite_bank_record& bank, player_record& p,
                                   enemy_kind_record kinds[enemy_kind_count], tile_table_record& t,
                                   picture_release release, bool hold_by_level)
{
    std::vector<std::string_view> lines = list_line_views(sprlst_bytes);
    if (lines.size() > (size_t)sprite_slots)
        return format_text("sprlst has %zu lines; the game holds at most %d sprites", lines.size(), sprite_slots);
    level_cell_store& store = level_cells();
    store = level_cell_store{};
    bool reached[sprite_slots] = {};
    if (hold_by_level && release) {
        // The roles first, to know which cells are always held.
        auto roles = std::make_unique<tile_table_record>(t);
        for (int n = 0; n < (int)lines.size(); n++)
            if (!lines[n].empty()) assign_role(lines[n], n, *roles);
        mark_reached(roles->roles, reached);
        store = { &bank, lookup, release, std::vector<std::string>(lines.size()), std::vector<uint8_t>(lines.size()) };
    }
    int kinds_found = 0;
    std::string path;   // reused: one picture path at a time
    for (int n = 0; n < (int)lines.size(); n++) {
        std::string_view name = lines[n];
        if (name.empty()) continue;
        if (name.size() >= (size_t)sprite_list_line_max)
            return format_text("sprlst line %d is longer than %d characters", n + 1, sprite_list_line_max - 1);
        bank.sprite_kind[n] = 0;
        bank.rle[n] = nullptr;
        bank.opaque[n] = nullptr;
        bank.dense[n] = nullptr;
        bank.blank[n] = 0;
        bank.masked[n] = nullptr;
        char fixed[sprite_list_line_max + 16];
        std::snprintf(fixed, sizeof fixed, "Images\\%.*s", (int)name.size(), name.data());
        fix_filename_slashes(fixed);
        path.assign(fixed);
        if (store.bank && is_cell_name(name) && !reached[n] && artwork_has(path)) {
            store.paths[n] = path;
            bank.sprites[n] = nullptr;
            bank.sprite_kind[n] = 255;
            assign_role(name, n, t);
            continue;
        }
        BITMAP* b = lookup(path);
        if (!b) return format_text("Error loading sprite #%d from file \"%s\"\nsprlst line %d", n, fixed, n + 1);
        bank.sprites[n] = b;
        if (name == "player right 1.bmp") {
            p.width = (int8_t)(b->w - p.margin_left - p.margin_right);
            p.height = (int8_t)(b->h - p.margin_top - p.margin_bottom);
        }
        if (name == "bomb.bmp" || name == "spear.bmp" || name == "gun.bmp" || starts_with(name, "player")) {
            bank.rle[n] = get_rle_sprite(b);
            bank.sprite_kind[n] = starts_with(name, "player") ? 0 : 255;
        } else if (is_bitmap_only(name)) {
        } else if (starts_with(name, "enemy")) {
            std::string err = add_enemy_frame(name, n, b, kinds_found, kinds, t);
            if (!err.empty()) return err;
        } else {
            read_cell_forms(b, n, bank, release);
            bank.sprites[n] = nullptr;
            bank.sprite_kind[n] = 255;
        }
        if (bank.sprites[n]) bank.masked[n] = make_masked_picture(bank.sprites[n], false);
        assign_role(name, n, t);
    }
    p.front_sprite = (uint8_t)(t.roles.player_front & 0xff);
    add_reached_rle_forms(bank, t, lines);
    add_effect_masks(bank, t);
    return "";
}

// A neighbour picture the drawing code reaches as role + offset, and the form
// it is drawn in: its bitmap (rotated, flipped or scaled pictures), its RLE
// form, or whichever its drawing kind names (the hero's land poses).
enum neighbour_form : char { bitmap_form = 'b', rle_form = 'r', kind_form = 'k' };

// Both offsets are inclusive. With player_front at index 20, its rule of -1 to 14 covers indexes
// 19 to 34.
struct neighbour_rule {
    int32_t role_slots::*slot;
    int first, last;
    neighbour_form form;
};

static const neighbour_rule neighbour_rules[] = {
    { &role_slots::player_front, -1, 14, kind_form }, { &role_slots::player_swim, 0, 4, bitmap_form },
    { &role_slots::player_climbing, 0, 2, rle_form }, { &role_slots::player_cartwheel, 0, 0, bitmap_form },
    { &role_slots::player_death, 0, 0, bitmap_form }, { &role_slots::player_in_cannon, 0, 0, bitmap_form },
    { &role_slots::number_small_0, 0, 9, rle_form }, { &role_slots::number_big_0, 0, 9, rle_form },
    { &role_slots::heart, 0, 1, rle_form }, { &role_slots::spring_up, 0, 2, rle_form },
    { &role_slots::spring_down, 0, 2, rle_form }, { &role_slots::spring_left, 0, 2, rle_form },
    { &role_slots::spring_right, 0, 2, rle_form }, { &role_slots::cannon_base, 1, 1, bitmap_form },
    { &role_slots::smack, 1, 1, bitmap_form }, { &role_slots::switch_block_blue, 0, 2, rle_form },
    { &role_slots::dotted_outline_blue, 0, 2, rle_form }, { &role_slots::filled_block_blue, 0, 2, rle_form },
    { &role_slots::crate, 0, 12, rle_form }, { &role_slots::door_wooden_locked, 0, 11, rle_form },
    { &role_slots::stone_door, 0, 3, rle_form }, { &role_slots::lava_1, 0, 4, rle_form },
    { &role_slots::bubble, 0, 1, rle_form }, { &role_slots::splash, 0, 6, rle_form },
    { &role_slots::bomb, 0, 0, bitmap_form }, { &role_slots::plank, 0, 0, bitmap_form },
    { &role_slots::bomb_explosion, 0, 0, bitmap_form }, { &role_slots::blast, 0, 1, bitmap_form },
    { &role_slots::spear_horizontal, 0, 0, bitmap_form }, { &role_slots::spear, 0, 0, bitmap_form },
    { &role_slots::gun, 0, 0, bitmap_form }, { &role_slots::lightning, 0, 0, rle_form },
    { &role_slots::icicle_falling, 0, 0, rle_form }, { &role_slots::deathstar, 0, 0, rle_form },
    { &role_slots::checkpoint_kept, 0, kept_flag_frames - 1, kind_form },
};

// Every picture the drawing code reaches by a role: the role's own and its
// neighbours'.
static void mark_reached(const role_slots& roles, bool reached[sprite_slots])
{
    for (const role_name& r : role_names)
        if (int32_t i = roles.*r.slot; i >= 0 && i < sprite_slots) reached[i] = true;
    for (const neighbour_rule& n : neighbour_rules) {
        int32_t base = roles.*n.slot;
        if (base < 0) continue;
        for (int k = n.first; k <= n.last; k++)
            if (base + k >= 0 && base + k < sprite_slots) reached[base + k] = true;
    }
}

void hold_level_cells(sprite_bank_record& bank, const bool in_use_by_map[sprite_slots], const tile_table_record& t)
{
    level_cell_store& store = level_cells();
    if (store.bank != &bank) return;
    // A cell a role reaches can appear in any level (the vial out of a
    // crate, a fruit, a door turned): its animation frames are held too.
    bool in_use[sprite_slots];
    std::memcpy(in_use, in_use_by_map, sizeof in_use);
    for (size_t i = 0; i < store.paths.size(); i++)
        if (store.paths[i].empty() && bank.sprite_kind[i] == 255)
            for (int k = 1; k < t.anim_frames[i] && i + k < (size_t)sprite_slots; k++) in_use[i + k] = true;
    // The last level's first, so that both levels' are never in memory at once.
    for (size_t i = 0; i < store.paths.size(); i++) {
        if (!store.held[i] || in_use[i]) continue;
        if (bank.rle[i]) destroy_rle_sprite(bank.rle[i]);
        if (BITMAP* b = cell_bitmap(bank, (int)i)) store.release(b);
        bank.rle[i] = nullptr;
        bank.opaque[i] = bank.dense[i] = nullptr;
        bank.blank[i] = 0;
        store.held[i] = 0;
    }
    for (size_t i = 0; i < store.paths.size(); i++) {
        if (store.held[i] || !in_use[i] || store.paths[i].empty()) continue;
        BITMAP* b = store.lookup(store.paths[i]);
        if (!b) fatal_message("Couldn't load artwork from datafile!\n" + store.paths[i]);
        read_cell_forms(b, (int)i, bank, store.release);
        store.held[i] = 1;
    }
}

// An opaque or dense map cell is drawn from its bitmap wherever the map or
// an effect shows it; it gets an RLE form only when the drawing code can
// reach the picture by a role (the panel's pieces, the numbers, the springs,
// the crates, ...), which draws RLE forms. The others would be nearly the
// size of the bitmaps beside them (about 0.65 MB in all), so they are never
// made: made and freed, they would leave the heap as large.
static void add_reached_rle_forms(sprite_bank_record& bank, const tile_table_record& t,
                                  const std::vector<std::string_view>& lines)
{
    bool reached[sprite_slots] = {};
    mark_reached(t.roles, reached);
    for (int i = 0; i < (int)lines.size(); i++)
        if (!lines[i].empty() && reached[i] && !bank.rle[i] && cell_bitmap(bank, i))
            bank.rle[i] = get_rle_sprite(cell_bitmap(bank, i));
}

static bool drawn_form_present(const sprite_bank_record& bank, int i, neighbour_form form)
{
    // Resolves kind_form for this one picture, so neighbours under the same rule may be in
    // different forms.
    if (form == kind_form) form = bank.sprite_kind[i] == 255 ? rle_form : bitmap_form;
    return form == bitmap_form ? bank.sprites[i] != nullptr : bank.rle[i] != nullptr;
}

// Searches role_names backwards, from slot to picture name, for use in messages; "?" stands for a
// slot that is not in the table.
static const char* role_picture(int32_t role_slots::*slot)
{
    for (const role_name& r : role_names)
        if (r.slot == slot) return r.picture;
    return "?";
}

std::string check_catalogue(const sprite_bank_record& bank, const tile_table_record& t,
                            const enemy_kind_record kinds[enemy_kind_count])
{
    for (const role_name& r : role_names) {
        int32_t i = t.roles.*r.slot;
        // A negative index means no line assigned the role, so the slots must hold negative
        // numbers before the catalogue is built. Testing roles first names the missing picture
        // itself instead of a neighbour of it.
        if (i < 0) return format_text("sprlst has no line \"%s\"; the game needs that picture", r.picture);
    }
    for (const neighbour_rule& n : neighbour_rules) {
        int32_t base = t.roles.*n.slot;
        for (int k = n.first; k <= n.last; k++) {
            int i = base + k;
            // The index is tested before drawn_form_present uses it, since an offset can lead past
            // either end of the bank.
            bool ok = i >= 0 && i < sprite_slots && drawn_form_present(bank, i, n.form);
            if (!ok)
                return format_text("sprlst: the picture %+d lines from \"%s\" is missing or not in the form "
                                   "the game draws it in", k, role_picture(n.slot));
        }
    }
    // Kinds are filled from 0 upwards, so the first negative entry tells how many the list
    // defined.
    for (int k = 0; k < enemy_kind_count; k++)
        if (t.roles.enemy_first_sprite[k] < 0)
            return format_text("sprlst defines fewer than %d enemy kinds (kind %d has no \"1\" frame)",
                               enemy_kind_count, k);
    // The jumping kinds show frame 2 in the air.
    for (int k : { 4, 6 })
        if (kinds[k].frame_count < 3)
            return format_text("sprlst: enemy kind %d needs at least 3 frames (frame 3 is its jump)", k);
    // With the locked door at index 100, the shut one must be at 104 and the open one at 108.
    if (t.roles.door_wooden_shut != t.roles.door_wooden_locked + 4 ||
        t.roles.door_wooden_open != t.roles.door_wooden_shut + 4)
        return "sprlst: the locked, shut and open wooden doors must follow each other, four quarters each";
    return "";
}

// A sprite list line naming a picture the datafile lacks ends the game
// naming the line, so the lookup answers null instead of ending it here.
static bool artwork_missing = false;

static BITMAP* lookup_artwork(const std::string& path)
{
    if (!artwork_has(path)) {
        // Tells load_sprites that the datafile lacks the picture, as opposed to a mistake in the
        // list.
        artwork_missing = true;
        return nullptr;
    }
    return load_artwork(path, 0);
}

void load_sprites(sprite_bank_record& bank, player_record& p, enemy_kind_record kinds[enemy_kind_count],
                  tile_table_record& t)
{
    // The game opens the artwork first to show the title menu's picture.
    if (!artwork_owned || !artwork.d) load_artwork("artwork.dat", -1);
    std::string list;
    read_result r = read_file("sprlst", { picture_list_most }, list);
    if (!r) raise_error(read_refusal("Could not open the sprite list file sprlst !", "sprlst", r));
    std::string err = build_sprite_catalogue(list, lookup_artwork, bank, p, kinds, t, release_artwork, artwork.file != nullptr);
    if (artwork_missing)
        fatal_message("Couldn't find artwork in datafile!\n" + err + ": artwork.dat has no picture by that name");
    if (err.empty()) err = check_catalogue(bank, t, kinds);
    if (!err.empty()) raise_error(err);
}
