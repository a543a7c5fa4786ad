#include "base/game.h"

#include <cmath>
#include <cstring>

#include "base/alerts.h"

void game_defaults(game& g, int screen_w, int screen_h)
{
    std::memset(&g, 0, sizeof g);
    g.level_map.width = 0;
    g.level_map.height = 0;
    player_defaults(g.player);
    camera_defaults(g.camera, screen_w, screen_h);
    tile_table_defaults(g.tile_table);
    g.bumped_block.active = 0;
    g.keys = default_keys;
    // The tables take the index itself as an angle in radians.
    for (int i = 0; i < 256; i++) {
        g.sin_table[i] = std::sin((double)i);
        g.cos_table[i] = std::cos((double)i);
    }
}

request_record& raise_request(game& g, int32_t kind)
{
    request_queue& q = g.requests;
    if (q.count >= request_slots) raise_error(format_text("More than %d requests were raised in one step!", request_slots));
    request_record& r = q.slot[q.count++];
    std::memset(&r, 0, sizeof r);
    r.kind = kind;
    return r;
}

void clear_requests(game& g)
{
    request_queue& q = g.requests;
    for (int i = 0; i < q.count && i < request_slots; i++) {
        delete[] q.slot[i].map_image;
        q.slot[i].map_image = nullptr;
    }
    q.count = 0;
}

void raise_cue(game& g, int32_t cue)
{
    // The same sound twice at one moment is heard once (two water cells
    // entered together make one splash).
    for (int i = 0; i < g.cues.count && i < cue_slots; i++)
        if (g.cues.id[i] == cue) return;
    if (g.cues.count < cue_slots) g.cues.id[g.cues.count++] = cue;
}

static void (*cue_player)(int32_t) = nullptr;

void set_cue_player(void (*play)(int32_t cue))
{
    cue_player = play;
}

void play_raised_cues(game& g)
{
    for (int i = 0; i < g.cues.count && i < cue_slots; i++)
        if (cue_player) cue_player(g.cues.id[i]);
    g.cues.count = 0;
}
