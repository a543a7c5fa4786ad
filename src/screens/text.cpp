#include "screens/text.h"

#include <algorithm>
#include <cmath>

#include "base/host.h"
#include "base/view.h"

// The box's inner margins: text starts 10 pixels in and 8 down, and a line
// breaks before a word would pass 11 pixels inside the right edge.
static const int text_left = 10;
static const int text_top = 8;
static const int text_right = 11;
// A line is the font's height plus this; the first line adds the top and
// bottom margins instead.
static const int line_gap = 3;
static const int first_line_extra = 18;
static const int glyph_ms = 13;
static const int animation_ms = 10;
// Holding SPACE while a box opens hurries the opening along.
static const int hurried_animation_ms = 3;

static joystick_binding text_joystick[joystick_binding_count];
static bool text_joystick_registered = false;

void register_text_joystick(const joystick_binding map[joystick_binding_count])
{
    for (int i = 0; i < joystick_binding_count; i++) text_joystick[i] = map[i];
    text_joystick_registered = true;
}

static bool is_markup(char c)
{
    return c == markup_line_break || c == markup_bold || c == markup_centre || c == markup_right ||
           c == markup_leader;
}

// One character as a string Allegro can draw: a byte the font has no glyph
// for (a control character, or a stray byte of a multi-byte sequence that
// Allegro would read past) shows as the caret, as Allegro shows a missing
// glyph.
static std::string glyph_text(char c)
{
    unsigned char u = (unsigned char)c;
    return std::string(1, u >= 32 && u <= 126 ? c : '^');
}

// The line end a talk block's message keeps from its line in the level
// information file: it shows nothing and takes no room.
static bool is_line_end(char c)
{
    return c == '\n' || c == '\r';
}

static int glyph_width(FONT* f, char c)
{
    return is_line_end(c) ? 0 : text_length(f, glyph_text(c).c_str());
}

int measure_run(const std::string& text, int start, FONT* f, char stop)
{
    int width = 0;
    bool bold = false;
    for (size_t i = start < 0 ? 0 : (size_t)start; i < text.size(); i++) {
        char c = text[i];
        if (c == stop || c == markup_line_break || c == markup_right || c == markup_centre) break;
        if (c == markup_bold) {
            bold = !bold;
            continue;
        }
        width += glyph_width(f, c) + (bold ? 1 : 0);
    }
    return width;
}

int measure_text_height(FONT* f, int width, const std::string& text)
{
    int x = text_left, height = text_height(f) + first_line_extra;
    for (size_t i = 0; i < text.size(); i++) {
        x += glyph_width(f, text[i]);
        if (text[i] == markup_line_break || x + measure_run(text, (int)i + 1, f, ' ') > width - text_left) {
            x = text_left;
            height += text_height(f) + line_gap;
        }
    }
    return height;
}

void draw_outlined_glyph(BITMAP* b, FONT* f, int x, int y, const std::string& s, bool bold)
{
    static const int edge[4][2] = { { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } };
    static const int bold_edge[3][2] = { { 2, 0 }, { 2, -1 }, { 2, 1 } };
    static const int corner[4][2] = { { -1, -1 }, { -1, 1 }, { 1, -1 }, { 1, 1 } };
    const char* t = s.c_str();
    int grey = makecol(80, 80, 80), white = makecol(255, 255, 255);
    for (auto& d : edge) textout_ex(b, f, t, x + d[0], y + d[1], grey, -1);
    if (bold)
        for (auto& d : bold_edge) textout_ex(b, f, t, x + d[0], y + d[1], grey, -1);
    for (auto& d : corner) textout_ex(b, f, t, x + d[0], y + d[1], grey, -1);
    textout_ex(b, f, t, x, y, white, -1);
    if (bold) textout_ex(b, f, t, x + 1, y, white, -1);
}

void darken_rect(BITMAP* b, int x1, int y1, int x2, int y2, int amount)
{
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // Pixels outside the bitmap have nothing to darken.
    if (x1 < 0) x1 = 0;
    if (y1 < 0) y1 = 0;
    if (x2 > b->w - 1) x2 = b->w - 1;
    if (y2 > b->h - 1) y2 = b->h - 1;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) {
            int c = getpixel(b, x, y);
            int r = getr(c) - amount, g = getg(c) - amount, bl = getb(c) - amount;
            putpixel(b, x, y, makecol(r < 0 ? 0 : r, g < 0 ? 0 : g, bl < 0 ? 0 : bl));
        }
}

