#include "assets/tiles.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "assets/sprites.h"
#include "base/alerts.h"
#include "base/files.h"

#define ROLE(picture, field) { picture, &role_slots::field }
const role_name role_names[role_name_count] = {
    ROLE("player front.bmp", player_front), ROLE("empty space.bmp", empty_space),
    ROLE("number small 0.bmp", number_small_0), ROLE("number big 0.bmp", number_big_0),
    ROLE("lifebar icon.bmp", lifebar_icon), ROLE("lifebar left.bmp", lifebar_left),
    ROLE("lifebar middle.bmp", lifebar_middle), ROLE("lifebar right.bmp", lifebar_right),
    ROLE("o2 icon.bmp", o2_icon), ROLE("bananas 1.bmp", bananas),
    ROLE("apple little 1.bmp", apple_little), ROLE("grapes 1.bmp", grapes),
    ROLE("watermelon 1.bmp", watermelon), ROLE("coffee 1.bmp", coffee),
    ROLE("heart 1.bmp", heart), ROLE("waterfall 1.bmp", waterfall),
    ROLE("splash 1.bmp", splash), ROLE("water 1.bmp", water),
    ROLE("conveyor right left end 1.bmp", conveyor_right_left_end),
    ROLE("conveyor right middle 1.bmp", conveyor_right_middle),
    ROLE("conveyor right right end 1.bmp", conveyor_right_right_end),
    ROLE("conveyor left left end 4.bmp", conveyor_left_left_end),
    ROLE("conveyor left middle 4.bmp", conveyor_left_middle),
    ROLE("conveyor left right end 4.bmp", conveyor_left_right_end),
    ROLE("spring up 1.bmp", spring_up), ROLE("spring down 1.bmp", spring_down),
    ROLE("spring left 1.bmp", spring_left), ROLE("spring right 1.bmp", spring_right),
    ROLE("rock diamond square.bmp", rock_diamond_square),
    ROLE("spikes up.bmp", spikes_up), ROLE("spikes down.bmp", spikes_down),
    ROLE("spikes left.bmp", spikes_left), ROLE("spikes right.bmp", spikes_right),
    ROLE("lava 1.bmp", lava_1), ROLE("lava 2.bmp", lava_2), ROLE("lava 3.bmp", lava_3),
    ROLE("electricity 1 left.bmp", electricity_left), ROLE("electricity 1 right.bmp", electricity_right),
    ROLE("player swim 1.bmp", player_swim),
    ROLE("switch block blue.bmp", switch_block_blue), ROLE("dotted outline blue.bmp", dotted_outline_blue),
    ROLE("filled block blue.bmp", filled_block_blue), ROLE("x icon.bmp", x_icon),
    ROLE("bubble 1.bmp", bubble), ROLE("cannon base.bmp", cannon_base),
    ROLE("player in cannon.bmp", player_in_cannon), ROLE("smack.bmp", smack),
    ROLE("crosshair angles.bmp", crosshair_angles), ROLE("bomb.bmp", bomb),
    ROLE("bomb explosion 1.bmp", bomb_explosion), ROLE("bomb powerup.bmp", bomb_powerup),
    ROLE("key.bmp", key), ROLE("stone door 1.bmp", stone_door),
    ROLE("door wooden locked 1.bmp", door_wooden_locked), ROLE("door wooden shut 1.bmp", door_wooden_shut),
    ROLE("door wooden open 1.bmp", door_wooden_open), ROLE("air bubble 1.bmp", air_bubble),
    ROLE("water middle.bmp", water_middle), ROLE("lightning.bmp", lightning),
    ROLE("crate 1.bmp", crate), ROLE("plank.bmp", plank), ROLE("gun.bmp", gun),
    ROLE("blast 1.bmp", blast), ROLE("spear.bmp", spear),
    ROLE("spear horizontal.bmp", spear_horizontal), ROLE("player climbing 1.bmp", player_climbing),
    ROLE("player cartwheel.bmp", player_cartwheel), ROLE("player death.bmp", player_death),
    ROLE("deathstar.bmp", deathstar), ROLE("icicle.bmp", icicle),
    ROLE("icicle falling.bmp", icicle_falling), ROLE("checkpoint.bmp", checkpoint),
    ROLE("talkblock.bmp", talkblock), ROLE("antidote.bmp", antidote),
    ROLE("rope.bmp", rope), ROLE("vine.bmp", vine), ROLE("chain.bmp", chain),
    ROLE("checkpoint kept 1.bmp", checkpoint_kept),
};
#undef ROLE

