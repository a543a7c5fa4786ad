#include "input/joystick.h"

#include <allegro.h>

#include "screens/text.h"
#include "base/alerts.h"
#include "base/bytes.h"
#include "base/files.h"
#include "base/host.h"
#include "base/view.h"

// Listed in the order of the control_ numbers, because the index of a prompt is also the index of
// its binding in the map.
static const char* const binding_prompts[joystick_binding_count] = {
    "Initializing joysticks`Press a button to move left",
    "Initializing joysticks`Press a button to move right",
    "Initializing joysticks`Press a button to climb up",
    "Initializing joysticks`Press a button to climb down",
    "Initializing joysticks`Press a button to jump",
    "Initializing joysticks`Press a button to fire a weapon",
    "Initializing joysticks`Press a button to cartwheel",
};
static const char* const reset_hint = "You can reset your joystick settings at any time by pressing J!";
static const int capture_check_ms = 5;
static const int hint_pause_ms = 500;

// The joysticks Allegro reports, never more than its table holds.
static int attached_joysticks()
{
    return num_joysticks < MAX_JOYSTICKS ? num_joysticks : MAX_JOYSTICKS;
}

// count is what Allegro reports and table_size what its array holds; an index has to lie below
// both.
static bool within(int v, int count, int table_size)
{
    return v >= 0 && v < count && v < table_size;
}

// Whether the joystick the binding names has its button, or its stick, axis
// and direction.
static bool binding_exists(const joystick_binding& b)
{
    // The joystick number is settled before it indexes joy, and the stick number before that
    // stick's axis count is read. Bindings may come from a file, so each field is checked before
    // it is used as an index.
    if (!within(b.binding_joystick, attached_joysticks(), MAX_JOYSTICKS)) return false;
    const JOYSTICK_INFO& j = joy[b.binding_joystick];
    if (b.binding_is_button == -1) return within(b.binding_code, j.num_buttons, MAX_JOYSTICK_BUTTONS);
    if (b.binding_is_button != 0 || (b.binding_code != 0 && b.binding_code != 1)) return false;
    if (!within(b.binding_stick, j.num_sticks, MAX_JOYSTICK_STICKS)) return false;
    return within(b.binding_axis, j.stick[b.binding_stick].num_axis, MAX_JOYSTICK_AXIS);
}

// A binding whose stick, axis or button the joystick does not have is never
// held.
static bool binding_held(const joystick_binding& b)
{
    if (!binding_exists(b)) return false;
    const JOYSTICK_INFO& j = joy[b.binding_joystick];
    if (b.binding_is_button == -1) return j.button[b.binding_code].b != 0;
    const JOYSTICK_AXIS_INFO& a = j.stick[b.binding_stick].axis[b.binding_axis];
    return b.binding_code == 0 ? a.d1 != 0 : a.d2 != 0;
}

bool joystick_input(const joystick_binding map[joystick_binding_count], int n)
{
    // Tested before the map is looked at, because configure_joysticks does not fill the map when
    // no joystick is attached.
    if (num_joysticks == 0) return false;
    if (n == control_any_action) {
        return joystick_input(map, control_jump) || joystick_input(map, control_fire) ||
               joystick_input(map, control_cartwheel);
    }
    // control_any_action has already returned above, so an n that gets past this line is 0 to 6
    // and fits the map.
    if (n < 0 || n > control_any_action) raise_error("Trying to check for an illegal joystick input!");
    host_poll_joystick();
    const joystick_binding& b = map[n];
    // An unattached joystick number is an error, while a missing button, stick or axis merely
    // reads as not held in binding_held.
    if (!within(b.binding_joystick, attached_joysticks(), MAX_JOYSTICKS)) {
        raise_error("Trying to check for an illegal joystick number!");
    }
    return binding_held(b);
}

// The field order is the file format and must match parse_joystick_file. Button 3 of joystick 0 is
// written as -1, 0, -1, -1, 3, which takes 20 bytes.
std::string joystick_file_bytes(const joystick_binding map[joystick_binding_count])
{
    std::string out;
    for (int i = 0; i < joystick_binding_count; i++) {
        const joystick_binding& b = map[i];
        for (int32_t v : { b.binding_is_button, b.binding_joystick, b.binding_stick, b.binding_axis, b.binding_code })
            put_le32(out, v);
    }
    return out;
}

bool parse_joystick_file(const std::string& bytes, joystick_binding map[joystick_binding_count])
{
    // Tested up front so that the map is filled whole or not at all; bytes after the seventh entry
    // are ignored.
    if (bytes.size() < (size_t)joystick_file_size) return false;
    for (int i = 0; i < joystick_binding_count; i++) {
        // Entry 2, for climbing up, starts at byte 40.
        size_t at = (size_t)i * joystick_entry_size;
        map[i] = { read_le32(bytes, at), read_le32(bytes, at + 4), read_le32(bytes, at + 8), read_le32(bytes, at + 12),
                   read_le32(bytes, at + 16) };
    }
    return true;
}

