// What the rules ask the top to do outside the simulation: take a door, save
// a checkpoint, show a talk block's messages, close the level with its
// summary. The rules raise requests into the game record; the tick's owner
// runs them in the order raised, at the point of the tick where they were
// raised (after the step that raised them), so play is the same as if the
// rules had done it themselves. What a request needs of the moment it was
// raised is captured then.
//
// Sounds are cues, not requests (base/cues.h): they need no exact moment.
#pragma once
#include <cstdint>

#include "level/level.h"
#include "player/player.h"

enum request_kind : int32_t {
    request_none = 0,
    request_door,         // door: the door's record; wooden: a wooden door's block moves
    request_checkpoint,   // col, row: the restart cell; hero and map_image as they were
    request_talk,         // col, row: the talk block whose messages are shown
    request_summary,      // level_done, kills, points, next_level, lives, score as they were
};

struct request_record {
    int32_t kind;
    int32_t col, row;
    door_record door;
    int32_t wooden;
    int32_t kills;
    int32_t points;
    int32_t next_level, lives, score;
    player_record hero;
    // The map image at the checkpoint, new[]'d by the rule that raised the
    // request and freed once it has been run.
    char* map_image;
    int32_t map_image_size;
};

// More than the cells one step can touch.
constexpr int request_slots = 32;

struct request_queue {
    request_record slot[request_slots];
    int32_t count;
};
