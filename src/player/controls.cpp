#include "player/controls.h"

#include <cmath>

#include "base/game.h"
#include "effects/pool.h"
#include "effects/projectiles.h"
#include "level/camera.h"
#include "level/doors.h"
#include "player/movement.h"

static const double pi = 3.141592654;

// The steering tables: where one step toward each target goes +1 and -1.
const steer_rule cannon_up = { { { 129, 255 }, { 1, 0 } }, { { 1, 128 }, { 1, 0 } } };
const steer_rule cannon_down_on_ground = { { { 0, 63 }, { 1, 0 } }, { { 193, 255 }, { 1, 0 } } };
const steer_rule cannon_down_in_air = { { { 0, 127 }, { 1, 0 } }, { { 129, 255 }, { 1, 0 } } };
const steer_rule cannon_right = { { { 0, 63 }, { 192, 255 } }, { { 65, 191 }, { 1, 0 } } };
const steer_rule cannon_left = { { { 65, 191 }, { 1, 0 } }, { { 0, 64 }, { 193, 255 } } };
const steer_rule swim_up = { { { 0, 127 }, { 1, 0 } }, { { 129, 255 }, { 1, 0 } } };
const steer_rule swim_down = { { { 128, 255 }, { 1, 0 } }, { { 1, 127 }, { 1, 0 } } };
const steer_rule swim_right = { { { 64, 191 }, { 1, 0 } }, { { 0, 63 }, { 193, 255 } } };
const steer_rule swim_left = { { { 0, 63 }, { 192, 255 } }, { { 65, 191 }, { 1, 0 } } };

static bool in_range(int a, angle_range r)
{
    return a >= r.lo && a <= r.hi;
}

int steer_angle(int a, const steer_rule& rule)
{
    if (in_range(a, rule.plus[0]) || in_range(a, rule.plus[1])) return a + 1;
    if (in_range(a, rule.minus[0]) || in_range(a, rule.minus[1])) return a - 1;
    return a;
}

// The swimming strokes advance the animation at most once a tick.
static void swim_stroke_clock(player_record& p, bool& advanced)
{
    if (advanced) return;
    p.anim_clock += 1.0;
    advanced = true;
}

static int step_toward(int a, int target)
{
    return a < target ? a + 1 : a > target ? a - 1 : a;
}

static void steer_swim_diagonal(player_record& p, const controls_record& c)
{
    if (p.in_water != -1) return;
    if (c.up == -1 && c.left == -1) p.swim_angle = step_toward(p.swim_angle, 96);
    else if (c.up == -1 && c.right == -1) p.swim_angle = step_toward(p.swim_angle, 160);
    else if (c.down == -1 && c.left == -1) p.swim_angle = step_toward(p.swim_angle, 32);
    else if (c.down == -1 && c.right == -1) p.swim_angle = step_toward(p.swim_angle, 224);
}

static void grab_climbable(player_record& p, double vy)
{
    if (p.climbing != -1) {
        p.climbing = -1;
        p.x_off = 7.0;
        p.vx = 0.0;
    }
    p.vy = vy;
    p.anim_clock += 1.0;
}

static bool ground_two_rows_below(const game& g)
{
    const player_record& p = g.player;
    int32_t cell = cell_at(g.level_map, g.tile_table, p.col, p.row + 2);
    return cell >= 0 && cell < sprite_slots && g.tile_table.attribute[cell] != 0;
}

static void read_vertical(game& g, bool& advanced)
{
    player_record& p = g.player;
    controls_record& c = g.controls;
    bool may_climb = p.at_climbable == -1 && (c.jump_latch == 0 || p.vy >= 0);
    if (holds(g.input, hold_up)) {
        c.up = -1;
        if (p.in_cannon == -1) {
            p.cannon_angle = steer_angle(p.cannon_angle, cannon_up);
        } else if (p.in_water == -1) {
            if (p.vy > -p.swim_speed_y) p.vy -= 0.1;
            p.swim_angle = steer_angle(p.swim_angle, swim_up);
            swim_stroke_clock(p, advanced);
        } else if (may_climb) {
            grab_climbable(p, -1.5);
        } else {
            ask_for_door(g);
        }
    } else if (holds(g.input, hold_down)) {
        if (p.in_cannon == -1) {
            const steer_rule& rule = ground_two_rows_below(g) ? cannon_down_on_ground : cannon_down_in_air;
            p.cannon_angle = steer_angle(p.cannon_angle, rule);
        } else if (p.in_water == -1) {
            if (p.vy < p.swim_speed_y) p.vy += 0.1;
            p.swim_angle = steer_angle(p.swim_angle, swim_down);
            swim_stroke_clock(p, advanced);
        } else if (may_climb && p.on_ground != -1) {
            grab_climbable(p, 1.5);
        }
        c.down = -1;
    } else {
        c.up = 0;
        c.down = 0;
    }
}

