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

// The levels held to the measures below.
const int measured_levels[] = { 1, 2, 3, 4, 5 };
// The levels whose talk blocks are held clear of running jumps.
const int jump_checked_levels[] = { 1, 2, 3, 4, 5 };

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

namespace {

// The bat, and the columns either side of its start it dives over.
constexpr int bat_kind = 0;
constexpr int bat_reach = 5;
constexpr int bat_dive_rows = 2;   // rows below its own that a dive reaches

// The kinds that walk their floor and turn at its ledges.
const int ledge_walkers[] = { 3, 5, 6, 11, 12 };   // beetle, hedgehog, rabbit, caterpillar, skeleton

bool solid_for_enemies(int attribute)
{
    return attribute == 1 || attribute == 9 || attribute == 11 || attribute == 12 || attribute == 13 ||
           attribute == 16;
}

// Spikes kill at once and lava nearly (an electric fence burns slowly).
bool kills_at_once(const role_slots& r, int32_t cell)
{
    return cell == r.spikes_up || cell == r.lava_1 || cell == r.lava_2 || cell == r.lava_3;
}

// A fall from (col, row) down is deadly: nothing to land on down to the
// bottom of the map, or spikes or lava at the bottom.
bool deadly_drop(const game& g, int32_t col, int32_t row)
{
    const level_map_record& m = g.level_map;
    for (int32_t r = row; r < m.height; r++) {
        int a = g.tile_table.attribute[m.rows[r][col]];
        if (a == 10) return false;   // water to fall into
        if (solid_for_enemies(a)) return kills_at_once(g.tile_table.roles, m.rows[r][col]);
    }
    return true;
}

}  // namespace

TEST(Newcomer, NoCreatureOfTheFirstWorldsBitesNextToADeadlyPit)
{
    // A walker turns at its floor's ledges; where a ledge drops into a deadly
    // pit it bites the hero right at the edge, and its bite knocks him over
    // it. A bat dives at the hero wherever he passes under it, and its knock
    // takes him off a vine or a rope: no deadly pit lies near where it flies,
    // along its row from wall to wall.
    auto g = fresh_game();
    const role_slots& r = g->tile_table.roles;
    for (int n : { 1, 2, 3 }) {
        SCOPED_TRACE("level " + std::to_string(n));
        load_level(n, *g);
        const level_map_record& m = g->level_map;
        auto solid = [&](int32_t c, int32_t row) {
            return c < 0 || c >= m.width || (row < m.height && solid_for_enemies(g->tile_table.attribute[m.rows[row][c]]));
        };
        for (int32_t row = 0; row + 1 < m.height; row++)
            for (int32_t col = 0; col < m.width; col++) {
                if (m.rows[row][col] == r.enemy_first_sprite[bat_kind]) {
                    // It flies along its row and turns only at a wall, and
                    // its dive reaches on under a wall that does not go down
                    // as deep as the dive.
                    auto wall = [&](int32_t c) {
                        for (int32_t rr = row; rr <= row + bat_dive_rows; rr++)
                            if (!solid(c, rr)) return false;
                        return true;
                    };
                    int32_t west = col, east = col;
                    while (!solid(west - 1, row)) west--;
                    while (!solid(east + 1, row)) east++;
                    for (int step : { -1, +1 })
                        for (int32_t c = (step < 0 ? west : east) + step, k = 1; k <= bat_reach; c += step, k++) {
                            if (c < 0 || c >= m.width || wall(c)) break;
                            EXPECT_FALSE(deadly_drop(*g, c, row + 1))
                                << "the bat at (" << col << "," << row << ") flies near a deadly pit at column " << c;
                        }
                    for (int32_t c = west; c <= east; c++)
                        EXPECT_FALSE(deadly_drop(*g, c, row + 1))
                            << "the bat at (" << col << "," << row << ") flies over a deadly pit at column " << c;
                    continue;
                }
                int kind = -1;
                for (int k : ledge_walkers)
                    if (m.rows[row][col] == r.enemy_first_sprite[k]) kind = k;
                if (kind < 0) continue;
                for (int step : { -1, +1 }) {
                    int32_t c = col;
                    while (!solid(c + step, row) && solid(c + step, row + 1)) c += step;
                    int32_t beyond = c + step;
                    bool ledge = !solid(beyond, row) && beyond >= 0 && beyond < m.width;
                    EXPECT_FALSE(ledge && deadly_drop(*g, beyond, row + 1))
                        << "the walker (kind " << kind << ") at (" << col << "," << row << ") paces to the edge of "
                        << "a pit at column " << beyond;
                }
            }
    }
}

namespace {

// The first row at or below `row` in column col on which the hero could stand
// (a solid cell, a one-way platform, a spring or a cannon), or the map's
// height when none.
int32_t ground_below(const game& g, int32_t col, int32_t row)
{
    const level_map_record& m = g.level_map;
    if (col < 0 || col >= m.width) return -1;
    for (int32_t r = row; r < m.height; r++) {
        int a = g.tile_table.attribute[m.rows[r][col]];
        if (a == 1 || a == 11 || a == 12 || a == 13 || a == 16 || a == 9 || a == 7) return r;
    }
    return m.height;
}

}  // namespace

