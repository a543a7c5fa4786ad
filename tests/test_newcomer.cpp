// What a first-time player meets in the game's levels, measured on the real
// data as the game draws it: a talk block's box opens over ground dark
// enough for its white text.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "base/game.h"
#include "base/view.h"
#include "fixture.h"
#include "level/camera.h"
#include "level/level.h"
#include "render/world.h"
#include "screens/text.h"

namespace {

// The levels whose talk boxes are held to the measure below.
const int measured_levels[] = { 1, 2, 3, 4, 5 };

// Rec. 601 luma of a pixel as the box darkens it.
double darkened_luma(int c)
{
    int r = std::max(0, getr(c) - text_box_darkening), g = std::max(0, getg(c) - text_box_darkening),
        b = std::max(0, getb(c) - text_box_darkening);
    return 0.299 * r + 0.587 * g + 0.114 * b;
}

// How a talk box reads over what is beneath it.
struct box_reading {
    double mean_luma;    // of the darkened box
    double light_share;  // its pixels too light for the white text's grey rim
};

// Above this luma, once darkened, the grey rim (80) of the box's white text
// no longer stands out.
constexpr double rim_luma = 110.0;
// A box reads when it is this dark on average and few of its pixels are too
// light (a talk block, the hero, a cloud's edge).
constexpr double darkest_box_mean = 70.0;
constexpr double lightest_box_share = 0.10;

box_reading read_box(BITMAP* frame, int x, int y, int w, int h)
{
    double sum = 0;
    int light = 0, n = 0;
    for (int yy = std::max(0, y); yy < std::min(frame->h, y + h); yy++)
        for (int xx = std::max(0, x); xx < std::min(frame->w, x + w); xx++) {
            double l = darkened_luma(getpixel(frame, xx, yy));
            sum += l;
            light += l > rim_luma;
            n++;
        }
    return { n ? sum / n : 0, n ? (double)light / n : 0 };
}

// The camera with the hero standing under the talk block at (col, row), his
// head against it, seen at screen x `hero_x` (the left margin, the middle or
// the right margin: where a hero coming from either side may stand) and at
// the height a centred camera gives.
void camera_under_block(game& g, int32_t col, int32_t row, int hero_x)
{
    player_record& p = g.player;
    p.col = col;
    p.row = row + 1;
    p.x_off = 16 - p.width / 2.0;
    p.y_off = 0;
    center_camera(g.level_map, p, g.camera);
    int most = g.level_map.width * 32 - view_w();
    int px = std::clamp(col * 32 + (int)p.x_off - hero_x, 0, std::max(0, most));
    g.camera.col = px / 32;
    g.camera.x_off = px % 32;
}

}  // namespace

TEST(Newcomer, EveryTalkBoxOpensOverGroundDarkEnoughToRead)
{
    auto g = fresh_game();
    for (int n : measured_levels) {
        SCOPED_TRACE("level " + std::to_string(n));
        g->player.level = n;
        load_level(n, *g);
        const level_map_record& m = g->level_map;
        std::set<std::pair<int32_t, int32_t>> blocks;
        for (int k = 0; k < m.message_count && k < message_slots; k++) {
            std::pair<int32_t, int32_t> at{ m.message_col[k], m.message_row[k] };
            if (!blocks.insert(at).second) continue;
            int w = view_w() / 2, h = measure_text_height(g->game_font, w, m.message_text[k]);
            int x = view_w() / 2 - w / 2, y = view_h() / 2 - h / 2;
            for (int hero_x : { 213, 320 - g->player.width / 2, 427 - g->player.width }) {
                camera_under_block(*g, at.first, at.second, hero_x);
                draw_world(*g);
                box_reading r = read_box(g->back_buffer, x, y, w, h);
                std::string where = "the block at (" + std::to_string(at.first) + "," + std::to_string(at.second) +
                                    "), the hero at x " + std::to_string(hero_x);
                EXPECT_LE(r.mean_luma, darkest_box_mean) << where;
                EXPECT_LE(r.light_share, lightest_box_share) << where;
            }
        }
    }
}
