#!/usr/bin/env bash
# Builds the fuzzers in tests/fuzz with clang-14 (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz, then runs each for SECONDS (default 60) on its corpus,
# two at a time (each on a core of its own). Stops after the first pair with a crash, leak or
# failed check, naming the input that caused it (under build-fuzz/artifacts).
# Usage: bash tools/fuzz.sh [SECONDS]
#        bash tools/fuzz.sh --build-only   (only builds them; tools/test.sh does so beside its tests)
#
# Each fuzzer starts from the seeds in tests/fuzz/corpus/NAME (plus the files in extra_seeds
# below) and adds what it finds to build-fuzz/corpus/NAME, which later runs go on from.
#
# A fuzzer for a new reader, in one step:
#   1. tests/fuzz/NameFuzz.cpp with LLVMFuzzerTestOneInput handing the bytes to the reader's entry
#      point that takes a buffer; the reader's source file added to `readers` in
#      tests/fuzz/CMakeLists.txt; a few real files of its kind in tests/fuzz/corpus/NameFuzz/.
# This script finds it by its name. An input it crashes on becomes a case in the reader's
# ordinary test, and a seed in the corpus folder.
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/.."
build="build-fuzz"

# Seed files kept elsewhere in the repo, and libFuzzer options, by fuzzer.
declare -A extra_seeds=(
  [ReplayScriptFuzz]='tests/replay/fixtures/*.replay tests/replay/recordings/*.replay'
  [RecordingCheckFuzz]='tests/replay/recordings/*.replay'
)
declare -A options=(
  # Long enough for a track of thousands of events: tick sums that grow past 64 bits.
  [MidiLengthFuzz]=-max_len=65536
)

if ! configured=$(CC=clang-14 CXX=clang++-14 cmake -S tests/fuzz -B "$build" 2>&1); then
  echo "$configured" >&2
  exit 1
fi
nice -n 10 cmake --build "$build" -j2 > /dev/null
[ "$seconds" != --build-only ] || exit 0

# fuzz NAME: runs one fuzzer on its corpus; its log is $build/NAME.log.
fuzz() {
  local name=$1 work=$build/corpus/$1
  mkdir -p "$work"
  # shellcheck disable=SC2086 # a pattern of file names
  if [ -n "${extra_seeds[$name]:-}" ]; then cp ${extra_seeds[$name]} "$work/"; fi
  # shellcheck disable=SC2086 # the options are separate words
  nice -n 10 "$build/$name" ${options[$name]:-} -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" \
    "$work" tests/fuzz/corpus/"$name" > "$build/$name.log" 2>&1
}

# report NAME STATUS: its summary, or the end of its log and where the input is.
report() {
  local name=$1 log=$build/$1.log
  if [ "$2" -ne 0 ]; then
    tail -n 60 "$log"
    echo "fuzz: $name failed; its log is $log, the input is under $build/artifacts" >&2
    return 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz: $name: $seconds s, $runs runs, $(find "$build/corpus/$name" -type f | wc -l) inputs in its corpus"
}

mkdir -p "$build/artifacts"
names=()
for source in tests/fuzz/*Fuzz.cpp; do names+=("$(basename "$source" .cpp)"); done
for ((i = 0; i < ${#names[@]}; i += 2)); do
  pair=("${names[@]:i:2}")
  pids=()
  for name in "${pair[@]}"; do
    fuzz "$name" &
    pids+=($!)
  done
  failed=0
  for j in "${!pair[@]}"; do
    status=0
    wait "${pids[j]}" || status=$?
    report "${pair[j]}" "$status" || failed=1
  done
  [ "$failed" -eq 0 ] || exit 1
done
