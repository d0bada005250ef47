#!/bin/bash
# Shows that check-layers.sh catches what it is there for: on a copy of the sources it must pass, and
# it must fail once an upward include, a Qt include below the user interface, a widget header in the
# exchange or command-line layers, a header without its opening paragraph, or a panel of the main
# window including another panel's header is planted in the copy.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
source_root="${1:-$here/../src}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

plant_and_expect_failure() {
  local name="$1" file="$2" text="$3" mode="$4"
  rm -rf "$scratch/src" && cp -r "$source_root" "$scratch/src"
  if [ "$mode" = prepend ]; then
    printf '%s\n' "$text" | cat - "$scratch/src/$file" >"$scratch/planted" && mv "$scratch/planted" "$scratch/src/$file"
  else
    printf '%s\n' "$text" >>"$scratch/src/$file"
  fi
  if "$here/check-layers.sh" "$scratch/src" >/dev/null; then
    echo "check-layers.sh missed: $name"
    exit 1
  fi
}

cp -r "$source_root" "$scratch/src"
"$here/check-layers.sh" "$scratch/src"
plant_and_expect_failure "platform including the store" platform/file_io.cpp '#include "store/account_store.h"' append
plant_and_expect_failure "the vault including the store" vault/password_vault.cpp '#include "store/rekey.h"' append
plant_and_expect_failure "the store including a widget" store/account_store.cpp '#include "ui/dialogs/prompter.h"' append
plant_and_expect_failure "Qt in the profile layer" profile/profile.cpp '#include <QString>' append
plant_and_expect_failure "a header without its paragraph" platform/outcome.h '#pragma once' prepend
plant_and_expect_failure "the store including the exchange" store/account_store.cpp '#include "exchange/formats.h"' append
plant_and_expect_failure "the exchange including a widget" exchange/formats.cpp '#include "ui/dialogs/prompter.h"' append
plant_and_expect_failure "a widget header in the exchange" exchange/formats.cpp '#include <QWidget>' append
plant_and_expect_failure "a GUI header in the command-line tool" cli/cli_app.cpp '#include <QGuiApplication>' append
plant_and_expect_failure "the command-line tool including the program" cli/cli_app.cpp '#include "app/data_location.h"' append
plant_and_expect_failure "a panel including another panel" ui/main/group_panel.cpp '#include "ui/main/account_panel.h"' append
plant_and_expect_failure "the lock including a panel" ui/main/lock_controller.h '#include "ui/main/group_panel.h"' append
