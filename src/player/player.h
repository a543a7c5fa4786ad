// The hero's record, the controls of the current tick and the position helpers
// every moving thing shares.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

// Flags hold -1 for true and 0 for false.
typedef int8_t flag8;

// Which way a hero, an enemy or a thrown weapon faces. Enemy pictures face
// left; the front view is the hero standing still, the back view at a door.
constexpr int8_t facing_left = 1;
constexpr int8_t facing_right = 2;
constexpr int8_t facing_front = 5;
constexpr int8_t facing_back = 6;

// The weapon the hero carries.
constexpr int8_t weapon_none = 0;
constexpr int8_t weapon_bomb = 1;
constexpr int8_t weapon_gun = 2;
constexpr int8_t weapon_spear = 3;

// The hero. The in-memory layout is also the 440-byte hero block of the
// checkpoint file ("save1.dat" keeps it at offset 8), so the offsets below are
// a file format and are checked at compile time.
struct player_record {
    int32_t front_sprite;
    int32_t col, row;
    int32_t pad_12;
    double x_off, y_off;
    double vx, vy;
    double walk_speed;
    double speed2;
    double swim_speed_x, swim_speed_y;
    int8_t facing;        // 1 left, 2 right, 5 front view, 6 back view
    int8_t saved_facing;
    int8_t width, height;
    int8_t swim_width, swim_height;
    int8_t margin_top, margin_bottom, margin_left, margin_right;
    int8_t reserved_a, reserved_b;
    flag8 on_ground, falling, jumping, on_ice, in_water, in_waterfall;
    flag8 in_cannon, at_climbable, climbing;
    int8_t pad_101[3];
    int32_t cannon_angle;
    int32_t cannon_col, cannon_row;
    int32_t grab_cooldown;
    int32_t swim_angle;
    int8_t frame;
    int8_t pad_125[3];
    double anim_clock;
    int32_t idle_ticks;
    flag8 invulnerable;
    int8_t pad_141[3];
    int32_t invulnerable_ticks;
    int32_t level;
    int32_t health, shown_health, max_health;
    int32_t lives, max_lives;
    int32_t score, max_score;
    int32_t oxygen, max_oxygen;
    int8_t weapon;        // 0 none, 1 bomb, 2 gun, 3 spear
    int8_t last_fired;
    flag8 on_conveyor_right, on_conveyor_left;
    int32_t throw_angle;
    int32_t pad_196;
    int32_t ammo, max_ammo;
    int32_t keys;
    int8_t contact;       // may-move bits: 1 up, 2 down, 4 left, 8 right
    int8_t fire_pose_ticks;
    int8_t pad_214[2];
    int32_t cartwheel;
    flag8 level_done;
    int8_t pad_221[3];
    int32_t kills;
    int32_t score_at_level_start;
    char name[200];
    int32_t stomp_chain;
    int32_t pad_436;
};

