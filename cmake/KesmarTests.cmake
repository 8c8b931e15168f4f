# How the tests meet the X server. A test that opens a window runs on a private Xvfb server of its
# own (kesmar_add_display_test); every other test program reaches no X server at all
# (kesmar_add_tests), whatever the machine runs: the plug-ins and editors these programs build
# start the framework's window system, which opens DISPLAY, or :0.0 when DISPLAY is unset or empty.

# A display name that no X library can connect to (it has no display number).
set(KESMAR_NO_DISPLAY "none")
set(KESMAR_XVFB "${PROJECT_SOURCE_DIR}/tests/support/xvfb.sh")

# kesmar_add_display_test(NAME name [SCREEN WxHxD] COMMAND command [arg...]): a test that needs
# an X display, on a private X server started for it (label "display"). It fails, never skips,
# when there is none.
function(kesmar_add_display_test)
  cmake_parse_arguments(ARG "" "NAME;SCREEN" "COMMAND" ${ARGN})
  set(screen)
  if(ARG_SCREEN)
    set(screen --screen ${ARG_SCREEN})
  endif()
  add_test(NAME ${ARG_NAME} COMMAND "${KESMAR_XVFB}" ${screen} ${ARG_COMMAND})
  set_tests_properties(${ARG_NAME} PROPERTIES LABELS display)
endfunction()

# kesmar_add_tests(target [gtest_discover_tests options...]): a GoogleTest program that opens no
# window. DISPLAY names no server from before its main on (tests/support/NoXServer.cpp), and each
# of its tests is a ctest entry. One more entry, <target>_reaches_no_x_server (label
# no_x_server), runs the whole program with DISPLAY on a server that refuses and logs every
# client, and fails when anything connected.
function(kesmar_add_tests target)
  target_link_libraries(${target} PRIVATE kesmar_no_x_server)
  gtest_discover_tests(${target} ${ARGN})
  add_test(NAME ${target}_reaches_no_x_server
           COMMAND "${KESMAR_XVFB}" --refuse $<TARGET_FILE:${target}> --gtest_brief=1)
  set_tests_properties(${target}_reaches_no_x_server PROPERTIES LABELS no_x_server TIMEOUT 900)
endfunction()

# kesmar_use_deliverables(target): a program that loads the built plug-ins, by the paths in
# KESMAR_VST3_PATH and KESMAR_VST2_PATH, built before it.
function(kesmar_use_deliverables target)
  target_compile_definitions(${target} PRIVATE KESMAR_VST3_PATH="${KESMAR_VST3_BUNDLE}"
                                               KESMAR_VST2_PATH="$<TARGET_FILE:Kesmar_VST>")
  add_dependencies(${target} Kesmar_VST3 Kesmar_VST)
endfunction()
