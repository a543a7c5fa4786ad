#include "player/cell_step.h"

#include <allegro.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "effects/pool.h"
#include "effects/update.h"
#include "effects/weapons.h"
#include "level/camera.h"
#include "panel/panel.h"
#include "base/game.h"
#include "base/requests.h"
#include "level/level.h"

// A landing at least this fast (pixels a tick) is heard: a jump or a fall,
// not a step down.
constexpr double heard_landing_speed = 2.0;
// Drowning, the warning sounds again every this many points of health lost.
constexpr int out_of_air_every = 8;
// Touching lava or a live fence hurts every tick; the hurt is heard every
// this many ticks.
constexpr int burn_heard_every = 16;

// What the ceiling nudge lets the hero's head slip past.
static bool is_passable(int a)
{
    return a == attr_empty || a == attr_item || a == attr_front || a == attr_climbable;
}

static int attribute_of(const game& g, int32_t cell)
{
    return attribute_of(g.tile_table, cell);
}

static bool is_crate(const role_slots& r, int32_t cell)
{
    // Thirteen cell numbers in a row count as crates, from the role's own number up to 12 above
    // it.
    return cell >= r.crate && cell <= r.crate + 12;
}

static bool is_switch_block(const role_slots& r, int32_t cell)
{
    return cell >= r.switch_block_blue && cell <= r.switch_block_blue + 2;
}

// The callers pass a lifetime of seven frames times the ticks of one: 7 * 8 = 56 or 7 * 4 = 28.
static void splash_at(game& g, int32_t col, int32_t row, double x_off, double y_off, int ticks, int lifetime)
{
    spawn_effect({ .col = col, .row = row, .x_off = x_off, .y_off = y_off, .sprite = g.tile_table.roles.splash,
                   .frame_ticks = ticks, .lifetime = lifetime, .frame_count = 7 },
                 g.effects, g.sprite_bank);
}

static double toward_zero(double v, double step)
{
    // Takes the full step without stopping at 0, so v should be larger than step: 3.0 by 0.4 gives
    // 2.6, -3.0 gives -2.6. A v of 0 comes back as plus step.
    return v > 0 ? v - step : v + step;
}

// Feet on the floor: the box bottom sits exactly on the cell border below.
static double seated_y_off(int h)
{
    // The box stands in one cell of 32 or in two: height 30 gives 2, and height 50 gives 14, as 14
    // + 50 = 64. p.row is thus the row of the head.
    return h <= 32 ? 32 - h : 64 - h;
}

// ---- collecting -------------------------------------------------------------

static void cap_counters(player_record& p)
{
    if (p.score > p.max_score) p.score = p.max_score;
    if (p.health > p.max_health) p.health = p.max_health;
    if (p.lives > p.max_lives) p.lives = p.max_lives;
}

static void take_ammunition(player_record& p, int weapon)
{
    // A new kind of weapon drops the old one's ammunition: 20 bombs and then a gun leave 5. The
    // same kind adds up, 48 + 5 being cut to 50.
    if (p.weapon != weapon) p.ammo = 0;
    p.weapon = (int8_t)weapon;
    p.max_ammo = 50;
    p.ammo += 5;
    if (p.ammo > p.max_ammo) p.ammo = p.max_ammo;
}

// One to three bubbles rise from a collected air bubble; each stop test draws
// a new random number.
static void release_collected_bubbles(game& g, int32_t col, int32_t row)
{
    for (int i = 0;; i++) {
        // The first bubble is certain, as r is at least 1. The second needs a 2 or 3, the third a
        // fresh 3, and i = 3 always stops. That makes one bubble in about 3 of 9 cases, two in 4
        // and three in 2.
        int r = rand() % 3 + 1;
        if (i >= r) break;
        int e = spawn_air_bubble(g.sprite_bank, g.player, g.tile_table, g.effects);
        // When no effect could be made the attempt still counts, so the loop ends all the same.
        if (e == -1) continue;
        effect_record& b = g.effects[e];
        // spawn_air_bubble is given the hero, not the cell, so both place and starting place are
        // overwritten with the collected cell. The x offsets become -4, 6 and 16, the y offsets
        // 16, 20 and 16.
        b.col = b.start_col = col;
        b.row = b.start_row = row;
        b.x_off = b.start_x_off = 16 + 10 * i - 20;
        b.y_off = b.start_y_off = 16 + (i % 2 == 1 ? 4 : 0);
    }
}

