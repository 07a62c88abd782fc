#!/usr/bin/env bash
# The soak: the real game, built with AddressSanitizer and UndefinedBehaviorSanitizer, plays under
# a private Xvfb for MINUTES (default 30), driven by random keys. At each game over the driver
# answers the dialog with random focus moves and a random choosing key, mostly "again"; when the
# answer is "end" the game is started afresh. The game's resident memory is sampled every 10 s, and
# its live heap (what AddressSanitizer counts as allocated, asked through gdb) at each game over,
# while the dialog waits: the same moment of play each time.
#
# Reports the games played, the sanitizer reports (must be 0) and the growth of the game processes'
# live heap after their first minutes (must be under 1 MB an hour), with the resident memory's
# beside it; the exit status is 0 when all hold. Logs, samples and the driver's answers stay in
# BUILD/soak.
# Usage: bash tools/soak.sh [MINUTES] [BUILD]   (BUILD: a build folder configured with
# -DKEROVAN_SANITIZE=ON, default build-test, configured as tools/test.sh does when missing)
set -euo pipefail
minutes=${1:-30}
build=${2:-build-test}
cd "$(dirname "$0")/.."
root=$(pwd)

# One "end" in this many answers, so that the game processes live long enough to measure (about a
# quarter of an hour each).
end_one_in=40
# Memory is judged after the first minutes of a process's life, in which the caches and ASan's
# quarantine of freed blocks fill and its allocator meets every block size of the game: a third of
# the soak, at most 5 minutes.
warm_up=$((minutes * 20 < 300 ? minutes * 20 : 300))
# ASan's quarantine of freed blocks (256 MB by default) would take half an hour of play to fill
# and look like growth all the while; 4 MB still holds the blocks of the last frames, and keeps
# the resident memory within about a megabyte from one sample to the next.
asan_options=quarantine_size_mb=4
# The game's keys that the dialog ignores (Z, C move, X fires), and Enter, which starts a game from
# the title and in the dialog chooses "again". An arrow key pressed just as the dialog opens would
# move its focus to "end" behind the driver's back and end most games' processes within minutes.
keys=(z c x Return)

command -v gdb > /dev/null || {
  echo "soak: gdb is missing (bash tools/install-deps.sh --tests): the live heap is asked through it" >&2
  exit 1
}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DKEROVAN_SANITIZE=ON -DKEROVAN_WERROR=ON -DKEROVAN_BENCH=OFF > /dev/null
fi
grep -q '^KEROVAN_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" || {
  echo "soak: $build is not configured with -DKEROVAN_SANITIZE=ON" >&2
  exit 1
}
nice -n 10 cmake --build "$build" -j2 --target kerovan kerovan-sound-files > /dev/null
build=$(cd "$build" && pwd)
program=$build/app/kerovan

