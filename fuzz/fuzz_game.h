// What the fuzzers share: the game folder holding the generated data, and
// the game's real sprite catalogue and tile attributes read from it, with a
// stand-in picture for every sprite list line.
#pragma once
#include <string>

#include "assets/sprites.h"
#include "player/player.h"

struct fuzz_catalogue {
    sprite_bank_record bank;
    tile_table_record tiles;
    enemy_kind_record kinds[enemy_kind_count];
    player_record hero;   // start-up defaults with the size of the hero's picture
};

// Allegro without a system driver, 32-bit colour.
void fuzz_start_allegro();

// The build's game folder, or $TENVIALS_GAME_DIR.
std::string fuzz_game_dir();

// The file's bytes; ends the fuzzer with a message when it cannot be read.
std::string fuzz_game_file(const std::string& name);

// Builds and checks the catalogue from the game folder's sprlst and tilelst;
// ends the fuzzer with a message when they do not pass.
void load_fuzz_catalogue(fuzz_catalogue& c);
