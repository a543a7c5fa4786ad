// Plays the game's sounds through Allegro's digital sound: effects as
// samples, the music synthesised as it goes into an audio stream. Only the
// Allegro host calls this (base/host.cpp); the game asks for sounds through
// the host seam.
//
// The device is brought up by wake_sound_device or the first time a sound is
// asked for (after the title menu's first picture, so start-up does not wait
// for it). Without a device, or without a readable sound.dat, the game plays
// silent and says once on standard error why; nothing waits for audio.
#pragma once
#include "sound/catalogue.h"

// Makes this the Allegro host's sound (base/host.h).
void hand_sound_to_host();

// Where the sounds are read from (before the first sound is asked for).
void set_sound_bank_path(const char* path);

// Brings the device up now, if it is not up or known to be missing. The game
// calls it while the title menu's first picture shows, before the sprites
// are read: checking sound.dat reads most of its pages for a moment (about
// 1 MB), which then comes and goes while little else is in memory.
void wake_sound_device();

void play_effect(sound_effect e);

// Starts a theme; the theme already playing goes on where it is. music_none
// stops the music.
void play_music(music_theme t);

// Paused music is silent and resumes where it stopped.
void pause_music(bool paused);

// Muted, nothing is heard (the music goes on silently in step).
void set_sound_muted(bool muted);

// Fills the music stream's free buffer, if it has one. Called from every rest
// of the Allegro host, so the stream is fed during waits as in play; it costs
// nothing while there is no device.
void feed_music();

// Whether sound is playing on a device (false before the first sound, and
// when the game plays silent).
bool sound_device_ready();
