#!/bin/bash
# Checks that the English translation is whole and up to date with the sources: gather-texts.sh
# gathers the texts of src/ui and src/app into a copy of translations/quorvel_en.ts, as `make
# translations` does, and the check fails when the copy holds a text without its English
# (unfinished, or an empty translation), a text the sources no longer hold (vanished or obsolete),
# an English text with a Chinese character in it, or when the copy differs from the committed file
# (the sources' texts changed and the file was not gathered again).
#
#   scripts/check-translation.sh [REPOSITORY_ROOT]    (default: this repository)
#
# Prints one line per offence and exits 1 when there is any; silent and 0 otherwise.
set -u
root="$(cd "${1:-$(dirname "$0")/..}" && pwd)"
committed="$root/translations/quorvel_en.ts"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
gathered="$scratch/quorvel_en.ts"

cp "$committed" "$gathered" || exit 1
if ! "$(dirname "$0")/gather-texts.sh" "$root" "$gathered" >"$scratch/lupdate.log" 2>&1; then
  echo "lupdate failed:"
  cat "$scratch/lupdate.log"
  exit 1
fi

# One line per message that is not finished English: its context, its source text and what is wrong.
status=0
if ! perl -CSD -0777 -e '
  sub plain {
    my $t = shift;
    $t =~ s/&#x([0-9a-fA-F]+);/chr(hex($1))/ge;
    $t =~ s/&#([0-9]+);/chr($1)/ge;
    $t =~ s/&lt;/</g; $t =~ s/&gt;/>/g; $t =~ s/&quot;/"/g; $t =~ s/&apos;/\x27/g; $t =~ s/&amp;/&/g;
    return $t;
  }
  sub shown { my $t = shift; $t =~ s/\n/\\n/g; return $t; }
  my $text = do { local $/; <STDIN> };
  my $offences = 0;
  while ($text =~ m{<context>\s*<name>(.*?)</name>(.*?)</context>}sg) {
    my ($context, $body) = (plain($1), $2);
    while ($body =~ m{<message\b[^>]*>(.*?)</message>}sg) {
      my $message = $1;
      my ($source) = $message =~ m{<source>(.*?)</source>}s;
      my $where = "$context: \"" . shown(plain($source // "")) . "\"";
      my @problems;
      my ($type) = $message =~ m{<translation\b[^>]*\btype="([a-z]+)"};
      my ($translation) = $message =~ m{<translation\b[^>]*>(.*?)</translation>}s;
      my @forms = defined $translation && $translation =~ m{<numerusform}
        ? ($translation =~ m{<numerusform[^>]*>(.*?)</numerusform>}sg) : ($translation // "");
      if (defined $type) {
        push @problems, $type eq "unfinished" ? "unfinished, no English yet" : "$type, no longer in the sources";
      } elsif (grep { plain($_) eq "" } @forms) {
        push @problems, "empty translation";
      }
      push @problems, "Chinese in the translation \"" . shown(plain($translation)) . "\""
        if defined $translation && plain($translation) =~ /[\x{3000}-\x{303F}\x{4E00}-\x{9FFF}\x{FF00}-\x{FFEF}]/;
      if (@problems) {
        print "$where: " . join(", ", @problems) . "\n";
        $offences++;
      }
    }
  }
  exit($offences ? 1 : 0);
' <"$gathered"; then
  status=1
fi

if ! diff -u "$committed" "$gathered" >"$scratch/difference"; then
  echo "translations/quorvel_en.ts is not up to date with the texts of src/ui and src/app (make translations):"
  head -n 40 "$scratch/difference"
  status=1
fi
exit $status
