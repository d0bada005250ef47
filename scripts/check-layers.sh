#!/bin/bash
# Checks that the sources keep their layers: every file under src/<layer>/ includes project headers
# of its own layer or of the layers it may use only; only ui/ and app/ include Qt's widget and GUI
# headers or X11's; exchange/ and cli/ may include Qt Core's headers and nothing else of Qt; the
# layers below include no Qt at all; every header opens with a comment paragraph that says what the
# file is for; and no panel of the main window (ui/main/*_panel.*, the lock's lock_controller.*)
# includes another one's header: panels see one another through interfaces, and only the
# composition root (ui/main/main_panels.cpp) and the lists' adapter know them all.
#
#   scripts/check-layers.sh [SOURCE_ROOT]    (default: the repository's src/)
#
# Prints one line per offence and exits 1 when there is any; silent and 0 otherwise.
set -u
root="${1:-$(dirname "$0")/../src}"

# The project folders each layer may include from (its own first).
allowed_for() {
  case "$1" in
    platform) echo "platform" ;;
    profile) echo "profile platform" ;;
    vault) echo "vault profile platform" ;;
    store) echo "store vault profile platform" ;;
    exchange) echo "exchange store vault profile platform" ;;
    ui) echo "ui exchange store vault profile platform" ;;
    cli) echo "cli exchange store vault profile platform" ;;
    app) echo "app ui exchange store vault profile platform" ;;
    *) echo "" ;;
  esac
}
project_folders="platform profile vault store exchange ui cli app"

# The headers of Qt Core: what exchange/ and cli/ may include of Qt.
qt_core_re='^(QString|QStringList|QStringView|QLatin1String|QByteArray|QByteArrayView|QChar|QXmlStreamReader|QXmlStreamWriter|QXmlStreamAttributes|QCoreApplication|QFile|QFileInfo|QDir|QIODevice|QBuffer|QTextStream|QUuid|QList|QVector|QMap|QHash|QSet|QPair|QVariant|QDateTime|QDate|QTime|QRegularExpression|QSaveFile|QTemporaryFile|QTemporaryDir|QStringConverter|QStringEncoder|QStringDecoder|QtGlobal|QtCore|QObject|QTimer|QElapsedTimer|QDebug|QScopeGuard|QCryptographicHash|QRandomGenerator|QLocale|QCommandLineParser|QCommandLineOption)$'

# The panels of the main window: their headers are ui/main/<name>.h.
panel_re='^ui/main/([a-z_]*_panel|lock_controller)\.(h|cpp)$'
panel_header_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*"ui/main/([a-z_]*_panel|lock_controller)\.h"'

offences=0
offend() {
  echo "$1"
  offences=$((offences + 1))
}

while IFS= read -r -d '' file; do
  relative="${file#"$root"/}"
  layer="${relative%%/*}"
  allowed="$(allowed_for "$layer")"
  if [ -z "$allowed" ]; then
    offend "$relative: not inside a known layer folder"
    continue
  fi
  include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"/]*)/'
  system_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(Q[A-Za-z]*|xcb/[^>]*|X11/[^>]*)>'
  while IFS= read -r line; do
    number="${line%%:*}"
    text="${line#*:}"
    if [[ "$text" =~ $include_re ]]; then
      target="${BASH_REMATCH[1]}"
      if [[ " $project_folders " == *" $target "* ]] && [[ " $allowed " != *" $target "* ]]; then
        offend "$relative:$number: $layer includes a header of $target, a layer above it"
      fi
    fi
    if [[ "$relative" =~ $panel_re ]]; then
      own="${BASH_REMATCH[1]}"
      if [[ "$text" =~ $panel_header_re ]] && [ "${BASH_REMATCH[1]}" != "$own" ]; then
        offend "$relative:$number: a panel includes another panel's header, ${BASH_REMATCH[1]}.h"
      fi
    fi
    if [ "$layer" != ui ] && [ "$layer" != app ] && [[ "$text" =~ $system_re ]]; then
      header="${BASH_REMATCH[1]}"
      if [ "$layer" = exchange ] || [ "$layer" = cli ]; then
        if ! [[ "$header" =~ $qt_core_re ]]; then
          offend "$relative:$number: $layer includes $header, a Qt header beyond Qt Core"
        fi
      else
        offend "$relative:$number: $layer includes a Qt or X11 header"
      fi
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file")
  if [[ "$file" == *.h ]] && ! head -n 1 "$file" | grep -q '^// [^ ]'; then
    offend "$relative:1: the header does not open with a paragraph saying what it is for"
  fi
done < <(find "$root" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

[ "$offences" -eq 0 ] || exit 1
