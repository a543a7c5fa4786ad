// Any bytes as a recording of a life: a refusal naming the file, or a
// recording that writes back to text that reads the same, checked against
// the game's hero and data as a replay checks it, its checkpoint put in its
// level's map. Inputs whose first byte is odd have their check line made
// anew after the rest, so that edits reach the checks behind it.
#include <allegro.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/recording.h"
#include "app/replay.h"
#include "base/alerts.h"
#include "fuzz_game.h"
#include "level/camera.h"
#include "level/level.h"
#include "save/snapshot.h"

static fuzz_catalogue catalogue;
static level_map_record maps[last_level + 1];
static uint64_t files_hash;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_start_allegro();
    load_fuzz_catalogue(catalogue);
    for (int n = first_level; n <= last_level; n++) {
        std::string name = level_data_path(n);
        std::string err = parse_level_data(fuzz_game_file(name), name, maps[n], n);
        if (!err.empty()) {
            std::fprintf(stderr, "fuzz_recording: %s\n", err.c_str());
            std::exit(1);
        }
    }
    // The seeds were recorded with the game folder's files.
    files_hash = levels_hash(fuzz_game_dir());
    return 0;
}

static std::string with_check_made_anew(const std::string& text)
{
    size_t at = text.rfind("check ");
    if (at == std::string::npos) return text;
    std::string body = text.substr(0, at);
    return body + format_text("check %016" PRIx64 "\n", fnv1a64(body));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    std::string bytes((const char*)data + 1, size - 1);
    if (data[0] & 1) bytes = with_check_made_anew(bytes);
    life_recording r;
    std::string err = parse_recording(bytes, "fuzz.rec", r);
    if (!err.empty()) {
        if (err.find("\"fuzz.rec\"") == std::string::npos) std::abort();
        return 0;
    }
    std::string text = recording_text(r);
    life_recording again;
    if (!parse_recording(text, "again.rec", again).empty() || recording_text(again) != text) std::abort();
    checkpoint_record c{};
    if (!check_recorded_start(r, catalogue.hero, files_hash, c, "fuzz.rec").empty()) return 0;
    level_map_record& map = maps[r.level];
    if (!check_checkpoint(c, r.level, map).empty()) return 0;
    int32_t marker = map.rows[c.row][c.col];
    player_record p = r.hero;
    camera_record cam{};
    camera_defaults(cam, 640, 480);
    put_hero_on_checkpoint(c, map, catalogue.tiles, p, cam);
    map.rows[c.row][c.col] = marker;
    return 0;
}
