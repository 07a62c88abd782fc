#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (the benchmarks and the measuring programs are left to tools/bench.sh
# and tools/measure/measure.sh), runs every test (the window tests start their own Xvfb), then
# each fuzzer for 10 s on its corpus (built while the tests run).
set -euo pipefail
cd "$(dirname "$0")/.."
# Each step's time goes to standard error at its end, so that a slow step is found at once.
step() {
  local start=$SECONDS
  "$@"
  echo "tools/test.sh: $1 $2 took $((SECONDS - start)) s" >&2
}
step bash tools/install-deps.sh --tests
# Ninja starts the next compile sooner than make's recursive Makefiles; a build folder made earlier
# with another generator keeps it (CMake refuses to change a folder's generator).
generator=Ninja
if [ -f build-test/CMakeCache.txt ]; then
  generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' build-test/CMakeCache.txt)
fi
step cmake -S . -B build-test -G "$generator" -DKEROVAN_SANITIZE=ON -DKEROVAN_WERROR=ON \
  -DKEROVAN_TESTS=ON -DKEROVAN_BENCH=OFF
step cmake --build build-test -j"$(nproc)"
# The tests whose timing needs the machine to themselves run first, with nothing beside them.
step ctest --test-dir build-test --output-on-failure -L alone
# The fuzzers are built beside the other tests, at the lowest priority, on the time they leave a
# core idle (most wait on their windows). It runs in a process group of its own, so that a failed
# test stops the whole build with it.
setsid nice -n 19 bash tools/fuzz.sh --build-only > build-test/fuzz-build.log 2>&1 &
fuzz_build=$!
trap 'kill -- "-$fuzz_build" 2> /dev/null || true' EXIT
step ctest --test-dir build-test --output-on-failure -j"$(nproc)" -LE alone
wait "$fuzz_build" || { cat build-test/fuzz-build.log >&2; exit 1; }
trap - EXIT
step bash tools/fuzz.sh 10