// A checkpoint is emptied and asked to be saved with the hero and the map as
// they are now.
static void ask_for_checkpoint(game& g, int32_t col, int32_t row)
{
    set_cell(g.level_map, col, row, g.tile_table.roles.empty_space);
    show_kept_flag(col, row, g.tile_table.roles.checkpoint_kept, g.effects, g.sprite_bank);
    std::string image = map_image_bytes(g.level_map, g.enemies, g.enemy_kinds);
    request_record& r = raise_request(g, request_checkpoint);
    r.col = col;
    r.row = row;
    r.hero = g.player;
    r.map_image = new char[image.size()];
    std::memcpy(r.map_image, image.data(), image.size());
    r.map_image_size = (int32_t)image.size();
}

// The goal: the level is done, its points counted, and its summary asked for
// with the game's progress as it stands now.
void complete_level(game& g)
{
    player_record& p = g.player;
    p.level_done = -1;
    p.score_at_level_start = p.score - p.score_at_level_start;   // now the points of this level
    request_record& r = raise_request(g, request_summary);
    r.kills = p.kills;
    r.points = p.score_at_level_start;
    r.next_level = p.level + 1;
    r.lives = p.lives;
    r.score = p.score;
    p.health = 0;
    p.kills = 0;
    p.score_at_level_start = p.score;
}

void collect_cell(int32_t col, int32_t row, game& g)
{
    if (!in_map(g.level_map, col, row)) return;
    player_record& p = g.player;
    const role_slots& r = g.tile_table.roles;
    int32_t cell = g.level_map.rows[row][col];
    int32_t after = r.empty_space;
    if (cell == r.bananas || cell == r.apple_little || cell == r.grapes || cell == r.watermelon) {
        raise_cue(g, cue_fruit);
        p.score += 20;
        p.health += 4;
    } else if (cell == r.coffee) {
        raise_cue(g, cue_coffee);
        p.score += 100;
        p.health = p.max_health;
    } else if (cell == r.heart) {
        raise_cue(g, cue_heart);
        p.lives += 1;
    } else if (cell == r.air_bubble) {
        raise_cue(g, cue_air);
        p.oxygen = p.max_oxygen;
        release_collected_bubbles(g, col, row);
        after = r.water_middle;
    } else if (cell == r.key) {
        raise_cue(g, cue_key);
        if (p.keys < INT32_MAX) p.keys += 1;
        redraw_panel(g, panel_keys);
    } else if (cell == r.bomb_powerup || cell == r.gun) {
        raise_cue(g, cue_ammo);
        take_ammunition(p, cell == r.bomb_powerup ? 1 : 2);
        redraw_panel(g, panel_weapon_icon | panel_ammo_bar);
    } else if (cell == r.spear) {
        if (p.weapon == weapon_spear) return;
        raise_cue(g, cue_ammo);
        p.ammo = 1;
        p.weapon = weapon_spear;
        redraw_panel(g, panel_weapon_icon | panel_ammo_bar);
    } else if (cell == r.checkpoint) {
        ask_for_checkpoint(g, col, row);   // empties the cell before saving
        cap_counters(p);
        return;
    } else if (cell == r.antidote) {
        complete_level(g);
        return;
    } else {
        return;
    }
    set_cell(g.level_map, col, row, after);
    cap_counters(p);
}

// ---- cells covered ----------------------------------------------------------

// A solid cell the box has slid into pushes the hero back out sideways.
static void push_out_of_solid(player_record& p, int32_t entry_col)
{
    p.stomp_chain = 0;
    // A solid cell in the next column puts the right edge at 31, one pixel short of it: width 20
    // gives x_off 11. One in his own column moves him to the column after it. Only speed towards
    // the solid cell is stopped.
    if (entry_col == p.col + 1) {
        p.x_off = 31 - p.width;
        if (p.vx > 0) p.vx = 0;
    } else if (entry_col == p.col) {
        p.col += 1;
        p.x_off = 1.0;
        if (p.vx < 0) p.vx = 0;
    }
}

static void touch_climbable(player_record& p, int32_t entry_col)
{
    // Counts only in the hero's own column while x_off is 1 to 7, close to where a climber is
    // held.
    if (entry_col != p.col || p.x_off < 1.0 || p.x_off > 7.0) return;
    // at_climbable is cleared at the start of the step, so just the first such cell can grab him,
    // and not during the cooldown that landing sets.
    if (p.at_climbable != -1 && p.grab_cooldown == 0) {
        p.climbing = -1;
        p.x_off = 7.0;
        p.vx = 0;
    }
    // Set even when the cooldown forbids a grab; without it player_cell_step would end a climb
    // under way.
    p.at_climbable = -1;
}

