#!/usr/bin/env bash
# Measures the sound server's share of the game: on a private sound server (no autospawn; its own
# runtime folder) each build's kerovan-measure runs with a warm music cache and reports, beside its
# own CPU, the server's CPU and wake-ups (its threads' context switches: unlike the CPU time, which
# on a shared virtual machine swells now and then with the host's load, they follow the streams'
# timing alone) and the latencies the server gives the stream and the sink, on the
# title, in a game left alone, in a game with a fire key every second and in the game paused. Block
# Attack's menu (Debian's blockattack, if installed) and the server with no client at all are
# measured on the same setup beside them. Then the cue latency: the game fires once a second (its
# music replaced by silent pieces), kerovan-cue-onsets listens to the sink's monitor, and each fire
# key's time is paired with the first sound the server mixes after it (within 100 ms, after 100 ms
# of silence); on PulseAudio, when the cues have streams of their own, also with the moment the
# server takes the cue's sound (its debug log, its clock put on the game's by signals the game
# sends it): the listener hears a stretch the sink mixed again after a cue now and then only a sink
# period late, the server's own log does not. RUNS rounds alternate the builds; the medians close
# the report. A build given as BUILD@NAME=VALUE runs with that variable set (e.g.
# build@PULSE_LATENCY_MSEC=20: libpulse's own override of the stream's target latency;
# build@SDL_AUDIODRIVER=pulseaudio).
# With --busy a busy loop at the lowest priority (nice 19) runs on every CPU throughout: on a
# virtual machine whose idle CPUs halt (and whose guest counts no stolen time), a process waking
# a few hundred times a second and idle between is charged now and then for the host's time
# around waking its CPU (five-second stretches of 0% and of 20% at the same wake-ups, one after
# the other); with no CPU idle that goes away, and the CPU figures measure the work alone. Anything
# at the normal priority preempts the loops at once.
# The server is PulseAudio (a null sink at 44.1 kHz, so nothing is resampled), or with --pipewire
# PipeWire: pipewire, wireplumber and pipewire-pulse with a D-Bus session of their own, the graph's
# clock and a null sink at 44.1 kHz too; its three daemons' CPU is counted together. No
# SDL_AUDIODRIVER is set: each build takes the driver it would take on a desktop (the report says
# which).
# Usage: tools/measure/sound-server.sh [-n RUNS] [--pipewire] [--busy] BUILD[@NAME=VALUE] ...
# (Release builds with the targets kerovan-measure, kerovan-cue-onsets and kerovan-sound-files;
# pulseaudio and pulseaudio-utils, and for --pipewire pipewire, wireplumber, pipewire-pulse and
# dbus)
set -euo pipefail
runs=4
kind=pulseaudio
busy=no
while [ $# -gt 0 ]; do
  case $1 in
    -n) runs=$2; shift 2 ;;
    --pipewire) kind=pipewire; shift ;;
    --busy) busy=yes; shift ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || { echo "usage: $0 [-n RUNS] [--pipewire] [--busy] BUILD [BUILD...]" >&2; exit 2; }
needed=(pactl)
[ "$kind" = pipewire ] && needed+=(pipewire wireplumber pipewire-pulse dbus-daemon) || needed+=(pulseaudio)
for program in "${needed[@]}"; do
  command -v "$program" > /dev/null || {
    echo "$program is missing: the measuring needs Debian's pulseaudio-utils and" \
      "$([ "$kind" = pipewire ] && echo "pipewire wireplumber pipewire-pulse dbus" || echo pulseaudio)" \
      "(apt-get install them to measure; the game and its tests do not need them)" >&2
    exit 2
  }
done
builds=()
settings=()
for b in "$@"; do
  builds+=("$(cd "${b%%@*}" && pwd)")
  if [[ $b == *@* ]]; then settings+=("${b#*@}"); else settings+=(""); fi
