#!/usr/bin/env bash
# Measures the running game under a private Xvfb: time from launch to the first title frame, CPU
# use (whole process, main thread, audio threads) over 20 s on the title screen, 20 s of a game left
# alone and 20 s of a game with a fire key every second, and the intervals between frames. Two
# runs: the first with an empty music cache (cold: the pieces are rendered in the background, and
# the script says when their cache files appeared), the second with the cache the first one made
# (warm).
# Usage: tools/measure/measure.sh [build folder]   (default: build; needs kerovan-measure and data/)
# Set SDL_FRAMEBUFFER_ACCELERATION=1 to measure SDL's default OpenGL presentation path instead, and
# KEROVAN_MEASURE_CONTROLLER=1 to measure with a (virtual) game controller plugged in.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
work="$(mktemp -d)"
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT

exec 3> "$work/display"
# -noreset: a desktop's X server lives on between programs. Left to itself Xvfb starts afresh each
# time its last client leaves, and a run launched then waits for that (a new framebuffer to fault
# in, the extensions loaded again): 60-100 ms more on its first frame, none of them the game's.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"

mkdir -p "$work/play" "$work/data" "$work/config"
cp "$build"/data/*.wav "$build"/data/*.mid "$work/play/"
cd "$work/play"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# A first run warms the file caches (fonts, soundfont), as on a desktop that has run anything; its
# music cache is thrown away.
XDG_CACHE_HOME="$work/scratch" timeout 3 "$build/tools/measure/kerovan-measure" > /dev/null || true
export XDG_CACHE_HOME="$work/cache"

# Prints when both pieces' renderings are in the cache, in seconds after the launch time given.
watch_cache() {
  for _ in $(seq 1200); do
    if [ "$(find "$XDG_CACHE_HOME/kerovan" -name '*.krvmusic' 2>/dev/null | wc -l)" -ge 2 ]; then
      echo "music renderings in the cache $(echo "$(date +%s.%N) - $1" | bc) s after launch"
      return
    fi
    sleep 0.05
  done
}

echo "-- cold: an empty music cache"
launched="$(date +%s.%N)"
watch_cache "$launched" &
watcher=$!
"$build/tools/measure/kerovan-measure" "$launched"
wait "$watcher" || true
echo "-- warm: the music cache of the cold run"
"$build/tools/measure/kerovan-measure" "$(date +%s.%N)"
