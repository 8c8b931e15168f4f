# The Windows build, cross-built with mingw-w64 (windows/build-and-check.sh). Debian's JUCE leaves
# out its bundled zlib, libpng and libjpeg and includes the system headers instead: link static
# Windows builds of them, zlib from libz-mingw-w64-dev, libpng and libjpeg-turbo built from
# Debian's sources into a prefix given in CMAKE_FIND_ROOT_PATH.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)

# The modules that include them, so that every target compiling JUCE links them.
target_link_libraries(juce_core INTERFACE ZLIB::ZLIB)
target_link_libraries(juce_graphics INTERFACE PNG::PNG JPEG::JPEG)
