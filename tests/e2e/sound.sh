#!/usr/bin/env bash
# The real game's sound, in a real window under Xvfb.
# Without a sound device (ALSA's default device made a card that is not
# there): the game starts, plays and quits with exit code 0, says once on
# stderr that it plays without sound, and M still writes sound.cfg.
# Through PulseAudio's ALSA layer (a private PulseAudio with a null sink,
# recorded from its monitor): the title theme is heard once the menu shows,
# the menu ticks and the level's theme follow, M silences everything, and a
# game started again with sound.cfg saying so stays silent.
. "$(dirname "$0")/lib.bash"
PA_PID=
REC_PID=
stop_audio() {
  [ -n "$REC_PID" ] && { kill "$REC_PID" 2>/dev/null; wait "$REC_PID" 2>/dev/null; }
  [ -n "$PA_PID" ] && { kill "$PA_PID" 2>/dev/null; wait "$PA_PID" 2>/dev/null; }
  REC_PID=
  PA_PID=
}
trap 'end_game; stop_audio; cleanup' EXIT

prepare_run_folder
start_x
mkdir -p "$WORK/home"
export HOME="$WORK/home"

# ---- nothing that could play ------------------------------------------------------
# No sound card, no sound server's socket, no ALSA file of the player's own:
# the sound is never brought up, so ALSA never loads the PulseAudio client
# (and its codecs, D-Bus, systemd: about 3 MB) to look for a server.
nothing_to_play=1
for f in /dev/snd/pcmC* /dev/dsp /etc/asound.conf /run/pulse/native /var/run/pulse/native /dev/shm/jack_default*; do
  [ -e "$f" ] && nothing_to_play=
done
if [ -n "$nothing_to_play" ]; then
  unset PULSE_SERVER PULSE_RUNTIME_PATH PIPEWIRE_REMOTE ALSA_CONFIG_PATH JACK_DEFAULT_SERVER XDG_CONFIG_HOME
  export XDG_RUNTIME_DIR="$WORK/no-runtime"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  start_game
  w=$(game_window) || fail "no game window with nothing to play on; stderr: $(cat "$WORK/stderr.log")"
  start_new_game "$w"
  ! grep -q libpulse "/proc/$GAME_PID/maps" || fail "the PulseAudio client was loaded with nothing to play on"
  press "$w" Escape
  wait_exit 10
  [ "$code" = 0 ] || fail "exit code $code with nothing to play on; stderr: $(cat "$WORK/stderr.log")"
  [ "$(cat "$WORK/stderr.log")" = "Ten Vials: playing without sound: no sound device (no sound card and no sound server)" ] ||
    fail "stderr with nothing to play on: $(cat "$WORK/stderr.log")"
  echo "ok: nothing to play on: the sound was not brought up, one line on stderr"
else
  echo "skip (part): this machine has a sound card, a server or an ALSA file of its own"
fi

# ---- no device ----------------------------------------------------------------
printf 'pcm.!default { type hw card 99 }\nctl.!default { type hw card 99 }\n' > "$HOME/.asoundrc"
start_game
w=$(game_window) || fail "no game window; stderr: $(cat "$WORK/stderr.log")"
start_new_game "$w"
xdotool keydown Right; sleep 1; xdotool keyup Right
press "$w" m
wait_for_file "$WORK/sound.cfg" 5 || fail "M wrote no sound.cfg"
[ "$(cat "$WORK/sound.cfg")" = "mute 1" ] || fail "sound.cfg holds: $(cat "$WORK/sound.cfg")"
press "$w" Escape
wait_exit 10
played_silent "without a sound device"
echo "ok: no sound device: played silent, one line on stderr, M remembered"