static void touch_water(game& g, const cell_step_state& s, int32_t entry_col, int32_t entry_row)
{
    player_record& p = g.player;
    p.stomp_chain = 0;
    if (entry_row != p.row) return;
    if (!s.was_in_water) {
        splash_at(g, p.col, p.row, p.x_off - 11, p.y_off - 15, 8, 56);
        raise_cue(g, cue_splash_in);
        p.swim_angle = p.facing == facing_left ? 127 : 128;
        p.oxygen = p.max_oxygen;
        redraw_panel(g, panel_o2_icon | panel_o2_bar);
        int32_t beside = cell_at(g.level_map, g.tile_table, entry_col + 1, entry_row);
        if (p.swim_width > p.width && p.swim_width + p.x_off >= 32 && attribute_of(g, beside) != attr_water)
            p.x_off = 31 - p.swim_width;
        p.cartwheel = 0;
    }
    p.in_water = -1;
}

static void touch_hazard(game& g, int32_t cell)
{
    player_record& p = g.player;
    const role_slots& r = g.tile_table.roles;
    p.stomp_chain = 0;
    bool burns = cell == r.electricity_left || cell == r.electricity_right || cell == r.lava_1 || cell == r.lava_2 ||
                 cell == r.lava_3;
    if (cell == r.electricity_left || cell == r.electricity_right) p.health -= 3;
    if (cell == r.lava_1 || cell == r.lava_2 || cell == r.lava_3) p.health -= 10;
    // Burning goes on tick after tick; it is heard a few times a second.
    if (burns && g.tick_count % burn_heard_every == 0) raise_cue(g, cue_hurt);
}

// The spring direction of a cell (0 up, 1 down, 2 left, 3 right), -1 for none.
static int spring_direction(const role_slots& r, int32_t cell)
{
    // Each spring owns three cell numbers in a row. touch_spring sets the second, so a released
    // spring is still recognised and can fire again.
    const int32_t roles[4] = { r.spring_up, r.spring_down, r.spring_left, r.spring_right };
    for (int d = 0; d < 4; d++)
        if (cell >= roles[d] && cell <= roles[d] + 2) return d;
    return -1;
}

static bool spring_fires(const player_record& p, int d, int32_t entry_col, int32_t entry_row)
{
    // The limits ask for 18 pixels of depth with cells of 32: a bottom edge at 82 = 64 + 18, a
    // right edge at 50 = 32 + 18, a top or left edge at 14 = 32 - 18. For the up and left springs,
    // standing in the row above or in the spring's column is enough by itself.
    switch (d) {
    case 0: return p.y_off >= 82 - p.height || p.row == entry_row - 1;
    case 1: return p.y_off <= 14 && p.row <= entry_row;
    case 2: return p.x_off >= 50 - p.width || p.col == entry_col;
    default: return p.x_off <= 14 && p.col <= entry_col;
    }
}

// The first spring slot that is free or already holds this cell; -1 if none.
static int claim_spring_slot(const tile_table_record& t, int32_t col, int32_t row)
{
    for (int s = 0; s < spring_slot_count; s++)
        if (t.spring_active[s] == 0 || (t.spring_col[s] == col && t.spring_row[s] == row)) return s;
    return -1;
}

static void touch_spring(game& g, int32_t entry_col, int32_t entry_row, int32_t cell)
{
    player_record& p = g.player;
    tile_table_record& t = g.tile_table;
    int d = spring_direction(t.roles, cell);
    if (d < 0 || !spring_fires(p, d, entry_col, entry_row)) return;
    int s = claim_spring_slot(t, entry_col, entry_row);
    if (s < 0) return;
    t.spring_active[s] = -1;
    t.spring_dir[s] = d;
    t.spring_ticks[s] = 0;
    t.spring_col[s] = entry_col;
    t.spring_row[s] = entry_row;
    const int32_t roles[4] = { t.roles.spring_up, t.roles.spring_down, t.roles.spring_left, t.roles.spring_right };
    set_cell(g.level_map, entry_col, entry_row, roles[d] + 1);
    raise_cue(g, cue_spring);
    switch (d) {
    case 0: p.vy = -6.2; p.falling = 0; p.jumping = 0; break;
    case 1: p.vy = 6.2; p.falling = -1; p.jumping = 0; break;
    case 2: p.vx = -6.2; break;
    default: p.vx = 6.2; break;
    }
}

