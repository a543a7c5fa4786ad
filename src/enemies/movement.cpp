#include "enemies/movement.h"

#include <cmath>
#include <cstdlib>

#include "effects/pool.h"
#include "effects/projectiles.h"
#include "effects/update.h"
#include "effects/weapons.h"
#include "enemies/rules.h"
#include "level/camera.h"
#include "panel/panel.h"
#include "player/movement.h"
#include "player/probe.h"
#include "base/game.h"
#include "base/view.h"

namespace {

constexpr int side_up = 0, side_down = 1, side_left = 2, side_right = 3;

// With this pull per tick, jump_vy lifts an enemy about 72 pixels and bounce_vy about 105, since
// enemy_forces takes 0.075 off before the first rise.
constexpr double gravity = 0.075;
constexpr double bounce_vy = -4.0;
constexpr double jump_vy = -10.0 / 3.0;
constexpr double dive_vy = 2.0;
constexpr double recoil_vx = 4.0;
constexpr double blast_speed = 4.0;
constexpr double lightning_vy = 3.0;
constexpr int gunner_reload_ticks = 80;
constexpr int lightning_ticks = 40;
constexpr int stomp_points = 200;
// An enemy that has fallen this many rows below the map is gone for good.
constexpr int rows_below_map = 5;

// What a cell is to an enemy: ground it may stand over at a ledge, a block,
// or neither.
enum class ground { other, open, solid };

// A one-way platform counts as solid here because enemies land on it; hit_block lets it through
// from below and from the sides.
ground ground_of(int8_t attribute)
{
    switch (attribute) {
    case attr_empty: case attr_item: case attr_front: case attr_water: case attr_waterfall:
        return ground::open;
    case attr_solid: case attr_hazard: case attr_ice: case attr_conveyor_right: case attr_conveyor_left:
    case attr_one_way:
        return ground::solid;
    default:
        return ground::other;
    }
}

int pixel_x(const enemy_record& e)
{
    return (int)(e.col * 32 + e.x_off);
}

int pixel_y(const enemy_record& e)
{
    return (int)(e.row * 32 + e.y_off);
}

int hero_pixel_x(const player_record& p)
{
    return (int)(p.col * 32 + p.x_off);
}

int hero_pixel_y(const player_record& p)
{
    return (int)(p.row * 32 + p.y_off);
}

// Spawns an effect at a pixel position (cell by integer division, the
// remainder as the offset); answers the slot or -1.
int spawn_at_pixel(game& g, int x, int y, effect_spawn s)
{
    // Pixel 70 becomes column 2 with offset 6. Division and remainder both round toward zero, so a
    // negative pixel such as -5 still adds up: column 0, offset -5.
    s.col = x / 32;
    s.row = y / 32;
    s.x_off = x % 32;
    s.y_off = y % 32;
    return spawn_effect(s, g.effects, g.sprite_bank);
}

struct contact_state {
    move_bits may = { true, true, true, true };
    bool turn = false;
};

// A ledge watcher looks at the leading cell below it: open there and solid
// under the cell next to it means it stands at a ledge. Walking right, the
// leading cell is the last column a box of its width can reach: a 32-pixel
// box reaches two columns, a 36-pixel box three.
void watch_ledge(const game& g, const enemy_record& e, const enemy_kind_record& k, const cell_list& down, int n,
                 contact_state& s)
{
    // A width of 32 gives 31 / 32 + 1 = 1 and a width of 36 gives 35 / 32 + 1 = 2; walking left,
    // the leading cell is index 0.
    int ledge = (k.width - 1) / 32 + 1;
    int leading = e.facing == facing_left ? 0 : ledge;
    if (n != leading) return;
    // The neighbour is index 1 for a leading cell 0 or 2, and index 0 for a leading cell 1.
    // Anything but open ground counts as support there; when it is open too, the enemy is taken to
    // be in the air and does not turn.
    int other = std::abs(1 - n);
    if (other < down.count && ground_of(attribute_of(g.tile_table, down.cell[other])) != ground::open) s.turn = true;
}

void hit_floor(enemy_record& e, const enemy_kind_record& k, const enemy_rules& r, int32_t floor_row, contact_state& s)
{
    int kh = k.height / 32;
    s.may.up = s.may.down = false;
    e.vy = 0;
    e.can_jump = -1;
    // Sets the bottom of the box on the floor's top edge: for height 40 and floor row 10, kh is 1,
    // so row 9 and offset -8 put the top at 280 and the bottom at 320.
    e.row = floor_row - kh;
    e.y_off = kh * 32 - k.height;
    if (r.bounces) {
        s.may = { false, false, false, false };
        e.vy = bounce_vy;
    }
}

void hit_wall(const game& g, enemy_record& e, const enemy_rules& r, int side, contact_state& s)
{
    if (r.wall == wall_rule::pass) return;
    if (side == side_left) s.may.left = false;
    else s.may.right = false;
    if (r.wall == wall_rule::turn) {
        s.turn = true;
    } else if (r.wall == wall_rule::stop) {
        e.vx = 0;
    } else {
        int ex = screen_x(e.col, e.x_off, g.camera), hx = screen_x(g.player.col, g.player.x_off, g.camera);
        bool hero_beyond = (side == side_right && ex < hx) || (side == side_left && ex > hx);
        if (!hero_beyond) {
            s.turn = true;
            return;
        }
        // Floors are handled before side walls, so hit_floor has already zeroed vy and set
        // can_jump for a standing enemy. Clearing can_jump allows one jump per landing.
        if (e.vy == 0 && e.can_jump != 0) {
            e.vy = jump_vy;
            e.can_jump = 0;
        }
        s.turn = false;
    }
}

void hit_block(const game& g, enemy_record& e, const enemy_kind_record& k, const enemy_rules& r, int side,
               int32_t block_row, int8_t attribute, contact_state& s)
{
    if (side == side_up) {
        if (attribute == attr_one_way || !r.solid_floors) return;
        s.may.up = false;
        e.vy = 0;
        e.y_off = 0;
    } else if (side == side_down) {
        if (r.solid_floors) hit_floor(e, k, r, block_row, s);
    } else if (attribute != attr_one_way) {
        hit_wall(g, e, r, side, s);
    }
}

// A turning enemy reverses and does not move sideways in this tick.
void turn_round(enemy_record& e, contact_state& s)
{
    // The block is set on the new direction because move_enemy tests the bit matching the sign of
    // vx after the reversal. With vx at 0 neither facing nor speed changes.
    if (e.vx < 0) {
        e.facing = facing_right;
        e.vx = -e.vx;
        s.may.right = false;
    } else if (e.vx > 0) {
        e.facing = facing_left;
        e.vx = -e.vx;
        s.may.left = false;
    }
}

}  // namespace

