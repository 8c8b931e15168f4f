#!/usr/bin/env bash
# Fails, listing the files, when any C++ file of the tree differs from what clang-format makes of
# it with the repository's .clang-format. The project's VST 2 interface declarations are left as
# they are. `bash scripts/check-format.sh --fix` reformats those files instead.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

cd "$KESMAR_ROOT"
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v '^vst2_interface/')

differing=()
for file in "${files[@]}"; do
  if [ "${1:-}" = "--fix" ]; then
    clang-format -i --style=file "$file"
  elif ! clang-format --style=file "$file" | cmp -s - "$file"; then
    differing+=("$file")
  fi
done

if [ ${#differing[@]} -gt 0 ]; then
  echo "Not formatted as .clang-format says (bash scripts/check-format.sh --fix):"
  printf '  %s\n' "${differing[@]}"
  exit 1
fi
