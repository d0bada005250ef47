#!/bin/sh
# The packages as a user gets them. The portable archive, unpacked into a scratch folder, runs from
# there to its first-run question with its data beside it. The Debian package, installed with dpkg -i,
# runs to the same question with HOME pointed at a scratch folder and its data in the XDG folder
# there, asking in Chinese or, under an English locale, in English; purged, it leaves no file behind
# but that data. The programs run on a private X server.
# Needs root; refuses to touch a system where a package named quorvel is installed already.
# Usage: package_test.sh PACKAGE.deb PORTABLE.tar.gz
set -eu
deb=$(readlink -f "$1")
archive=$(readlink -f "$2")
[ "$(id -u)" -eq 0 ] || { echo "package_test.sh needs root (dpkg -i)"; exit 1; }
if dpkg-query -W -f='${Status}' quorvel 2>/dev/null | grep -q 'installed'; then
  echo "a package named quorvel is installed already; remove it first"
  exit 1
fi

scratch=$(mktemp -d)
home=$scratch/home
mkdir -p "$home"
program_pid=""
xvfb_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  if dpkg-query -W -f='${Status}' quorvel 2>/dev/null | grep -q 'installed'; then
    dpkg --purge quorvel >/dev/null 2>&1 || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "package test: $*"
  exit 1
}

# A private X server: -displayfd tells the number it took, so no other server's is used.
exec 5>"$scratch/display"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 5>&-
for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
display=:$(head -n1 "$scratch/display")
[ "$display" != ":" ] || fail "Xvfb did not start"

# Starts `program` with HOME at the scratch home and LANG at `locale` (the other locale variables
# unset) and waits until its first-run question is on the screen under the caption `caption` (the
# language the locale asks for), then ends it.
run_to_first_question() {
  (cd "$scratch" && exec env -u XDG_DATA_HOME -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$2" HOME="$home" \
    DISPLAY="$display" QT_QPA_PLATFORM=xcb "$1" >"$scratch/quorvel.log" 2>&1) &
  program_pid=$!
  asked=""
  for _ in $(seq 150); do
    if xwininfo -display "$display" -root -tree 2>/dev/null | grep -qF "\"$3\""; then
      asked=yes
      break
    fi
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.2
  done
  [ -n "$asked" ] || { cat "$scratch/quorvel.log"; fail "$1 did not ask the first-run question \"$3\" under LANG=$2"; }
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}

mkdir "$scratch/unpacked"
tar -xzf "$archive" -C "$scratch/unpacked"
portable=$(find "$scratch/unpacked" -mindepth 2 -maxdepth 2 -name quorvel -type f)
[ -n "$portable" ] || fail "no program in $archive"
run_to_first_question "$portable" C 首次运行
[ -d "$(dirname "$portable")/data" ] || fail "the portable copy keeps no data beside itself"
[ -z "$(ls -A "$home")" ] || fail "the portable copy wrote into the home folder"

dpkg -i "$deb" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg -i failed"; }
[ -x /usr/bin/quorvel ] || fail "no /usr/bin/quorvel"

data=$home/.local/share/quorvel
env -u XDG_DATA_HOME HOME="$home" /usr/bin/quorvel --help >"$scratch/help" || fail "--help failed"
grep -qF "Data folder: $data (installed copy" "$scratch/help" || { cat "$scratch/help"; fail "--help names another folder"; }

# As root too, the program's data goes to the home folder's XDG folder and never beside /usr/bin.
run_to_first_question /usr/bin/quorvel zh_CN.UTF-8 首次运行
# The installed program speaks English to an English locale.
run_to_first_question /usr/bin/quorvel en_US.UTF-8 "First Run"
[ -d "$data/data" ] || fail "no data folder $data/data"
[ "$(stat -c %a "$data")" = 700 ] || fail "$data is not readable by its owner only"
[ "$(stat -c %a "$data/data")" = 700 ] || fail "$data/data is not readable by its owner only"
[ ! -e /usr/bin/data ] && [ ! -e /usr/bin/config.ini ] || fail "the program wrote beside its executable"

files=$(dpkg -L quorvel)
dpkg --purge quorvel >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg --purge failed"; }
left=""
for f in $files; do
  # Folders shared with other packages (/usr, /usr/share/icons/hicolor/...) stay, the package's own go.
  if [ -f "$f" ] || [ -L "$f" ]; then
    left="$left $f"
  elif [ -d "$f" ] && ! dpkg -S "$f" >/dev/null 2>&1 && [ -z "$(ls -A "$f")" ]; then
    left="$left $f"
  fi
done
[ -z "$left" ] || fail "left behind after purging:$left"
[ -d "$data/data" ] || fail "the user's data went with the package"
echo "package test: the portable copy keeps its data beside it; the package keeps it in $data and purges clean"