bool rects_overlap(int ax0, int ax1, int ay0, int ay1, int bx0, int bx1, int by0, int by1)
{
    return ax0 <= bx1 && bx0 <= ax1 && ay0 <= by1 && by0 <= ay1;
}

// A set bit means the way is free. The bits stay in the enemy until its next cell step, so
// jump_at_hero can read a cleared down bit as standing on a floor.
void pack_enemy_contact_bits(enemy_record& e, move_bits may)
{
    e.contact = (int8_t)((may.up ? 1 : 0) | (may.down ? 2 : 0) | (may.left ? 4 : 0) | (may.right ? 8 : 0));
}

move_bits unpack_enemy_contact_bits(const enemy_record& e)
{
    return { (e.contact & 1) != 0, (e.contact & 2) != 0, (e.contact & 4) != 0, (e.contact & 8) != 0 };
}

void probe_enemy(game& g, int slot)
{
    load_body(g.body, 1, slot, g.controls, g.player, g.enemies, g.enemy_kinds, g.effects);
    probe_cells(g.body, g.level_map, g.tile_table, g.contacts);
}

void enemy_cell_contacts(game& g, int slot)
{
    enemy_record& e = g.enemies[slot];
    const enemy_kind_record& k = g.enemy_kinds[e.kind];
    const enemy_rules& r = rules_of(e.kind);
    contact_state s;
    for (int side = side_up; side <= side_right; side++) {
        const cell_list& list = g.contacts.side[side];
        for (int n = 0; n < list.count; n++) {
            int8_t a = attribute_of(g.tile_table, list.cell[n]);
            ground kind_of_cell = ground_of(a);
            if (kind_of_cell == ground::open && side == side_down && r.watches_ledges) watch_ledge(g, e, k, list, n, s);
            else if (kind_of_cell == ground::solid) hit_block(g, e, k, r, side, list.row[n], a, s);
        }
    }
    // Done after the loop so that several wall cells cause one reversal; turning per cell would
    // flip the enemy back at the second.
    if (s.turn) turn_round(e, s);
    pack_enemy_contact_bits(e, s.may);
}

