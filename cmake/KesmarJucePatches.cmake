# Faults of the framework that reach users, mended by the patches in cmake/juce-patches. Each is
# applied at configure time to a copy of its one file in the build folder, which the build
# compiles in place of the installed file; the installed JUCE stays untouched.

find_program(KESMAR_PATCH_PROGRAM patch REQUIRED)

# The patches of a file are named <file name>.<NN>-<concern>.patch, one per concern, and applied in
# the order of their names, so that another JUCE can be followed one concern at a time.
set(KESMAR_JUCE_PATCHES "${CMAKE_CURRENT_LIST_DIR}/juce-patches")

# kesmar_patch_juce_file(<file relative to the modules folder> <output variable>): the path of the
# copy with all its patches applied. Configuring stops when one does not apply (another JUCE): with
# no fuzz, so that a changed source is never patched in the wrong place.
function(kesmar_patch_juce_file relative out_var)
  get_target_property(modules juce::juce_core INTERFACE_JUCE_MODULE_PATH)
  set(original "${modules}/${relative}")
  get_filename_component(name "${relative}" NAME)
  set(work "${CMAKE_BINARY_DIR}/juce-patched/work/${name}")
  set(copy "${CMAKE_BINARY_DIR}/juce-patched/${name}")
  # A patch added or removed configures again.
  file(GLOB patches CONFIGURE_DEPENDS "${KESMAR_JUCE_PATCHES}/${name}.*.patch")
  list(SORT patches)
  if(NOT patches)
    message(FATAL_ERROR "No patch for ${name} in ${KESMAR_JUCE_PATCHES}")
  endif()
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}" ${patches})

  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/juce-patched/work")
  file(COPY_FILE "${original}" "${work}")
  foreach(patch IN LISTS patches)
    execute_process(
      COMMAND "${KESMAR_PATCH_PROGRAM}" --batch --forward --fuzz=0 --silent --no-backup-if-mismatch --reject-file=-
              "${work}" "${patch}"
      RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(failed)
      message(FATAL_ERROR "The patch ${patch} does not apply to ${original}: it was made for JUCE 7.0.5 "
                          "and found JUCE ${JUCE_VERSION} there. Port the patch to this JUCE or build "
                          "with JUCE 7.0.5.\n${output}")
    endif()
  endforeach()
  # Only a changed copy is rewritten, so that configuring again rebuilds nothing.
  file(COPY_FILE "${work}" "${copy}" ONLY_IF_DIFFERENT)
  set_property(GLOBAL APPEND PROPERTY KESMAR_JUCE_PATCHED_FILES "${copy}")
  set(${out_var} "${copy}" PARENT_SCOPE)
endfunction()

# kesmar_use_patched_wrapper(<format> <wrapper file relative to the modules folder> <source>): the
# format's source of juce_audio_plugin_client (juce_audio_plugin_client_<source>.cpp) only includes
# its wrapper; the copy with all its patches takes its place among the sources of every target of
# that format.
function(kesmar_use_patched_wrapper format relative source)
  set(client juce_audio_plugin_client_${format})
  get_filename_component(name "${relative}" NAME)
  get_filename_component(folder "${relative}" DIRECTORY)
  kesmar_patch_juce_file("${relative}" wrapper)
  get_target_property(sources ${client} INTERFACE_SOURCES)
  set(replaced "${sources}")
  list(TRANSFORM replaced REPLACE "^.*/juce_audio_plugin_client_${source}\\.cpp$" "${wrapper}")
  if(replaced STREQUAL sources)
    message(FATAL_ERROR "${client} no longer compiles juce_audio_plugin_client_${source}.cpp: "
                        "the patched ${name} cannot take its place")
  endif()
  set_property(TARGET ${client} PROPERTY INTERFACE_SOURCES "${replaced}")
  get_target_property(modules juce::juce_core INTERFACE_JUCE_MODULE_PATH)
  # The copy lives elsewhere: its "../utility/..." includes are found from the original's folder.
  target_compile_options(${client} INTERFACE "SHELL:-iquote \"${modules}/${folder}\"")
endfunction()

# The VST3 wrapper checks every read of a host's state against its size, plays blocks of any length,
# refuses sample rates and values that are not numbers, and hands MIDI on without heap calls on the
# audio thread; it includes its patched juce_VST3Common.h from beside it.
if(TARGET juce::juce_audio_plugin_client_VST3)
  kesmar_patch_juce_file(juce_audio_processors/format_types/juce_VST3Common.h vst3_common)
  kesmar_use_patched_wrapper(VST3 juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp VST3)
endif()
# The VST 2 wrapper takes a host's odd pointers, events and values, and hands MIDI on without heap
# calls on the audio thread.
if(TARGET juce::juce_audio_plugin_client_VST)
  kesmar_use_patched_wrapper(VST juce_audio_plugin_client/VST/juce_VST_Wrapper.cpp VST2)
endif()
