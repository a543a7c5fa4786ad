// The screens between levels as a player sees them: the level summary over
// the shrine of level 1, the ending's first words and "Game Over!" after the
// last death, each caught by the headless host as it waits for a key.
#include <allegro.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "level/camera.h"
#include "panel/panel.h"
#include "render/world.h"
#include "review.h"
#include "screens/ending.h"
#include "screens/summary.h"
#include "base/game.h"
#include "base/headless_host.h"

namespace {

// Keeps the screen of the first wait for a key, then lets every wait pass.
struct first_wait {
    headless_host host;
    BITMAP* shot = nullptr;
    first_wait()
    {
        host.on_idle = [this](headless_host& h) {
            if (!shot) {
                shot = create_bitmap(h.screen->w, h.screen->h);
                blit(h.screen, shot, 0, 0, 0, 0, h.screen->w, h.screen->h);
            }
            press_key_now(h, KEY_ENTER, 20);
        };
        install_headless_host(host);
    }
    ~first_wait()
    {
        if (shot) destroy_bitmap(shot);
        remove_headless_host(host);
    }
    std::string write(const std::string& path) { return shot ? write_png(shot, path) : "nothing was shown for " + path; }
};

// The hero beside the vial on its stand, as he reaches it.
void stand_at_the_vial(game& g)
{
    player_record& p = g.player;
    const role_slots& r = g.tile_table.roles;
    for (int row = 0; row < g.level_map.height; row++)
        for (int col = 0; col < g.level_map.width; col++)
            if (g.level_map.rows[row][col] == r.antidote) {
                p.col = col - 1;
                p.row = row - 1;
            }
    p.x_off = 8.0;
    p.y_off = 64 - p.height;
    p.facing = facing_right;
    center_camera(g.level_map, p, g.camera);
    draw_world(g);
}

}  // namespace

std::string write_sequence_screens(game& g, const std::string& dir)
{
    g.player.level = 1;
    load_level(1, g);
    // The summary and the ending write the progress file: they run in a
    // folder of their own, with everything they read already in memory.
    char cwd[4096], scratch[] = "/tmp/tenvials-review.XXXXXX";
    if (!getcwd(cwd, sizeof cwd) || !mkdtemp(scratch) || chdir(scratch) != 0) return "no scratch folder";
    std::string err;
    {
        first_wait summary;
        g.player.kills = 7;
        g.player.score = 2460;
        g.player.score_at_level_start = 0;
        g.player.health = g.player.shown_health = 120;
        redraw_panel(g, panel_level_start);
        stand_at_the_vial(g);
        level_complete(g);
        err = summary.write(dir + "/level-summary.png");
    }
    if (err.empty()) {
        first_wait ending;
        ending_sequence(g.back_buffer, g.game_font);
        err = ending.write(dir + "/ending.png");
    }
    if (err.empty()) {
        first_wait over;
        clear_bitmap(g.back_buffer);   // the death's curtain has closed
        over.host.on_idle = nullptr;
        game_over(g.back_buffer, g.game_font);
        err = write_png(over.host.screen, dir + "/game-over.png");
    }
    if (chdir(cwd) != 0 && err.empty()) err = "could not go back to the game folder";
    std::system(("rm -rf '" + std::string(scratch) + "'").c_str());
    return err;
}