// Enemies far outside the view whose start cell is out of view too go back
// into their start cell, to be placed again when it comes into view.
static void remove_when_far(game& g, enemy_record& e)
{
    const camera_record& cam = g.camera;
    int w = view_w() / 32, h = view_h() / 32;
    // For a view 640 pixels wide, w is 20: with the camera at column 10 the enemy is near in
    // columns 5 to 35, its start cell in 8 to 31.
    bool near = e.col >= cam.col - 5 && e.col <= cam.col + w + 5 && e.row >= cam.row - 5 && e.row <= cam.row + h + 5;
    bool home_near = e.home_col >= cam.col - 2 && e.home_col <= cam.col + w + 1 && e.home_row >= cam.row - 2 &&
                     e.home_row <= cam.row + h + 1;
    if (e.row > g.level_map.height + rows_below_map) {
        e.active = 0;   // fallen out of the level: its start cell stays empty
    } else if (!near && !home_near) {
        e.active = 0;
        // Writing the kind's first sprite back makes this a start cell again, from which
        // place_enemy builds a fresh enemy with full hit points. Waiting until the start cell is
        // out of view keeps it from reappearing on screen.
        set_cell(g.level_map, e.home_col, e.home_row, g.tile_table.roles.enemy_first_sprite[e.kind]);
    }
}

void move_enemy(game& g, int slot)
{
    enemy_record& e = g.enemies[slot];
    move_bits may = unpack_enemy_contact_bits(e);
    // A blocked direction drops the step but leaves the velocity as it is, so an enemy resumes its
    // old pace once the way is free.
    double dx = (may.left && e.vx <= 0) || (may.right && e.vx >= 0) ? e.vx : 0.0;
    double dy = (may.up && e.vy <= 0) || (may.down && e.vy >= 0) ? e.vy : 0.0;
    e.x_off += dx;
    e.y_off += dy;
    wrap_cell_coords(e.col, e.row, e.x_off, e.y_off);
    remove_when_far(g, e);
}

static void dive_at_hero(enemy_record& e, int ex, int ey, int hx, int hy)
{
    if (e.vy != 0) return;
    int below = hy - ey;
    bool ahead = (e.vx > 0 && hx - ex >= 32 && hx - ex <= 96) || (e.vx < 0 && ex - hx >= 32 && ex - hx <= 96);
    if (below >= 32 && below <= 160 && ahead) {
        e.vy = dive_vy;
        e.attack_timer = ey;
    }
}

static void jump_at_hero(enemy_record& e, const player_record& p, int ex, int ey, int hx, int hy)
{
    int above = ey - hy;
    // hit_floor cleared the down bit in this tick's cell step. The hero's feet must be level with
    // the enemy's top or up to 128 pixels higher, nearly straight above.
    bool on_floor = !unpack_enemy_contact_bits(e).down;
    if (std::abs(ex - hx) <= 31 && above >= p.height && above <= p.height + 128 && on_floor) e.vy = jump_vy;
}

static void shoot_at_hero(game& g, enemy_record& e, const enemy_kind_record& k, int ex, int ey, int hx, int hy)
{
    if (e.attack_timer < gunner_reload_ticks) {
        e.attack_timer += 1;
        return;
    }
    const player_record& p = g.player;
    bool level = ey - hy > -32 && ey - hy < 32;
    bool in_front = (e.facing == facing_left && ex > hx + p.width) ||
                    (e.facing == facing_right && ex + k.width < hx + p.width);
    if (!level || !in_front) return;
    bool right = e.facing == facing_right;
    int32_t blast = g.tile_table.roles.blast;
    int x = right ? ex + k.width : ex - drawn_width(g.sprite_bank, blast);
    int shot = spawn_at_pixel(g, x, ey + 17,
                              { .sprite = blast, .frame_ticks = 5, .lifetime = -1, .frame_count = 2,
                                .param = e.facing, .vx = right ? blast_speed : -blast_speed, .vy = 0.0 });
    if (shot != -1) g.effects[shot].shooter = shooter_enemy;
    raise_cue(g, cue_enemy_shot);
    e.vx = right ? -recoil_vx : recoil_vx;
    e.attack_timer = 0;
}

// The storm cloud brakes over the hero and strikes every 40 ticks while it
// is above him; it always drifts after him.
static void strike_at_hero(game& g, enemy_record& e, const enemy_kind_record& k, int ex, int ey, int hx, int hy)
{
    if (hx - 32 < ex && ex < hx) {
        const double brake_limit = 0.15000000000000002;
        if (e.vx > brake_limit) e.vx -= 0.1;
        else if (e.vx < -brake_limit) e.vx += 0.1;
        else e.vx = 0;
        if (ey + k.height < hy) {
            if (e.attack_timer > 0) e.attack_timer -= 1;
            if (e.attack_timer <= 0) {
                int32_t bolt = g.tile_table.roles.lightning;
                int x = ex + k.width / 2 - drawn_width(g.sprite_bank, bolt) / 2, y = ey + k.height / 2;
                spawn_at_pixel(g, x, y, { .sprite = bolt, .frame_ticks = 10, .lifetime = -1, .frame_count = -1,
                                          .param = 0, .vx = 0.0, .vy = lightning_vy });
                raise_cue(g, cue_lightning);
                e.attack_timer = lightning_ticks;
            }
        }
    } else {
        e.attack_timer = 0;
    }
    if (ex > hx) e.vx = std::fmax(e.vx - 0.05, -k.speed);
    else if (ex < hx - 32) e.vx = std::fmin(e.vx + 0.05, k.speed);
}

