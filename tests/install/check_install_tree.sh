#!/bin/sh
# Installs the build in BUILD_DIR into a scratch DESTDIR under the prefix /usr and checks the tree:
# exactly the expected files, with the expected modes, a desktop entry whose icon and program are
# there, and nothing of the portable archive.  Usage: check_install_tree.sh BUILD_DIR
set -eu
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR=$stage cmake --install "$build" --prefix /usr >"$stage.log" 2>&1 || { cat "$stage.log"; rm -f "$stage.log"; exit 1; }
rm -f "$stage.log"

id=com.example.quorvel
expected="usr/bin/quorvel
usr/bin/quorvel-cli
usr/share/applications/$id.desktop
usr/share/doc/quorvel/changelog.gz
usr/share/doc/quorvel/copyright
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/man/man1/quorvel.1.gz
usr/share/man/man1/quorvel-cli.1.gz
usr/share/metainfo/$id.metainfo.xml"
for size in 16 22 24 32 48 64 128 256; do
  expected="$expected
usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
done

actual=$(cd "$stage" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
expected=$(printf '%s\n' "$expected" | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
  echo "installed tree differs from the expected one (< expected, > installed):"
  printf '%s\n' "$expected" >"$stage/.expected"
  printf '%s\n' "$actual" | diff "$stage/.expected" - | grep '^[<>]'
  exit 1
fi

fail=0
check() { # what, condition...
  what=$1
  shift
  if ! "$@"; then
    echo "wrong: $what"
    fail=1
  fi
}
mode() { stat -c %a "$stage/$1"; }
check "the program is executable by all" test "$(mode usr/bin/quorvel)" = 755
check "the tool is executable by all" test "$(mode usr/bin/quorvel-cli)" = 755
for f in $(printf '%s\n' "$expected" | grep -v '^usr/bin/'); do
  check "$f is 0644" test "$(mode "$f")" = 644
done
check "the desktop entry starts quorvel" grep -qx 'Exec=quorvel' "$stage/usr/share/applications/$id.desktop"
check "the desktop entry names the installed icon" grep -qx "Icon=$id" "$stage/usr/share/applications/$id.desktop"
check "the desktop entry has a Chinese name" grep -q '^Name\[zh_CN\]=' "$stage/usr/share/applications/$id.desktop"
check "the metainfo launches the desktop entry" grep -q "<launchable type=\"desktop-id\">$id.desktop<" \
  "$stage/usr/share/metainfo/$id.metainfo.xml"
for size in 16 32 256; do
  png=$stage/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  check "the ${size}px icon is a ${size}x${size} PNG" sh -c "file -b '$png' | grep -q 'PNG image data, $size x $size'"
done
check "the manual page reads" sh -c "zcat '$stage/usr/share/man/man1/quorvel.1.gz' | grep -q '^\.TH QUORVEL 1'"
check "the copyright file is the MIT licence" grep -q '^MIT License' "$stage/usr/share/doc/quorvel/copyright"
exit $fail
