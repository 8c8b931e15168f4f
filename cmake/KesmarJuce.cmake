# JUCE's modules are interface libraries whose sources compile into every target that links
# them. Tests, the test host and benchmarks link one prebuilt copy instead; the engine and the
# plug-in core see only the headers, so the deliverables compile JUCE exactly once themselves.

# The framework's settings, the same for the deliverables and for every copy the tests build.
set(KESMAR_JUCE_SETTINGS
  JUCE_USE_CURL=0
  JUCE_WEB_BROWSER=0
  JUCE_MODAL_LOOPS_PERMITTED=0
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_USE_FLAC=0
  JUCE_USE_OGGVORBIS=0)

# With what juce_add_plugin defines for a plug-in itself, for the targets that are not one (a
# plug-in target that links these gets its own JUCE_STANDALONE_APPLICATION).
set(KESMAR_JUCE_DEFINITIONS
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  $<IF:$<CONFIG:Debug>,DEBUG=1;_DEBUG=1,NDEBUG=1;_NDEBUG=1>
  $<$<PLATFORM_ID:Linux>:LINUX=1>
  $<$<NOT:$<BOOL:$<TARGET_PROPERTY:JUCE_IS_PLUGIN>>>:JUCE_STANDALONE_APPLICATION=0>
  ${KESMAR_JUCE_SETTINGS})

# Headers and definitions of the given modules, without their sources. The framework's headers
# are system headers to the code that includes them: the project's warning flags are for the
# project's own code, and the framework's code is checked where its modules are compiled.
function(kesmar_add_juce_headers target)
  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE
    "$<TARGET_PROPERTY:juce_core,INTERFACE_INCLUDE_DIRECTORIES>")
  target_compile_definitions(${target} INTERFACE ${KESMAR_JUCE_DEFINITIONS})
  foreach(module IN LISTS ARGN)
    target_compile_definitions(${target} INTERFACE JUCE_MODULE_AVAILABLE_${module}=1)
  endforeach()
endfunction()

# One compiled copy of the given modules, for programs that are not deliverables.
function(kesmar_add_juce_library target)
  cmake_parse_arguments(ARG "" "" "MODULES;DEFINITIONS" ${ARGN})
  add_library(${target} STATIC)
  set(linked)
  foreach(module IN LISTS ARG_MODULES)
    list(APPEND linked juce::${module})
  endforeach()
  target_link_libraries(${target} PRIVATE ${linked} juce::juce_recommended_config_flags)
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND "juce_graphics" IN_LIST ARG_MODULES)
    # Debian's JUCE uses the system image libraries.
    target_link_libraries(${target} PRIVATE juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
  endif()
  kesmar_add_juce_headers(${target}_headers ${ARG_MODULES})
  target_compile_definitions(${target}_headers INTERFACE ${ARG_DEFINITIONS})
  target_link_libraries(${target} PUBLIC ${target}_headers)
endfunction()

# kesmar_framework_compile_options(target...): the options of the framework's own compile units
# (the top-level files of its modules, the plug-in wrappers among them) in the folders of the
# given targets, which compile them. A warning there is the framework's: it never fails the build
# (KESMAR_WARNINGS_AS_ERRORS), and those it prints with the project's flags are silenced here.
function(kesmar_framework_compile_options)
  file(GLOB units "${JUCE_MODULES_DIR}/*/*.cpp")
  # The patched copies of framework files (cmake/KesmarJucePatches.cmake) are framework code too.
  get_property(patched GLOBAL PROPERTY KESMAR_JUCE_PATCHED_FILES)
  list(APPEND units ${patched})
  set(options -Wno-error)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND options
      # ListenerList::call links a local iterator into the list while it calls the listeners and
      # unlinks it in the iterator's destructor; g++ 12 sees only the first step.
      -Wno-dangling-pointer)
  endif()
  set_source_files_properties(${units} TARGET_DIRECTORY ${ARGN} PROPERTIES COMPILE_OPTIONS "${options}")
endfunction()
