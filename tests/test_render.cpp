// Drawing a frame of play into the back buffer.
#include <gtest/gtest.h>

#include "enemies/placement.h"
#include "fixture.h"
#include "level/camera.h"
#include "render/world.h"

namespace {

// A small level with a background, ready to draw.
std::unique_ptr<game> drawable(const std::vector<std::string>& rows, const std::map<char, std::string>& legend)
{
    auto g = fresh_game();
    set_map(*g, rows, legend);
    g->level_background = get_rle_sprite(load_artwork("Levels/bg meadow.bmp", 0));
    g->player.col = 1;
    g->player.row = 1;
    g->player.y_off = 64 - g->player.height;
    g->player.health = 150;
    return g;
}

bool region_has_colour(BITMAP* b, int x1, int y1, int x2, int y2, int colour)
{
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (getpixel(b, x, y) == colour) return true;
    return false;
}

}  // namespace

TEST(Render, CellAnimationFollowsTheTileClockByRole)
{
    auto g = fresh_game();
    tile_table_record& t = g->tile_table;
    struct { int32_t cell; int clock, frame; } cases[] = {
        { t.roles.waterfall, 5, 5 % t.anim_frames[t.roles.waterfall] },
        { t.roles.water, 7, (7 / 3) % t.anim_frames[t.roles.water] },
        { t.roles.conveyor_left_middle, 10, (10 / 3) % t.anim_frames[t.roles.conveyor_left_middle] },
        { t.roles.bananas, 35, (35 / 10) % t.anim_frames[t.roles.bananas] },
        { t.roles.spring_up, 35, 0 },
        { t.roles.empty_space, 999, 0 },
    };
    for (auto& k : cases) {
        t.tile_clock = k.clock;
        EXPECT_EQ(cell_anim_frame(k.cell, t), k.frame) << "cell " << k.cell;
    }
    t.anim_frames[t.roles.key] = 0;
    EXPECT_EQ(cell_anim_frame(t.roles.key, t), 0) << "a cell with no frames counts as one frame";
}

TEST(Render, FrameHasBackgroundCellsHeroAndPanel)
{
    auto g = drawable({ "......", "......", "......", "######" }, { { '#', "meadow fill.bmp" } });
    clear_to_color(g->status_panel, makecol(255, 0, 255));
    rectfill(g->status_panel, 0, 0, 9, 9, makecol(1, 2, 3));
    draw_world(*g);
    BITMAP* bb = g->back_buffer;
    EXPECT_EQ(getpixel(bb, 5, 5), makecol(1, 2, 3)) << "the panel lies over the picture";
    EXPECT_NE(getpixel(bb, 300, 300), makecol(255, 0, 255)) << "the background shows through empty cells";
    BITMAP* fill = create_bitmap(32, 32);
    clear_to_color(fill, makecol(255, 0, 255));
    draw_rle_sprite(fill, g->sprite_bank.rle[sprite_index("meadow fill.bmp")], 0, 0);
    EXPECT_EQ(getpixel(bb, 16, 96 + 16), getpixel(fill, 16, 16)) << "row 3 shows the fill cell";
    destroy_bitmap(fill);
    int ink = makecol(0x18, 0x14, 0x25);
    EXPECT_TRUE(region_has_colour(bb, 32, 32, 32 + 34, 32 + 64, ink)) << "the hero's outline is drawn";
}

TEST(Render, EnemyStartCellsBecomeEnemiesWhenDrawn)
{
    auto g = drawable({ "......", "....b.", "......", "######" },
                      { { '#', "meadow fill.bmp" }, { 'b', "enemy beetle 1.bmp" } });
    draw_world(*g);
    EXPECT_EQ(g->enemies[0].active, -1);
    EXPECT_EQ(g->enemies[0].col, 4);
    EXPECT_EQ(g->enemies[0].facing, 1) << "the enemy starts facing the hero on its left";
    EXPECT_EQ(g->level_map.rows[1][4], g->tile_table.roles.empty_space);
}

TEST(Render, PlacementFillsFortySlotsAndClearsWaterCells)
{
    auto g = fresh_game();
    std::vector<std::string> rows(1, std::string(40, 'f'));
    set_map(*g, rows, { { 'f', "enemy fish 1.bmp" } });
    place_enemies_in_rect(0, 0, 39, 0, *g);
    EXPECT_EQ(g->enemies[39].active, -1);
    EXPECT_EQ(g->level_map.rows[0][39], g->tile_table.roles.water_middle);
    const enemy_kind_record& k = g->enemy_kinds[1];
    int bottom = 32;
    while (bottom < k.height) bottom += 32;
    EXPECT_EQ(g->enemies[0].y_off, bottom - k.height);
}

TEST(Render, BlinkingHeroIsAbsentOnEvenFifths)
{
    auto g = drawable({ "......", "......", "......", "######" }, { { '#', "meadow fill.bmp" } });
    int ink = makecol(0x18, 0x14, 0x25);
    g->player.invulnerable = -1;
    g->player.invulnerable_ticks = 10;   // 10 / 5 = 2: even, hidden
    clear_bitmap(g->back_buffer);
    draw_player(g->back_buffer, g->sprite_bank, g->player, g->camera, g->tile_table, false);
    EXPECT_FALSE(region_has_colour(g->back_buffer, 0, 0, 120, 120, ink));
    g->player.invulnerable_ticks = 5;
    draw_player(g->back_buffer, g->sprite_bank, g->player, g->camera, g->tile_table, false);
    EXPECT_TRUE(region_has_colour(g->back_buffer, 0, 0, 120, 120, ink));
}
