#!/bin/bash
# Gathers the texts to translate from the sources of the windows (src/ui and src/app) into a Qt
# translation file with Qt's lupdate: new texts come in unfinished, texts no source holds any more
# are dropped, and finished translations are kept. `make translations` runs it on
# translations/quorvel_en.ts; check-translation.sh runs it on a copy to see whether that file is up
# to date, so both gather exactly alike.
#
#   scripts/gather-texts.sh REPOSITORY_ROOT TS_FILE    (LUPDATE names another lupdate)
#
# Silent on success; lupdate's own output and its exit status on failure.
set -eu
root="$1"
ts="$(realpath -m "$2")"
cd "$root"
exec "${LUPDATE:-/usr/lib/qt6/bin/lupdate}" -silent -I src -locations none -no-obsolete src/ui src/app -ts "$ts"