// The ghost drifts off the left of the screen and comes back at the right,
// and falls off the bottom to come back at the top, while its start cell is
// in view; otherwise it goes back to its start cell.
static void wrap_round_screen(game& g, enemy_record& e, const enemy_kind_record& k)
{
    const camera_record& cam = g.camera;
    int w = view_w() / 32, h = view_h() / 32;
    bool home_in_view = e.home_col >= cam.col && e.home_col <= cam.col + w;
    if (e.col < cam.col - 2) {
        if (home_in_view) {
            e.col = cam.col + w;
            e.x_off = cam.x_off;
        } else {
            e.col = e.home_col;
            e.row = e.home_row;
        }
    }
    if (e.row > cam.row + h || e.row > g.level_map.height) {
        if (!home_in_view) {
            e.col = e.home_col;
            e.row = e.home_row;
        } else {
            e.row = cam.row;
            // Leaves a gap of two pixels above the view: a ghost 40 high starts 42 pixels over the
            // top edge and falls in.
            e.y_off = cam.y_off - k.height - 2;
        }
    }
}

void enemy_behaviour(game& g, int slot)
{
    enemy_record& e = g.enemies[slot];
    const enemy_kind_record& k = g.enemy_kinds[e.kind];
    const player_record& p = g.player;
    int ex = pixel_x(e), ey = pixel_y(e), hx = hero_pixel_x(p), hy = hero_pixel_y(p);
    switch (rules_of(e.kind).toward_hero) {
    case hero_rule::dive: dive_at_hero(e, ex, ey, hx, hy); break;
    case hero_rule::jump_at: jump_at_hero(e, p, ex, ey, hx, hy); break;
    case hero_rule::shoot: shoot_at_hero(g, e, k, ex, ey, hx, hy); break;
    case hero_rule::strike: strike_at_hero(g, e, k, ex, ey, hx, hy); break;
    case hero_rule::wrap: wrap_round_screen(g, e, k); break;
    case hero_rule::none: break;
    }
}

static void ride(player_record& p, enemy_record& e)
{
    p.vx = e.vx;
    p.anim_clock = 0;
    p.frame = p.facing == facing_left ? 1 : 8;
    p.vy = 0;
    p.on_ground = -1;
    p.falling = p.jumping = 0;
    // Ends a dive or climb, so the mount flies on level under him.
    e.vy = 0;
}

// The hero bounces off, the enemy loses a hit point, and every stomp before
// the hero lands again is worth 200 more than the one before.
static void stomp(game& g, int slot)
{
    player_record& p = g.player;
    enemy_record& e = g.enemies[slot];
    start_jump(p);
    e.hit_points -= 1;
    p.stomp_chain += 1;
    raise_cue(g, stomp_cue(p.stomp_chain));
    int points = stomp_points * p.stomp_chain;
    p.score += points;
    const role_slots& r = g.tile_table.roles;
    spawn_effect({ .col = p.col, .row = p.row, .x_off = p.x_off + p.width / 2, .y_off = p.y_off + p.height - 12,
                   .sprite = r.number_small_0, .frame_ticks = 10, .lifetime = 50, .frame_count = 1, .param = points },
                 g.effects, g.sprite_bank);
    spawn_effect({ .col = e.col, .row = e.row, .x_off = e.x_off, .y_off = e.y_off - 18, .sprite = r.smack,
                   .frame_ticks = 100, .lifetime = 7, .frame_count = 1, .param = -1 },
                 g.effects, g.sprite_bank);
    if (e.hit_points < 1) {
        raise_cue(g, defeat_cue(e.kind));
        kill_enemy(slot, g.enemies, g.enemy_kinds, g.effects, g.sprite_bank, p);
    }
    redraw_panel(g, panel_score);
}