static void touch_waterfall(game& g, const cell_step_state& s)
{
    player_record& p = g.player;
    // Under water a waterfall has no effect, provided the water cell came earlier in the list.
    if (p.in_water == -1) return;
    p.in_waterfall = -1;
    if (!s.was_on_ground && g.tick_count % 10 == 0) splash_at(g, p.col, p.row, p.x_off - 11, p.y_off - 22, 4, 28);
}

// Sorts each overlapped cell by its attribute. It runs before the side cells, which rely on
// in_water as set here.
void touch_overlap_cells(game& g, cell_step_state& s)
{
    player_record& p = g.player;
    const cell_list& list = g.contacts.overlap;
    for (int i = 0; i < list.count; i++) {
        int32_t col = list.col[i], row = list.row[i], cell = list.cell[i];
        int a = attribute_of(g, cell);
        if (is_solid_ground(a)) {
            // A hero in the cannon may overlap solid cells; pushing him out would move him off the
            // barrel.
            if (p.in_cannon != -1) push_out_of_solid(p, col);
        } else if (a == attr_climbable) {
            touch_climbable(p, col);
        } else if (a == attr_item) {
            // Checkpoints are taken in touch_side_cells, on the way in.
            if (cell == g.tile_table.roles.checkpoint) continue;
            collect_cell(col, row, g);
            redraw_panel(g, panel_life_bar | panel_lives | panel_score);
            // The list still calls this cell an item although the map now holds water. Without
            // this call a swimmer might count as out of the water for one step and splash.
            if (cell == g.tile_table.roles.air_bubble) touch_water(g, s, col, row);
        } else if (a == attr_water) {
            touch_water(g, s, col, row);
        } else if (a == attr_hazard) {
            touch_hazard(g, cell);
        } else if (a == attr_spring) {
            touch_spring(g, col, row, cell);
        } else if (a == attr_waterfall) {
            touch_waterfall(g, s);
        }
    }
}

// ---- cells about to be entered ----------------------------------------------

// The messages of the talk block at (col, row) are asked to be shown.
static void ask_for_talk(game& g, int32_t col, int32_t row)
{
    request_record& r = raise_request(g, request_talk);
    r.col = col;
    r.row = row;
}

// Head against a ceiling: special blocks react, a corner nudges the hero
// aside, anything else stops him.
static void hit_ceiling(game& g, cell_step_state& s, int32_t col, int32_t row, int32_t cell)
{
    player_record& p = g.player;
    const role_slots& r = g.tile_table.roles;
    const cell_list& up = g.contacts.side[0];
    bool pair = up.count == 2;
    int a0 = pair ? attribute_of(g, up.cell[0]) : 0, a1 = pair ? attribute_of(g, up.cell[1]) : 0;
    bool special = true;
    if (is_switch_block(r, cell)) {
        raise_cue(g, cue_switch_block);
        hit_switch_block(g.level_map, g.tile_table, col, row, cell, g.bumped_block);
    } else if (is_crate(r, cell)) {
        raise_cue(g, cue_crate);
        break_crate(col, row, cell, g.level_map, g.tile_table, g.effects, g.sprite_bank);
    } else if (cell == r.talkblock) {
        ask_for_talk(g, col, row);
    }
    else special = false;

    bool nudge_left = !special && pair && g.controls.right != -1 && is_passable(a0) && !is_passable(a1);
    bool nudge_right = !special && pair && !nudge_left && g.controls.left != -1 && is_passable(a1) && !is_passable(a0);
    if (nudge_left || nudge_right) {
        p.x_off += nudge_left ? -1.0 : 1.0;
        if (nudge_left && p.vx > 0) p.vx = 0;
        if (nudge_right && p.vx < 0) p.vx = 0;
        s.may_up = 0;
        s.may_down = 0;
        p.vy -= 0.075;
    } else {
        p.vy = 0;
        p.y_off = 0;
        s.may_up = 0;
    }
    if (p.climbing == -1) p.anim_clock = 7.0;
}

