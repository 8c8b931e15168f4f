#!/usr/bin/env bash
# Fails when a built plug-in's dynamic symbol table defines any symbol but the format's entry
# points, or any GNU unique symbol: every library in the process that defines a unique symbol
# shares one copy of it, whatever the host's dlopen flags, and such a library is never unloaded.
#   check-exports.sh <library> <entry point>...
set -euo pipefail
library=$1
shift

defined=$(nm -D --defined-only "$library")
exported=$(awk '{ print $NF }' <<<"$defined" | sort)
expected=$(printf '%s\n' "$@" | sort)
status=0

unique=$(awk '$(NF - 1) == "u" { print $NF }' <<<"$defined")
if [ -n "$unique" ]; then
  echo "GNU unique symbols in $library:"
  sed 's/^/  /' <<<"$unique"
  status=1
fi
if [ "$exported" != "$expected" ]; then
  echo "$library exports $(wc -l <<<"$exported") symbols; expected exactly: $*"
  diff <(echo "$expected") <(echo "$exported") | sed -n 's/^> /  extra: /p; s/^< /  missing: /p' | awk 'NR <= 40'
  status=1
fi
exit $status