done
work="$(mktemp -d)"
servers=()  # the server's daemons; the first ones' CPU is counted
helpers=()  # what they need beside them (D-Bus), not counted
loops=()  # the busy loops of --busy
cleanup() {
  kill "${servers[@]}" "${helpers[@]}" "${loops[@]}" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
unset SDL_AUDIODRIVER
figures="$work/figures"
: > "$figures"

# A private PulseAudio with its debug log in the folder; sets $servers and PULSE_SERVER.
start_pulseaudio() {
  local folder=$1
  XDG_RUNTIME_DIR="$folder" HOME="$folder" pulseaudio --daemonize=no --system=false \
    --exit-idle-time=-1 -n --use-pid-file=no --log-level=4 --log-time=1 \
    "--load=module-null-sink sink_name=nul rate=44100" \
    "--load=module-native-protocol-unix auth-anonymous=1 socket=$folder/native" \
    2> "$folder/server.log" &
  servers=($!)
  export PULSE_SERVER="unix:$folder/native"
}

# A private PipeWire: its graph clocked at 44.1 kHz with a null sink "nul" made by its own
# configuration, wireplumber, pipewire-pulse, and their D-Bus session; the game, SDL's PipeWire
# driver and libpulse find them through XDG_RUNTIME_DIR and PULSE_SERVER.
start_pipewire() {
  local folder=$1
  mkdir -p "$folder/run" "$folder/config/pipewire/pipewire.conf.d"
  chmod 700 "$folder/run"
  cat > "$folder/config/pipewire/pipewire.conf.d/kerovan-measure.conf" <<'CONF'
context.properties = { default.clock.rate = 44100 default.clock.allowed-rates = [ 44100 ] }
context.objects = [
  { factory = adapter args = { factory.name = support.null-audio-sink node.name = nul
      media.class = Audio/Sink audio.position = [ FL FR ] audio.rate = 44100 } } ]
CONF
  export XDG_RUNTIME_DIR="$folder/run" XDG_CONFIG_HOME="$folder/config" HOME="$folder"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$folder/run/bus"
  export PULSE_SERVER="unix:$folder/run/pulse/native"
  dbus-daemon --session --address="$DBUS_SESSION_BUS_ADDRESS" --nofork --nopidfile \
    > /dev/null 2>&1 &
  helpers=($!)
  for _ in $(seq 100); do [ -S "$folder/run/bus" ] && break; sleep 0.02; done
  pipewire > "$folder/pipewire.log" 2>&1 &
  servers=($!)
  for _ in $(seq 100); do [ -S "$folder/run/pipewire-0" ] && break; sleep 0.02; done
  wireplumber > "$folder/wireplumber.log" 2>&1 &
  servers+=($!)
  pipewire-pulse > "$folder/server.log" 2>&1 &
  servers+=($!)
}

start_server() {
  local folder="$work/server"
  rm -rf "$folder" && mkdir -p "$folder"
  (
    # The measuring environment's own folders stay the game's.
    "start_$kind" "$folder"
    echo "${servers[*]}" > "$folder/pids"
    echo "${helpers[*]}" > "$folder/helpers"
    env | grep -E '^(XDG_RUNTIME_DIR|PULSE_SERVER|DBUS_SESSION_BUS_ADDRESS)=' > "$folder/env"
  )
  read -r -a servers < "$folder/pids"
  read -r -a helpers < "$folder/helpers" || true
  while IFS='=' read -r name value; do export "$name=$value"; done < "$folder/env"
  for _ in $(seq 200); do
    pactl list short sinks 2> /dev/null | grep -q '^[0-9]*\s*nul\s' && return
    sleep 0.05
  done
  echo "the private $kind server did not start:" >&2
  cat "$folder"/*.log >&2
  exit 1
}

# The daemons were started in a subshell: they are not this shell's to wait for.
stop_server() {
  local pid
  kill "${servers[@]}" "${helpers[@]}" 2>/dev/null || true
  for pid in "${servers[@]}" "${helpers[@]}"; do
    for _ in $(seq 200); do [ -e "/proc/$pid" ] || break; sleep 0.02; done
  done
  servers=()
  helpers=()
}

server_list() { local IFS=,; echo "${servers[*]}"; }

server_cpu_ns() {
  local pid
  for pid in "${servers[@]}"; do cat /proc/"$pid"/task/*/schedstat; done |
    awk '{s += $1} END {printf "%d\n", s}'
}

# How often the servers' threads have slept and woken (their context switches) so far.
server_switches() {
  local pid
  for pid in "${servers[@]}"; do cat /proc/"$pid"/task/*/status; done |
    awk '/ctxt_switches:/ {s += $2} END {printf "%d\n", s}'
}

# "CPU% WAKEUPS" of the servers over SECONDS from now.
server_use() {
  local before after woken
  before=$(server_cpu_ns)
  woken=$(server_switches)
  sleep "$1"
  after=$(server_cpu_ns)
  woken=$(($(server_switches) - woken))
  echo "$(echo "scale=2; ($after - $before) / ($1 * 10000000)" | bc) $((woken / $1))"
}

# A folder to play in with the build's sounds; for "cues" each piece of music is a silent one (16 s
# of nothing), so that only the cues reach the sink.
prepare() {
  local build=$1 name=$2
  mkdir -p "$work/$name/play" "$work/$name/cache" "$work/$name/home"
  cp "$build"/data/*.wav "$build"/data/*.mid "$work/$name/play/"
  [ "${3:-}" = cues ] || return 0
  for piece in "$work/$name/play"/*.mid; do
    printf 'MThd\0\0\0\6\0\0\0\1\0\140MTrk\0\0\0\5\230\0\377\57\0' > "$piece"
  done
}

# Becomes the game: run it in a subshell, or in the background, whose process is then the game's.
run_game() {
  local build=$1 name=$2 setting=${3:-}
  cd "$work/$name/play"
  exec env $setting XDG_DATA_HOME="$work/$name/home" XDG_CONFIG_HOME="$work/$name/home" \
    XDG_CACHE_HOME="$work/$name/cache" KEROVAN_MEASURE_SERVER="$(server_list)" \
    "$build/tools/measure/kerovan-measure"
}

# Records "LABEL FIGURE VALUE" lines from kerovan-measure's report.
keep_figures() {
  local label=$1
  awk -v label="$label" '
    /^(title|game|firing|paused) +CPU/ { phase = $1; sub("%", "", $3); print label, phase "-game%", $3 }
    /sound server CPU/ {
      sub("%", "", $4); print label, phase "-server%", $4; print label, phase "-server-wakeups/s", $8
    }' >> "$figures"
}

# A run that lasts until the music's renderings are in the build's cache.
warm_cache() {
  local build=$1 name=$2 setting=${3:-}
  run_game "$build" "$name" "$setting" > /dev/null 2>&1 &
  local game=$!
  for _ in $(seq 1200); do
    [ "$(find "$work/$name/cache" -name '*.krvmusic' | wc -l)" -ge 2 ] && break
    sleep 0.1
  done
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  [ "$(find "$work/$name/cache" -name '*.krvmusic' | wc -l)" -ge 2 ] ||
    echo "warning: $name's music cache is still cold" >&2
}

blockattack_menu() {
  command -v /usr/games/blockattack > /dev/null || return 0
  mkdir -p "$work/blockattack"
  HOME="$work/blockattack" env -u PULSE_LATENCY_MSEC /usr/games/blockattack > /dev/null 2>&1 &
  local game=$!
  sleep 5
  local cpu wakeups
  read -r cpu wakeups < <(server_use 20)
  echo "blockattack menu: sound server CPU $cpu%, $wakeups wake-ups a second"
  pactl list sink-inputs | grep Latency | sed 's/^\s*/       /'
  pactl list sinks | grep Latency | sed 's/^\s*/       /'
  echo "blockattack menu-server% $cpu" >> "$figures"
  echo "blockattack menu-server-wakeups/s $wakeups" >> "$figures"
  kill "$game"
  wait "$game" 2>/dev/null || true
}

# The server with no client at all: what it costs the machine anyway.
idle_server() {
  sleep 3
  local cpu wakeups
  read -r cpu wakeups < <(server_use 10)
  echo "no client: sound server CPU $cpu%, $wakeups wake-ups a second"
  echo "server idle-server% $cpu" >> "$figures"
  echo "server idle-server-wakeups/s $wakeups" >> "$figures"
}

# On PulseAudio, each fire key paired with the first cue taken by a cue's own stream after it: the
# server's debug log times the data reaching a stream that had run dry ("end of underrun"), and
# the game's marks put the log's clock on the keys' (the figures err late by up to a millisecond).
# Nothing for a game whose cues have no streams of their own (none named after a .wav file).
cue_taken_by_server() {
  local name=$1
  grep -qE 'Created input [0-9]+ ".*\.wav"' "$work/server/server.log" || return 0
  awk -v label="$name" '
    FNR == NR && $1 == "mark" { before[++marks] = $2; next }
    FNR == NR && $1 == "key" { key[++keys] = $2; next }
    FNR == NR { next }
    { match($0, /^\( *[0-9.]+/); t = substr($0, RSTART + 1, RLENGTH - 1) + 0 }
    /Got signal SIGHUP/ { hup[++hups] = t }
    /Requesting rewind due to end of underrun/ { taken[++takes] = t }
    END {
      if (marks == 0 || hups < marks) exit
      offset = -1e18  # each signal is logged at or after the moment it was sent
      for (i = 1; i <= marks; i++) if (before[i] - hup[i] > offset) offset = before[i] - hup[i]
      for (k = 1; k <= keys; k++) for (j = 1; j <= takes; j++) {
        d = taken[j] + offset - key[k]
        if (d >= 0 && d < 0.1) { printf "%s cue-server-ms %.2f\n", label, 1000 * d; break }
      }
    }' "$work/keys" "$work/server/server.log" >> "$figures"
  echo "$name: cue taken by the server (ms) $(grep "^$name cue-server-ms" "$figures" | awk '{printf "%s ", $3}')"
}

cue_latency() {
  local build=$1 name=$2 setting=${3:-}
  # libpulse would give the listener PULSE_LATENCY_MSEC's latency too, and the sink with it.
  env -u PULSE_LATENCY_MSEC "${builds[0]}/tools/measure/kerovan-cue-onsets" nul.monitor \
    > "$work/onsets" &
  local listener=$!
  sleep 0.5
  (cd "$work/$name-cues/play" &&
    XDG_DATA_HOME="$work/$name-cues/home" XDG_CONFIG_HOME="$work/$name-cues/home" \
      env $setting XDG_CACHE_HOME="$work/$name-cues/cache" KEROVAN_MEASURE_SECONDS=8 \
      KEROVAN_MEASURE_KEY_LOG="$work/keys" \
      ${marked:+KEROVAN_MEASURE_MARK_SERVER="${servers[0]}"} \
      "$build/tools/measure/kerovan-measure" > /dev/null 2>&1)
  sleep 0.3
  kill "$listener"
  wait "$listener" 2>/dev/null || true
  cat "$work/keys" "$work/onsets" | sort -k2 -n | awk -v label="$name" '
    $1 == "key" { key = $2; next }
    $1 == "onset" && key > 0 && $2 - key < 0.1 { printf "%s cue-ms %.2f\n", label, 1000 * ($2 - key); key = 0 }
    $1 == "onset" { key = 0 }' >> "$figures"
  echo "$name: cue latency (ms) $(grep "^$name cue-ms" "$figures" | awk '{printf "%s ", $3}')"
  if [ -n "$marked" ]; then cue_taken_by_server "$name"; fi
}

# Only PulseAudio's daemon logs the signals the marks are.
marked=
[ "$kind" = pulseaudio ] && marked=1
for i in "${!builds[@]}"; do
  prepare "${builds[$i]}" "build$i"
  prepare "${builds[$i]}" "build$i-cues" cues
done
start_server
for i in "${!builds[@]}"; do warm_cache "${builds[$i]}" "build$i" "${settings[$i]}"; done
stop_server
echo "load before the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ "$busy" = yes ]; then
  for _ in $(seq "$(nproc)"); do nice -n 19 bash -c 'while :; do :; done' & loops+=($!); done
  echo "busy loops at nice 19 on each of $(nproc) CPUs"
fi

for run in $(seq "$runs"); do
  for i in "${!builds[@]}"; do
    echo "-- run $run: build$i (${builds[$i]} ${settings[$i]})"
    start_server
    (run_game "${builds[$i]}" "build$i" "${settings[$i]}") | tee "$work/report" | grep -v '^whole run'
    keep_figures "build$i" < "$work/report"
    stop_server
    start_server
    cue_latency "${builds[$i]}" "build$i" "${settings[$i]}"
    stop_server
  done
  echo "-- run $run: the server alone, then Block Attack"
  start_server
  idle_server
  blockattack_menu
  stop_server
  echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
done

echo "-- medians of $runs runs on $kind (cue latency: of every paired key)"
for i in "${!builds[@]}"; do echo "build$i = ${builds[$i]} ${settings[$i]}"; done
sort -k1,1 -k2,2 -k3n "$figures" | awk '
  { key = $1 " " $2; values[key] = values[key] " " $3; count[key]++ }
  END {
    for (key in values) {
      n = split(substr(values[key], 2), v, " ")
      median = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
      printf "%-28s %8.2f   (n=%d, %s .. %s)\n", key, median, n, v[1], v[n]
    }
  }' | sort