# ---- through PulseAudio -----------------------------------------------------------
if ! command -v pulseaudio >/dev/null || ! command -v parec >/dev/null ||
   [ ! -e /usr/lib/x86_64-linux-gnu/alsa-lib/libasound_module_pcm_pulse.so ] &&
   ! ls /usr/lib/*/alsa-lib/libasound_module_pcm_pulse.so >/dev/null 2>&1; then
  echo "skip: no PulseAudio, parec or ALSA pulse plugin (./run-tests installs them, but not PulseAudio" \
       "beside pipewire-alsa, which conflicts with it: tests/e2e/sound_pipewire.sh plays through PipeWire)"
  exit 77
fi
rm -f "$WORK/sound.cfg"
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse.sock"
cat > "$WORK/pa.pa" <<EOF
load-module module-null-sink sink_name=game_out
set-default-sink game_out
load-module module-native-protocol-unix socket=$XDG_RUNTIME_DIR/pulse.sock auth-anonymous=1
EOF
pulseaudio -n -F "$WORK/pa.pa" --exit-idle-time=-1 --daemonize=no --use-pid-file=no --disallow-exit \
  >"$WORK/pulseaudio.log" 2>&1 &
PA_PID=$!
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || fail "PulseAudio did not start: $(tail -3 "$WORK/pulseaudio.log")"
printf 'pcm.!default { type pulse }\nctl.!default { type pulse }\n' > "$HOME/.asoundrc"

# record FILE: what the null sink plays from now on; mark NAME: the seconds
# since the recording started.
record() {
  parec -d game_out.monitor --rate=22050 --channels=1 --format=s16le --file-format=wav "$1" &
  REC_PID=$!
  REC_T0=$(date +%s.%N)
  sleep 0.3
}
stop_audio_record() { kill "$REC_PID" 2>/dev/null; wait "$REC_PID" 2>/dev/null; REC_PID=; }
mark() { awk -v a="$REC_T0" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }'; }
# rms FILE FROM SECONDS: the RMS level of a stretch of the recording.
rms() { sox "$1" -n trim "$2" "$3" stat 2>&1 | awk '/^RMS +amplitude/ { print $3 }'; }
louder() { awk -v v="$1" -v l="$2" 'BEGIN { exit !(v > l) }'; }

record "$WORK/played.wav"
start_game
w=$(game_window) || fail "no game window; stderr: $(cat "$WORK/stderr.log")"
wait_for_picture
title_at=$(mark)
sleep 2
press "$w" Down Up
sleep 0.5
press "$w" Return
sleep 3
level_at=$(mark)
# A jump where he stands (a step right and he would bump the talk block).
press "$w" ctrl
sleep 1.5
press "$w" m
sleep 0.5
muted_at=$(mark)
sleep 2
press "$w" Escape
wait_exit 10
[ "$code" = 0 ] || fail "exit code $code with sound; stderr: $(cat "$WORK/stderr.log")"
stop_audio_record
[ -s "$WORK/stderr.log" ] && fail "stderr with a device: $(cat "$WORK/stderr.log")"
title=$(rms "$WORK/played.wav" "$(awk -v t="$title_at" 'BEGIN { print t + 0.5 }')" 1.2)
level=$(rms "$WORK/played.wav" "$level_at" 1.4)   # up to the jump and M
muted=$(rms "$WORK/played.wav" "$(awk -v t="$muted_at" 'BEGIN { print t + 0.3 }')" 1.2)
echo "levels (RMS): title $title, level 1 $level, after M $muted"
louder "$title" 0.01 || fail "the title theme was not heard (RMS $title)"
# The meadow's music has quiet bars (0.009 to 0.023 over this stretch in
# earlier runs); silence measures 0.000000.
louder "$level" 0.004 || fail "level 1 was not heard (RMS $level)"
louder 0.0005 "$muted" || fail "sound went on after M (RMS $muted)"
[ "$(cat "$WORK/sound.cfg")" = "mute 1" ] || fail "sound.cfg holds: $(cat "$WORK/sound.cfg")"

# Started again, the game remembers: the title menu is silent.
record "$WORK/muted.wav"
start_game
w=$(game_window) || fail "no game window; stderr: $(cat "$WORK/stderr.log")"
wait_for_picture
shown_at=$(mark)
sleep 2
press "$w" Down Down Return   # the menu's Quit (the menu ignores ESC)
wait_exit 10
[ "$code" = 0 ] || fail "exit code $code from the quit entry, muted; stderr: $(cat "$WORK/stderr.log")"
stop_audio_record
quiet=$(rms "$WORK/muted.wav" "$shown_at" 1.5)
louder 0.0005 "$quiet" || fail "a game started muted played sound (RMS $quiet)"
echo "ok: through PulseAudio's ALSA layer: the title and level themes heard, M silenced them and was remembered"
