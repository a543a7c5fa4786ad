#!/usr/bin/env bash
# The real game's sound through PipeWire's ALSA layer, in a real window under
# Xvfb: the default device of a desktop whose audio goes through PipeWire.
# With that device and no PipeWire running: the game plays silent, says once
# on stderr why, and quits with exit code 0. Through a private PipeWire (its
# own runtime folder, a null sink, WirePlumber on a private D-Bus to link the
# game to it): the game's own stream, opened by PipeWire's ALSA plugin, is
# linked to the sink; recorded from the sink's monitor, the title theme is
# heard, and after M nothing is; the game quits with exit code 0 and says
# nothing on stderr.
#
# PipeWire's ALSA plugin comes from pipewire-alsa. Installed, that package
# makes PipeWire ALSA's default device for every program on the machine, and
# beside PulseAudio it cannot be installed (it conflicts with pulseaudio):
# scripts/setup.sh unpacks it into build/pipewire-alsa instead, and this test
# names the plugin in its own ALSA configuration (an .asoundrc in a private
# HOME), so nothing else on the machine changes its default device.
. "$(dirname "$0")/lib.bash"
PW_PID=
BUS_PID=
WP_PID=
REC_PID=
stop_pid() { [ -n "$1" ] && { kill "$1" 2>/dev/null; wait "$1" 2>/dev/null; }; }
stop_audio() {
  stop_pid "$REC_PID"
  stop_pid "$WP_PID"
  stop_pid "$BUS_PID"
  stop_pid "$PW_PID"
  REC_PID= WP_PID= BUS_PID= PW_PID=
}
trap 'end_game; stop_audio; cleanup' EXIT

plugin=
for f in /usr/lib/*/alsa-lib/libasound_module_pcm_pipewire.so \
         "$GAME_DIR"/../pipewire-alsa/usr/lib/*/alsa-lib/libasound_module_pcm_pipewire.so; do
  [ -e "$f" ] && { plugin=$(cd "$(dirname "$f")" && pwd); break; }
done
missing=
for c in pipewire wireplumber pw-record pw-dump dbus-daemon jq sox; do command -v "$c" >/dev/null || missing+=" $c"; done
[ -n "$plugin" ] || missing+=" PipeWire's ALSA plugin (pipewire-alsa)"
if [ -n "$missing" ]; then
  echo "skip: missing:$missing (./scripts/setup.sh tests installs them)"
  exit 77
fi

prepare_run_folder
start_x
# Everything PipeWire and WirePlumber read or write stays in the scratch
# folder: no setting of the desktop's, no server of the desktop's.
export HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/runtime"
export XDG_CONFIG_HOME="$HOME/.config" XDG_STATE_HOME="$HOME/.local/state" XDG_DATA_HOME="$HOME/.local/share"
unset PIPEWIRE_REMOTE PIPEWIRE_RUNTIME_DIR PIPEWIRE_CONFIG_DIR PIPEWIRE_CONFIG_NAME DBUS_SESSION_BUS_ADDRESS
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cat > "$HOME/.asoundrc" <<EOF
pcm_type.pipewire { lib "$plugin/libasound_module_pcm_pipewire.so" }
ctl_type.pipewire { lib "$plugin/libasound_module_ctl_pipewire.so" }
pcm.!default { type pipewire }
ctl.!default { type pipewire }
EOF

# ---- PipeWire's device, no PipeWire running ---------------------------------
start_game
w=$(game_window) || fail "no game window; stderr: $(cat "$WORK/stderr.log")"
wait_for_picture
sleep 1
press "$w" Down Down Return   # the menu's Quit
wait_exit 10
played_silent "with no PipeWire running"
echo "ok: PipeWire's ALSA device with no PipeWire running: played silent, one line on stderr"

# ---- through PipeWire -----------------------------------------------------------
# The server: a timer to drive the graph and a null sink, nothing of the
# machine's (no device, no D-Bus).
cat > "$WORK/pipewire.conf" <<'EOF'
context.properties = { core.daemon = true core.name = pipewire-0 support.dbus = false }
context.spa-libs = { audio.convert.* = audioconvert/libspa-audioconvert support.* = support/libspa-support }
context.modules = [
  { name = libpipewire-module-protocol-native } { name = libpipewire-module-metadata }
  { name = libpipewire-module-spa-node-factory } { name = libpipewire-module-client-node }
  { name = libpipewire-module-access } { name = libpipewire-module-adapter }
  { name = libpipewire-module-link-factory }
]
context.objects = [
  { factory = spa-node-factory
    args = { factory.name = support.node.driver node.name = Dummy-Driver node.group = pipewire.dummy priority.driver = 20000 } }
  { factory = adapter
    args = { factory.name = support.null-audio-sink node.name = game_out media.class = Audio/Sink
             audio.position = [ FL FR ] object.linger = true monitor.channel-volumes = true } }
]
EOF
pipewire -c "$WORK/pipewire.conf" >"$WORK/pipewire.log" 2>&1 &
PW_PID=$!
for _ in $(seq 50); do [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/pipewire-0" ] || fail "PipeWire did not start: $(tail -3 "$WORK/pipewire.log")"
# WirePlumber links the game's stream to the default sink, the null sink. It
# wants a session bus: it gets one of its own, which starts no service
# (no service folders). Its device monitors stay off (WirePlumber 0.4 reads
# the Lua files, 0.5 the .conf), so that on a desktop it does not take the
# machine's sound cards, nor offer one as the default sink.
cat > "$WORK/bus.conf" <<EOF
<busconfig>
  <type>session</type>
  <listen>unix:path=$XDG_RUNTIME_DIR/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
EOF
wp=$XDG_CONFIG_HOME/wireplumber
case $(wireplumber --version 2>&1) in
  *"libwireplumber 0.4"*)
    mkdir -p "$wp/main.lua.d" "$wp/bluetooth.lua.d"
    printf 'alsa_monitor.enabled = false\nv4l2_monitor.enabled = false\nlibcamera_monitor.enabled = false\n' \
      >"$wp/main.lua.d/51-no-devices.lua"
    echo 'bluez_monitor.enabled = false' >"$wp/bluetooth.lua.d/51-no-devices.lua" ;;
  *)
    mkdir -p "$wp/wireplumber.conf.d"
    cat >"$wp/wireplumber.conf.d/51-no-devices.conf" <<'EOF'
