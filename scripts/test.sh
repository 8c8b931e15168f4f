#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs the whole test suite.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

kesmar_apt_install "${KESMAR_BUILD_PACKAGES[@]}" "${KESMAR_TEST_PACKAGES[@]}"

start=$SECONDS
build="$KESMAR_ROOT/build/test"
kesmar_configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$KESMAR_JOBS"
echo "build: $((SECONDS - start)) s"

start=$SECONDS
(cd "$build" && ctest --output-on-failure -j "$KESMAR_JOBS")
echo "tests: $((SECONDS - start)) s"
