#!/usr/bin/env bash
# TarballTest.sh SOURCE VERSION: makes the release tarball of the git checkout SOURCE twice, in
# different folders with a different umask, time zone and git and xz settings, and expects the
# same bytes; the tarball
# holds kerovan-VERSION/ and exactly the files of the last commit, owned by root and dated by the
# commit, and nothing of a build.
set -euo pipefail
source=$1 version=$2
script=$source/dist/Tarball.cmake
name=kerovan-$version
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir "$work/first" "$work/second"
(cd "$work/first" && umask 022 && TZ=UTC cmake -DSOURCE="$source" -DNAME="$name" \
  -DOUTPUT="$work/first/$name.tar.xz" -P "$script" > /dev/null 2>&1) ||
  fail "making the tarball failed"
# The second time with a user's settings that would change the files' modes and line ends.
printf '[tar]\n\tumask = 0077\n[core]\n\tautocrlf = true\n' > "$work/gitconfig"
(cd "$work/second" && umask 077 && TZ=Asia/Tokyo GIT_CONFIG_GLOBAL=$work/gitconfig XZ_OPT=-1e \
  cmake -DSOURCE="$source" -DNAME="$name" -DOUTPUT="$work/second/$name.tar.xz" -P "$script" \
  > /dev/null 2>&1) || fail "making the tarball the second time failed"
cmp "$work/first/$name.tar.xz" "$work/second/$name.tar.xz" ||
  fail "the tarball made twice differs"
xz --test "$work/first/$name.tar.xz" || fail "not an xz file"

# Its files are the commit's, under kerovan-VERSION/.
diff <(git -C "$source" ls-tree -r --name-only HEAD | sed "s|^|$name/|" | sort) \
  <(tar -tJf "$work/first/$name.tar.xz" | grep -v '/$' | sort) ||
  fail "the tarball's files (right) are not the last commit's (left)"

# Every entry is root's and has the commit's time.
commit_time=$(TZ=UTC date -d "@$(git -C "$source" log -1 --format=%ct HEAD)" '+%Y-%m-%d %H:%M:%S')
others=$(TZ=UTC tar --numeric-owner --full-time -tvJf "$work/first/$name.tar.xz" |
  awk -v when="$commit_time" '$2 != "0/0" || $4 " " $5 != when')
[ -z "$others" ] || fail "entries not owned by 0/0 or not dated $commit_time: $others"
echo "the tarball made twice is the same, $(sha256sum < "$work/first/$name.tar.xz" | cut -c1-16)..."
