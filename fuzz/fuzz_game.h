// What the fuzzers share: the game folder holding the generated data, the
// game's real sprite catalogue and tile attributes read from it with a
// stand-in picture for every sprite list line, the real artwork, and a game
// on level 1 for the fuzzers that play what they read for a few ticks.
#pragma once
#include <memory>
#include <string>

#include "assets/sprites.h"
#include "base/game.h"
#include "base/headless_host.h"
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

// Opens the game folder's artwork.dat as the game does (each picture read
// when first looked up), for load_artwork and artwork_has.
void fuzz_open_artwork();

// Level 1 of the game folder in a game record of the catalogue's pictures,
// with the game font, a back buffer, a status panel and a background (a
// checkpoint touched in play writes its files into the working folder, as
// the game does), on the headless host
// (every wait for a key gets Enter, frames are shown nowhere).
struct fuzz_play {
    std::unique_ptr<game> g;
    headless_host host;
    std::string level_bytes;
    const fuzz_catalogue* catalogue = nullptr;
};
void fuzz_start_play(fuzz_play& f, const fuzz_catalogue& c);

// Level 1 as it starts, for the next run: the map read again, the hero on
// its start marker with the start-up values, no enemy, effect or door, the
// catalogue's tiles and kinds, the host's clock and counters at zero.
void fuzz_restart_level(fuzz_play& f);

// Up to n logic ticks with no key held, as the main loop runs them; stops
// when the hero's health is gone or the level is done.
void fuzz_run_ticks(fuzz_play& f, int n);