// A box on its way open or shut: the saved picture with a centred darkened
// rectangle s pixels wide and as high as the box's proportions give.
struct box_frame {
    BITMAP* destination;
    BITMAP* saved;
    int x, y, width, height;
};

static void restore_beneath(const box_frame& b)
{
    blit(b.saved, b.destination, 0, 0, b.x, b.y, b.width, b.height);
}

// The rectangle is kept inside the box: at full width it would reach one
// pixel past the right and bottom edges, where putting back the saved area
// could not undo it.
static void show_growing_box(const box_frame& b, int s)
{
    double ratio = (double)b.height / b.width;
    int cx = b.x + b.width / 2, cy = b.y + b.height / 2, t = (int)(s * ratio);
    restore_beneath(b);
    darken_rect(b.destination, cx - s / 2, cy - t / 2, std::min(cx + s / 2, b.x + b.width - 1),
                std::min(cy + t / 2, b.y + b.height - 1), text_box_darkening);
    present_frame(b.destination, host_screen());
}

static int animation_step(int width)
{
    return (int)std::ceil(width * 10 / 400.0 * 2);
}

static void open_box(const box_frame& b)
{
    for (int s = 0; s < b.width; s += animation_step(b.width)) {
        show_growing_box(b, s);
        host_poll_keyboard();
        host_rest(key[KEY_SPACE] ? hurried_animation_ms : animation_ms);
    }
}

static void close_box(const box_frame& b)
{
    for (int s = b.width; s > 0; s -= animation_step(b.width)) {
        show_growing_box(b, s);
        host_rest(animation_ms);
    }
    restore_beneath(b);
    present_frame(b.destination, host_screen());
}

// Keys held down when the box has finished: an arrow kept down while running
// into a talk block repeats by itself, and its repeats must not close the box
// before it is read. Such a key counts again once it has been let go.
struct held_keys {
    bool down[KEY_MAX];
    bool any;
};

static void note_held_keys(held_keys& h)
{
    h.any = false;
    for (int k = 0; k < KEY_MAX; k++) {
        h.down[k] = key[k] != 0;
        h.any = h.any || h.down[k];
    }
}

// Forgets the keys let go since; answers whether a key not held before is down.
static bool fresh_key_down(held_keys& h)
{
    bool fresh = false;
    h.any = false;
    for (int k = 0; k < KEY_MAX; k++) {
        if (!key[k]) h.down[k] = false;
        if (key[k] && !h.down[k]) fresh = true;
        h.any = h.any || h.down[k];
    }
    return fresh;
}

// The jump, fire and cartwheel keys close a box as their joystick buttons do
// (the jump and fire keys may be modifiers, which never reach the key buffer).
constexpr int action_key_count = 3;
static int action_keys[action_key_count] = { default_keys.scancode[control_jump], default_keys.scancode[control_fire],
                                             default_keys.scancode[control_cartwheel] };

void register_text_keys(const key_bindings& keys)
{
    action_keys[0] = keys.scancode[control_jump];
    action_keys[1] = keys.scancode[control_fire];
    action_keys[2] = keys.scancode[control_cartwheel];
}

// The action keys that closed a box: let go before play goes on, so that the
// press that closed it does not jump, fire or cartwheel as well.
struct closing_keys {
    bool down[action_key_count];
};

// Waits for a key (left in the buffer), the jump, fire or cartwheel key, or
// the jump, fire or cartwheel button. While keys held from before are still
// down, only a fresh key counts and the held keys' repeats are dropped from
// the buffer. Answers the action keys down at the close that were not held
// from before.
static closing_keys wait_for_dismissal()
{
    held_keys held;
    note_held_keys(held);
    host_clear_keybuf();
    for (;;) {
        host_poll_keyboard();
        bool pressed = host_keypressed();
        bool action = false;
        for (int k : action_keys) action = action || key[k];
        bool closed = false;
        if (held.any) {
            closed = fresh_key_down(held);
            if (!closed) host_clear_keybuf();
        } else {
            closed = pressed || action;
        }
        if (!closed && text_joystick_registered && joystick_input(text_joystick, control_any_action)) closed = true;
        if (closed) {
            closing_keys c;
            for (int i = 0; i < action_key_count; i++) c.down[i] = key[action_keys[i]] && !held.down[action_keys[i]];
            return c;
        }
        rest_while_waiting(player_wait_check_ms);
    }
}

