#!/usr/bin/env bash
# InstallTest.sh BUILD BINDIR DATADIR MANDIR DOCDIR SOUNDS: installs BUILD twice, staged
# (DESTDIR, prefix /usr) and into a temporary prefix; checks that each tree holds exactly the
# expected files, that the desktop entry names the prefix's program and sound folder, validates the
# entry, the metainfo and the manual page, starts the game under a private Xvfb as a desktop
# launcher would from its entry and, moved elsewhere, from an empty folder (its music heard through
# SDL's disk audio driver), ends it with Esc, and uninstalls each with the uninstall target. SOUNDS
# is one argument naming the sound files, separated by spaces (the build's list, which a test
# checks against the cue table).
set -euo pipefail
build=$1 bindir=$2 datadir=$3 mandir=$4 docdir=$5
read -ra sounds <<< "$6"
suppressions=$(cd "$(dirname "$0")/.." && pwd)/lsan-suppressions.txt
app_id=io.github.kerovan.kerovan

work=$(mktemp -d)
manifest=$build/install_manifest.txt
game_pid= xvfb_pid=
[ -e "$manifest" ] && cp "$manifest" "$work/saved_manifest"
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2> /dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null
  wait 2> /dev/null
  if [ -e "$work/saved_manifest" ]; then
    cp "$work/saved_manifest" "$manifest"
  else
    rm -f "$manifest"
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

expected=(
  "$bindir/kerovan"
  "$datadir/applications/$app_id.desktop"
  "$datadir/metainfo/$app_id.metainfo.xml"
  "$mandir/man6/kerovan.6"
  "$docdir/LICENSE"
)
for sound in "${sounds[@]}"; do
  expected+=("$datadir/kerovan/$sound")
done
for size in 48 64 128 256; do
  expected+=("$datadir/icons/hicolor/${size}x$size/apps/$app_id.png")
done

# install_to ROOT PREFIX: installs with DESTDIR=ROOT (none when empty) and the prefix PREFIX.
install_to() {
  DESTDIR=$1 cmake --install "$build" --prefix "$2" > "$work/install.log" || {
    cat "$work/install.log"
    fail "cmake --install into $1$2"
  }
}

# uninstall ROOT FOLDER: runs the uninstall target with DESTDIR=ROOT and expects no file left in
# FOLDER.
uninstall() {
  DESTDIR=$1 cmake --build "$build" --target uninstall > "$work/uninstall.log" || {
    cat "$work/uninstall.log"
    fail "the uninstall target"
  }
  local left
  left=$(find "$2" -type f)
  [ -z "$left" ] || fail "uninstall left files: $left"
  [ ! -e "$2/$datadir/kerovan" ] || fail "uninstall left the sound folder"
}

# check_tree FOLDER PREFIX: the installed prefix in FOLDER holds exactly the expected files, and
# its desktop entry names the program and the sound folder under PREFIX.
check_tree() {
  local folder=$1 prefix=$2 size icon
  diff <(printf '%s\n' "${expected[@]}" | sort) \
    <(cd "$folder" && find . -type f | sed 's|^\./||' | sort) ||
    fail "the installed tree in $folder (right) is not the expected one (left)"
  [ -x "$folder/$bindir/kerovan" ] || fail "$bindir/kerovan is not executable"
  for size in 48 64 128 256; do
    icon=$folder/$datadir/icons/hicolor/${size}x$size/apps/$app_id.png
    file "$icon" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
      fail "not a $size x $size RGBA PNG: $(file "$icon")"
  done
  entry=$folder/$datadir/applications/$app_id.desktop
  folder_key=$(key Path)
  [ "$folder_key" = "$prefix/$datadir/kerovan" ] ||
    fail "Path is $folder_key, not $prefix/$datadir/kerovan"
  # Exec as the desktop's rules read it: the string's escapes, then shell-like quoting.
  local exec_line
  exec_line=$(key Exec | sed 's/\\\\/\\/g')
  eval "command=($exec_line)"
  [ "${command[0]}" = "$prefix/$bindir/kerovan" ] ||
    fail "Exec runs ${command[0]}, not $prefix/$bindir/kerovan"
}
key() { sed -n "s/^$1=//p" "$entry"; }

# --- staged, as a package build does it
install_to "$work/stage" /usr
check_tree "$work/stage/usr" /usr
uninstall "$work/stage" "$work/stage"

# --- into a prefix of one's own
prefix=$work/prefix
install_to "" "$prefix"
check_tree "$prefix" "$prefix"
desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
grep -Eq '^Categories=(.*;)?Game;(.*;)?LogicGame;' "$entry" ||
  grep -Eq '^Categories=(.*;)?LogicGame;(.*;)?Game;' "$entry" ||
  fail "Categories lacks Game or LogicGame"
[ "$(key Icon)" = "$app_id" ] || fail "Icon is $(key Icon), not $app_id"
metainfo=$prefix/$datadir/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo" > "$work/appstream.log" || {
  cat "$work/appstream.log"
  fail "appstreamcli validate $metainfo"
}
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $app_id.desktop"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/$mandir/man6/kerovan.6" > "$work/man.txt" \
  2> "$work/man.err" || fail "man cannot render kerovan.6"
[ ! -s "$work/man.err" ] || fail "kerovan.6 gives warnings: $(cat "$work/man.err")"
grep -q "$prefix/$datadir/kerovan" "$work/man.txt" ||
  fail "kerovan.6 does not name the sound folder"

# --- the game, started as a launcher starts it: in the entry's Path, from a clean folder
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -n1 "$work/display")
mkdir "$work/clean" "$work/data" "$work/config"
cd "$work/clean"
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
# A leak fails the game's end (its status); only those inside system libraries are let pass.
unset ASAN_OPTIONS
export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"
export XDG_CACHE_HOME=$work/cache
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

# wait_for_window: waits for the game's window to come up and stay.
wait_for_window() {
  local window=
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Kerovan$' 2> /dev/null | head -n1) || true
    [ -n "$window" ] && break
    kill -0 "$game_pid" 2> /dev/null || break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no Kerovan window came up: $(cat "$work/game.log")"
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

(cd "$(key Path)" && SDL_AUDIODRIVER=dummy exec "${command[@]}") > "$work/game.log" 2>&1 &
game_pid=$!
wait_for_window
end_with_esc

# --- the installation moved elsewhere, the game typed in a terminal in an empty folder: it finds
# its sounds in <bindir>/../share/kerovan (the title music reaches the sound device)
moved=$work/moved
mv "$prefix" "$moved"
mkdir "$work/empty"
cd "$work/empty"
capture=$work/capture.raw
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$capture "$moved/$bindir/kerovan" > "$work/game.log" 2>&1 &
game_pid=$!
wait_for_window
# The capture holds sound once a byte of it is not zero.
heard() { [ -s "$capture" ] && ! cmp -s -n "$(stat -c %s "$capture")" "$capture" /dev/zero; }
for _ in $(seq 100); do
  heard && break
  sleep 0.1
done
heard || fail "no sound in the disk driver's capture: $(cat "$work/game.log")"
end_with_esc
[ ! -s "$work/game.log" ] || fail "the game wrote errors: $(cat "$work/game.log")"
[ -z "$(ls -A "$work/empty")" ] || fail "the game wrote into the folder it was started in"
mv "$moved" "$prefix"

cd "$work"
uninstall "" "$prefix"
echo "installed staged and into a prefix, validated, started and uninstalled"
