#!/usr/bin/env bash
# Runs a fuzz target for a bounded time over a copy of its seed corpus, so that the tree is never
# written. Fails on a crash, a sanitizer report, a leak, a failed check or a hang (one input
# taking more than 10 s); the input that caused it is kept in the current folder and printed.
#   run-fuzz.sh TARGET SEED_FOLDER SECONDS [DICTIONARY [CORPUS_FOLDER]]
# With CORPUS_FOLDER the seeds are added to it and the grown corpus is kept there for the next run;
# without, it lives in a temporary folder.
set -euo pipefail

target="$1" seeds="$2" seconds="$3" dictionary="${4:-}" corpus="${5:-}"
name="$(basename "$target")"

work="$(mktemp -d "${TMPDIR:-/tmp}/$name-XXXXXX")"
trap 'rm -rf "$work"' EXIT
corpus="${corpus:-$work/corpus}"
mkdir -p "$corpus"
cp "$seeds"/* "$corpus"/
chmod -R u+w "$corpus"

artifacts="$PWD/$name-artifacts"
mkdir -p "$artifacts"

options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1
         -artifact_prefix="$artifacts/")
[ -n "$dictionary" ] && options+=(-dict="$dictionary")

# New coverage lines are many: keep the log, show its end.
if "$target" "${options[@]}" "$corpus" >"$work/log" 2>&1; then
  tail -n 12 "$work/log"
  exit 0
fi

tail -n 80 "$work/log"
echo "== $name failed; inputs kept in $artifacts:"
for input in "$artifacts"/*; do
  [ -f "$input" ] || continue
  echo "-- $input (base64):"
  base64 "$input" | head -c 20000
  echo
done
exit 1
