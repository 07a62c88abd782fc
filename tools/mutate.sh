#!/usr/bin/env bash
# A mutation check: applies each mutant of the table below, one at a time, to a copy of the source
# tree, builds and runs the tests that must catch it, and reports the tests that fail (the mutant
# is caught) or that it survives. Not part of the test command: it builds once per mutant (the
# rules' table took 19 minutes on two busy cores with ccache, the application's 12).
#   bash tools/mutate.sh               every mutant of the rules (core, view and replay tests)
#   bash tools/mutate.sh --app         the application's mutants (in-process and end-to-end tests)
#   bash tools/mutate.sh --audio       the sound's mutants (its tests on a private PulseAudio)
#   bash tools/mutate.sh NAME...       only the named mutants
# Exits 1 when a mutant survives or a mutant no longer applies to the code.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# name | suite | file | Perl substitution, applied to the whole file (perl -0pe).
mutants=$(cat << 'TABLE'
tee-searches-downward|rules|core/Shapes.h|s/(\{ShapeTee, [^\n]*?\}\}\}, )false/${1}true/
row3-searches-downward|rules|core/Shapes.h|s/(\{ShapeRow3, [^\n]*?\}\}\}, )false/${1}true/
column3-searches-downward|rules|core/Shapes.h|s/(\{ShapeColumn3, [^\n]*?\}\}\}, )false/${1}true/
hook-a-searches-downward|rules|core/Shapes.h|s/(\{ShapeHookA, [^\n]*?\}\}\}, )false/${1}true/
hook-b-searches-downward|rules|core/Shapes.h|s/(\{ShapeHookB, [^\n]*?\}\}\}, )false/${1}true/
row2-searches-upward|rules|core/Shapes.h|s/(\{ShapeRow2, [^\n]*?\}\}\}, )true/${1}false/
column2-searches-downward|rules|core/Shapes.h|s/(\{ShapeColumn2, [^\n]*?\}\}\}, )false/${1}true/
row3-before-tee|rules|core/Shapes.h|s/^( *\{ShapeTee,[^\n]*\n)( *\{ShapeRow3,[^\n]*\n)/$2$1/m
column3-before-row3|rules|core/Shapes.h|s/^( *\{ShapeRow3,[^\n]*\n)( *\{ShapeColumn3,[^\n]*\n)/$2$1/m
hook-a-before-column3|rules|core/Shapes.h|s/^( *\{ShapeColumn3,[^\n]*\n)( *\{ShapeHookA,[^\n]*\n)/$2$1/m
hook-b-before-hook-a|rules|core/Shapes.h|s/^( *\{ShapeHookA,[^\n]*\n)( *\{ShapeHookB,[^\n]*\n)/$2$1/m
row2-before-hook-b|rules|core/Shapes.h|s/^( *\{ShapeHookB,[^\n]*\n)( *\{ShapeRow2,[^\n]*\n)/$2$1/m
column2-before-row2|rules|core/Shapes.h|s/^( *\{ShapeRow2,[^\n]*\n)( *\{ShapeColumn2,[^\n]*\n)/$2$1/m
landing-pushes-row7-into-row8|rules|core/Shot.cpp|s/row = PlayRows - 1; row >= 1/row = PlayRows; row >= 1/
landing-keeps-row7|rules|core/Shot.cpp|s/row = PlayRows - 1; row >= 1/row = PlayRows - 2; row >= 1/
rising-lifts-row8|rules|core/Shot.cpp|s/row = 0; row < PlayRows; \+\+row\) s_\.Cells\[row\]\[col\]\.Y/row = 0; row <= PlayRows; ++row) s_.Cells[row][col].Y/
exit-and-game-over-files-swapped|rules|core/Cues.h|s/"Click\.wav"/"Swap"/; s/"Failure\.wav"/"Click.wav"/; s/"Swap"/"Failure.wav"/
title-and-game-music-files-swapped|rules|core/Cues.h|s/"Sound\.mid"/"Swap"/; s/"Music\.mid"/"Sound.mid"/; s/"Swap"/"Music.mid"/
key-repeats-dropped|app|app/MainWindow.cpp|s/(  const ControlRow\* row = controls_\.FindKey\(ControlsContext\(\))/  if (key.repeat != 0) return;\n$1/
close-box-is-the-exit-command|app|app/MainWindow.h|s/(  void Shown\(\) override;\n)/$1  void CloseRequest() override { rules_.KeyDown(Key::Esc); }\n/
close-box-saves|app|app/MainWindow.h|s/(  void Shown\(\) override;\n)/$1  void CloseRequest() override { shell_.WriteHighScore(State().Score); Form::CloseRequest(); }\n/
close-box-exits-with-failure|app|app/MainWindow.h|s/(  void Shown\(\) override;\n)/$1  void CloseRequest() override { std::_Exit(1); }\n/
paused-keys-reach-the-rules|app|app/RulesGate.h|s/    if \(pause_ != nullptr && pause_->Paused\(\) && key != Key::Esc\) return;\n//
paused-controls-give-the-rules-keys|app|app/Controls.cpp|s/constexpr Contexts Playing\{Title, Game\};/constexpr Contexts Playing{Title, Game, Pause};/
paused-marks-wait-for-the-next-frame|app|app/MainWindow.cpp|s/  if \(!Paused\(\)\) return;\n  rules_\.DrawStill/  return;\n  rules_.DrawStill/
paused-recording-takes-the-south-button|app|app/Controls.cpp|s/\{\{Watching\}, PadButton\(SDL_CONTROLLER_BUTTON_A\)/{AnyWatching, PadButton(SDL_CONTROLLER_BUTTON_A)/
tables-written-unlocked|app|app/FolderLock.cpp|s/  const FolderLock lock\([^\n]*\n//
daily-version-not-rewritten|app|app/RunRecorder.cpp|s/disk->RewriteVersion\(version\);//
tally-counts-a-flying-shot-each-frame|app|app/Statistics.cpp|s/ && shotFlying_ == 0//
click-fires-before-the-aim|app|app/RulesGate.h|s/    if \(aim_\) \{\n      heldClicks_\.push_back\(key\);\n    \} else \{\n      KeyDown\(key\);\n    \}/    KeyDown(key);/
watched-run-file-may-name-a-folder|app|app/WatchProcess.cpp|s/ && name\.find\('\/'\) == std::string::npos//
game-over-writes-over-a-higher-score|app|app/GameShell.cpp|s/highScoreFile_\.WriteKeepingHigher\(value\)/highScoreFile_.Write(value)/
cue-streams-not-held-in-the-pause|audio|audio/AudioDevice.cpp|s/  if \(serverCues_\) serverCues_->Hold\(true\);\n  for/  for/
cue-streams-keep-full-volume|audio|audio/AudioDevice.cpp|s/  if \(serverCues_\) serverCues_->SetGain\([^\n]*\n//
stopped-cue-plays-on|audio|audio/ServerCues.cpp|s/(  if \(!playing_\.exchange\(false\)\) return false;\n)/$1  return true;\n/
TABLE
)

suite=rules
chosen=()
for arg in "$@"; do
  case $arg in
    --app) suite=app ;;
    --audio) suite=audio ;;
    *) chosen+=("$arg") ;;
  esac
done

copy=$(mktemp -d /tmp/kerovan-mutate-XXXXXX)
trap 'rm -rf "$copy"' EXIT
git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$copy"
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$copy" -B "$copy/build" -DCMAKE_BUILD_TYPE=Debug -DKEROVAN_TESTS=ON "${launcher[@]}" \
  > "$copy/configure.log" || { cat "$copy/configure.log"; exit 1; }
build="$copy/build"

# The tests of a suite, built; the names of those that fail are printed, one a line.
targets_rules=(kerovan-core-tests kerovan-view-tests kerovan-replay-tests kerovan-replay)
targets_app=(kerovan-app-tests kerovan-app-in-process-tests kerovan-app-e2e-tests)
targets_audio=(kerovan-audio-tests kerovan-app-device-tests)
run_suite() {
  local -n targets="targets_$1"
  if ! nice -n 10 cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" \
    > "$copy/build.log" 2>&1; then
    echo "(the build)"
    return
  fi
  local programs filter
  if [ "$1" = rules ]; then
    programs=(tests/core/kerovan-core-tests tests/view/kerovan-view-tests
      tests/replay/kerovan-replay-tests)
    filter='*'
  elif [ "$1" = audio ]; then
    programs=(tests/audio/kerovan-audio-tests tests/app/kerovan-app-device-tests)
    filter='CueStreams.*:DeviceOnPulseAudio.*:DeviceLoss.*:PauseAndVolume*'
  else
    programs=(tests/app/kerovan-app-tests tests/app/kerovan-app-in-process-tests
      tests/app/kerovan-app-e2e-tests)
    filter='Controls.*:RulesGate.*:MainWindowTest.*:Gamepad.*:Pause.*:EndToEnd.TheCloseBox*'
    filter+=':EndToEnd.GameOverSaves*'
    filter+=':ScoreTable.*:ScoreFile.*:Statistics*:GameTally.*:RunRecorderTest.*:WatchProcess.*'
  fi
  local status failed group
  for program in "${programs[@]}"; do
    # timeout runs the program in a process group of its own: whatever a program that was cut
    # short leaves running (its X server) goes with the group.
    status=0
    (cd "$build/$(dirname "$program")" &&
      exec timeout 600 "./$(basename "$program")" --gtest_brief=1 --gtest_filter="$filter") \
      > "$copy/test.log" 2>&1 &
    group=$!
    wait "$group" || status=$?
    kill -- "-$group" 2> /dev/null || true
    failed=$(sed -n 's/^\[  FAILED  \] \([^ ,]*\.[^ ,]*\).*/\1/p' "$copy/test.log" | sort -u)
    if [ -n "$failed" ]; then
      echo "$failed"
    elif [ "$status" -ne 0 ]; then
      echo "$(basename "$program") (ended with status $status)"
    fi
  done
  if [ "$1" = rules ]; then
    (cd "$build" && ctest -R '^replay\.' 2>&1 || true) |
      sed -n 's/.*Test *#[0-9]*: \([^ ]*\) .*\*\*\*\(Failed\|Exception\|Timeout\).*/\1/p'
  fi
}

# The mutants to apply: those named, or those of the suite.
selected=$(while IFS='|' read -r name group rest; do
  if [ ${#chosen[@]} -gt 0 ]; then
    if [[ " ${chosen[*]} " == *" $name "* ]]; then echo "$name|$group|$rest"; fi
  elif [ "$group" = "$suite" ]; then
    echo "$name|$group|$rest"
  fi
done <<< "$mutants")
if [ -z "$selected" ]; then
  echo "no mutant of that name" >&2
  exit 1
fi

for group in $(cut -d'|' -f2 <<< "$selected" | sort -u); do
  echo "baseline: building and running the $group tests unchanged"
  baseline=$(run_suite "$group")
  if [ -n "$baseline" ]; then
    echo "the unchanged code fails already:" >&2
    echo "$baseline" >&2
    exit 1
  fi
done

survived=0
while IFS='|' read -r name group file expression; do
  cp "$copy/$file" "$copy/original"
  perl -0pi -e "$expression" "$copy/$file"
  if cmp -s "$copy/$file" "$copy/original"; then
    echo "$name: DOES NOT APPLY to $file any more"
    survived=1
    continue
  fi
  failing=$(run_suite "$group")
  cp "$copy/original" "$copy/$file"
  if [ -z "$failing" ]; then
    echo "$name: SURVIVES"
    survived=1
  else
    echo "$name: caught by $(echo "$failing" | head -5 | paste -sd ' ')"
  fi
done <<< "$selected"
exit $survived