static void land_on_floor(game& g, cell_step_state& s, int32_t col, int32_t row, int32_t cell, int a)
{
    player_record& p = g.player;
    if (p.vy < 0) return;
    p.on_ground = -1;
    p.jumping = p.falling = p.climbing = 0;
    p.stomp_chain = 0;
    p.grab_cooldown = 4;
    double landing = p.vy;
    if (landing > heard_landing_speed) raise_cue(g, cue_land);
    p.vy = 0;
    p.y_off = seated_y_off(p.in_water == -1 ? p.swim_height : p.height);
    s.may_down = 0;
    if (a == attr_ice) {
        p.on_ice = -1;
    } else if (p.cartwheel == 0) {
        if (p.vx > p.walk_speed) p.vx -= 0.1;
        if (p.vx < -p.walk_speed) p.vx += 0.1;
    }
    if (a == attr_conveyor_right) p.on_conveyor_right = -1;
    if (a == attr_conveyor_left) p.on_conveyor_left = -1;
    if (is_crate(g.tile_table.roles, cell) && landing > 1.5) {
        raise_cue(g, cue_crate);
        break_crate(col, row, cell, g.level_map, g.tile_table, g.effects, g.sprite_bank);
        p.vy = -3.2;
        p.jumping = -1;
    }
}

static void hit_wall(game& g, cell_step_state& s, int side, int32_t col, int32_t row, int32_t cell)
{
    player_record& p = g.player;
    (side == 2 ? s.may_left : s.may_right) = 0;
    double fast = p.walk_speed + 0.5;
    bool smash = is_crate(g.tile_table.roles, cell) && (side == 2 ? p.vx < -fast : p.vx > fast);
    if (smash) {
        raise_cue(g, cue_crate);
        break_crate(col, row, cell, g.level_map, g.tile_table, g.effects, g.sprite_bank);
        if (p.cartwheel == 0) p.vx = toward_zero(p.vx, 0.4);
    } else {
        p.cartwheel = 0;
        p.vx = 0;
        p.anim_clock = 0;
    }
}

static void touch_solid_side(game& g, cell_step_state& s, int side, int32_t col, int32_t row, int32_t cell, int a)
{
    // Sides are 0 up, 1 down, 2 left, 3 right. A one-way cell acts only as a floor.
    if (side == 0 && a != attr_one_way) hit_ceiling(g, s, col, row, cell);
    else if (side == 1) land_on_floor(g, s, col, row, cell, a);
    else if (side >= 2 && a != attr_one_way) hit_wall(g, s, side, col, row, cell);
}

static void enter_cannon(player_record& p, int32_t col, int32_t row)
{
    p.in_cannon = -1;
    p.cannon_angle = 0;
    p.cannon_col = col;
    p.cannon_row = row;
    // The hero is set in the row above the base at fixed offsets. in_cannon keeps
    // push_out_of_solid and a second entry away from him.
    p.col = col;
    p.row = row - 1;
    p.x_off = 9.0;
    p.y_off = 10.0;
}

// Returns a reference, so assigning 0 to the result closes that direction in s.
static int& side_flag(cell_step_state& s, int side)
{
    switch (side) {
    case 0: return s.may_up;
    case 1: return s.may_down;
    case 2: return s.may_left;
    default: return s.may_right;
    }
}

// Spikes are deadly from the side they point to and a block from the others.
// Answers true when the hero was killed.
static bool touch_spikes(game& g, cell_step_state& s, int side, int32_t cell)
{
    player_record& p = g.player;
    const role_slots& r = g.tile_table.roles;
    int deadly_side;
    // The deadly side is the one he moves to when meeting the tips: down onto spikes_up, up into
    // spikes_down, right into spikes_left, left into spikes_right.
    if (cell == r.spikes_up) deadly_side = 1;
    else if (cell == r.spikes_down) deadly_side = 0;
    else if (cell == r.spikes_left) deadly_side = 3;
    else if (cell == r.spikes_right) deadly_side = 2;
    else return false;
    if (side == deadly_side) {
        p.health = 0;
        return true;
    }
    side_flag(s, side) = 0;
    if (side == 0) {
        p.vy = 0;
        p.y_off = 0;
    } else if (side == 1) {
        p.vy = 0;
        // From above, spikes pointing elsewhere carry him like a floor.
        p.on_ground = -1;
        p.jumping = p.falling = 0;
        p.y_off = seated_y_off(p.height);
    } else {
        p.vx = 0;
    }
    p.anim_clock = 0;
    return false;
}

// Answers true when the hero was killed and the pass must end.
static bool touch_hazard_side(game& g, cell_step_state& s, int side, int32_t cell)
{
    player_record& p = g.player;
    p.stomp_chain = 0;
    if (cell == g.tile_table.roles.icicle) {
        if (side == 0 && p.invulnerable != -1) {
            hurt_hero(g, p.facing == facing_right ? facing_right : facing_left, 40);
        } else {
            side_flag(s, side) = 0;
            if (s.may_left == 0 || s.may_right == 0) p.cartwheel = 0;
            p.vx = 0;
            p.anim_clock = 0;
        }
    }
    return touch_spikes(g, s, side, cell);
}

