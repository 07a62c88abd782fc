#!/usr/bin/env bash
# Measures the generated sounds as a player hears them: each cue and two passes of each piece are
# played through SDL2_mixer into SDL's disk audio driver (the pieces in real time, about 3.5
# minutes in all), and sox measures length, peak, RMS and the loudest 50 ms (short-term level, the
# fair comparison between a short cue and the music). For the pieces it
# also gives the quietest 50 ms within a second either side of the loop point, to show the seam.
# Usage: bash tools/sounds/measure.sh [BUILD_DIR]   (needs sox: apt-get install sox)
set -euo pipefail
build=${1:-build}
data=$build/data
render=$build/tools/sounds/kerovan-sounds-render
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

raw=(-t raw -r 44100 -e signed -b 16 -c 2)
stat() {  # stat FILE.raw START LENGTH NAME-OF-SOX-STATS-LINE: the figure of both channels
  sox "${raw[@]}" "$1" -n trim "$2" "$3" stats -w 0.05 2>&1 | awk -v k="$4" '$0 ~ k {print $(NF-2)}'
}
loudest() {  # loudest FILE.raw LENGTH: the highest RMS of 50 ms windows; sox's own needs long files
  if (($(echo "$2 > 2" | bc))); then
    stat "$1" 0 "$2" 'RMS Pk dB'
    return
  fi
  for start in $(seq 0 0.01 "$(echo "$2 - 0.05" | bc)"); do stat "$1" "$start" 0.05 'RMS lev dB'; done |
    sort -g | tail -1
}

printf '| file | length s | peak dBFS | RMS dBFS | loudest 50 ms RMS dBFS |\n|---|---|---|---|---|\n'
seams=()
for name in Shot.wav Click.wav Stick.wav Hyu.wav Failure.wav Shift.wav Music.mid Sound.mid; do
  passes=1
  [[ $name == *.mid ]] && passes=2
  length=$("$render" "$data/$name" "$tmp/all.raw" "$passes" 2>/dev/null)
  # The driver's first buffer may come before the sound does: measure from the first sample.
  sox "${raw[@]}" "$tmp/all.raw" "${raw[@]}" "$tmp/out.raw" silence 1 1 0
  printf '| %s | %.2f | %s | %s | %s |\n' "$name" "$length" \
    "$(stat "$tmp/out.raw" 0 "$length" 'Pk lev dB')" "$(stat "$tmp/out.raw" 0 "$length" 'RMS lev dB')" \
    "$(loudest "$tmp/out.raw" "$length")"
  if [[ $passes == 2 ]]; then
    around=$(stat "$tmp/out.raw" "$(echo "$length - 1" | bc)" 2 'RMS Tr dB')
    inside=$(stat "$tmp/out.raw" 0 "$length" 'RMS Tr dB')
    seams+=("$name: quietest 50 ms within 1 s of the loop point $around dBFS; within the pass $inside dBFS")
  fi
  rm -f "$tmp/all.raw" "$tmp/out.raw"
done
printf '\n'
printf '%s\n' "${seams[@]}"