TEST(Newcomer, NoTalkBlockHangsOverARunningJump)
{
    // A player jumps where something is in the way: a step up, a gap of
    // more than a row, a creature, a crate. Running right at full speed he
    // takes off one to three cells before it, and his head is at a talk
    // block's height from one to five cells after the take-off: a block that
    // close before something to jump opens its box in the middle of the
    // jump, again at every try. And a block bumped on purpose on the run
    // leaves the hero landing about three cells on, the box just closed: a
    // pit without a bottom, or with spikes or lava at it, keeps twice that
    // far away, and so does a sideways spring, which throws him on before
    // he has read a word.
    auto g = fresh_game();
    const role_slots& r = g->tile_table.roles;
    const int before = 4, after = 2;   // the columns kept clear, from the block
    const int pit_after = 6;           // and clear of deadly pits
    const int jump_height = 3;         // rows from the hero's top to a block he bumps
    for (int n : jump_checked_levels) {
        SCOPED_TRACE("level " + std::to_string(n));
        load_level(n, *g);
        const level_map_record& m = g->level_map;
        std::set<std::pair<int32_t, int32_t>> blocks;
        for (int k = 0; k < m.message_count && k < message_slots; k++) {
            std::pair<int32_t, int32_t> at{ m.message_col[k], m.message_row[k] };
            if (!blocks.insert(at).second) continue;
            int32_t col = at.first, row = at.second, floor = ground_below(*g, col, row + 1);
            // The hero stands two rows tall on the floor; a block more than a
            // jump above his head is read only on purpose.
            if (floor >= m.height || floor - 2 - (row + 1) > jump_height) continue;
            for (int32_t c = col - before; c <= col + pit_after; c++) {
                if (c < 0 || c >= m.width) continue;
                int32_t here = ground_below(*g, c, row + 1);
                bool deadly = here >= m.height || kills_at_once(r, m.rows[here][c]);
                // Coming from the left he jumps up from lower ground; on
                // the right he jumps up a step or over a gap. Higher ground
                // on the left he only walks down from.
                bool step = c < col ? here > floor + 1 : here < floor || here > floor + 1;
                bool in_the_way = deadly || (c <= col + after && step);
                if (here < m.height) in_the_way |= m.rows[here][c] == r.spring_left || m.rows[here][c] == r.spring_right;
                for (int32_t rr = row + 1; c <= col + after && rr < floor && rr < m.height; rr++) {
                    int32_t cell = m.rows[rr][c];
                    if (cell >= r.crate && cell <= r.crate + 12) in_the_way = true;
                    for (int kind = 0; kind < enemy_kind_count; kind++) in_the_way |= cell == r.enemy_first_sprite[kind];
                }
                EXPECT_FALSE(in_the_way) << "the block at (" << col << "," << row << ") hangs over column " << c
                                         << ", where a player jumps";
            }
        }
    }
}

TEST(Newcomer, NothingToTakeOrReadLiesUnderTheStatusPanel)
{
    // With the camera at the top of a map the panel's 95 rows cover the top
    // three rows of cells, where the score and the bars hide what lies there.
    auto g = fresh_game();
    const role_slots& r = g->tile_table.roles;
    const int covered_rows = (95 + 31) / 32;
    for (int n : measured_levels) {
        SCOPED_TRACE("level " + std::to_string(n));
        load_level(n, *g);
        const level_map_record& m = g->level_map;
        for (int32_t row = 0; row < std::min(covered_rows, m.height); row++)
            for (int32_t col = 0; col < m.width; col++) {
                int32_t cell = m.rows[row][col];
                bool wanted = g->tile_table.attribute[cell] == attr_item || cell == r.talkblock ||
                              (cell >= r.crate && cell <= r.crate + 12);
                EXPECT_FALSE(wanted) << "cell (" << col << "," << row << ") holds " << cell;
            }
    }
}

TEST(Newcomer, NoCheckpointLiesWhereTheJumpOverAnObstacleFlies)
{
    // A player running right jumps something on his floor (a block, a
    // step up, a creature) a cell or two before it and comes down about
    // five cells after it: a flag on the floor up to three cells past the
    // obstacle is flown over, and the life that ends later starts back at
    // the last flag instead.
    auto g = fresh_game();
    const role_slots& r = g->tile_table.roles;
    const int flown_over = 3;   // cells past the obstacle still under the jump
    for (int n : measured_levels) {
        SCOPED_TRACE("level " + std::to_string(n));
        load_level(n, *g);
        const level_map_record& m = g->level_map;
        for (int32_t row = 0; row + 1 < m.height; row++)
            for (int32_t col = 0; col < m.width; col++) {
                if (m.rows[row][col] != r.checkpoint) continue;
                int32_t floor = ground_below(*g, col, row + 1);
                for (int32_t c = std::max(0, col - flown_over); c < col; c++) {
                    bool obstacle = ground_below(*g, c, floor - 2) < floor;
                    for (int kind = 0; kind < enemy_kind_count; kind++)
                        obstacle |= m.rows[floor - 1][c] == r.enemy_first_sprite[kind];
                    EXPECT_FALSE(obstacle) << "the checkpoint at (" << col << "," << row << ") lies " << col - c
                                           << " cells past something to jump at column " << c;
                }
            }
    }
}
