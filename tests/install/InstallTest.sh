#!/usr/bin/env bash
# InstallTest.sh BUILD LAYOUT OTHER SOUNDS LANGUAGES: installs BUILD in its configured layout twice, staged
# (DESTDIR, prefix /usr) and into a temporary prefix, and in the other layout (the build's
# component other-layout) staged; checks that each tree holds exactly the expected files, that the
# desktop entry names the prefix's program and sound folder, validates the entry, the metainfo and
# the manual page, starts the game under a private Xvfb as a desktop launcher would from its entry
# and, moved elsewhere, from an empty folder (its music heard through SDL's disk audio driver),
# and, moved, speaks a translation's language, starts the other layout's staged game from an empty
# folder, ends each with Esc, and uninstalls with the uninstall target. LAYOUT and OTHER are each
# NAME:PROGRAM:DATA:DESKTOP:MAN:DOC:LOCALE, the layout's name (plain, games or custom) and its
# folders relative to the prefix. SOUNDS and LANGUAGES are one argument each naming the sound files
# and the translations' languages, separated by spaces (the build's lists; a test checks the sounds
# against the cue table).
set -euo pipefail
build=$1 configured_layout=$2 other_layout=$3
read -ra sounds <<< "$4"
read -ra languages <<< "$5"
suppressions=$(cd "$(dirname "$0")/.." && pwd)/lsan-suppressions.txt
app_id=io.github.kerovan.kerovan

work=$(mktemp -d)
manifest=$build/install_manifest.txt
game_pid= xvfb_pid=
[ -e "$manifest" ] && cp "$manifest" "$work/saved_manifest"
cleanup() {
  end_processes
  if [ -e "$work/saved_manifest" ]; then
    cp "$work/saved_manifest" "$manifest"
  else
    rm -f "$manifest"
  fi
  rm -f "$build/install_manifest_other-layout.txt"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
source "$(dirname "$0")/GameWindow.sh"

# The two layouts a packager chooses between, as Debian and the desktop's rules want them.
declare -A standard=(
  [plain]="bin:share/kerovan:share:share/man:share/doc/kerovan:share/locale"
  [games]="games:share/games/kerovan:share:share/man:share/doc/kerovan:share/locale"
)

# use_layout NAME:PROGRAM:DATA:DESKTOP:MAN:DOC:LOCALE: the folders and the expected files of a
# layout.
use_layout() {
  local name=${1%%:*} folders=${1#*:} size sound language
  if [ "$name" != custom ]; then
    [ "$folders" = "${standard[$name]}" ] ||
      fail "the $name layout is $folders, not ${standard[$name]}"
  fi
  IFS=: read -r bindir datadir desktopdir mandir docdir localedir <<< "$folders"
  expected=(
    "$bindir/kerovan"
    "$desktopdir/applications/$app_id.desktop"
    "$desktopdir/metainfo/$app_id.metainfo.xml"
    "$mandir/man6/kerovan.6"
    "$docdir/LICENSE"
    "$docdir/NEWS.md"
  )
  for sound in "${sounds[@]}"; do
    expected+=("$datadir/$sound")
  done
  for language in "${languages[@]}"; do
    expected+=("$localedir/$language/LC_MESSAGES/kerovan.mo")
  done
  for size in 48 64 128 256; do
    expected+=("$desktopdir/icons/hicolor/${size}x$size/apps/$app_id.png")
  done
}

# install_to ROOT PREFIX [COMPONENT]: installs with DESTDIR=ROOT (none when empty) and the prefix
# PREFIX, everything or only COMPONENT.
install_to() {
  DESTDIR=$1 cmake --install "$build" --prefix "$2" ${3:+--component "$3"} \
    > "$work/install.log" || {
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
  [ ! -e "$2/$datadir" ] || fail "uninstall left the sound folder"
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
    icon=$folder/$desktopdir/icons/hicolor/${size}x$size/apps/$app_id.png
    file "$icon" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
      fail "not a $size x $size RGBA PNG: $(file "$icon")"
  done
  entry=$folder/$desktopdir/applications/$app_id.desktop
  folder_key=$(key Path)
  [ "$folder_key" = "$prefix/$datadir" ] || fail "Path is $folder_key, not $prefix/$datadir"
  # Exec as the desktop's rules read it: the string's escapes, then shell-like quoting.
  local exec_line
  exec_line=$(key Exec | sed 's/\\\\/\\/g')
  eval "command=($exec_line)"
  [ "${command[0]}" = "$prefix/$bindir/kerovan" ] ||
    fail "Exec runs ${command[0]}, not $prefix/$bindir/kerovan"
}
key() { sed -n "s/^$1=//p" "$entry"; }

# --- staged, as a package build does it
use_layout "$configured_layout"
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
metainfo=$prefix/$desktopdir/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo" > "$work/appstream.log" || {
  cat "$work/appstream.log"
  fail "appstreamcli validate $metainfo"
}
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $app_id.desktop"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/$mandir/man6/kerovan.6" > "$work/man.txt" \
  2> "$work/man.err" || fail "man cannot render kerovan.6"
[ ! -s "$work/man.err" ] || fail "kerovan.6 gives warnings: $(cat "$work/man.err")"
grep -q "$prefix/$datadir" "$work/man.txt" || fail "kerovan.6 does not name the sound folder"

# --- the game, started as a launcher starts it: in the entry's Path, from a clean folder
start_xvfb
mkdir "$work/clean" "$work/data" "$work/config"
cd "$work/clean"
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
# A leak fails the game's end (its status); only those inside system libraries are let pass.
unset ASAN_OPTIONS
export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"
export XDG_CACHE_HOME=$work/cache
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

(cd "$(key Path)" && SDL_AUDIODRIVER=dummy exec "${command[@]}") > "$work/game.log" 2>&1 &
game_pid=$!
wait_for_window
end_with_esc

# --- the installation moved elsewhere, the game typed in a terminal in an empty folder: it finds
# its sounds from its own place (the title music reaches the sound device)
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
# Each translation is found from the program's own place: its --help is no longer English.
english_help=$(LC_ALL=C.UTF-8 LANGUAGE= "$moved/$bindir/kerovan" --help)
for language in "${languages[@]}"; do
  [ "$(LC_ALL=C.UTF-8 LANGUAGE=$language "$moved/$bindir/kerovan" --help)" != "$english_help" ] ||
    fail "the moved installation's --help in $language is English"
done
mv "$moved" "$prefix"

cd "$work"
uninstall "" "$prefix"

# --- the other layout, staged; its game started from an empty folder finds its sounds
use_layout "$other_layout"
install_to "$work/other" /usr other-layout
check_tree "$work/other/usr" /usr
start_in_empty_folder "$work/other/usr/$bindir/kerovan" "$work/empty"

echo "installed staged and into a prefix, validated, started and uninstalled; the other layout" \
  "staged and started"
