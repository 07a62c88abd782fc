#!/usr/bin/env bash
# Fails, naming each file, when clang-format-14 would change a C++ file of the project (the style
# is .clang-format's). Run by ctest as the test `clang-format`; to fix the files it names:
#   clang-format-14 -i FILE...
# Checks the given folders instead of the project's when there are any.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format-14 > /dev/null; then
  echo "clang-format-14 is missing: run tools/install-deps.sh" >&2
  exit 1
fi
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=(app audio bench core platform tests tools view)
# One clang-format for all files; it names a file at each place that would change.
mapfile -t differ < <(find "${folders[@]}" \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format-14 --dry-run --Werror 2>&1 |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#differ[@]} -gt 0 ]; then
  echo "clang-format-14 would change ${#differ[@]} files:" >&2
  printf '  %s\n' "${differ[@]}" >&2
  exit 1
fi
echo "clang-format: every file as clang-format-14 writes it"
