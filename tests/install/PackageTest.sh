#!/usr/bin/env bash
# PackageTest.sh DEB BUILD: the .deb that the build folder BUILD made, as Debian would install it:
# its control fields (section games, a maintainer with an address, a description, dependencies from
# dpkg-shlibdeps beside the fonts and the soundfont), its tree (Debian's games layout, exactly the
# expected files, the sounds those of BUILD/data, the program stripped, the manual page and the
# changelog compressed by gzip -9n, the copyright file in Debian's format, a changelog for this
# version), and the game, extracted into a scratch root, started under a private Xvfb from an
# empty folder and ended with Esc. Run by tools/package-check.sh.
set -euo pipefail
deb=$1 build=$2
app_id=io.github.kerovan.kerovan
work=$(mktemp -d)
game_pid= xvfb_pid=
cleanup() {
  end_processes
  rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
source "$(dirname "$0")/GameWindow.sh"

# --- the control fields
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = kerovan ] || fail "the package is $(field Package), not kerovan"
[ "$(field Section)" = games ] || fail "the section is $(field Section), not games"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] ||
  fail "the maintainer \"$(field Maintainer)\" has no address"
[ "$(field Description | wc -l)" -gt 3 ] || fail "the description has no long part"
depends=$(field Depends)
for package in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 \
  libfluidsynth3 libfontconfig1 libx11-6 fonts-ipafont-gothic fonts-ipafont-mincho \
  timgm6mb-soundfont; do
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
    fail "Depends lacks $package: $depends"
done

# --- the tree
root=$work/root
dpkg-deb --extract "$deb" "$root"
expected=(
  usr/games/kerovan
  "usr/share/applications/$app_id.desktop"
  "usr/share/metainfo/$app_id.metainfo.xml"
  usr/share/man/man6/kerovan.6.gz
  usr/share/doc/kerovan/copyright
  usr/share/doc/kerovan/changelog.Debian.gz
  usr/share/doc/kerovan/NEWS.md
)
for sound in $(cd "$build/data" && ls); do
  expected+=("usr/share/games/kerovan/$sound")
done
for size in 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x$size/apps/$app_id.png")
done
for language in $(cd "$build/share/locale" && ls); do
  expected+=("usr/share/locale/$language/LC_MESSAGES/kerovan.mo")
done
diff <(printf '%s\n' "${expected[@]}" | sort) \
  <(cd "$root" && find . -type f | sed 's|^\./||' | sort) ||
  fail "the package's files (right) are not the expected ones (left)"
file "$root/usr/games/kerovan" | grep -q 'ELF.*, stripped$' ||
  fail "the program is not stripped: $(file "$root/usr/games/kerovan")"

# gzip -9n: no name and no time in the header (flags and time zero), the best compression (2).
for gz in usr/share/man/man6/kerovan.6.gz usr/share/doc/kerovan/changelog.Debian.gz; do
  header=$(od -An -tx1 -N9 "$root/$gz" | tr -d ' \n')
  [ "$header" = 1f8b08000000000002 ] || fail "$gz is not compressed by gzip -9n: $header"
done
head -n1 "$root/usr/share/doc/kerovan/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in Debian's format"
grep -q '^License: Expat$' "$root/usr/share/doc/kerovan/copyright" ||
  fail "the copyright file does not give the licence"
version=$(zcat "$root/usr/share/doc/kerovan/changelog.Debian.gz" |
  dpkg-parsechangelog -l- -SVersion)
[ "$version" = "$(field Version)" ] ||
  fail "the changelog's newest version is $version, not the package's $(field Version)"

# --- the game, from the extracted package, typed in a terminal in an empty folder
start_xvfb
mkdir "$work/empty" "$work/data" "$work/config" "$work/cache"
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
start_in_empty_folder "$root/usr/games/kerovan" "$work/empty"
echo "the package's fields and tree are as Debian wants them, and the game starts from it"
