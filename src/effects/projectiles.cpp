#include "effects/projectiles.h"

#include <cmath>
#include <cstdlib>

#include "effects/pool.h"
#include "effects/update.h"
#include "effects/weapons.h"
#include "level/camera.h"
#include "panel/panel.h"
#include "player/probe.h"
#include "base/game.h"

namespace {

const double pi = 3.141592654;

constexpr double bomb_speed = 2.5;
constexpr double shot_speed = 4.0;
constexpr double gun_recoil = 1.0;
constexpr int fire_pose_length = 15;
// A thrown bomb only hurts the hero once it has been clear of him this long.
constexpr int bomb_clear_ticks = 20;
constexpr int bomb_damage = 30;
constexpr int lightning_damage = 40;
constexpr int blast_damage = 20;

bool is_crate(int32_t cell, const role_slots& r)
{
    return cell >= r.crate && cell <= r.crate + 12;
}

bool is_switch_block(int32_t cell, const role_slots& r)
{
    return cell >= r.switch_block_blue && cell <= r.switch_block_blue + 2;
}

int spawn_at(game& g, int32_t col, int32_t row, double x_off, double y_off, int32_t sprite, int ticks, int life,
             int frames, int param)
{
    return spawn_effect({ .col = col, .row = row, .x_off = x_off, .y_off = y_off, .sprite = sprite,
                          .frame_ticks = ticks, .lifetime = life, .frame_count = frames, .param = param },
                        g.effects, g.sprite_bank);
}

void flash(game& g, const effect_record& e, double dx, double dy, int life)
{
    spawn_at(g, e.col, e.row, e.x_off + dx, e.y_off + dy, g.tile_table.roles.smack, 100, life, 1, -1);
}

// ---- firing ----

// Where a thrown or fired weapon leaves the hero's hand.
struct launch {
    double x_off, y_off;
    double vx, vy;
};

// Angles run 256 steps to the circle, with 64 level to the right and 0 straight up, since y grows
// downwards. For a throw_angle of 40, Up gives 25, about 55 degrees above level, with a speed of
// about (1.44, -2.04); without Up it gives 60, under 6 degrees above level.
launch throw_bomb(const game& g)
{
    const player_record& p = g.player;
    int a = g.controls.up == -1 ? p.throw_angle - 15 : p.throw_angle + 20;
    launch l = { p.x_off, p.y_off - 5.0, std::cos((a - 64) * pi / 128) * bomb_speed,
                 std::sin((a - 64) * pi / 128) * bomb_speed };
    // The throw is mirrored before the hero's own speed is added, because that speed already
    // carries its sign.
    if (p.facing == facing_left) l.vx = -l.vx;
    l.vx += p.on_ice == -1 ? p.vx : p.vx / 3.0;
    l.vy += p.vy / 3.0;
    if (p.facing == facing_right) l.x_off += p.width;
    else if (p.facing == facing_left) l.x_off -= rle_width(g.sprite_bank, g.tile_table.roles.bomb);
    return l;
}

launch fire_gun(const game& g)
{
    const player_record& p = g.player;
    launch l = { p.x_off, p.y_off + 2.0, p.facing == facing_left ? -shot_speed : shot_speed, 0.0 };
    // To the left the start moves back by the blast's width less 4, so the blast overlaps the
    // hero's box by 4 pixels.
    if (p.facing == facing_right) l.x_off += p.width;
    else if (p.facing == facing_left) l.x_off -= drawn_width(g.sprite_bank, g.tile_table.roles.blast) - 4;
    return l;
}

launch throw_spear(const game& g)
{
    const player_record& p = g.player;
    launch l = { p.x_off, p.y_off + 20.0, p.facing == facing_left ? -shot_speed : shot_speed, p.vy / 2.0 - 0.5 };
    if (p.facing == facing_right) l.x_off -= 15.0;
    else if (p.facing == facing_left) l.x_off -= 2.0;
    return l;
}

int spawn_launched(game& g, const launch& l, int32_t sprite, int ticks, int frames, int param)
{
    const player_record& p = g.player;
    int32_t col = p.col, row = p.row;
    double x = l.x_off, y = l.y_off;
    // The launch offsets are relative to the hero's cell and can lie outside it, so cell and
    // offset are brought back into line before the effect is stored.
    wrap_cell_coords(col, row, x, y);
    return spawn_effect({ .col = col, .row = row, .x_off = x, .y_off = y, .sprite = sprite, .frame_ticks = ticks,
                          .lifetime = -1, .frame_count = frames, .param = param, .vx = l.vx, .vy = l.vy },
                        g.effects, g.sprite_bank);
}

void use_ammunition(game& g)
{
    player_record& p = g.player;
    p.ammo -= 1;
    if (p.ammo <= 0) {
        p.weapon = weapon_none;
        redraw_panel(g, panel_second_row);
    } else {
        redraw_panel(g, panel_ammo_bar);
    }
}

// A projectile always leaves faster than the hero runs.
void outrun_hero(effect_record& shot, const player_record& p)
{
    // A steep bomb of 1.44 thrown by a hero running right at 3.0 gets a third of his speed, making
    // 2.44, and is raised here to 3.1.
    if (p.facing == facing_right && p.vx + 0.1 > shot.vx) shot.vx = p.vx + 0.1;
    else if (p.facing == facing_left && p.vx - 0.1 < shot.vx) shot.vx = p.vx - 0.1;
}

// ---- flying ----

// The projectile as it flies this tick. Once it is freed its slot may be
// taken at once by what it leaves behind (an explosion, a flash, a plank),
// so the rest of the tick goes on with this copy and writes it back only
// while the projectile lives.
struct flight {
    int slot;
    effect_record shot;
    bool freed;
};

void free_shot(game& g, flight& f)
{
    // The flag makes a second call harmless: by then the slot may belong to an explosion or a
    // flash, which must not be switched off.
    if (!f.freed) g.effects[f.slot].active = 0;
    f.freed = true;
}

void fly(effect_record& e, const role_slots& r)
{
    e.x_off += e.vx;
    e.y_off += e.vy;
    wrap_cell_coords(e.col, e.row, e.x_off, e.y_off);
    // Gravity is added after the move, so it shows in the position one tick later. A spear without
    // sideways speed is stuck and gets none; a flying one keeps its vertical speed between -1.0
    // and 0.5.
    if (e.sprite == r.bomb) {
        e.vy += 0.0375;
    } else if (e.sprite == r.icicle_falling) {
        e.vy += 0.075;
    } else if (e.sprite == r.spear_horizontal && e.vx != 0) {
        e.vy = std::fmax(std::fmin(e.vy + 0.01875, 0.5), -1.0);
    }
}

// The box that meets the level: an icicle's tip is left out, a spear hits
// with its point only, a blast with its head.
void probe_projectile(game& g, int slot)
{
    const effect_record& e = g.effects[slot];
    const role_slots& r = g.tile_table.roles;
    // Works on a copy of the projectile's box in g.body, so the trimming below leaves the effect's
    // own size alone; the enemy and hero tests still use the full box.
    load_body(g.body, 2, slot, g.controls, g.player, g.enemies, g.enemy_kinds, g.effects);
    body_record& b = g.body;
    if (e.sprite == r.icicle_falling) {
        b.height -= 7;
    } else if (e.sprite == r.spear_horizontal) {
        // The box keeps the 5 pixels at the leading end: for a 40 pixel spear flying right it
        // starts at offset 35, for one flying left at 0.
        if (e.param == facing_right) b.x_off += b.width - 5;
        b.width = 5;
        b.height = 3;
    } else if (e.sprite == r.blast) {
        if (e.param == facing_right) b.x_off += 10.0;
        b.width -= 10;
    }
    wrap_cell_coords(b.col, b.row, b.x_off, b.y_off);
    probe_cells(b, g.level_map, g.tile_table, g.contacts);
}

// A bomb goes off: it is freed and the explosion grows about its place.
void explode(game& g, flight& f, int ticks, int life, int frames)
{
    raise_cue(g, cue_blast);
    free_shot(g, f);
    const effect_record& e = f.shot;
    spawn_at(g, e.col, e.row, e.x_off - 20.0, e.y_off - 20.0, g.tile_table.roles.bomb_explosion, ticks, life, frames,
             0);
}

bool blocks_projectile(int8_t a, bool below)
{
    return a == attr_solid || a == attr_ice || a == attr_conveyor_right || a == attr_conveyor_left ||
           (below && a == attr_one_way);
}

// One solid cell met; answers true when it was a crate (the update ends).
bool hit_wall(game& g, flight& f, const cell_list& list, int n)
{
    effect_record& e = f.shot;
    const role_slots& r = g.tile_table.roles;
    int32_t cell = list.cell[n];
    bool crate = is_crate(cell, r);
    bool stuck_spear = e.sprite == r.spear_horizontal && e.vx == 0 && e.vy == 0;
    bool slow_icicle = e.sprite == r.icicle_falling && e.vy < 0.75;
    if (is_switch_block(cell, r) && !stuck_spear && !slow_icicle) {
        raise_cue(g, cue_switch_block);
        hit_switch_block(g.level_map, g.tile_table, list.col[n], list.row[n], cell, g.bumped_block);
    }
    if (e.sprite == r.bomb) {
        explode(g, f, 3, 30, 1);
    } else if (e.sprite == r.lightning || e.sprite == r.blast) {
        free_shot(g, f);
        bool blast = e.sprite == r.blast;
        double dx = !blast ? 0.0 : e.param == facing_left ? -12.0 : e.param == facing_right ? 12.0 : 0.0;
        flash(g, e, dx, blast ? -6.0 : 0.0, 9);
    } else if (e.sprite == r.spear_horizontal && !crate) {
        if (e.vx != 0 || e.vy != 0) raise_cue(g, cue_spear_hit);
        e.vx = e.vy = 0;   // it sticks in the wall
    } else if (e.sprite == r.icicle_falling && !crate) {
        e.vy = 0;
    }
    if (!crate) return false;
    raise_cue(g, cue_crate);
    break_crate(list.col[n], list.row[n], cell, g.level_map, g.tile_table, g.effects, g.sprite_bank);
    return true;
}

// The cell under the box's top-left corner, then every cell it is about to
// enter; answers true when a crate broke.
bool hit_walls(game& g, flight& f)
{
    const contacts_record& c = g.contacts;
    const tile_table_record& t = g.tile_table;
    // One-way platforms do not count here, so a projectile can pass up through one without being
    // stopped inside it.
    if (c.overlap.count > 0 && blocks_projectile(attribute_of(t, c.overlap.cell[0]), false) &&
        hit_wall(g, f, c.overlap, 0))
        return true;
    for (int side = 0; side < 4; side++) {
        const cell_list& list = c.side[side];
        // After a solid cell that is no crate the scan goes on, even if the shot has been freed,
        // so one tick can set off several switch blocks.
        for (int n = 0; n < list.count; n++)
            if (blocks_projectile(attribute_of(t, list.cell[n]), side == 1) && hit_wall(g, f, list, n)) return true;
    }
    return false;
}

box_record own_box(const effect_record& e)
{
    return { e.col, e.row, e.x_off, e.y_off, e.width, e.height };
}

// Where the flash of a hit on an enemy shows, relative to the projectile.
void enemy_hit_flash(game& g, const effect_record& e)
{
    const role_slots& r = g.tile_table.roles;
    const sprite_bank_record& bank = g.sprite_bank;
    double dx = 0.0, dy = 0.0;
    if (e.sprite == r.blast) {
        dy = -6.0;
    } else if (e.sprite == r.spear_horizontal) {
        RLE_SPRITE* smack = bank.rle[r.smack];
        dy = -((smack ? smack->h : 0) / 2 - 4);
        // Centres the flash on the point of a spear flying right: with a 40 pixel spear and a 20
        // pixel flash, dx is 30 and the flash spans 30 to 50.
        if (e.param == facing_right) dx = drawn_width(bank, r.spear_horizontal) - rle_width(bank, r.smack) / 2;
    }
    flash(g, e, dx, dy, 7);
}

// Lightning passes the storm clouds that drop it; a spear lying still
// passes everything.
bool passes_over(const game& g, const effect_record& e, const enemy_record& en)
{
    const role_slots& r = g.tile_table.roles;
    if (e.sprite == r.lightning && en.kind == 8) return true;
    return e.sprite == r.spear_horizontal && e.vx == 0;
}

// The first live enemy the projectile touches dies (hit points play no
// part); answers true when one did.
bool hit_enemies(game& g, flight& f)
{
    const effect_record& e = f.shot;
    const role_slots& r = g.tile_table.roles;
    for (int i = 0; i < enemy_slot_count; i++) {
        const enemy_record& en = g.enemies[i];
        if (en.active == 0) continue;
        const enemy_kind_record& k = g.enemy_kinds[en.kind];
        if (!bodies_overlap(own_box(e), { en.col, en.row, en.x_off, en.y_off, k.width, k.height })) continue;
        if (passes_over(g, e, en)) continue;
        if (e.sprite == r.bomb) {
            explode(g, f, 3, 30, 1);
        } else if (e.sprite == r.lightning || e.sprite == r.blast || e.sprite == r.spear_horizontal) {
            enemy_hit_flash(g, e);
            raise_cue(g, e.sprite == r.spear_horizontal ? cue_spear_hit : cue_enemy_hit);
            if (e.sprite != r.spear_horizontal) free_shot(g, f);   // a spear flies on
        }
        raise_cue(g, defeat_cue(en.kind));
        kill_enemy(i, g.enemies, g.enemy_kinds, g.effects, g.sprite_bank, g.player);
        redraw_panel(g, panel_score);
        return true;
    }
    return false;
}

void hit_hero(game& g, flight& f)
{
    effect_record& e = f.shot;
    const player_record& p = g.player;
    const role_slots& r = g.tile_table.roles;
    if (!bodies_overlap(own_box(e), { p.col, p.row, p.x_off, p.y_off, p.width, p.height })) {
        // Counts ticks without contact and is not set back by a touch. Stopping at 22 is enough
        // for the test against bomb_clear_ticks, which passes from 21, and keeps the int8_t from
        // overflowing.
        if (e.clear_ticks < 22) e.clear_ticks += 1;
        return;
    }
    if (p.invulnerable == -1 || e.shooter == shooter_hero) return;
    if (e.sprite == r.icicle_falling || (e.sprite == r.bomb && e.clear_ticks > bomb_clear_ticks)) {
        if (e.sprite == r.bomb) explode(g, f, 8, 32, 3);
        hurt_hero(g, rand() % 2 + 1, bomb_damage);
    } else if (e.sprite == r.lightning || e.sprite == r.blast) {
        bool blast = e.sprite == r.blast;
        // A blast pushes along its own flight direction, held in param; lightning picks direction
        // 1 or 2 at random.
        if (blast) hurt_hero(g, e.param, blast_damage);
        else hurt_hero(g, rand() % 2 + 1, lightning_damage);
        free_shot(g, f);
        flash(g, e, 0.0, blast ? -6.0 : 0.0, 7);
    }
}

}  // namespace

