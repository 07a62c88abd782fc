#!/usr/bin/env bash
# Makes the template po/kerovan.pot from every text the code hands to Tr, and brings each
# translation of po/LINGUAS up to date with it (new texts untranslated, changed ones marked fuzzy).
# Run it after changing a text; then translate what msgfmt --statistics shows as missing.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files 'app/*.cpp' 'app/*.h' 'audio/*.cpp' 'platform/*.cpp' 'view/*.cpp')
xgettext --from-code=UTF-8 --language=C++ --keyword=Tr --add-comments=TRANSLATORS: \
  --package-name=kerovan --msgid-bugs-address=https://github.com/kerovan/kerovan/issues \
  --sort-by-file --no-wrap -o po/kerovan.pot "${sources[@]}"
while read -r language; do
  case $language in '#'* | '') continue ;; esac
  msgmerge --quiet --update --backup=none --no-wrap "po/$language.po" po/kerovan.pot
  printf '%s: ' "$language"
  msgfmt --check --statistics -o /dev/null "po/$language.po"
done < po/LINGUAS
