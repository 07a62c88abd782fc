#!/usr/bin/env bash
# Installs the Debian packages Kerovan needs to build, run and test, and only those that are missing.
# Safe to run again: with everything present it changes nothing and needs no network.
set -euo pipefail

packages=(
  cmake g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libfluidsynth-dev libfontconfig-dev libpng-dev
  libsimpleini-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont-gothic fonts-ipafont-mincho timgm6mb-soundfont
  xvfb x11-apps xdotool xfonts-base desktop-file-utils appstream man-db file
  clang-format-14 clang-tidy-14 pulseaudio pulseaudio-utils
  # The fuzzers (tools/fuzz.sh): libFuzzer's runtime is only a recommendation of clang.
  clang-14 libclang-rt-14-dev
)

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