void fire_weapon(game& g)
{
    player_record& p = g.player;
    const role_slots& r = g.tile_table.roles;
    p.fire_pose_ticks = fire_pose_length;
    p.last_fired = p.weapon;
    int shot = -1;
    if (p.weapon == weapon_bomb) {
        raise_cue(g, cue_bomb_throw);
        shot = spawn_launched(g, throw_bomb(g), r.bomb, 10, -1, 0);
        if (shot != -1) g.effects[shot].angle = rand() % 256;
        use_ammunition(g);
    } else if (p.weapon == weapon_gun) {
        raise_cue(g, cue_gun_shot);
        shot = spawn_launched(g, fire_gun(g), r.blast, 5, 2, p.facing);
        if (shot != -1) g.effects[shot].shooter = shooter_hero;
        use_ammunition(g);
        if (p.climbing != -1) {
            if (p.facing == facing_left) {
                p.vx += gun_recoil;
            } else {
                p.facing = facing_right;
                p.vx -= gun_recoil;
            }
        }
    } else if (p.weapon == weapon_spear) {
        raise_cue(g, cue_spear_throw);
        shot = spawn_launched(g, throw_spear(g), r.spear_horizontal, 1, -1, p.facing);
        p.weapon = weapon_none;
    }
    if (shot != -1) outrun_hero(g.effects[shot], p);
}

