#include "app/replay.h"

#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/input_feed.h"
#include "app/main_loop.h"
#include "base/alerts.h"
#include "level/level.h"
#include "render/world.h"
#include "save/snapshot.h"

// The most a life may carry of what grows without a cap in play.
constexpr int32_t carried_count_limit = 1000000;

static bool finite_within(double v, double limit)
{
    return std::isfinite(v) && std::fabs(v) <= limit;
}

static bool within(int64_t v, int64_t low, int64_t high)
{
    return v >= low && v <= high;
}

// What the hero's block must hold for a life to start from it: the fields
// the sprite catalogue and the start-up defaults set are this game's, and
// what a life carries over from the one before lies in its range. The rest
// is set anew as the life begins.
static std::string check_hero(const player_record& h, const player_record& fresh)
{
    bool same = h.front_sprite == fresh.front_sprite && h.width == fresh.width && h.height == fresh.height &&
                h.swim_width == fresh.swim_width && h.swim_height == fresh.swim_height &&
                h.margin_top == fresh.margin_top && h.margin_bottom == fresh.margin_bottom &&
                h.margin_left == fresh.margin_left && h.margin_right == fresh.margin_right &&
                h.reserved_a == fresh.reserved_a && h.reserved_b == fresh.reserved_b &&
                h.walk_speed == fresh.walk_speed && h.speed2 == fresh.speed2 &&
                h.swim_speed_x == fresh.swim_speed_x && h.swim_speed_y == fresh.swim_speed_y &&
                h.max_health == fresh.max_health && h.max_lives == fresh.max_lives &&
                h.max_score == fresh.max_score && h.max_oxygen == fresh.max_oxygen;
    if (!same) return "its hero is not this game's hero (his size, speeds or limits differ)";
    if (!within(h.level, first_level, last_level)) return "its hero is on no level of the game";
    if (!within(h.lives, 1, h.max_lives)) return "its hero has no life to play";
    if (!within(h.score, 0, h.max_score) || !within(h.score_at_level_start, -h.max_score, h.max_score))
        return "its hero's score is out of range";
    if (!within(h.oxygen, 0, h.max_oxygen)) return "its hero's oxygen is out of range";
    if (!within(h.kills, 0, carried_count_limit) || !within(h.keys, 0, carried_count_limit) ||
        !within(h.ammo, 0, carried_count_limit) || !within(h.max_ammo, 0, carried_count_limit) ||
        !within(h.idle_ticks, 0, carried_count_limit) || !within(h.invulnerable_ticks, 0, carried_count_limit) ||
        !within(h.grab_cooldown, -carried_count_limit, carried_count_limit) || !within(h.stomp_chain, 0, carried_count_limit))
        return "its hero carries a count out of range";
    if (!within(h.swim_angle, 0, 255) || !within(h.cannon_angle, 0, 255) || !within(h.throw_angle, 0, 255))
        return "its hero's angles are out of range";
    if (!within(h.weapon, weapon_none, weapon_spear) || !within(h.last_fired, weapon_none, weapon_spear))
        return "its hero holds no weapon of the game";
    int8_t facings[] = { 0, facing_left, facing_right, facing_front, facing_back };
    bool facing_known = false, saved_known = false;
    for (int8_t f : facings) {
        facing_known |= h.facing == f;
        saved_known |= h.saved_facing == f;
    }
    if (!facing_known || !saved_known) return "its hero faces no way the game knows";
    if (!within(h.contact, 0, 15) || !within(h.fire_pose_ticks, 0, 127) || !within(h.cartwheel, 0, carried_count_limit) ||
        !within(h.frame, 0, 127))
        return "its hero's pose is out of range";
    if (!finite_within(h.x_off, 1e6) || !finite_within(h.y_off, 1e6) || !finite_within(h.vx, 1e6) ||
        !finite_within(h.vy, 1e6) || !finite_within(h.anim_clock, 1e9))
        return "its hero's place or speed is not a number in range";
    if (std::memchr(h.name, 0, sizeof h.name) == nullptr) return "its hero's name has no end";
    return "";
}

std::string check_recorded_start(const life_recording& r, const player_record& fresh_hero, uint64_t files_hash,
                                 checkpoint_record& c, const std::string& file_name)
{
    const char* f = file_name.c_str();
    if (r.levels_hash != files_hash)
        return format_text("Recording \"%s\" was made with another version of the level files (levels %016" PRIx64
                           ", these are %016" PRIx64 "): it cannot be played with them",
                           f, r.levels_hash, files_hash);
    if (r.hero.level != r.level) return format_text("Recording \"%s\": its hero is not on its level %d", f, r.level);
    std::string err = check_hero(r.hero, fresh_hero);
    if (!err.empty()) return format_text("Recording \"%s\": %s", f, err.c_str());
    c = checkpoint_record{};
    if (!parse_checkpoint(r.checkpoint, c)) return format_text("Recording \"%s\": its checkpoint is too short", f);
    if (!within(c.weapon, weapon_none, weapon_spear) || !within(c.last_fired, weapon_none, weapon_spear) ||
        !within(c.ammo, 0, carried_count_limit) || !within(c.max_ammo, 0, carried_count_limit) ||
        !within(c.keys, 0, carried_count_limit))
        return format_text("Recording \"%s\": its checkpoint carries values out of range", f);
    return "";
}

std::string check_recording(game& g, const life_recording& r, const player_record& fresh_hero,
                            const std::string& file_name)
{
    checkpoint_record c{};
    std::string err = check_recorded_start(r, fresh_hero, levels_hash(), c, file_name);
    if (!err.empty()) return err;
    player_record hero = g.player;
    g.player = r.hero;
    load_level(r.level, g);
    g.player = hero;
    if (!check_checkpoint(c, r.level, g.level_map).empty())
        return format_text("Recording \"%s\": its checkpoint does not fit level %d", file_name.c_str(), r.level);
    return "";
}

static void update_drawn(game& g, int64_t, void*)
{
    update_drawn_window(g);
}

replay_outcome replay_life(game& g, const life_recording& r, const replay_hooks& hooks)
{
    replay_outcome out;
    auto draw = hooks.draw ? hooks.draw : update_drawn;
    g.player = r.hero;
    g.controls = r.controls;
    g.bumped_block = r.bumped;
    g.tick_count = r.tick_count;
    set_draw_frame_counter(r.drawn_frames);
    srand(r.seed);
    begin_life(g, &r.checkpoint, &r.map_image);
    player_record& p = g.player;
    for (const tick_run& run : r.runs) {
        for (int32_t k = 0; k < run.count; k++) {
            if (p.health <= 0 || p.level_done == -1) {
                out.problem = format_text("the recording goes on after the life ended at tick %" PRId64, out.ticks);
                return out;
            }
            for (int32_t d = 0; d < run.draws; d++) draw(g, out.ticks, hooks.context);
            replay_tick feed{ run.records.data(), (int32_t)run.records.size(), 0, false };
            set_replay_tick(&feed);
            bool lived = run_tick(g);
            set_replay_tick(nullptr);
            if (lived) g.tick_count += 1;
            if (feed.ran_out || feed.taken != feed.count) {
                out.problem = format_text("tick %" PRId64 " took %d input records, the recording holds %d for it",
                                          out.ticks, feed.ran_out ? feed.count + 1 : feed.taken, feed.count);
                return out;
            }
            if (hooks.after_tick) hooks.after_tick(g, out.ticks, hooks.context);
            out.ticks++;
        }
    }
    out.end = p.level_done == -1 ? life_done : p.health <= 0 ? life_died : life_quit;
    return out;
}
