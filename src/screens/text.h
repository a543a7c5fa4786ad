// Text boxes: a darkened rectangle laid over the back buffer, white glyphs
// outlined in grey, laid out by a small markup inside the text:
//   ~  line break (two in a row leave an empty line)
//   <  bold on / off (every box starts plain)
//   |  centres the rest of the line
//   \  right-aligns the rest of the line, 11 pixels inside the right edge
//   >  like \, with the gap filled by leader glyphs (the backquote)
// A box can open with a growing rectangle, type its text glyph by glyph,
// wait for a key or a joystick button and close again, leaving the picture
// beneath it as it was. Frames, rests and keys all go through the host.
#pragma once
#include <allegro.h>

#include <string>

#include "input/joystick.h"
#include "input/key_bindings.h"

constexpr char markup_line_break = '~';
constexpr char markup_bold = '<';
constexpr char markup_centre = '|';
constexpr char markup_right = '\\';
constexpr char markup_leader = '>';
// Drawn between a label and a right-aligned value by '>'.
constexpr char leader_glyph = '`';

// How much a box darkens each of red, green and blue.
constexpr int text_box_darkening = 70;

// The joystick bindings whose jump, fire or cartwheel also close a box.
// Without a registration only a key closes one.
void register_text_joystick(const joystick_binding map[joystick_binding_count]);

// The player's jump, fire and cartwheel keys close a box as the joystick's
// buttons do (Left Control, Left Alt and Space until registered).
void register_text_keys(const key_bindings& keys);

// Draws the box with its top-left corner at (x, y) on destination and shows
// it. With animate the box opens, waits for a key (the jump, fire and
// cartwheel keys too) or button, closes and puts back what was beneath (the
// key stays in the key buffer; a jump, fire or cartwheel key that closed it
// is let go before the call returns, so it does not act again); without it the
// box is left drawn and the call returns at once. With typewriter each glyph
// is shown as it is drawn, 13 ms apart.
void show_text_box(BITMAP* destination, FONT* f, int x, int y, int width, bool animate, bool typewriter,
                   const std::string& text);

// The same box centred on the screen.
void show_text_centered(BITMAP* destination, FONT* f, int width, bool animate, bool typewriter,
                        const std::string& text);

// A box as wide as the text's first word plus 21 pixels, centred, neither
// animated nor typed ("Saving...").
void show_short_message(BITMAP* destination, FONT* f, const std::string& text);

// The box height for a text at a width: the first line text_height + 18, each
// further line text_height + 3. Counted by its own rule (markup characters
// measured, bold and alignment ignored, breaks at width - 10), so the drawn
// text may use one line more or less.
int measure_text_height(FONT* f, int width, const std::string& text);

// The width of the text from index start up to the stop character, the end,
// or any of ~ \ | ; '<' toggles bold, which widens each glyph by 1.
int measure_run(const std::string& text, int start, FONT* f, char stop);

// Draws s (one glyph in the boxes, a word on the pause screen) white on a
// grey outline, transparent background; bold doubles the face one pixel to
// the right and widens the outline with it.
void draw_outlined_glyph(BITMAP* b, FONT* f, int x, int y, const std::string& s, bool bold);

// Takes amount off red, green and blue of every pixel of the rectangle
// (corners in any order, both inclusive), stopping at 0.
void darken_rect(BITMAP* b, int x1, int y1, int x2, int y2, int amount);