void update_projectile(int slot, game& g)
{
    effect_record& e = g.effects[slot];
    fly(e, g.tile_table.roles);
    probe_projectile(g, slot);
    // The copy is taken after the move and the probe, which both work on the pool slot itself.
    // From here until the write-back, changes belong in f.shot, or they are lost.
    flight f = { slot, e, false };
    if (e.row >= g.level_map.height) free_shot(g, f);   // below the map; this tick still runs
    if (!hit_walls(g, f) && !hit_enemies(g, f)) hit_hero(g, f);
    if (!f.freed) g.effects[slot] = f.shot;
}

void kill_enemy(int slot, enemy_record enemies[enemy_slot_count], const enemy_kind_record kinds[enemy_kind_count],
                effect_record effects[effect_slot_count], const sprite_bank_record& bank, player_record& p)
{
    enemy_record& en = enemies[slot];
    // The body starts with half the enemy's sideways speed and a small hop. move_falling_piece
    // adds 0.0375 per tick, so it rises for about 36 ticks, some 24 pixels, before it drops. Its
    // sprite is the kind's first one, by which move_effect recognises it.
    spawn_effect({ .col = en.col, .row = en.row, .x_off = en.x_off, .y_off = en.y_off + 1.0,
                   .sprite = kinds[en.kind].first_sprite, .frame_ticks = 10, .lifetime = -1, .frame_count = 1,
                   .param = -10, .vx = en.vx / 2.0, .vy = -4.0 / 3.0 },
                 effects, bank);
    p.kills += 1;
    en.active = 0;
}
