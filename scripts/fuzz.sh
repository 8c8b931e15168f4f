#!/usr/bin/env bash
# Fuzzes the plug-in's readers of outside data for longer than the test suite does:
#   bash scripts/fuzz.sh [SECONDS] [host_state|preset_file|settings_file ...]
# SECONDS for each target (default 3600); the targets run side by side (default: all three).
# The grown corpus is kept in build/fuzz-corpus/ for the next run; an input that fails is kept in
# build/test-asan/tests/fuzz/<target>-artifacts/ and printed.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

kesmar_apt_install "${KESMAR_BUILD_PACKAGES[@]}" "${KESMAR_TEST_PACKAGES[@]}"

seconds="${1:-3600}"
shift || true
inputs=("$@")
[ ${#inputs[@]} -gt 0 ] || inputs=(host_state preset_file settings_file)

# The same build as the test command's sanitizer build.
sanitized="$KESMAR_ROOT/build/test-asan"
kesmar_configure test-asan
targets=()
for input in "${inputs[@]}"; do targets+=("kesmar_fuzz_$input"); done
cmake --build "$sanitized" -j "$KESMAR_JOBS" --target "${targets[@]}"

fuzz="$KESMAR_ROOT/tests/fuzz"
pids=()
for input in "${inputs[@]}"; do
  (cd "$sanitized/tests/fuzz" &&
     "$fuzz/run-fuzz.sh" "./kesmar_fuzz_$input" "$fuzz/corpus/$input" "$seconds" "$fuzz/kesmar.dict" \
       "$KESMAR_ROOT/build/fuzz-corpus/$input" >"$sanitized/tests/fuzz/$input.log" 2>&1) &
  pids+=($!)
done

failed=0
for i in "${!inputs[@]}"; do
  if wait "${pids[$i]}"; then result=passed; else result=FAILED; failed=1; fi
  echo "== ${inputs[$i]}: $result"
  cat "$sanitized/tests/fuzz/${inputs[$i]}.log"
done
exit $failed
