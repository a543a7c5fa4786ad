// Any bytes as the sprite list and the tile list (split at the first NUL):
// the catalogue is built and checked, then the tile attributes read.
#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "assets/sprites.h"

// The smallest picture an enemy may have for every name, none for names
// holding '!' and one too small for an enemy for names holding '#', so that
// a missing picture and a wrong size are reached too. Turning the pictures
// into RLE sprites is most of a run: they are kept tiny.
static BITMAP* any_picture(const std::string& path)
{
    static BITMAP* fits = create_bitmap(9, 5);
    static BITMAP* too_small = create_bitmap(1, 1);
    if (path.find('!') != std::string::npos) return nullptr;
    return path.find('#') != std::string::npos ? too_small : fits;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool up = install_allegro(SYSTEM_NONE, &errno, atexit) == 0 && (set_color_depth(32), true);
    (void)up;
    std::string_view bytes((const char*)data, size);
    size_t cut = bytes.find('\0');
    std::string sprites(bytes.substr(0, cut));
    std::string_view tiles = cut == std::string_view::npos ? "" : bytes.substr(cut + 1);
    static sprite_bank_record bank;
    static tile_table_record t;
    static enemy_kind_record kinds[enemy_kind_count];
    bank = sprite_bank_record{};
    for (enemy_kind_record& k : kinds) k = enemy_kind_record{};
    player_record p;
    player_defaults(p);
    tile_table_defaults(t);
    if (build_sprite_catalogue(sprites, any_picture, bank, p, kinds, t).empty()) check_catalogue(bank, t, kinds);
    for (int i = 0; i < sprite_slots; i++)
        if (bank.rle[i]) destroy_rle_sprite(bank.rle[i]);
    parse_tile_attributes(t, tiles, sprites);
    return 0;
}
