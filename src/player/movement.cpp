#include "player/movement.h"

#include <cmath>

#include "effects/pool.h"
#include "level/camera.h"
#include "base/game.h"
#include "base/view.h"

// The drag and friction constants are single-precision values used in double
// arithmetic; everything else is double.
static const double water_drag = (double)0.01f;
static const double ground_friction = (double)0.2f;

static int camera_x(const camera_record& c)
{
    return c.col * 32 + (int)std::floor(c.x_off);
}

static int camera_y(const camera_record& c)
{
    return c.row * 32 + (int)std::floor(c.y_off);
}

// The camera follows when the hero's box comes closer to a window edge than
// its scroll margin (the box is the land box, also in water).
static void scroll_sideways(game& g)
{
    const player_record& p = g.player;
    camera_record& cam = g.camera;
    int left = p.col * 32 + (int)std::floor(p.x_off);
    int beyond = left + p.width - (camera_x(cam) + view_w() - cam.margin_right);
    if (beyond > 0) scroll_camera(cam, g.level_map, beyond, 0);
    // The camera's place is read again here, so this test takes in a scroll made just above.
    int before = left - (camera_x(cam) + cam.margin_left);
    if (before < 0) scroll_camera(cam, g.level_map, before, 0);
}

static void scroll_vertically(game& g)
{
    const player_record& p = g.player;
    camera_record& cam = g.camera;
    int top = p.row * 32 + (int)std::floor(p.y_off);
    int beyond = top + p.height - (camera_y(cam) + view_h() - cam.margin_bottom);
    if (beyond > 0) scroll_camera(cam, g.level_map, 0, beyond);
    int before = top - (camera_y(cam) + cam.margin_top);
    if (before < 0) scroll_camera(cam, g.level_map, 0, before);
}

void move_player(game& g)
{
    player_record& p = g.player;
    move_bits may = unpack_contact_bits(p);
    // Zero speed passes when either side is open, which lets a conveyor carry a hero who stands
    // still. The conveyor shifts only the offset; vx stays his own speed.
    if ((may.left && p.vx <= 0) || (may.right && p.vx >= 0)) {
        p.x_off += p.vx;
        if (p.on_conveyor_right == -1) p.x_off += 1.0;
        else if (p.on_conveyor_left == -1) p.x_off -= 1.0;
        scroll_sideways(g);
        drop_icicles_ahead(g);
    }
    if ((may.up && p.vy <= 0) || (may.down && p.vy >= 0)) {
        p.y_off += p.vy;
        if (p.in_waterfall == -1) p.vy += 0.1;
        scroll_vertically(g);
    }
    // Until here an offset may lie outside its cell. The scrolling does not mind, since col * 32
    // plus the offset is the same pixel before and after the wrap.
    wrap_cell_coords(p.col, p.row, p.x_off, p.y_off);
}

void drop_icicles_ahead(game& g)
{
    player_record& p = g.player;
    const role_slots& r = g.tile_table.roles;
    if (p.vx == 0) return;
    int32_t col = p.vx > 0 ? p.col + 3 : p.col - 3;
    if (col == -1) return;
    for (int32_t row = p.row - 1; row >= p.row - 9; row--) {
        if (cell_at(g.level_map, g.tile_table, col, row) != r.icicle) continue;
        if (!in_map(g.level_map, col, row)) continue;
        set_cell(g.level_map, col, row, r.empty_space);
        raise_cue(g, cue_icicle);
        spawn_effect({ .col = col, .row = row, .x_off = 0.0, .y_off = 8.0, .sprite = r.icicle_falling,
                       .frame_ticks = 10, .lifetime = -1, .frame_count = -1 },
                     g.effects, g.sprite_bank);
    }
}

// Land poses over the walking frame: idle, in the air, rising, throwing, then
// the right-facing run, and the turn to the front after a long rest.
static void choose_land_pose(player_record& p)
{
    // Later lines override earlier ones, so their order is the priority. Facing right then adds 7
    // to the pose that won: throwing, 7, becomes 14, the highest frame draw_player accepts.
    if (p.idle_ticks > 1) p.frame = 1;
    if (p.on_ground != -1) p.frame = 3;
    if (p.vy < 0) p.frame = p.weapon == weapon_gun ? 3 : 6;
    if (p.fire_pose_ticks > 0 && p.vy >= 0 && (p.last_fired == 1 || p.last_fired == 3)) p.frame = 7;
    if (p.facing == facing_right) p.frame += 7;
    if (p.idle_ticks >= 1000) {
        if (p.vx == 0 && p.vy >= 0 && p.vy < 1.0) {
            p.frame = 0;
            p.saved_facing = (p.facing == facing_front || p.facing == facing_back) ? facing_right : p.facing;
            p.facing = facing_front;
        } else {
            p.idle_ticks = 0;
        }
    }
}