static_assert(std::endian::native == std::endian::little, "the save files are little-endian");
static_assert(sizeof(player_record) == 440);
static_assert(offsetof(player_record, front_sprite) == 0);
static_assert(offsetof(player_record, col) == 4);
static_assert(offsetof(player_record, row) == 8);
static_assert(offsetof(player_record, y_off) == 24);
static_assert(offsetof(player_record, vx) == 32);
static_assert(offsetof(player_record, vy) == 40);
static_assert(offsetof(player_record, speed2) == 56);
static_assert(offsetof(player_record, swim_speed_x) == 64);
static_assert(offsetof(player_record, saved_facing) == 81);
static_assert(offsetof(player_record, width) == 82);
static_assert(offsetof(player_record, height) == 83);
static_assert(offsetof(player_record, swim_width) == 84);
static_assert(offsetof(player_record, swim_height) == 85);
static_assert(offsetof(player_record, margin_top) == 86);
static_assert(offsetof(player_record, margin_bottom) == 87);
static_assert(offsetof(player_record, margin_left) == 88);
static_assert(offsetof(player_record, reserved_a) == 90);
static_assert(offsetof(player_record, reserved_b) == 91);
static_assert(offsetof(player_record, falling) == 93);
static_assert(offsetof(player_record, jumping) == 94);
static_assert(offsetof(player_record, on_ice) == 95);
static_assert(offsetof(player_record, in_water) == 96);
static_assert(offsetof(player_record, in_waterfall) == 97);
static_assert(offsetof(player_record, in_cannon) == 98);
static_assert(offsetof(player_record, at_climbable) == 99);
static_assert(offsetof(player_record, cannon_col) == 108);
static_assert(offsetof(player_record, cannon_row) == 112);
static_assert(offsetof(player_record, grab_cooldown) == 116);
static_assert(offsetof(player_record, shown_health) == 156);
static_assert(offsetof(player_record, max_health) == 160);
static_assert(offsetof(player_record, lives) == 164);
static_assert(offsetof(player_record, max_lives) == 168);
static_assert(offsetof(player_record, score) == 172);
static_assert(offsetof(player_record, oxygen) == 180);
static_assert(offsetof(player_record, on_conveyor_right) == 190);
static_assert(offsetof(player_record, x_off) == 16);
static_assert(offsetof(player_record, walk_speed) == 48);
static_assert(offsetof(player_record, swim_speed_y) == 72);
static_assert(offsetof(player_record, facing) == 80);
static_assert(offsetof(player_record, margin_right) == 89);
static_assert(offsetof(player_record, on_ground) == 92);
static_assert(offsetof(player_record, climbing) == 100);
static_assert(offsetof(player_record, cannon_angle) == 104);
static_assert(offsetof(player_record, swim_angle) == 120);
static_assert(offsetof(player_record, frame) == 124);
static_assert(offsetof(player_record, anim_clock) == 128);
static_assert(offsetof(player_record, idle_ticks) == 136);
static_assert(offsetof(player_record, invulnerable) == 140);
static_assert(offsetof(player_record, invulnerable_ticks) == 144);
static_assert(offsetof(player_record, level) == 148);
static_assert(offsetof(player_record, health) == 152);
static_assert(offsetof(player_record, max_score) == 176);
static_assert(offsetof(player_record, max_oxygen) == 184);
static_assert(offsetof(player_record, weapon) == 188);
static_assert(offsetof(player_record, last_fired) == 189);
static_assert(offsetof(player_record, on_conveyor_left) == 191);
static_assert(offsetof(player_record, throw_angle) == 192);
static_assert(offsetof(player_record, ammo) == 200);
static_assert(offsetof(player_record, max_ammo) == 204);
static_assert(offsetof(player_record, keys) == 208);
static_assert(offsetof(player_record, contact) == 212);
static_assert(offsetof(player_record, fire_pose_ticks) == 213);
static_assert(offsetof(player_record, cartwheel) == 216);
static_assert(offsetof(player_record, level_done) == 220);
static_assert(offsetof(player_record, kills) == 224);
static_assert(offsetof(player_record, score_at_level_start) == 228);
static_assert(offsetof(player_record, name) == 232);
static_assert(offsetof(player_record, stomp_chain) == 432);

// The controls acted on this tick, and the latches of the press-once controls.
struct controls_record {
    int32_t up, down, left, right;
    int32_t fire_latch, jump_latch, cartwheel_latch, pause_latch;
};

struct move_bits {
    bool up, down, left, right;
};

// Start-up values of the hero (the sprite catalogue sets width, height and
// front_sprite later).
void player_defaults(player_record& p);

// The 440 bytes of the hero block, as the checkpoint file stores them.
void player_to_bytes(const player_record& p, unsigned char out[440]);

// Carries offsets outside [0, 32) into the cell coordinates.
void wrap_cell_coords(int32_t& col, int32_t& row, double& x_off, double& y_off);

move_bits unpack_contact_bits(const player_record& p);
void pack_contact_bits(player_record& p, int up, int down, int left, int right);
