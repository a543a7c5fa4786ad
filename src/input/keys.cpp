#include "input/keys.h"

#include <cstdio>

#include "base/bytes.h"
#include "base/files.h"
#include "base/host.h"
#include "base/view.h"
#include "screens/text.h"

// The keys the game keeps for itself, and what each does.
struct kept_key {
    int scancode;
    const char* does;
};
static const kept_key kept_keys[] = {
    { KEY_ESC, "quits" },          { KEY_P, "pauses" },
    { KEY_F2, "takes a screenshot" }, { KEY_J, "sets up the joystick" },
    { KEY_K, "sets up the keys" }, { KEY_F10, "sizes the window" },
    { KEY_F11, "makes it fullscreen" }, { KEY_M, "turns the sound off and on" },
};

// Keys the keyboard or the desktop takes for itself: the locks change the
// keyboard's state, Print Screen and the Windows and menu keys are the
// desktop's shortcuts.
static const int unusable_keys[] = { KEY_CAPSLOCK, KEY_NUMLOCK, KEY_SCRLOCK, KEY_PRTSCR, KEY_LWIN, KEY_RWIN, KEY_MENU };

struct key_label {
    int scancode;
    const char* name;
};
// Names for every key that has no letter or digit of its own.
static const key_label key_labels[] = {
    { KEY_ESC, "ESC" }, { KEY_TILDE, "TILDE" }, { KEY_MINUS, "MINUS" }, { KEY_EQUALS, "EQUALS" },
    { KEY_BACKSPACE, "BACKSPACE" }, { KEY_TAB, "TAB" }, { KEY_OPENBRACE, "OPEN BRACKET" },
    { KEY_CLOSEBRACE, "CLOSE BRACKET" }, { KEY_ENTER, "ENTER" }, { KEY_COLON, "SEMICOLON" },
    { KEY_QUOTE, "QUOTE" }, { KEY_BACKSLASH, "BACKSLASH" }, { KEY_BACKSLASH2, "BACKSLASH 2" },
    { KEY_COMMA, "COMMA" }, { KEY_STOP, "PERIOD" }, { KEY_SLASH, "SLASH" }, { KEY_SPACE, "SPACEBAR" },
    { KEY_INSERT, "INSERT" }, { KEY_DEL, "DELETE" }, { KEY_HOME, "HOME" }, { KEY_END, "END" },
    { KEY_PGUP, "PAGE UP" }, { KEY_PGDN, "PAGE DOWN" }, { KEY_LEFT, "LEFT ARROW" }, { KEY_RIGHT, "RIGHT ARROW" },
    { KEY_UP, "UP ARROW" }, { KEY_DOWN, "DOWN ARROW" }, { KEY_SLASH_PAD, "KEYPAD SLASH" },
    { KEY_ASTERISK, "KEYPAD STAR" }, { KEY_MINUS_PAD, "KEYPAD MINUS" }, { KEY_PLUS_PAD, "KEYPAD PLUS" },
    { KEY_DEL_PAD, "KEYPAD DELETE" }, { KEY_ENTER_PAD, "KEYPAD ENTER" }, { KEY_PRTSCR, "PRINT SCREEN" },
    { KEY_PAUSE, "PAUSE" }, { KEY_ABNT_C1, "ABNT C1" }, { KEY_YEN, "YEN" }, { KEY_KANA, "KANA" },
    { KEY_CONVERT, "CONVERT" }, { KEY_NOCONVERT, "NO CONVERT" }, { KEY_AT, "AT" }, { KEY_CIRCUMFLEX, "CIRCUMFLEX" },
    { KEY_COLON2, "COLON" }, { KEY_KANJI, "KANJI" }, { KEY_EQUALS_PAD, "KEYPAD EQUALS" },
    { KEY_BACKQUOTE, "BACKQUOTE" }, { KEY_SEMICOLON, "SEMICOLON 2" }, { KEY_COMMAND, "COMMAND" },
    { KEY_LSHIFT, "SHIFT" }, { KEY_RSHIFT, "RIGHT SHIFT" }, { KEY_LCONTROL, "CTRL" },
    { KEY_RCONTROL, "RIGHT CTRL" }, { KEY_ALT, "ALT" }, { KEY_ALTGR, "ALT GR" }, { KEY_LWIN, "WINDOWS" },
    { KEY_RWIN, "RIGHT WINDOWS" }, { KEY_MENU, "MENU" }, { KEY_SCRLOCK, "SCROLL LOCK" },
    { KEY_NUMLOCK, "NUM LOCK" }, { KEY_CAPSLOCK, "CAPS LOCK" },
};