// dir is +1 for right and -1 for left.
static void accelerate_sideways(player_record& p, int dir, bool& advanced)
{
    if (p.in_cannon == -1) {
        p.cannon_angle = steer_angle(p.cannon_angle, dir > 0 ? cannon_right : cannon_left);
    } else if (p.on_ice == -1) {
        if (dir * p.vx < p.walk_speed) p.vx += dir * 0.025;
    } else if (p.in_water == -1) {
        if (dir * p.vx < p.swim_speed_x) p.vx += dir * 0.1;
        p.swim_angle = steer_angle(p.swim_angle, dir > 0 ? swim_right : swim_left);
        swim_stroke_clock(p, advanced);
    } else if (dir * p.vx < p.walk_speed) {
        // Twenty steps of 0.1 add up to a hair above 2.0 in doubles, and the
        // floor would then trim the hero back by 0.1 every tick: a step never
        // carries him past his walking speed.
        p.vx += dir * 0.1;
        if (dir * p.vx > p.walk_speed) p.vx = dir * p.walk_speed;
    } else if (dir * p.vx < p.walk_speed + 0.2) {
        p.vx = dir * p.walk_speed;
    }
}

static void read_horizontal(game& g, bool& advanced)
{
    player_record& p = g.player;
    controls_record& c = g.controls;
    int dir = 0;
    if (holds(g.input, hold_right)) {
        dir = 1;
        p.facing = facing_right;
        c.right = -1;
    } else if (holds(g.input, hold_left)) {
        dir = -1;
        p.facing = facing_left;
        c.left = -1;
    }
    if (dir == 0) {
        if (p.idle_ticks < 1000) p.idle_ticks += 1;
        c.left = 0;
        c.right = 0;
        return;
    }
    p.idle_ticks = 0;
    if (p.climbing != -1) accelerate_sideways(p, dir, advanced);
}

static int32_t wrap_angle(int32_t a)
{
    if (a > 255) return a - 256;
    if (a < 0) return a + 256;
    return a;
}

// Fired from the cannon: seven pixels a tick the way the barrel points.
static void cannon_shot(game& g)
{
    player_record& p = g.player;
    raise_cue(g, cue_cannon_fire);
    p.in_cannon = 0;
    double d = p.cannon_angle - 64;
    p.vx = 7 * std::cos(d * pi / 128);
    p.vy = 7 * std::sin(d * pi / 128);
    if (ground_two_rows_below(g)) p.y_off = 64 - p.height;
    p.facing = (p.vx < 0 && p.cannon_angle != 0) ? facing_left : facing_right;
    spawn_effect({ .col = p.cannon_col, .row = p.cannon_row, .x_off = 0.0, .y_off = -36.0,
                   .sprite = g.tile_table.roles.smack + 1, .frame_ticks = -1, .lifetime = 10, .frame_count = -1,
                   .param = p.cannon_angle },
                 g.effects, g.sprite_bank);
    p.grab_cooldown = 100;
    p.jumping = 0;
}

static void read_jump(game& g)
{
    player_record& p = g.player;
    if (!pressed_once(holds(g.input, hold_jump), g.controls.jump_latch)) return;
    if (p.in_cannon == -1) {
        cannon_shot(g);
    } else if (p.climbing == -1 ||
               (p.jumping != -1 && p.falling != -1 && p.in_water != -1 && p.vy >= 0)) {
        start_jump(p);
        raise_cue(g, cue_jump);
        p.grab_cooldown = 20;
    }
}

static void read_fire(game& g)
{
    const player_record& p = g.player;
    if (!pressed_once(holds(g.input, hold_fire), g.controls.fire_latch)) return;
    if (p.in_water != -1 && p.in_cannon != -1 && p.weapon >= weapon_bomb && p.weapon <= weapon_spear) fire_weapon(g);
}

static void read_cartwheel(game& g)
{
    player_record& p = g.player;
    if (!pressed_once(holds(g.input, hold_cartwheel), g.controls.cartwheel_latch)) return;
    bool fast_right = p.facing == facing_right && p.vx >= p.walk_speed - 0.5;
    bool fast_left = p.facing == facing_left && p.vx <= -p.walk_speed + 0.5;
    if (p.on_ground == -1 && p.weapon != weapon_gun && p.weapon != weapon_spear && (fast_right || fast_left)) {
        p.cartwheel = 1;
        p.vx = p.facing == facing_right ? 3.0 : -3.0;
    }
}

controls_step read_controls_to_door(game& g)
{
    player_record& p = g.player;
    controls_step step{};
    steer_swim_diagonal(p, g.controls);
    if (p.cartwheel > 0) {
        step.cartwheeling = true;
        return step;
    }
    read_vertical(g, step.advanced);
    return step;
}

void read_controls_after_door(game& g, controls_step& step)
{
    player_record& p = g.player;
    if (step.cartwheeling) return;
    read_horizontal(g, step.advanced);
    if (g.controls.up == 0 && p.facing == facing_back && p.saved_facing != 0) p.facing = p.saved_facing;
    p.swim_angle = wrap_angle(p.swim_angle);
    p.cannon_angle = wrap_angle(p.cannon_angle);
    read_jump(g);
    read_fire(g);
    read_cartwheel(g);
}
