# Sourced by the install and package tests: a private Xvfb, the game's window awaited, the game
# ended with Esc, and a start from an empty folder. The caller gives `work` (a scratch folder) and
# `fail`, starts the game with its output in $work/game.log and its process id in game_pid, and
# calls end_processes when it ends.

# end_processes: ends the game and the X server if they run, and waits for them. Either may have
# ended already; a kill that finds nothing must not stop the rest (the test's exit trap runs under
# errexit, and an X server left running holds the test's output open until its timeout).
end_processes() {
  local pid
  for pid in $game_pid $xvfb_pid; do
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
  done
  game_pid= xvfb_pid=
}

# start_xvfb: a private X server, as DISPLAY, once a client can talk to it. It never resets: by
# default Xvfb resets when its last client leaves, and refuses a client connecting in that moment.
# The test holds no connection of its own, and its xdotool calls come and go while the game
# starts: about one game connection in a hundred found no display.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3> "$work/display" \
    2> /dev/null &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=:$(head -n1 "$work/display")
  xdotool getdisplaygeometry > /dev/null || fail "Xvfb at $DISPLAY does not answer"
}

# x_server_state: whether the X server still runs and answers, for a failure's message.
x_server_state() {
  local running=ended answers="does not answer"
  kill -0 "$xvfb_pid" 2> /dev/null && running=running
  xdotool getdisplaygeometry > /dev/null 2>&1 && answers=answers
  echo "the X server $DISPLAY (process $xvfb_pid) is $running and $answers"
}

# wait_for_window: waits for the game's window to come up and stay.
wait_for_window() {
  local window=
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Kerovan$' 2> /dev/null | head -n1) || true
    [ -n "$window" ] && break
    kill -0 "$game_pid" 2> /dev/null || break
    sleep 0.1
  done
  [ -n "$window" ] ||
    fail "no Kerovan window came up: $(cat "$work/game.log"); $(x_server_state)"
  sleep 2
  kill -0 "$game_pid" 2> /dev/null || fail "the game ended by itself: $(cat "$work/game.log")"
}

# end_with_esc: Esc ends the game with status 0.
end_with_esc() {
  xdotool key Escape
  local status=timeout
  for _ in $(seq 100); do
    if ! kill -0 "$game_pid" 2> /dev/null; then
      status=0
      wait "$game_pid" || status=$?
      break
    fi
    sleep 0.1
  done
  game_pid=
  [ "$status" = 0 ] ||
    fail "the game did not end with status 0 after Esc: $status; $(cat "$work/game.log")"
}

# start_in_empty_folder PROGRAM FOLDER: PROGRAM, started in the empty FOLDER with SDL's silent audio
# driver, shows its window and ends by Esc, with no message and nothing written into FOLDER.
start_in_empty_folder() {
  (cd "$2" && SDL_AUDIODRIVER=dummy exec "$1") > "$work/game.log" 2>&1 &
  game_pid=$!
  wait_for_window
  end_with_esc
  [ ! -s "$work/game.log" ] || fail "$1 wrote errors: $(cat "$work/game.log")"
  [ -z "$(ls -A "$2")" ] || fail "the game wrote into the folder it was started in"
}