static const char* const control_actions[key_binding_count] = {
    "Move left", "Move right", "Enter door", "Climb down", "Jump", "Fire", "Cartwheel",
};

// What the set-up asks for, control by control.
static const char* const control_prompts[key_binding_count] = {
    "move left", "move right", "climb up", "climb down", "jump", "fire a weapon", "cartwheel",
};

// Said of a key an earlier control has: "LEFT ARROW already moves left".
static const char* const control_doings[key_binding_count] = {
    "moves left", "moves right", "climbs up", "climbs down", "jumps", "fires", "cartwheels",
};

// The set-up looks at the keys this often; a press is never shorter.
constexpr int key_check_ms = 10;
// The box is half the window wide, so that a refusal fits on a line or two.
constexpr int prompt_width_divisor = 2;

static const kept_key* kept(int scancode)
{
    for (const kept_key& k : kept_keys)
        if (k.scancode == scancode) return &k;
    return nullptr;
}

key_refusal refuse_key(int scancode, const key_bindings& bindings, int control)
{
    if (kept(scancode)) return key_kept;
    if (scancode <= 0 || scancode >= KEY_MAX) return key_not_usable;
    for (int k : unusable_keys)
        if (k == scancode) return key_not_usable;
    for (int i = 0; i < control && i < key_binding_count; i++)
        if (bindings.scancode[i] == scancode) return key_taken;
    return key_accepted;
}

std::string scancode_name(int scancode)
{
    char name[32];
    if (scancode >= KEY_A && scancode <= KEY_Z) std::snprintf(name, sizeof name, "%c", 'A' + scancode - KEY_A);
    else if (scancode >= KEY_0 && scancode <= KEY_9) std::snprintf(name, sizeof name, "%c", '0' + scancode - KEY_0);
    else if (scancode >= KEY_0_PAD && scancode <= KEY_9_PAD) std::snprintf(name, sizeof name, "KEYPAD %d", scancode - KEY_0_PAD);
    else if (scancode >= KEY_F1 && scancode <= KEY_F12) std::snprintf(name, sizeof name, "F%d", scancode - KEY_F1 + 1);
    else if (scancode >= KEY_UNKNOWN1 && scancode <= KEY_UNKNOWN8) {
        std::snprintf(name, sizeof name, "EXTRA KEY %d", scancode - KEY_UNKNOWN1 + 1);
    } else {
        for (const key_label& l : key_labels)
            if (l.scancode == scancode) return l.name;
        std::snprintf(name, sizeof name, "KEY %d", scancode);
    }
    return name;
}

const char* control_action(int control)
{
    return control >= 0 && control < key_binding_count ? control_actions[control] : "";
}

std::string keys_file_bytes(const key_bindings& keys)
{
    std::string b;
    for (int32_t s : keys.scancode) put_le32(b, s);
    return b;
}

bool parse_keys_file(const std::string& bytes, key_bindings& keys)
{
    if (bytes.size() != keys_file_size) return false;
    key_bindings read;
    for (int i = 0; i < key_binding_count; i++) {
        read.scancode[i] = read_le32(bytes, 4 * (size_t)i);
        if (refuse_key(read.scancode[i], read, i) != key_accepted) return false;
    }
    keys = read;
    return true;
}

