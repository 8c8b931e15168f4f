#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs the whole test suite:
#   1. the main build (plug-ins, unit and integration tests, the independent-host check);
#   2. the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer (clang), and
#      the fuzz targets for outside data (host state, preset files, settings file), a minute each;
#   3. the plug-in and editor tests under ThreadSanitizer (parameter changes from other threads,
#      editors opened and closed while audio renders);
#   4. the Windows deliverables, cross-built and checked under Wine.
# It first checks that the C++ sources are formatted as .clang-format says. Every build fails on a
# warning from the project's own code.
export KESMAR_WARNINGS_AS_ERRORS=ON
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

kesmar_apt_install "${KESMAR_BUILD_PACKAGES[@]}" "${KESMAR_TEST_PACKAGES[@]}"
bash "$KESMAR_ROOT/scripts/check-format.sh"
bash "$KESMAR_ROOT/scripts/fetch-fonts.sh"

step_start=$SECONDS
step_done() { echo "== $1: $((SECONDS - step_start)) s"; step_start=$SECONDS; }

main="$(kesmar_preset_dir test)"
kesmar_configure test
kesmar_build "$main" -j "$KESMAR_JOBS"
step_done "main build"

sanitized="$(kesmar_preset_dir test-asan)"
kesmar_configure test-asan
kesmar_build "$sanitized" -j "$KESMAR_JOBS"
step_done "sanitizer build"

(cd "$sanitized" && ctest --output-on-failure -j "$KESMAR_JOBS")
step_done "tests and fuzzing under sanitizers"

threaded="$(kesmar_preset_dir test-tsan)"
kesmar_configure test-tsan
kesmar_build "$threaded" -j "$KESMAR_JOBS" --target kesmar_plugin_tests kesmar_gui_tests kesmar_gui_window_tests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
"$threaded/tests/kesmar_plugin_tests" --gtest_brief=1
"$threaded/tests/gui/kesmar_gui_tests" --gtest_brief=1
"$KESMAR_ROOT/tests/support/xvfb.sh" "$threaded/tests/gui/windows/kesmar_gui_window_tests" --gtest_brief=1
unset TSAN_OPTIONS
step_done "plug-in and editor tests under ThreadSanitizer"

bash "$KESMAR_ROOT/windows/build-and-check.sh"
step_done "Windows build and Wine checks"

# Last, so that its summary closes the run.
(cd "$main" && ctest --output-on-failure -j "$KESMAR_JOBS")
step_done "tests"
