// Any bytes as the sprite list and the tile list (split at the first NUL):
// the catalogue is built with every name looked up in the game's real
// artwork as the game looks it up, and checked, then the tile attributes
// read.
#include <allegro.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "assets/sprites.h"
#include "fuzz_game.h"

static BITMAP* artwork_picture(const std::string& path)
{
    return artwork_has(path) ? load_artwork(path, 0) : nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_start_allegro();
    fuzz_open_artwork();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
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
    if (build_sprite_catalogue(sprites, artwork_picture, bank, p, kinds, t).empty()) check_catalogue(bank, t, kinds);
    for (int i = 0; i < sprite_slots; i++)
        if (bank.rle[i]) destroy_rle_sprite(bank.rle[i]);
    parse_tile_attributes(t, tiles, sprites);
    return 0;
}