bool read_keys_file(key_bindings& keys)
{
    read_rules rules{ .most = keys_file_size, .player_file = true };
    std::string bytes;
    return read_file(keys_file, rules, bytes) && parse_keys_file(bytes, keys);
}

// ---- the set-up ----

// A box neither animated nor typed shows itself.
static void show_box(BITMAP* back_buffer, FONT* game_font, const std::string& text)
{
    clear_bitmap(back_buffer);
    show_text_centered(back_buffer, game_font, view_w() / prompt_width_divisor, false, false, text);
}

// Why the key was not taken, as a line of the prompt.
static std::string refusal_line(key_refusal why, int scancode, const key_bindings& keys)
{
    std::string name = "|<";
    (name += scancode_name(scancode)) += '<';
    switch (why) {
    case key_kept:
        return name + " " + kept(scancode)->does + ": choose another key.";
    case key_not_usable:
        return name + " belongs to the keyboard or the desktop: choose another key.";
    case key_taken:
        for (int i = 0; i < key_binding_count; i++)
            if (keys.scancode[i] == scancode) return name + " already " + control_doings[i] + ": choose another key.";
        return "";
    case key_accepted:
        break;
    }
    return "";
}

static std::string prompt_text(int control, int now, const std::string& refusal)
{
    std::string text = "|<Your keys<~~|Press a key to ";
    text += control_prompts[control];
    text += ".~|(now ";
    text += scancode_name(now);
    text += ")";
    if (!refusal.empty()) (text += "~~") += refusal;
    return text + "~~|ESC keeps the keys as they were.";
}

// The next key pressed (held now, not held at the last look); keys held when
// the wait began count once they are let go and pressed again.
struct key_watch {
    bool was_down[KEY_MAX];
    key_watch()
    {
        host_poll_keyboard();
        for (int k = 0; k < KEY_MAX; k++) was_down[k] = key[k] != 0;
    }
    int next_press()
    {
        for (;;) {
            rest_while_waiting(key_check_ms);
            host_poll_keyboard();
            int pressed = 0;
            for (int k = 1; k < KEY_MAX; k++) {
                bool down = key[k] != 0;
                if (down && !was_down[k] && !pressed) pressed = k;
                was_down[k] = down;
            }
            if (pressed) return pressed;
        }
    }
    // Until every key is let go: Esc, P or K still held when play goes on
    // would quit, pause or open the set-up again.
    void release_all()
    {
        for (;;) {
            host_poll_keyboard();
            bool any = false;
            for (int k = 1; k < KEY_MAX; k++) any = any || key[k];
            if (!any) break;
            rest_while_waiting(key_check_ms);
        }
        for (bool& d : was_down) d = false;
        host_clear_keybuf();
    }
};

bool configure_keys(key_bindings& keys, FONT* game_font, BITMAP* back_buffer)
{
    key_bindings chosen = keys;
    key_watch watch;
    for (int i = 0; i < key_binding_count; i++) {
        std::string refusal;
        for (;;) {
            show_box(back_buffer, game_font, prompt_text(i, keys.scancode[i], refusal));
            int k = watch.next_press();
            if (k == KEY_ESC) {
                watch.release_all();
                return false;
            }
            key_refusal why = refuse_key(k, chosen, i);
            if (why == key_accepted) {
                chosen.scancode[i] = k;
                break;
            }
            refusal = refusal_line(why, k, chosen);
        }
    }
    keys = chosen;
    register_text_keys(keys);
    std::string done = "|<Your keys are set.<~~|Press K at any time to change them.";
    if (!write_file_atomically(keys_file, keys_file_bytes(keys))) {
        done += "~~|They could not be kept in keys.cfg:~|they hold until the game ends.";
    }
    show_box(back_buffer, game_font, done + "~~|Press a key to go on.");
    watch.next_press();
    watch.release_all();
    return true;
}
