// Any bytes as the sprite list and the tile list (split at the first NUL).
#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "assets/sprites.h"

static BITMAP* any_picture(const std::string& path)
{
    static BITMAP* b = create_bitmap(40, 30);
    return path.find('!') != std::string::npos ? nullptr : b;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool up = install_allegro(SYSTEM_NONE, &errno, atexit) == 0 && (set_color_depth(32), true);
    (void)up;
    std::string bytes((const char*)data, size);
    size_t cut = bytes.find('\0');
    std::string sprites = bytes.substr(0, cut), tiles = cut == std::string::npos ? "" : bytes.substr(cut + 1);
    static sprite_bank_record bank;
    static tile_table_record t;
    static enemy_kind_record kinds[enemy_kind_count];
    player_record p;
    player_defaults(p);
    tile_table_defaults(t);
    build_sprite_catalogue(sprites, any_picture, bank, p, kinds, t);
    for (int i = 0; i < sprite_slots; i++)
        if (bank.rle[i]) { destroy_rle_sprite(bank.rle[i]); bank.rle[i] = nullptr; }
    parse_tile_attributes(t, tiles, sprites);
    return 0;
}