void enemy_touches_player(game& g, int slot)
{
    enemy_record& e = g.enemies[slot];
    const enemy_kind_record& k = g.enemy_kinds[e.kind];
    const enemy_rules& r = rules_of(e.kind);
    player_record& p = g.player;
    int ex = pixel_x(e), ey = pixel_y(e);
    int x0 = (int)(p.col * 32 + p.x_off + p.vx), y0 = (int)(p.row * 32 + p.y_off + p.vy);
    if (!rects_overlap(x0, x0 + p.width - 1, y0, y0 + p.height - 1, ex, ex + k.width - 1, ey, ey + k.height - 1))
        return;
    int hx = hero_pixel_x(p), hy = hero_pixel_y(p);
    if (hy + p.height - 1 >= ey + 8 || p.vy <= -3.5) {
        if (r.hurts && p.invulnerable != -1)
            hurt_hero(g, hx < ex ? 1 : 2, k.contact_damage);
    } else if (r.on_top == top_rule::ride) {
        if (p.climbing != -1) ride(p, e);
    } else if (r.on_top == top_rule::stomp) {
        stomp(g, slot);
    }
}

void animate_enemy(enemy_record& e, const enemy_kind_record& k)
{
    const enemy_rules& r = rules_of(e.kind);
    if (r.pose == pose_rule::still) return;
    // Standing enemies have vy 0 here because hit_floor cleared it and enemy_forces adds gravity
    // after the animation.
    if (r.pose == pose_rule::jump_pose && e.vy != 0) {
        e.frame = 2;
        return;
    }
    if (r.pose == pose_rule::dive_pose) {
        if (e.vy > 0) {
            e.frame = 0;
            return;
        }
        if (e.vy < 0) e.anim_ticks += 1;
    }
    // The counter is a signed byte: kinds of more than ten frames play their
    // first ten.
    int n = k.frame_count < 1 ? 1 : k.frame_count > 10 ? 10 : k.frame_count;
    if (n == 3) n = 4;
    int ticks = e.anim_ticks + 1;
    // A picture lasts 6 ticks, so one cycle is 6 * n. Wrapping at 12 * n, two whole cycles, causes
    // no jump, and with n at most 10 the counter stays near 120 or below, inside the signed byte.
    e.frame = (int8_t)((ticks / 6) % n);
    while (ticks >= 12 * n) ticks -= 12 * n;
    e.anim_ticks = (int8_t)ticks;
    if (n == 4 && e.frame == 3) e.frame = 1;   // three-frame kinds play 0, 1, 2, 1
}

static void dive_decay(enemy_record& e)
{
    if (e.vy == 0) return;
    // From 2.0 the speed falls to zero in about 93 ticks, then grows upward until -2.0, so the
    // climb undoes the dive and brings the enemy back near its old height.
    e.vy -= 0.15 / 7;
    // An exact 0 would read as level flight and end the arc at its lowest point.
    if (e.vy == 0) e.vy = -0.01;
    if (e.vy <= -2.0) e.vy = 0;
}

static void walk_on(enemy_record& e, const enemy_kind_record& k)
{
    if (e.facing == facing_right && e.vx < k.speed) e.vx += 0.02;
    else if (e.facing == facing_left && e.vx > -k.speed) e.vx -= 0.02;
    e.vx = std::fmin(std::fmax(e.vx, -k.speed), k.speed);
}

// The jellyfish bobs by the sine of its column position, and is pushed back
// when it strays more than two rows from its start.
static void sine_path(const game& g, enemy_record& e)
{
    // The wave repeats after 256 pixels. The remainder is negative for a negative position, hence
    // the correction; 255 / 20 is 12, so the index stays within 0 to 12.
    int ex = pixel_x(e) % 256;
    if (ex < 0) ex += 256;
    e.vy = g.sin_table[ex / 20];
    if (e.row < e.home_row - 2) e.vy = 0.1;
    else if (e.row > e.home_row + 2) e.vy = -0.1;
}

void enemy_forces(game& g, int slot)
{
    enemy_record& e = g.enemies[slot];
    const enemy_rules& r = rules_of(e.kind);
    switch (r.drift) {
    case drift_rule::dive_decay: dive_decay(e); break;
    case drift_rule::walk: walk_on(e, g.enemy_kinds[e.kind]); break;
    case drift_rule::sine_path: sine_path(g, e); break;
    case drift_rule::none: break;
    }
    if (r.gravity) e.vy += gravity;
}

void update_enemies(game& g)
{
    for (int i = 0; i < enemy_slot_count; i++) {
        enemy_record& e = g.enemies[i];
        if (e.active == 0) continue;
        probe_enemy(g, i);
        enemy_cell_contacts(g, i);
        move_enemy(g, i);
        enemy_behaviour(g, i);
        enemy_touches_player(g, i);
        animate_enemy(e, g.enemy_kinds[e.kind]);
        enemy_forces(g, i);
    }
}
