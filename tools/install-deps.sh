#!/usr/bin/env bash
# Installs the Debian packages Kerovan needs, and only those that are missing:
#   bash tools/install-deps.sh            what building and playing the game need
#   bash tools/install-deps.sh --tests    also what the tests, benchmarks and checks need
#   bash tools/install-deps.sh --package  also what making and checking the .deb needs
# Safe to run again: with everything present it changes nothing and needs no network.
set -euo pipefail

packages=(
  cmake g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libfluidsynth-dev libfontconfig-dev libpng-dev libpulse-dev
  libx11-dev libsimpleini-dev
  fonts-ipafont-gothic fonts-ipafont-mincho timgm6mb-soundfont gettext
)
tests=(
  libgtest-dev libgmock-dev libbenchmark-dev ninja-build
  xvfb x11-apps x11-xkb-utils xdotool xfonts-base desktop-file-utils appstream man-db file git xz-utils
  clang-format-14 clang-tidy-14 pulseaudio pulseaudio-utils
  # The fuzzers (tools/fuzz.sh): libFuzzer's runtime is only a recommendation of clang.
  clang-14 libclang-rt-14-dev
  # The soak (tools/soak.sh) asks the game's heap of AddressSanitizer through it.
  gdb
)
# CPack's .deb takes its dependencies from dpkg-shlibdeps, which finds the programs with file.
package=(dpkg-dev file lintian)

for option in "$@"; do
  case $option in
    --tests) packages+=("${tests[@]}") ;;
    --package) packages+=("${package[@]}") ;;
    *)
      echo "usage: bash tools/install-deps.sh [--tests] [--package]" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
