/*
 * Holds what distinguishes the enemy kinds as one constant table, read through rules_of by the
 * movement and placement code. A row's position is the kind number, the same index that picks the
 * start sprite in the tile roles and the record in the kind table, so rows must keep their order.
 * Values are given by position, so a new rule field needs its column in the matching place.
 */
#include "enemies/rules.h"

#include "assets/tiles.h"

namespace {

using w = wall_rule;
using h = hero_rule;
using t = top_rule;
using p = pose_rule;
using d = drift_rule;

// clang-format off
const enemy_rules kind_rules[enemy_kind_count] = {
    //  floors bounce wall             ledges toward_hero  on_top        hurts  pose          drift          gravity water
    {   true,  false, w::turn,         false, h::dive,     t::ride,      true,  p::dive_pose, d::dive_decay, false, false },  //  0 bat
    {   true,  false, w::turn,         false, h::none,     t::nothing,   true,  p::cycle,     d::none,       false, true  },  //  1 fish
    {   true,  true,  w::turn,         false, h::none,     t::stomp,     true,  p::cycle,     d::none,       true,  false },  //  2 slime
    {   true,  false, w::turn,         true,  h::none,     t::stomp,     true,  p::cycle,     d::none,       true,  false },  //  3 beetle
    {   true,  false, w::jump_or_turn, false, h::jump_at,  t::nothing,   true,  p::jump_pose, d::none,       true,  false },  //  4 frog
    {   true,  false, w::turn,         true,  h::none,     t::stomp,     true,  p::cycle,     d::none,       true,  false },  //  5 hedgehog
    {   true,  false, w::turn,         true,  h::none,     t::stomp,     true,  p::jump_pose, d::none,       true,  false },  //  6 rabbit
    {   true,  false, w::turn,         false, h::shoot,    t::stomp,     true,  p::cycle,     d::walk,       true,  false },  //  7 gunner
    {   true,  false, w::stop,         false, h::strike,   t::nothing,   false, p::cycle,     d::none,       false, false },  //  8 storm cloud
    {   false, false, w::pass,         false, h::wrap,     t::nothing,   true,  p::cycle,     d::none,       false, false },  //  9 ghost
    {   true,  false, w::turn,         false, h::none,     t::nothing,   true,  p::cycle,     d::sine_path,  false, true  },  // 10 jellyfish
    {   true,  false, w::turn,         true,  h::none,     t::stomp,     true,  p::cycle,     d::none,       true,  false },  // 11 caterpillar
    {   true,  false, w::turn,         true,  h::none,     t::stomp,     true,  p::cycle,     d::none,       true,  false },  // 12 skeleton
    {   false, false, w::pass,         false, h::none,     t::nothing,   true,  p::still,     d::none,       false, false },  // 13 mine
};
// clang-format on

const enemy_rules no_rules = { false, false, w::pass, false, h::none, t::nothing, false, p::still, d::none, false, false };

}  // namespace

// Hands out a reference into constant tables, so callers can hold it through a tick and nothing is
// copied.
const enemy_rules& rules_of(int kind)
{
    // A number outside the table, such as -1, gets no_rules: the enemy passes through walls and
    // floors, keeps its picture, does not hurt and feels no gravity. Without this test the lookup
    // would read outside the array.
    if (kind < 0 || kind >= enemy_kind_count) return no_rules;
    return kind_rules[kind];
}