// Running fast over a water surface skips the hero off it.
static void skim_water(game& g, int32_t col, int32_t row)
{
    player_record& p = g.player;
    const role_slots& r = g.tile_table.roles;
    if (p.cartwheel != 0) return;
    double fast = p.walk_speed + 0.5;
    if (!(p.vx > fast || p.vx < -fast)) return;
    int32_t above = cell_at(g.level_map, g.tile_table, col, row - 1);
    if (above == r.water || above == r.water_middle || p.vy < 0) return;
    splash_at(g, col, row, 0.0, 7 - drawn_height(g.sprite_bank, r.splash), 8, 56);
    raise_cue(g, cue_splash_out);
    p.vx = toward_zero(p.vx, 0.8);
    p.vy = -2.0;
    p.jumping = -1;
    p.falling = 0;
}

void touch_side_cells(game& g, cell_step_state& s)
{
    player_record& p = g.player;
    const role_slots& r = g.tile_table.roles;
    for (int side = 0; side < 4; side++) {
        const cell_list& list = g.contacts.side[side];
        for (int i = 0; i < list.count; i++) {
            int32_t col = list.col[i], row = list.row[i], cell = list.cell[i];
            int a = attribute_of(g, cell);
            if (is_solid_ground(a) || a == attr_one_way) {
                touch_solid_side(g, s, side, col, row, cell, a);
            } else if (a == attr_item) {
                if (cell == r.checkpoint) collect_cell(col, row, g);
            } else if (a == attr_spring) {
                if (cell == r.cannon_base && p.in_cannon != -1) {
                    raise_cue(g, cue_cannon_enter);
                    enter_cannon(p, col, row);
                }
            } else if (a == attr_hazard) {
                if (touch_hazard_side(g, s, side, cell)) return;
            } else if (a == attr_water) {
                if (side == 1) skim_water(g, col, row);
            }
        }
    }
}

// ---- the step -----------------------------------------------------------------

static void leave_or_stay_in_water(game& g, const cell_step_state& s)
{
    player_record& p = g.player;
    if (!s.was_in_water) return;
    if (p.in_water != -1) {
        if (g.controls.up == -1) {
            p.vy = -3.0;
            p.jumping = 0;
            p.facing = facing_right;
        }
        splash_at(g, p.col, p.row, p.x_off - 11, p.y_off - 12, 8, 56);
        raise_cue(g, cue_splash_out);
        redraw_panel(g, p.weapon != weapon_none ? panel_second_row | panel_ammo_bar | panel_weapon_icon : panel_second_row);
    } else if (g.tile_table.tile_clock % 7 == 0) {
        if (p.oxygen != 0) p.oxygen -= 1;
        else p.health -= 1;
        // A warning as the air runs low, again when it is gone, and on as
        // the hero drowns.
        if (p.oxygen == p.max_oxygen / 4 || (p.oxygen == 0 && p.health % out_of_air_every == 0))
            raise_cue(g, cue_out_of_air);
        redraw_panel(g, panel_life_bar | panel_o2_bar);
    }
}

void player_cell_step(game& g)
{
    player_record& p = g.player;
    if (p.vy >= 0) p.jumping = 0;
    p.falling = p.vy > 0 ? -1 : 0;
    cell_step_state s{};
    // Has to be read before the flags are cleared below; these two are the only memory of the step
    // before.
    s.was_in_water = p.in_water == -1;
    s.was_on_ground = p.on_ground == -1;
    p.on_ground = p.on_ice = p.in_water = p.in_waterfall = p.at_climbable = 0;
    p.on_conveyor_left = p.on_conveyor_right = 0;
    // All four directions start open, and the cells met close them.
    s.may_up = s.may_down = s.may_left = s.may_right = -1;
    // Overlaps go first because landing needs in_water to choose the height. Water comes last, as
    // it compares in_water with the state before the step.
    touch_overlap_cells(g, s);
    touch_side_cells(g, s);
    leave_or_stay_in_water(g, s);
    // No climbable cell within reach in this step ends the climb.
    if (p.at_climbable != -1) p.climbing = 0;
    // A hero more than five rows below the map's height has fallen out of it and dies.
    if (p.row > g.level_map.height + 5) p.health = 0;
    // Done last, so that the packed bits show the directions as every cell has left them.
    pack_contact_bits(p, s.may_up, s.may_down, s.may_left, s.may_right);
}
