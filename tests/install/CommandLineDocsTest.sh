#!/usr/bin/env bash
# CommandLineDocsTest.sh PROGRAM README MANPAGE VERSION LOCALEDIR LANGUAGES: `PROGRAM --version`
# prints VERSION; `PROGRAM --help` prints exactly the block that README shows after "`kerovan
# --help` prints:", and its options are those of the OPTIONS section of the manual page's source
# MANPAGE, in the same order; an unknown option prints the usage on standard error, status 2. In
# each language of LANGUAGES (one argument, separated by spaces) every line of --help and the usage
# are the translation's, as gettext(1) finds it in LOCALEDIR.
set -euo pipefail
program=$1 readme=$2 manpage=$3 version=$4 localedir=$5
read -ra languages <<< "$6"
export LC_ALL=C.UTF-8 LANGUAGE=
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

# translated LANGUAGE ENGLISH: ENGLISH a line at a time, each as the catalogue translates it.
translated() {
  local line
  while IFS= read -r line; do
    if [ -z "$line" ]; then
      echo
    else
      LANGUAGE=$1 TEXTDOMAINDIR=$localedir gettext -d kerovan -- "$line"
      echo
    fi
  done <<< "$2"
}
for language in "${languages[@]}"; do
  wanted=$(translated "$language" "$help")
  [ "$wanted" != "$help" ] || fail "the catalogue of $language translates nothing of --help"
  diff <(LANGUAGE=$language "$program" --help) <(echo "$wanted") ||
    fail "--help in $language (left) is not the catalogue's (right)"
  usage_in=$(LANGUAGE=$language "$program" --no-such-option 2>&1 > /dev/null || true)
  [ "$usage_in" = "$(translated "$language" "$usage")" ] ||
    fail "the usage in $language is \"$usage_in\", not the catalogue's"
done
echo "--help, --version, README and the manual page agree; the translations are used"