void tile_table_defaults(tile_table_record& t)
{
    // Zero suits the attributes, the clock and the spring slots, but it is also a valid sprite
    // index, so the roles get -1 afterwards.
    std::memset(&t, 0, sizeof t);
    for (int i = 0; i < sprite_slots; i++) t.anim_frames[i] = 1;
    for (const role_name& r : role_names) t.roles.*r.slot = -1;
    for (int k = 0; k < enemy_kind_count; k++) t.roles.enemy_first_sprite[k] = -1;
}

// Marks the two pictures after a spring's first one as springs too, because release_springs puts
// them into the map while a pressed spring returns. With spring_up at 120, indices 121 and 122 are
// set, and 120 keeps what the tile list gave it.
static void spring_fixup(tile_table_record& t)
{
    const int32_t springs[4] = { t.roles.spring_up, t.roles.spring_down, t.roles.spring_left,
                                 t.roles.spring_right };
    for (int32_t s : springs) {
        for (int k = 1; k <= 2; k++) {
            // Without the first test an unset role of -1 would reach index 0. A role of 498 still
            // fills 499 but not 500.
            if (s < 0 || s + k >= sprite_slots) continue;
            t.attribute[s + k] = attr_spring;
            t.anim_frames[s + k] = 1;
            t.listed[s + k] = -1;
        }
    }
}

// The first sprite list line of each name, as a scan from the top finds it:
// line numbers by hash of the name, open addressing in a table of more than
// twice the sprite slots, so a probe always ends at a free entry.
constexpr size_t name_table_size = 1024;

struct name_table {
    int16_t line[name_table_size];   // -1: free
};

static size_t name_entry(const name_table& table, const std::vector<std::string_view>& names, std::string_view name)
{
    size_t e = std::hash<std::string_view>{}(name) & (name_table_size - 1);
    while (table.line[e] >= 0 && names[table.line[e]] != name) e = (e + 1) & (name_table_size - 1);
    return e;
}

// The value of the two characters at, read as atoi reads them.
static int8_t field_value(std::string_view line, size_t at)
{
    const char field[3] = { line[at], line[at + 1], '\0' };
    return (int8_t)std::atoi(field);
}

void parse_tile_attributes(tile_table_record& t, std::string_view tilelst_bytes, std::string_view sprlst_bytes)
{
    std::vector<std::string_view> names = list_line_views(sprlst_bytes);
    name_table table;
    std::memset(table.line, 0xff, sizeof table.line);
    for (size_t i = 0; i < names.size() && i < (size_t)sprite_slots; i++) {
        size_t e = name_entry(table, names, names[i]);
        if (table.line[e] < 0) table.line[e] = (int16_t)i;
    }
    for (std::string_view line : list_line_views(tilelst_bytes)) {
        if (line.size() < 7) continue;
        int i = table.line[name_entry(table, names, line.substr(6))];
        if (i < 0) continue;
        t.attribute[i] = field_value(line, 0);
        t.anim_frames[i] = field_value(line, 3);
        t.listed[i] = -1;
    }
    spring_fixup(t);
}

void load_tile_attributes(tile_table_record& t)
{
    std::string tiles, sprites;
    read_result r = read_file("tilelst", { picture_list_most }, tiles);
    if (!r) raise_error(read_refusal("Could not open the tile list file tilelst !", "tilelst", r));
    r = read_file("sprlst", { picture_list_most }, sprites);
    if (!r) raise_error(read_refusal("Could not open the sprite list file sprlst !", "sprlst", r));
    parse_tile_attributes(t, tiles, sprites);
}
