#!/usr/bin/env bash
# The bash completion of shelvix-tool, as the build writes it from the command table: each line
# of the table is what is typed (the last word being completed) and what bash should offer.
#   completion-test.sh SCRIPT
set -uo pipefail
source "$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/folder" && touch "$work/folder.pdf" "$work/forms.txt"

offered() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(( $# - 1 ))
  COMPREPLY=()
  _shelvix_tool 2> /dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' ' -
}
failures=0
check() {
  local expected=$1
  shift
  local got
  got=$(offered "$@")
  if [ "$got" != "$expected" ]; then
    echo "FAILED: shelvix-tool ${*:2}: offered '$got', expected '$expected'"
    failures=$(( failures + 1 ))
  fi
}

check "--help --version changes create-label-table demo import init make-posdb render" shelvix-tool ""
check "import init" shelvix-tool i
check "--calibration --copies-each --device --dpi --format --offset --out --outline --port --printer --scale --start-at --store --template" shelvix-tool render "$work" --
check "--sqlite" shelvix-tool make-posdb --items 10 --s
check "--group" shelvix-tool init --
check "root" shelvix-tool init --group roo
check "" shelvix-tool render "$work" --store 00
check "" shelvix-tool make-posdb --items ""
# Folders where a folder is asked for, any file where a file is.
check "$work/folder" shelvix-tool init "$work/fo"
check "$work/folder" shelvix-tool demo "$work/fo"
check "$work/folder $work/folder.pdf $work/forms.txt" shelvix-tool render "$work" --out "$work/fo"
check "$work/folder $work/folder.pdf $work/forms.txt" shelvix-tool create-label-table "$work/fo"
check "" shelvix-tool no-such-command ""
complete -p shelvix-tool | grep -q -- '-F _shelvix_tool' || { echo "FAILED: not registered"; failures=1; }
[ "$failures" -eq 0 ] && echo "completion: all cases offered as expected"
exit "$failures"
