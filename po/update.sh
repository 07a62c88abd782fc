#!/usr/bin/env bash
# Makes the template po/kerovan.pot from every text the code hands to Tr, the desktop entry and the
# metainfo, and brings each translation of po/LINGUAS up to date with it (new texts untranslated, changed ones marked fuzzy).
# Run it after changing a text; then translate what msgfmt --statistics shows as missing.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files 'app/*.cpp' 'app/*.h' 'audio/*.cpp' 'platform/*.cpp' 'view/*.cpp')
options=(--from-code=UTF-8 --add-comments=TRANSLATORS: --package-name=kerovan
  --msgid-bugs-address=https://github.com/kerovan/kerovan/issues --sort-by-file --no-wrap)
xgettext "${options[@]}" --language=C++ --keyword=Tr --keyword=TrMark -o po/kerovan.pot "${sources[@]}"
# The desktop entry's name, comment and keywords, and the metainfo's texts (po/its says which).
xgettext "${options[@]}" --join-existing --language=Desktop -o po/kerovan.pot dist/kerovan.desktop.in
GETTEXTDATADIRS=po xgettext "${options[@]}" --join-existing -o po/kerovan.pot \
  dist/kerovan.metainfo.xml.in
while read -r language; do
  case $language in '#'* | '') continue ;; esac
  msgmerge --quiet --update --backup=none --no-wrap "po/$language.po" po/kerovan.pot
  printf '%s: ' "$language"
  msgfmt --check --statistics -o /dev/null "po/$language.po"
done < po/LINGUAS
