# The icon buttons' outlines are drawn by make_icon_outlines.py at build time into
# IconOutlines.h/.cpp; nothing generated is committed. The generator fails the build when an
# outline loses its sub-path or segment counts or its byte size; tests/gui checks the loaded paths.
# Include from the directory that defines kesmar_lookandfeel.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(KESMAR_ICON_GENERATOR "${CMAKE_CURRENT_LIST_DIR}/make_icon_outlines.py")
set(KESMAR_ICON_DIR "${CMAKE_CURRENT_BINARY_DIR}/icons")
add_custom_command(
  OUTPUT "${KESMAR_ICON_DIR}/IconOutlines.h" "${KESMAR_ICON_DIR}/IconOutlines.cpp"
  COMMAND "${Python3_EXECUTABLE}" "${KESMAR_ICON_GENERATOR}" "${KESMAR_ICON_DIR}"
  DEPENDS "${KESMAR_ICON_GENERATOR}"
  COMMENT "Drawing the icon outlines")
target_sources(kesmar_lookandfeel PRIVATE "${KESMAR_ICON_DIR}/IconOutlines.h" "${KESMAR_ICON_DIR}/IconOutlines.cpp")
target_include_directories(kesmar_lookandfeel PUBLIC "${KESMAR_ICON_DIR}")
