// The three ways the game reports trouble.
#pragma once
#include <string>

// Writes the message at the top left of the screen in Allegro's own font,
// each of its lines on a row of its own, and waits for a key. The text is drawn as it is, never used as a format.
void show_alert(const std::string& message);

// Standard error and the screen, a second key, then exit code 1.
[[noreturn]] void raise_error(const std::string& message);

// For start-up and file-creation failures: allegro_message, then exit code 1.
[[noreturn]] void fatal_message(const std::string& message);

// Before Allegro is up (no display, no keyboard): standard error alone, then
// exit code 1.
[[noreturn]] void startup_failure(const std::string& message);

// Called before raise_error or fatal_message shows its message; what it answers
// is added to the message (the game writes the life's recording there and
// says where it is).
void set_error_note(std::string (*note)());

// printf-style formatting into a std::string.
std::string format_text(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
