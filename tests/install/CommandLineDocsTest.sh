#!/usr/bin/env bash
# CommandLineDocsTest.sh PROGRAM README MANPAGE VERSION: `PROGRAM --version` prints VERSION;
# `PROGRAM --help` prints exactly the block that README shows after "`kerovan --help` prints:", and
# its options are those of the OPTIONS section of the manual page's source MANPAGE, in the same
# order; an unknown option prints the usage on standard error, status 2.
set -euo pipefail
program=$1 readme=$2 manpage=$3 version=$4
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

[ "$("$program" --version)" = "kerovan $version" ] ||
  fail "--version prints \"$("$program" --version)\", not \"kerovan $version\""

help=$("$program" --help)
# The indented block after the line that announces it, without its indent and trailing blank lines.
readme_help=$(awk '
  /`kerovan --help` prints:$/ { found = 1; next }
  found && /^$/ { blank = blank "\n"; next }
  found && /^    / {
    if (started) printf "%s", blank
    blank = ""; started = 1; print substr($0, 5); next
  }
  started { exit }
' "$readme")
[ -n "$readme_help" ] || fail "$readme shows no block after \"\`kerovan --help\` prints:\""
diff <(echo "$help") <(echo "$readme_help") ||
  fail "--help (left) and $readme (right) differ"

# The options as --help lists them ("  --watch FILE   what it does") and as the manual page's
# .TP entries name them (".BI \-\-watch " FILE"").
help_options=$(echo "$help" | sed -n 's/^  \(--[a-z-]*\( [A-Z][A-Z]*\)\?\)  .*/\1/p')
man_options=$(awk '
  /^\.SH/ { options = ($0 == ".SH OPTIONS") }
  options && tp { print }
  { tp = ($0 == ".TP") }
' "$manpage" | sed 's/^\.BI\? //; s/\\-/-/g; s/"//g; s/  */ /g')
[ -n "$help_options" ] || fail "--help lists no options"
diff <(echo "$help_options") <(echo "$man_options") ||
  fail "the options of --help (left) and of $manpage (right) differ"

status=0
"$program" --no-such-option > /dev/null 2> "${TMPDIR:-/tmp}/kerovan-usage.$$" || status=$?
usage=$(cat "${TMPDIR:-/tmp}/kerovan-usage.$$")
rm -f "${TMPDIR:-/tmp}/kerovan-usage.$$"
[ "$status" = 2 ] || fail "an unknown option ends with status $status, not 2"
[[ "$usage" == "usage: kerovan "* ]] || fail "an unknown option prints \"$usage\", not the usage"
echo "--help, --version, README and the manual page agree"
