// Tile attributes, role slots and the spring slots: what every sprite index
// means when it stands in a level map.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

constexpr int sprite_slots = 500;
constexpr int enemy_kind_count = 14;
constexpr int spring_slot_count = 20;

// Tile attribute values.
enum : int8_t {
    attr_empty = 0,
    attr_solid = 1,
    attr_item = 6,
    attr_spring = 7,
    attr_front = 8,
    attr_hazard = 9,
    attr_water = 10,
    attr_ice = 11,
    attr_conveyor_right = 12,
    attr_conveyor_left = 13,
    attr_climbable = 14,
    attr_one_way = 16,
    attr_waterfall = 17,
    attr_enemy_start = 30,
};

// Solid ground: blocks, ice and both belts stop the hero and every projectile
// (one-way platforms only from above, hazards only enemies).
inline bool is_solid_ground(int a)
{
    return a == attr_solid || a == attr_ice || a == attr_conveyor_right || a == attr_conveyor_left;
}

// One sprite index per named picture; frame k of a role R is R + k.
struct role_slots {
    int32_t player_front, empty_space, number_small_0, number_big_0;
    int32_t lifebar_icon, lifebar_left, lifebar_middle, lifebar_right, o2_icon;
    int32_t bananas, apple_little, grapes, watermelon, coffee, heart;
    int32_t waterfall, splash, water;
    int32_t conveyor_right_left_end, conveyor_right_middle, conveyor_right_right_end;
    int32_t conveyor_left_left_end, conveyor_left_middle, conveyor_left_right_end;
    int32_t spring_up, spring_down, spring_left, spring_right;
    int32_t rock_diamond_square;
    int32_t spikes_up, spikes_down, spikes_left, spikes_right;
    int32_t lava_1, lava_2, lava_3;
    int32_t electricity_left, electricity_right;
    int32_t player_swim;
    int32_t enemy_first_sprite[enemy_kind_count];
    int32_t switch_block_blue, dotted_outline_blue, filled_block_blue;
    int32_t x_icon, bubble, cannon_base, player_in_cannon, smack, crosshair_angles;
    int32_t bomb, bomb_explosion, bomb_powerup, key;
    int32_t stone_door, door_wooden_locked, door_wooden_shut, door_wooden_open;
    int32_t air_bubble, water_middle, lightning, crate, plank, gun, blast;
    int32_t spear, spear_horizontal, player_climbing, player_cartwheel, player_death;
    int32_t deathstar, icicle, icicle_falling, checkpoint, talkblock, antidote;
    int32_t rope, vine, chain;
    // The waving flag shown where a checkpoint was touched (an effect of
    // kept_flag_frames pictures in a row).
    int32_t checkpoint_kept;
};
constexpr int kept_flag_frames = 3;

struct tile_table_record {
    int8_t attribute[sprite_slots];
    int8_t anim_frames[sprite_slots];
    int32_t tile_clock;
    role_slots roles;
    int32_t spring_active[spring_slot_count];
    int32_t spring_dir[spring_slot_count];
    int32_t spring_col[spring_slot_count];
    int32_t spring_row[spring_slot_count];
    int32_t spring_ticks[spring_slot_count];
    int8_t listed[sprite_slots];   // -1: a tile list line gave this index its values
};

// The 78 picture names that give a role, with the slot each one fills.
constexpr int role_name_count = 78;
struct role_name {
    const char* picture;
    int32_t role_slots::*slot;
};
extern const role_name role_names[role_name_count];

// Every role slot -1 (unset), attributes 0 and one animation frame for every
// sprite index, spring slots free.
void tile_table_defaults(tile_table_record& t);

// Parses the tile list "tilelst" against the sprite list lines (as numbered by
// the sprite catalogue) and fills attribute and anim_frames, then applies the
// spring fix-up. Never fails: unmatched lines change nothing.
void parse_tile_attributes(tile_table_record& t, std::string_view tilelst_bytes, std::string_view sprlst_bytes);

// Reads "tilelst" and "sprlst" from the working directory; a missing file ends
// the program with a message naming it.
void load_tile_attributes(tile_table_record& t);