static void wait_for_release(const closing_keys& c)
{
    for (;;) {
        host_poll_keyboard();
        bool down = false;
        for (int i = 0; i < action_key_count; i++) down = down || (c.down[i] && key[action_keys[i]]);
        if (!down) return;
        rest_while_waiting(player_wait_check_ms);
    }
}

// The cursor of the text being laid out.
struct text_cursor {
    int x, y;
    bool bold;
};

static void draw_glyph_at_cursor(const box_frame& b, FONT* f, text_cursor& cur, char c, bool typewriter)
{
    draw_outlined_glyph(b.destination, f, cur.x, cur.y, glyph_text(c), cur.bold);
    if (typewriter) {
        present_frame(b.destination, host_screen());
        host_rest(glyph_ms);
    }
    cur.x += glyph_width(f, c) + (cur.bold ? 1 : 0);
}

// Leader glyphs from the cursor up to at most one leader short of right,
// each shown as it is drawn, typed or not.
static void draw_leaders(const box_frame& b, FONT* f, text_cursor& cur, int right)
{
    int step = glyph_width(f, leader_glyph);
    int pos = cur.x;
    while (pos + step < right) {
        draw_outlined_glyph(b.destination, f, pos, cur.y, glyph_text(leader_glyph), cur.bold);
        present_frame(b.destination, host_screen());
        host_rest(glyph_ms);
        pos += step + (cur.bold ? 1 : 0);
    }
    cur.x = pos;
}

static void lay_out_text(const box_frame& b, FONT* f, bool typewriter, const std::string& text)
{
    text_cursor cur = { b.x + text_left, b.y + text_top, false };
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        int next = (int)i + 1;
        if (!is_markup(c) && !is_line_end(c)) draw_glyph_at_cursor(b, f, cur, c, typewriter);
        // The break test comes first: a markup character a line breaks at
        // does nothing else.
        if (c == markup_line_break || cur.x + measure_run(text, next, f, ' ') > b.x + b.width - text_right) {
            cur.x = b.x + text_left;
            cur.y += text_height(f) + line_gap;
        } else if (c == markup_centre) {
            cur.x = b.x + b.width / 2 - measure_run(text, next, f, markup_line_break) / 2;
        } else if (c == markup_right || c == markup_leader) {
            int right = b.x + b.width - text_left - measure_run(text, next, f, markup_line_break) - 1;
            if (c == markup_right) cur.x = right;
            else draw_leaders(b, f, cur, right);
        } else if (c == markup_bold) {
            cur.bold = !cur.bold;
        }
    }
}

void show_text_box(BITMAP* destination, FONT* f, int x, int y, int width, bool animate, bool typewriter,
                   const std::string& text)
{
    if (width <= 0) return;
    int h = measure_text_height(f, width, text);
    BITMAP* saved = create_bitmap(width, h);
    if (!saved) return;
    box_frame b = { destination, saved, x, y, width, h };
    blit(destination, saved, x, y, 0, 0, width, h);
    if (animate) open_box(b);
    restore_beneath(b);
    darken_rect(destination, x, y, x + width - 1, y + h - 1, text_box_darkening);
    lay_out_text(b, f, typewriter, text);
    if (!typewriter) present_frame(destination, host_screen());
    if (animate) {
        closing_keys closing = wait_for_dismissal();
        close_box(b);
        wait_for_release(closing);
    }
    destroy_bitmap(saved);
}

void show_text_centered(BITMAP* destination, FONT* f, int width, bool animate, bool typewriter,
                        const std::string& text)
{
    int h = measure_text_height(f, width, text);
    show_text_box(destination, f, view_w() / 2 - width / 2, view_h() / 2 - h / 2, width, animate, typewriter,
                  text);
}

void show_short_message(BITMAP* destination, FONT* f, const std::string& text)
{
    show_text_centered(destination, f, measure_run(text, 0, f, ' ') + 21, false, false, text);
}
