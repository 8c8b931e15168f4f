#pragma once

/** The component IDs by which the editor tells its buttons apart: the main panel gives them,
    the editor dispatches clicks by them, and the preset-bar look draws the preset name field by
    its ID. */
namespace EditorIds
{
inline constexpr const char* pluginMenu = "plugin_menu";
inline constexpr const char* presetSelect = "preset_select";
inline constexpr const char* presetArrowLeft = "preset_arrow_left";
inline constexpr const char* presetArrowRight = "preset_arrow_right";
inline constexpr const char* randomize = "randomize";
inline constexpr const char* reset = "reset";
inline constexpr const char* undo = "undo";
inline constexpr const char* redo = "redo";
} // namespace EditorIds

/** The texts of the icon buttons, by which their look picks the icon. */
namespace IconTexts
{
inline constexpr const char* random = "random";
inline constexpr const char* reset = "reset";
inline constexpr const char* undo = "undo";
inline constexpr const char* redo = "redo";
inline constexpr const char* lock = "lock";
} // namespace IconTexts