static void run_timers(player_record& p)
{
    static const int8_t climbing_frames[4] = { 0, 1, 2, 1 };
    if (p.fire_pose_ticks > 0) p.fire_pose_ticks -= 1;
    if (p.climbing == -1) {
        if (p.anim_clock >= 28.0) p.anim_clock = 0;
        // Each climbing picture lasts 7 clock units: a clock of 15 gives k = 2 and frame 2,
        // replacing what animate_player chose.
        int k = (int)(p.anim_clock / 7);
        p.frame = k >= 0 && k < 4 ? climbing_frames[k] : 0;
    }
    if (p.invulnerable == -1) {
        p.invulnerable_ticks -= 1;
        if (p.invulnerable_ticks <= 0) p.invulnerable = 0;
    }
}

void animate_player(player_record& p)
{
    static const int8_t swim_frames[7] = { 0, 1, 2, 3, 4, 3, 2 };
    static const int8_t walk_frames[7] = { 1, 2, 3, 2, 1, 4, 5 };
    if (p.cartwheel > 0) {
        // The count is also the angle draw_player turns the hero by. From 1 it reaches 253 in 63
        // ticks, and the next step ends the cartwheel.
        p.cartwheel += 4;
        if (p.cartwheel >= 255) p.cartwheel = 0;
    } else if (p.facing == facing_back) {
        p.frame = -1;
    } else if (p.facing == facing_front) {
        p.frame = 0;
    } else {
        p.anim_clock += p.on_ice == -1 ? 2.0 : std::fabs(p.vx);
        int t = (int)p.anim_clock;
        bool swimming = p.in_water == -1;
        int k = swimming ? t / 30 : t / 15;
        if (swimming) p.frame = k >= 0 && k < 7 ? swim_frames[k] : 1;
        else p.frame = k >= 0 && k < 7 ? walk_frames[k] : 4;
        while (p.anim_clock >= 120) p.anim_clock -= 120;
        if (!swimming) choose_land_pose(p);
    }
    run_timers(p);
}

// 0.01 toward zero, and zero once within it.
static double drag(double v)
{
    if (v >= water_drag) return v - water_drag;
    if (v <= -water_drag) return v + water_drag;
    return 0;
}

static void apply_water_forces(player_record& p, const controls_record& c)
{
    bool stroke_x = (c.left == -1 && p.vx > -p.swim_speed_x) || (c.right == -1 && p.vx < p.swim_speed_x);
    if (!stroke_x) p.vx = drag(p.vx);
    bool stroke_y = (c.up == -1 && p.vy > -p.swim_speed_y) || (c.down == -1 && p.vy < p.swim_speed_y);
    if (!stroke_y) {
        double limit = 2 * p.swim_speed_y;
        if (p.vy > limit) p.vy = limit;
        // Example with a swim speed of 1 and no stroke: a fall at 5 is cut to 2, drag makes it
        // 1.99, and the excess brake below 1.95.
        if (p.vy < -limit) p.vy = -limit;
        p.vy = drag(p.vy);
    }
    if (p.vy > p.swim_speed_y) p.vy -= 0.04;
    if (p.vy < -p.swim_speed_y) p.vy += 0.04;
}

void apply_player_forces(player_record& p, const controls_record& controls, bool jump_held)
{
    bool swimming = p.in_water == -1;
    if (swimming) {
        apply_water_forces(p, controls);
    } else if (controls.left != -1 && controls.right != -1 && p.on_ice != -1) {
        // In the air f is 0, so sideways speed is kept. On the ground a vx of 2 is gone after ten
        // ticks, the last remainder being set to zero rather than reversed.
        double f = p.on_ground == -1 ? ground_friction : 0.0;
        if (p.vx >= f) p.vx -= f;
        else if (p.vx <= -f) p.vx += f;
        else p.vx = 0;
    }
    if (!swimming) p.vy += 0.075;
    if (p.climbing == -1) p.vy = 0;
    // Letting go of the jump control triples the pull, from 0.075 to 0.225 a tick, so a short
    // press gives a low jump. Launches faster than -4 are not cut.
    if (p.jumping == -1 && p.vy >= -4.0 && !swimming && !jump_held) p.vy += 0.15;
    // Set after friction, so the cartwheel keeps its full speed.
    if (p.cartwheel > 0) p.vx = p.facing == facing_left ? -3.0 : 3.0;
}

void start_jump(player_record& p)
{
    p.vy = -4.0;
    p.jumping = -1;
    // While climbing is set, apply_player_forces would zero the jump's speed.
    p.climbing = 0;
    if (p.facing == facing_front || p.facing == facing_back) p.facing = p.saved_facing != 0 ? p.saved_facing : facing_right;
}

void update_player(game& g)
{
    if (cannon_camera_step(g.level_map, g.player, g.camera) == 0) return;
    move_player(g);
    animate_player(g.player);
    apply_player_forces(g.player, g.controls, holds(g.input, hold_jump));
}
