#!/usr/bin/env bash
# The manual pages the build writes format without a warning from groff, and show their sections.
#   manpage-test.sh PAGE.1.gz...
set -euo pipefail
for page in "$@"; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 > /dev/null)
  [ -z "$warnings" ] || { echo "FAILED: $page: $warnings"; exit 1; }
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2> /dev/null)
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES EXAMPLES "SEE ALSO"; do
    grep -qx "$section" <<< "$text" || { echo "FAILED: $page has no $section"; exit 1; }
  done
done
echo "manual pages: $# formatted cleanly"