bool bindings_attached(const joystick_binding map[joystick_binding_count])
{
    for (int i = 0; i < joystick_binding_count; i++)
        if (!binding_exists(map[i])) return false;
    return true;
}

bool held_joystick_input(joystick_binding& found)
{
    bool any = false;
    for (int j = 0; j < attached_joysticks(); j++) {
        const JOYSTICK_INFO& info = joy[j];
        for (int b = 0; b < info.num_buttons && b < MAX_JOYSTICK_BUTTONS; b++) {
            if (!info.button[b].b) continue;
            // A later find overwrites this one. Stick and axis get -1 because same_binding
            // compares all five fields, so leftovers there would make one button look like two
            // different inputs.
            found = { -1, j, -1, -1, b };
            any = true;
        }
        for (int s = 0; s < info.num_sticks && s < MAX_JOYSTICK_STICKS; s++)
            for (int a = 0; a < info.stick[s].num_axis && a < MAX_JOYSTICK_AXIS; a++) {
                const JOYSTICK_AXIS_INFO& axis = info.stick[s].axis[a];
                if (!axis.d1 && !axis.d2) continue;
                // d1 is taken should both directions be set.
                found = { 0, j, s, a, axis.d1 ? 0 : 1 };
                any = true;
            }
    }
    return any;
}

static bool same_binding(const joystick_binding& a, const joystick_binding& b)
{
    return a.binding_is_button == b.binding_is_button && a.binding_joystick == b.binding_joystick &&
           a.binding_stick == b.binding_stick && a.binding_axis == b.binding_axis && a.binding_code == b.binding_code;
}

// Looks at the first count entries alone. When J asks again, the later entries still hold the old
// bindings, and those must not block a new choice.
static bool taken_before(const joystick_binding map[], int count, const joystick_binding& b)
{
    for (int i = 0; i < count; i++)
        if (same_binding(map[i], b)) return true;
    return false;
}

static void show_in_the_middle(BITMAP* back_buffer, FONT* game_font, const char* text)
{
    clear_bitmap(back_buffer);
    show_text_centered(back_buffer, game_font, view_w() / 3, false, false, text);
    present_frame(back_buffer, host_screen());
}

void capture_bindings(BITMAP* back_buffer, joystick_binding map[joystick_binding_count], FONT* game_font,
                      const char* const prompts[], int count)
{
    for (int i = 0; i < count; i++) {
        show_in_the_middle(back_buffer, game_font, prompts[i]);
        // An input still held from the control before is refused as taken.
        joystick_binding b;
        // The one way out is an input not yet taken. b has no value until held_joystick_input
        // returns true, so the order of the two tests matters.
        for (;;) {
            host_poll_joystick();
            rest_while_waiting(capture_check_ms);
            if (held_joystick_input(b) && !taken_before(map, i, b)) break;
        }
        map[i] = b;
    }
}

// The hint that J asks again, until a key or the jump, fire or cartwheel
// input.
static void show_reset_hint(BITMAP* back_buffer, FONT* game_font, const joystick_binding map[joystick_binding_count])
{
    show_in_the_middle(back_buffer, game_font, reset_hint);
    // The input that answered the last prompt may still be held, and it would also dismiss the
    // hint; the half second leaves time to let go.
    host_rest(hint_pause_ms);
    // Drops keys typed during the prompts and the pause, which would otherwise close the hint
    // unread.
    host_clear_keybuf();
    for (;;) {
        host_poll_keyboard();
        if (host_keypressed() || joystick_input(map, control_any_action)) return;
        rest_while_waiting(player_wait_check_ms);
    }
}

bool read_joystick_file(joystick_binding map[joystick_binding_count])
{
    std::string bytes;
    joystick_binding from_file[joystick_binding_count];
    read_rules rules{ .most = joystick_file_size, .keep_first = true, .player_file = true };
    if (!read_file(joystick_file, rules, bytes) || !parse_joystick_file(bytes, from_file)) return false;
    if (!bindings_attached(from_file)) return false;
    for (int i = 0; i < joystick_binding_count; i++) map[i] = from_file[i];
    return true;
}

void configure_joysticks(joystick_binding map[joystick_binding_count], FONT* game_font, BITMAP* back_buffer,
                         bool try_file)
{
    host_install_joystick();
    // Allegro sets num_joysticks when the joystick is installed, so the count is tested after that
    // call.
    if (num_joysticks == 0) return;
    // With try_file false the file is not even opened. Bindings accepted from the file are not
    // written back.
    if (!try_file || !read_joystick_file(map)) {
        capture_bindings(back_buffer, map, game_font, binding_prompts, joystick_binding_count);
        show_reset_hint(back_buffer, game_font, map);
        if (!write_file_atomically(joystick_file, joystick_file_bytes(map))) {
            fatal_message("Could not write to joystick.cfg");
        }
    }
    // By now the map is complete from either source, which joystick_input relies on.
    register_text_joystick(map);
}
