#!/usr/bin/env bash
# Checks the naming rule of .clang-tidy (clang-tidy-14) on every file the build compiles, and the
# project's headers through them; lists each finding once, by file and line, and exits 1 when
# there is any. Slow (several minutes on two cores), so it is not part of tools/test.sh.
#   bash tools/tidy.sh                 every file of the build
#   bash tools/tidy.sh core/Match.cpp  only these files (and the project's headers they include)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash tools/install-deps.sh --tests
cmake -S . -B build-tidy -DKEROVAN_SANITIZE=OFF -DKEROVAN_TESTS=ON -DKEROVAN_BENCH=ON \
  -DKEROVAN_UNITY_TESTS=OFF > build-tidy.log 2>&1 || {
  cat build-tidy.log >&2
  exit 1
}
rm -f build-tidy.log

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(sed -n 's/^ *"file": "\(.*\)",\?$/\1/p' build-tidy/compile_commands.json |
    sort -u)
fi

findings=$(mktemp)
trap 'rm -f "$findings"' EXIT
printf '%s\n' "${files[@]}" |
  xargs -P "$(nproc)" -n 4 clang-tidy-14 -p build-tidy --quiet \
    --header-filter="^$root/(core|view|audio|platform|app|tools|tests|bench)/" 2> /dev/null |
  grep ': warning: ' | sed "s|^$root/||" | sort -u -t: -k1,1 -k2,2n -k3,3n > "$findings" || true

cat "$findings"
count=$(wc -l < "$findings")
if [ "$count" -gt 0 ]; then
  echo "tidy: $count findings" >&2
  exit 1
fi
echo "tidy: no findings"