wireplumber.profiles = {
  main = {
    monitor.alsa = disabled  monitor.alsa-midi = disabled  monitor.bluez = disabled
    monitor.bluez-midi = disabled  monitor.v4l2 = disabled  monitor.libcamera = disabled
  }
}
EOF
    ;;
esac
dbus-daemon --config-file="$WORK/bus.conf" --nofork --nopidfile --print-address=3 3>"$WORK/bus" >"$WORK/dbus.log" 2>&1 &
BUS_PID=$!
for _ in $(seq 50); do [ -s "$WORK/bus" ] && break; sleep 0.1; done
[ -s "$WORK/bus" ] || fail "no D-Bus for WirePlumber: $(tail -3 "$WORK/dbus.log")"
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$WORK/bus") wireplumber >"$WORK/wireplumber.log" 2>&1 &
WP_PID=$!

# Records what the null sink plays (its monitor) until the game has quit;
# REC_T0 is the moment the recording's first samples were written, which
# shows WirePlumber linked the recorder.
pw-record -P '{ stream.capture.sink = true }' --target game_out --rate 22050 --channels 1 --format s16 \
  "$WORK/played.wav" >"$WORK/record.log" 2>&1 &
REC_PID=$!
for _ in $(seq 50); do [ "$(stat -c %s "$WORK/played.wav" 2>/dev/null || echo 0)" -gt 4096 ] && break; sleep 0.1; done
[ "$(stat -c %s "$WORK/played.wav" 2>/dev/null || echo 0)" -gt 4096 ] ||
  fail "pw-record recorded nothing: $(tail -3 "$WORK/record.log") $(tail -3 "$WORK/wireplumber.log")"
REC_T0=$(date +%s.%N)
mark() { awk -v a="$REC_T0" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }'; }
# rms FROM SECONDS: the RMS level of a stretch of the recording.
rms() { sox "$WORK/played.wav" -n trim "$1" "$2" stat 2>&1 | awk '/^RMS +amplitude/ { print $3 }'; }
louder() { awk -v v="$1" -v l="$2" 'BEGIN { exit !(v > l) }'; }
# True when PipeWire's graph (pw-dump) holds a playback stream of the game's
# process, opened through ALSA, with an active link into the null sink.
game_stream_linked() {
  pw-dump 2>/dev/null | jq -e --arg pid "$GAME_PID" '
    (map(select(.type == "PipeWire:Interface:Node" and .info.props["node.name"] == "game_out")) | .[0].id) as $sink
    | [.[] | select(.type == "PipeWire:Interface:Client" and .info.props["client.api"] == "alsa"
                    and (.info.props["application.process.id"] | tostring) == $pid) | .id] as $clients
    | [.[] | select(.type == "PipeWire:Interface:Node" and .info.props["media.class"] == "Stream/Output/Audio"
                    and (.info.props["client.id"] as $c | $clients | index($c))) | .id] as $streams
    | any(.[]; .type == "PipeWire:Interface:Link" and .info.state == "active" and .info["input-node-id"] == $sink
               and (.info["output-node-id"] as $o | $streams | index($o)))' >/dev/null
}

start_game
w=$(game_window) || fail "no game window; stderr: $(cat "$WORK/stderr.log")"
wait_for_picture
title_at=$(mark)
for _ in $(seq 50); do game_stream_linked && break; sleep 0.1; done
game_stream_linked || fail "no stream of the game's linked to the sink: $(pw-dump 2>&1 | jq -c \
  '[.[] | select(.type | test("Node|Link")) | {id, type, props: .info.props["node.name"], state: .info.state}]' 2>&1)"
sleep 2
press "$w" m
muted_at=$(mark)
sleep 1.5
press "$w" Down Down Return   # the menu's Quit
wait_exit 10
[ "$code" = 0 ] || fail "exit code $code through PipeWire; stderr: $(cat "$WORK/stderr.log")"
stop_pid "$REC_PID"
REC_PID=
[ -s "$WORK/stderr.log" ] && fail "stderr through PipeWire: $(cat "$WORK/stderr.log")"
title=$(rms "$(awk -v t="$title_at" 'BEGIN { print t + 0.5 }')" 1.2)
muted=$(rms "$(awk -v t="$muted_at" 'BEGIN { print t + 0.3 }')" 1)
echo "levels (RMS): title $title, after M $muted"
louder "$title" 0.01 || fail "the title theme was not heard through PipeWire (RMS $title)"
louder 0.0005 "$muted" || fail "sound went on after M through PipeWire (RMS $muted)"
echo "ok: through PipeWire's ALSA layer: the game's stream linked to the sink, the title theme heard, M silenced it"
