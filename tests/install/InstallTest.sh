#!/usr/bin/env bash
# InstallTest.sh BUILD BINDIR DATADIR MANDIR: installs BUILD into a temporary prefix, checks that
# the tree holds exactly the expected files, validates the desktop entry, the metainfo and the
# manual page, starts the game as a desktop launcher would from its entry in a clean folder under
# a private Xvfb, ends it with Esc, and uninstalls with the uninstall target.
set -euo pipefail
build=$1 bindir=$2 datadir=$3 mandir=$4
app_id=io.github.kerovan.kerovan

work=$(mktemp -d)
prefix=$work/prefix
manifest=$build/install_manifest.txt
game_pid= xvfb_pid=
[ -e "$manifest" ] && cp "$manifest" "$work/saved_manifest"
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  if [ -e "$work/saved_manifest" ]; then cp "$work/saved_manifest" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# --- the tree
cmake --install "$build" --prefix "$prefix" > "$work/install.log" || {
  cat "$work/install.log"
  fail "cmake --install into $prefix"
}
entry=$prefix/$datadir/applications/$app_id.desktop
expected=(
  "$bindir/kerovan"
  "$datadir/applications/$app_id.desktop"
  "$datadir/metainfo/$app_id.metainfo.xml"
  "$mandir/man6/kerovan.6"
)
for sound in Shot.wav Click.wav Stick.wav Hyu.wav Failure.wav Shift.wav Sound.mid Music.mid; do
  expected+=("$datadir/kerovan/$sound")
done
for size in 48 64 128 256; do
  icon=$datadir/icons/hicolor/${size}x$size/apps/$app_id.png
  expected+=("$icon")
  file "$prefix/$icon" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
    fail "$icon is not a $size x $size RGBA PNG: $(file "$prefix/$icon")"
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) ||
  fail "the installed tree (right) is not the expected one (left)"
[ -x "$prefix/$bindir/kerovan" ] || fail "$bindir/kerovan is not executable"

# --- validation
desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
appstreamcli validate --no-net --pedantic "$prefix/$datadir/metainfo/$app_id.metainfo.xml" ||
  fail "appstreamcli validate of the metainfo"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
  "$prefix/$datadir/metainfo/$app_id.metainfo.xml" || fail "the metainfo does not launch $app_id.desktop"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/$mandir/man6/kerovan.6" > "$work/man.txt" \
  2> "$work/man.err" || fail "man cannot render kerovan.6"
[ ! -s "$work/man.err" ] || fail "kerovan.6 gives warnings: $(cat "$work/man.err")"
grep -q "$prefix/$datadir/kerovan" "$work/man.txt" || fail "kerovan.6 does not name the sound folder"

# --- the entry's keys
key() { sed -n "s/^$1=//p" "$entry"; }
grep -Eq '^Categories=(.*;)?Game;(.*;)?LogicGame;' "$entry" ||
  grep -Eq '^Categories=(.*;)?LogicGame;(.*;)?Game;' "$entry" || fail "Categories lacks Game or LogicGame"
[ "$(key Icon)" = "$app_id" ] || fail "Icon is $(key Icon), not $app_id"
folder=$(key Path)
[ "$folder" = "$prefix/$datadir/kerovan" ] || fail "Path is $folder, not the installed sound folder"
# Exec as the desktop's rules read it: the string's escapes, then shell-like quoting.
exec_line=$(key Exec | sed 's/\\\\/\\/g')
eval "command=($exec_line)"
[ "${command[0]}" = "$prefix/$bindir/kerovan" ] || fail "Exec runs ${command[0]}, not the installed game"

# --- the game, started as a launcher starts it: in the entry's Path, from a clean folder
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -n1 "$work/display")
mkdir "$work/clean" "$work/data"
cd "$work/clean"
(cd "$folder" && XDG_DATA_HOME=$work/data SDL_AUDIODRIVER=dummy exec "${command[@]}") \
  > "$work/game.log" 2>&1 &
game_pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^Kerovan$' 2> /dev/null | head -n1) && [ -n "$window" ] && break
  kill -0 "$game_pid" 2> /dev/null || break
  sleep 0.1
done
[ -n "$window" ] || fail "no Kerovan window came up: $(cat "$work/game.log")"
sleep 2
kill -0 "$game_pid" 2> /dev/null || fail "the game ended by itself: $(cat "$work/game.log")"
xdotool key Escape
status=timeout
for _ in $(seq 100); do
  if ! kill -0 "$game_pid" 2> /dev/null; then
    status=0
    wait "$game_pid" || status=$?
    break
  fi
  sleep 0.1
done
game_pid=
[ "$status" = 0 ] || fail "the game did not end with status 0 after Esc: $status; $(cat "$work/game.log")"

# --- uninstall
cmake --build "$build" --target uninstall > "$work/uninstall.log" || {
  cat "$work/uninstall.log"
  fail "the uninstall target"
}
left=$(find "$prefix" -type f)
[ -z "$left" ] || fail "uninstall left files: $left"
[ ! -e "$prefix/$datadir/kerovan" ] || fail "uninstall left the sound folder"
echo "installed, validated, started and uninstalled"
