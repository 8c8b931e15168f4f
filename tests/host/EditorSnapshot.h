#pragma once

#include "WindowDisplay.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** Pictures of a loaded plug-in's editor, taken from a real window on the X display (under
    xvfb-run there is no screen to disturb). */
namespace kesmar_host
{
using kesmar_test::prepareDisplayForWindows;

/** Points the plug-in's per-user folders at a new home in the temporary directory, holding
    the given editor size when it is not empty, so that the editor opens at that size and the
    user's own settings file stays untouched. Call before the plug-in is loaded; delete the
    returned folder when done. */
juce::File useScratchSettings (std::pair<int, int> editorSize);

/** The plug-in's editor in a window at the top-left corner of the screen, open for as long as
    this object lives. Message thread. */
class OpenEditor
{
public:
    explicit OpenEditor (juce::AudioPluginInstance&);
    ~OpenEditor();

    /** False when the plug-in gave no editor or the window is not on the screen. */
    bool isShowing() const;
    /** Where the window is on the screen; it follows the editor's size. */
    juce::Rectangle<int> getScreenBounds() const;

    /** What the screen shows of the window; invalid with error set on failure. */
    juce::Image grab (juce::String& error) const;

    /** The same once the editor has drawn in it (the picture shows more than the window's own
        colour); invalid until then. */
    juce::Image grabDrawn (juce::String& error) const;

private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<juce::Component> window;

    JUCE_DECLARE_NON_COPYABLE (OpenEditor)
};

/** The editor at its default size of 810 x 630, at the top-left corner of the screen: where its
    preset button and its plug-in menu button are. */
inline const juce::Point<int> presetButtonAt { 432, 19 }, pluginMenuButtonAt { 259, 19 };

/** Whether the middle of the editor, where its boxes and choosers open, differs between two
    pictures of it. */
bool middleDiffers (const juce::Image& before, const juce::Image& now);

/** Opens the plug-in's editor in a window at the top-left corner of the screen, lets it draw for
    settleMilliseconds and writes what the screen shows of it as a PNG. False with error set on
    failure. Message thread. */
bool snapshotEditor (juce::AudioPluginInstance&, const juce::File& png, int settleMilliseconds, juce::String& error);
} // namespace kesmar_host
