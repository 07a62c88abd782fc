#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks optimised, and runs them: the rules alone
# (a new deal, one playing frame), one full frame drawn onto the stage beside a copy of it, a still
# frame, what recording a run adds to a frame tick, with the size of a recorded hour, and one try
# at opening a missing audio device again.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --tests
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKEROVAN_TESTS=OFF -DKEROVAN_BENCH=ON
cmake --build build-bench -j"$(nproc)" --target kerovan-bench-rules kerovan-bench-frame \
  kerovan-bench-recording kerovan-bench-audio-device
build-bench/bench/core/kerovan-bench-rules
build-bench/bench/view/kerovan-bench-frame
build-bench/bench/app/kerovan-bench-recording
build-bench/bench/audio/kerovan-bench-audio-device
