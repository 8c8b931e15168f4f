#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs the whole test suite:
#   1. the main build (plug-ins, unit and integration tests, the independent-host check);
#   2. the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer (clang).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

kesmar_apt_install "${KESMAR_BUILD_PACKAGES[@]}" "${KESMAR_TEST_PACKAGES[@]}"

step_start=$SECONDS
step_done() { echo "== $1: $((SECONDS - step_start)) s"; step_start=$SECONDS; }

main="$KESMAR_ROOT/build/test"
kesmar_configure "$main" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$main" -j "$KESMAR_JOBS"
step_done "main build"

sanitized="$KESMAR_ROOT/build/test-asan"
CC=clang CXX=clang++ kesmar_configure "$sanitized" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKESMAR_BUILD_PLUGINS=OFF -DKESMAR_SANITIZE=address,undefined
cmake --build "$sanitized" -j "$KESMAR_JOBS"
step_done "sanitizer build"

(cd "$sanitized" && ctest --output-on-failure -j "$KESMAR_JOBS")
step_done "tests under sanitizers"

# Last, so that its summary closes the run.
(cd "$main" && ctest --output-on-failure -j "$KESMAR_JOBS")
step_done "tests"
