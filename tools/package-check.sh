#!/usr/bin/env bash
# Makes the .deb as a packager would and checks it: installs what is missing (lintian with it),
# builds the game in Debian's games layout with Debian's build flags (dpkg-buildflags,
# hardening=+all) and warnings as errors, makes the package with CPack, runs lintian on it (every
# tag shown; an error fails) and tests the package's fields, tree and start
# (tests/install/PackageTest.sh). Not part of tools/test.sh: it builds the game once more.
#   bash tools/package-check.sh [BUILD]   (default: build-package)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}
bash tools/install-deps.sh --package

eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
# CMake reads no CPPFLAGS: the preprocessor's flags go with the compilers' (as debhelper does).
export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS" LDFLAGS
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DKEROVAN_GAMES_LAYOUT=ON -DKEROVAN_WERROR=ON -DKEROVAN_TESTS=OFF -DKEROVAN_BENCH=OFF \
  "${launcher[@]}" > /dev/null
nice -n 10 cmake --build "$build" -j"$(nproc)"
rm -f "$build"/kerovan_*.deb
cmake --build "$build" --target package
deb=$(ls "$build"/kerovan_*.deb)

echo "lintian $deb:"
lintian --fail-on error --display-info --pedantic "$deb"
bash tests/install/PackageTest.sh "$deb" "$build"
