#!/bin/bash
# Shows that check-translation.sh catches what it is there for: on a copy of the sources and the
# translation it must pass, and it must fail, naming the offence, once a new text to translate is
# planted in a source file, a translation is emptied or given Chinese, or the translation holds a text
# that no source has.
#
#   scripts/check-translation-selftest.sh [REPOSITORY_ROOT]    (default: this repository)
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "${1:-$here/..}" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
ts="$scratch/copy/translations/quorvel_en.ts"

fresh_copy() {
  rm -rf "$scratch/copy" && mkdir -p "$scratch/copy"
  cp -r "$root/src" "$root/translations" "$scratch/copy/"
}

# Runs the check on the planted copy: it must fail, and say `expected`.
expect_caught() {
  local name="$1" expected="$2"
  if "$here/check-translation.sh" "$scratch/copy" >"$scratch/said"; then
    echo "check-translation.sh missed: $name"
    exit 1
  fi
  if ! grep -q -- "$expected" "$scratch/said"; then
    echo "check-translation.sh did not say \"$expected\" for: $name; it said:"
    cat "$scratch/said"
    exit 1
  fi
}

# Replaces the first finished translation of the copy's .ts with `text`.
plant_translation() {
  local text="$1"
  if ! grep -q '<translation>[^<]' "$ts"; then
    echo "no finished translation in translations/quorvel_en.ts to plant into"
    exit 1
  fi
  perl -CSDA -0777 -pi -e 'BEGIN { $text = shift @ARGV } s{<translation>[^<][^<]*</translation>}{<translation>$text</translation>}' \
    "$text" "$ts"
}

fresh_copy
"$here/check-translation.sh" "$scratch/copy"

fresh_copy
printf '%s\n' 'static QString plantedText() { return QCoreApplication::translate("AboutWindow", "新的文字"); }' \
  >>"$scratch/copy/src/ui/dialogs/about_window.cpp"
expect_caught "a new text in a source file" "unfinished"
expect_caught "a new text in a source file" "not up to date"

fresh_copy
plant_translation ""
expect_caught "an emptied translation" "empty translation"

fresh_copy
plant_translation "中文"
expect_caught "a Chinese translation" "Chinese in the translation"

fresh_copy
perl -Mutf8 -CSD -0777 -pi -e 's{(<context>\s*<name>[^<]*</name>)}{$1\n    <message>\n        <source>没有源文件的文字</source>\n        <translation>Gone</translation>\n    </message>}' "$ts"
expect_caught "a text no source holds" "not up to date"