logs=$build/soak
rm -rf "$logs"
mkdir -p "$logs/play" "$logs/data" "$logs/config" "$logs/cache"
cp "$build"/data/*.wav "$build"/data/*.mid "$logs/play/"
samples=$logs/memory.txt # process, seconds since its start, resident kB
heaps=$logs/heap.txt     # process, seconds since its start, live heap kB, allocator's heap kB
                         # (at each game over)
driver=$logs/driver.txt   # the answers sent to the dialog and the ends of the game processes

game=
xvfb=
cleanup() {
  if [ -n "$game" ]; then kill -KILL "$game" 2> /dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2> /dev/null || true; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# -noreset: Xvfb would reset as the last client leaves and refuse a game starting in that moment.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3> "$logs/display" \
  2> "$logs/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$logs/display" ] && break; sleep 0.05; done
[ -s "$logs/display" ] || { echo "soak: Xvfb did not start" >&2; exit 1; }
DISPLAY=:$(head -n1 "$logs/display")
export DISPLAY
for _ in $(seq 100); do xdotool getdisplaygeometry > /dev/null 2>&1 && break; sleep 0.05; done

runs=0
games=0
failed_exits=0
started_at=0

# The score table's pictures (its faces and panels: 0.4 to 0.7 MB of the live heap) are made the
# first time it shows, and kept. The driver's keys show it only after a game that enters the table,
# at a random moment of a process's life, which would read as growth: it is shown once, with S and
# S again, as the process starts.
show_score_table_once() {
  sleep 1 # the window takes the focus a moment after it is shown
  xdotool key s
  sleep 0.5
  xdotool key s
}

start_game() {
  runs=$((runs + 1))
  (cd "$logs/play" && exec env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
    XDG_DATA_HOME="$logs/data" XDG_CONFIG_HOME="$logs/config" XDG_CACHE_HOME="$logs/cache" \
    SDL_AUDIODRIVER=dummy ASAN_OPTIONS="$asan_options" \
    LSAN_OPTIONS="suppressions=$root/tests/lsan-suppressions.txt:print_suppressions=0" \
    "$program") 2> "$logs/game-$runs.log" &
  game=$!
  started_at=$(date +%s)
  for _ in $(seq 300); do
    if xdotool search --onlyvisible --name '^Kerovan$' > /dev/null 2>&1; then
      show_score_table_once
      return
    fi
    sleep 0.1
  done
  echo "soak: the game's window did not come up; see $logs/game-$runs.log" >&2
  kill -0 "$xvfb" 2> /dev/null || echo "soak: Xvfb has ended; see $logs/xvfb.log" >&2
  exit 1
}

# Waits for the game to end; a status other than 0 counts as a failure.
reap_game() {
  local status=0
  wait "$game" || status=$?
  echo "process $runs ended after $(($(date +%s) - started_at)) s with status $status" >> "$driver"
  if [ "$status" != 0 ]; then
    failed_exits=$((failed_exits + 1))
    echo "soak: game process $runs ended with status $status" >&2
  fi
  game=
}

# The shown windows of the game: "id width height" each.
shown_windows() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Kerovan$' 2> /dev/null); do
    xdotool getwindowgeometry "$id" 2> /dev/null |
      sed -n "s/^ *Geometry: \([0-9]*\)x\([0-9]*\)$/$id \1 \2/p"
  done
}

# The game's live heap in kB, as AddressSanitizer's allocator counts it, and what the allocator has
# taken from the system for it; only libasan's symbols are read, so the game stands still for well
# under a second.
heap_in_use() {
  timeout 30 gdb -p "$game" -batch -nx -iex 'set auto-solib-add off' -ex 'sharedlibrary libasan' \
    -ex 'print ((unsigned long (*)(void)) __sanitizer_get_current_allocated_bytes)()' \
    -ex 'print ((unsigned long (*)(void)) __sanitizer_get_heap_size)()' 2> /dev/null |
    sed -n 's/^\$[12] = \([0-9]*\)$/\1/p' | paste -sd ' '
}

sample_heap() {
  local live taken
  read -r live taken < <(heap_in_use) || true
  [ -n "$taken" ] &&
    echo "$runs $(($(date +%s) - started_at)) $((live / 1024)) $((taken / 1024))" >> "$heaps"
  return 0
}

# A random number of focus moves (each one moves the focus to the other button) and a choosing
# key; "end" once in end_one_in answers.
answer_dialog() {
  local moves=$((2 * (RANDOM % 3))) choose=Return
  local finish=$((RANDOM % end_one_in == 0))
  moves=$((moves + finish))
  [ $((RANDOM % 2)) = 0 ] && choose=space
  local focus_keys=(Tab Left Right Up Down) pressed=()
  sample_heap
  # The dialog takes the focus a moment after it is shown; a key before that would be lost.
  sleep 0.5
  for _ in $(seq "$moves"); do
    pressed+=("${focus_keys[RANDOM % ${#focus_keys[@]}]}")
    xdotool key "${pressed[-1]}"
    sleep 0.05
  done
  xdotool key "$choose"
  games=$((games + 1))
  local answers=(again end)
  echo "process $runs, game $games: sent ${answers[finish]} (${pressed[*]} $choose)" >> "$driver"
}

# One step of the driver: answers the dialog when it is up, otherwise presses a random key.
drive() {
  local windows
  windows=$(shown_windows)
  if [ "$(wc -l <<< "$windows")" -ge 2 ]; then
    local dialog
    dialog=$(awk '$2 == 261 && $3 == 108 { print $1 }' <<< "$windows")
    if [ -z "$dialog" ]; then
      echo "soak: a window that is neither the game nor its dialog: $windows" >&2
      xdotool key --window "$(awk '$2 != 1017 { print $1; exit }' <<< "$windows")" Return
      return
    fi
    answer_dialog
    # The dialog goes; after "end" the game ends too, and the loop starts it afresh.
    for _ in $(seq 50); do
      shown_windows | grep -q " 261 108$" || break
      sleep 0.1
    done
    return
  fi
  xdotool key "${keys[RANDOM % ${#keys[@]}]}"
  sleep "$(printf '0.%02d' $((RANDOM % 25 + 5)))"
}

sample_memory() {
  local rss
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$game/status" 2> /dev/null) || return 0
  [ -n "$rss" ] && echo "$runs $(($(date +%s) - started_at)) $rss" >> "$samples"
}

: > "$samples"
: > "$heaps"
: > "$driver"
end=$(($(date +%s) + minutes * 60))
next_sample=0
start_game
while [ "$(date +%s)" -lt "$end" ]; do
  if ! kill -0 "$game" 2> /dev/null; then
    reap_game
    start_game
  fi
  if [ "$(date +%s)" -ge "$next_sample" ]; then
    sample_memory
    next_sample=$(($(date +%s) + 10))
  fi
  drive
done

# The end: "end" in the dialog, or Esc (which also closes a name entry or the score table on the
# way); again each second while the game runs, since a dialog may open just after a look. The leak
# check runs in the game's exit.
for _ in $(seq 30); do
  kill -0 "$game" 2> /dev/null || break
  if shown_windows | grep -q " 261 108$"; then
    sleep 0.5 # the dialog takes the focus a moment after it is shown
    xdotool key Tab Return
  else
    xdotool key Escape
  fi
  sleep 1
done
if kill -0 "$game" 2> /dev/null; then
  echo "soak: the game did not end at the end of the soak; it is killed" >&2
  kill "$game"
fi
reap_game

reports=$(cat "$logs"/game-*.log | grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:' || true)
# Growth: the least-squares slope, in MB an hour, of a process's samples after its warm-up, one
# slope for all processes (each with its own level); the number of samples used beside it. For the
# resident memory the samples are the lowest of each minute of a process's life, its floor: what the
# game keeps, without the stage-sized blocks that come and go with every frame. The heap is
# sampled at the same moment of play each time, and each sample counts. FIELD: the sample's column.
growth() {
  awk -v warm="$warm_up" -v floors="$2" -v field="$3" '
    $2 >= warm {
      key = $1 SUBSEP (floors ? int(($2 - warm) / 60) * 60 : $2 - warm)
      if (!(key in low) || $field < low[key]) low[key] = $field
    }
    END {
      for (key in low) {
        split(key, part, SUBSEP); r = part[1]; x = part[2]; y = low[key]
        n[r]++; sx[r] += x; sy[r] += y; sxx[r] += x * x; sxy[r] += x * y; used++
      }
      for (r in n) { num += sxy[r] - sx[r] * sy[r] / n[r]; den += sxx[r] - sx[r] * sx[r] / n[r] }
      slope = (used >= 3 && den > 0) ? sprintf("%.2f", num / den * 3600 / 1024) : "none"
      printf "%s %d\n", slope, used
    }' "$1"
}
read -r heap_growth heap_samples < <(growth "$heaps" 0 3)
read -r taken_growth _ < <(growth "$heaps" 0 4)
read -r resident_growth minutes_used < <(growth "$samples" 1 3)
longest=$(awk '{ life[$1] = $2 } END { for (r in life) if (life[r] > life[b]) b = r; print b }' \
  "$samples")
first=$(awk -v r="$longest" '$1 == r { print $3; exit }' "$samples")
last=$(awk -v r="$longest" '$1 == r { v = $3 } END { print v }' "$samples")
life=$(awk -v r="$longest" '$1 == r { v = $2 } END { print v }' "$samples")

echo "soak: $minutes min, $games games played in $runs game processes, $failed_exits failed exits"
echo "soak: sanitizer reports: $reports"
echo "soak: longest-lived process: $((life / 60)) min, resident memory $((first / 1024)) MB at" \
  "its start, $((last / 1024)) MB at its end"
echo "soak: after each process's first $((warm_up / 60)) min, live heap growth: $heap_growth MB an" \
  "hour (over $heap_samples game overs); the sanitizer's allocator: $taken_growth MB an hour;" \
  "resident memory: $resident_growth MB an hour (over $minutes_used minutes)"
[ "$reports" = 0 ] && [ "$failed_exits" = 0 ] && [ "$heap_growth" != none ] &&
  awk -v g="$heap_growth" 'BEGIN { exit !(g < 1) }'
