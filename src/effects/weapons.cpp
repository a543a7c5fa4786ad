#include "effects/weapons.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "effects/pool.h"
#include "panel/panel.h"
#include "base/game.h"

static const double pi = 3.141592654;

bool bodies_overlap(const box_record& a, const box_record& b)
{
    // Positions are cut to whole pixels before the test. The last pixel is start + size - 1, so a
    // 32-pixel box at x 0 covers 0 to 31 and one starting at 32 does not touch it.
    int ax = (int)(32.0 * a.col + a.x_off), ay = (int)(32.0 * a.row + a.y_off);
    int bx = (int)(32.0 * b.col + b.x_off), by = (int)(32.0 * b.row + b.y_off);
    bool across = ax <= bx + b.width - 1 && bx <= ax + a.width - 1;
    bool down = ay <= by + b.height - 1 && by <= ay + a.height - 1;
    return across && down;
}

void toggle_switch_blocks(level_map_record& map, const tile_table_record& t, int c)
{
    int32_t outline = t.roles.dotted_outline_blue + c, filled = t.roles.filled_block_blue + c;
    for (int r = 0; r < map.height; r++)
        for (int col = 0; col < map.width; col++) {
            int32_t& cell = map.rows[r][col];
            // The else matters: a cell just turned from outline to filled must not be turned back
            // in the same pass.
            if (cell == outline) cell = filled;
            else if (cell == filled) cell = outline;
        }
}

void hit_switch_block(level_map_record& map, const tile_table_record& t, int32_t col, int32_t row, int32_t cell,
                      bumped_block_record& bumped)
{
    bumped.active = -1;
    bumped.col = col;
    bumped.row = row;
    bumped.dy = 0.0;
    bumped.tick = 0;
    toggle_switch_blocks(map, t, cell - t.roles.switch_block_blue);
}

void advance_bumped_block(bumped_block_record& bumped)
{
    if (bumped.active != -1) return;
    // Negative is up: tick 0 gives 0, tick 20 gives -15 at the top of the half sine, and tick 39
    // is back at about -1.2.
    bumped.dy = -std::sin(bumped.tick * pi / 40.0) * 15.0;
    bumped.tick += 1;
    if (bumped.tick >= 40) bumped.active = 0;
}

// What each crate picture holds, by its offset from the first crate.
int32_t crate_content(const role_slots& r, int offset)
{
    const int32_t content[13] = { r.empty_space, r.apple_little, r.bananas, r.grapes, r.watermelon,
                                  r.coffee, r.heart, r.air_bubble, r.bomb_powerup, r.gun,
                                  r.checkpoint, r.talkblock, r.antidote };
    return content[offset];
}

void break_crate(int32_t col, int32_t row, int32_t cell, level_map_record& map, const tile_table_record& t,
                 effect_record effects[effect_slot_count], const sprite_bank_record& bank)
{
    for (int k = 0; k < 10; k++) {
        int d = rand() % 45 + 45;
        // The first five planks get 45 to 89 degrees, up and to the right; the other five get 90
        // to 134, straight up or to the left.
        if (k >= 5) d += 45;
        double speed = (rand() % 16) / 12.0 + 1.0;
        double vx = std::cos(d * pi / 180.0) * speed * 3.0 / 4.0;
        double vy = std::sin(d * pi / 180.0) * -speed;
        int param = rand() % 8 + 8;
        int e = spawn_effect({ .col = col, .row = row, .x_off = 16.0, .y_off = 0.0, .sprite = t.roles.plank,
                               .frame_ticks = 1, .lifetime = -1, .frame_count = -1, .param = param, .vx = vx,
                               .vy = vy },
                             effects, bank);
        if (e == -1) continue;
        effects[e].angle = rand() % 256;
        effects[e].spin = rand() % 11 - 5;
    }
    int offset = cell - t.roles.crate;
    // A cell outside the thirteen crate pictures still throws planks, but the map keeps it.
    if (offset < 0 || offset > 12) return;
    set_cell(map, col, row, crate_content(t.roles, offset));
}

void hurt_player(int direction, int damage, int invulnerable, player_record& p, BITMAP* status_panel,
                 panel_content_record& content, const camera_record& cam, RLE_SPRITE* const rle[],
                 const tile_table_record& t)
{
    if (direction == 1) {
        p.vx = -2.0;
        p.vy = -1.0;
    } else if (direction == 2) {
        p.vx = 2.0;
        p.vy = -1.0;
    }
    // A hurt of any size, or a heal (an enemy of negative contact damage,
    // touched for hours), leaves health where later sums cannot overflow.
    p.health = (int32_t)std::clamp<int64_t>((int64_t)p.health - damage, -health_limit, health_limit);
    if (invulnerable == -1) {
        p.invulnerable = -1;
        p.invulnerable_ticks = 125;
    }
    p.cartwheel = 0;
    redraw_panel(panel_life_bar, status_panel, content, rle, p, cam, t);
}

void hurt_hero(game& g, int direction, int damage)
{
    if (damage > 0) raise_cue(g, cue_hurt);
    hurt_player(direction, damage, -1, g.player, g.status_panel, g.panel_content, g.camera, g.sprite_bank.rle,
                g.tile_table);
}
