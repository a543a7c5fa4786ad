// The picture painters. Each answers a new bitmap (truecolour, transparent
// parts in magenta) for a picture name it owns, or null for a name that is
// not its. The generator asks them in turn for every name of the sprite list
// and for the screens and backgrounds; a picture's code lives in one place.
#pragma once
#include <allegro.h>
#include <string>

BITMAP* paint_hero(const std::string& name);        // art_hero.cpp: "player ...", "deathstar.bmp"
BITMAP* paint_enemy(const std::string& name);       // art_enemies.cpp: "enemy ..."
BITMAP* paint_terrain(const std::string& name);     // art_terrain.cpp: theme tiles, rock, empty space, ice block
BITMAP* paint_object(const std::string& name);      // art_objects.cpp: items, hazards, water, springs, doors, crates, effects
BITMAP* paint_panel(const std::string& name);       // art_panel.cpp: digits, life bar, icons
BITMAP* paint_screen(const std::string& name);      // art_screens.cpp: title, menu, pointer, ending pictures
BITMAP* paint_background(const std::string& name);  // art_backgrounds.cpp: "bg <theme>.bmp"
