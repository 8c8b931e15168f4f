#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The boxes and the file chooser an editor opens: message boxes, the Save As chooser, the
    question before overwriting a file and the About box. One box at a time: a new one replaces
    the open one. Each reports back asynchronously, and never after this object is gone; every
    box and chooser closes with it, so a member of the editor dies with the editor. Message
    thread only. */
class EditorDialogs
{
public:
    /** Boxes are drawn with the owner's look and placed over it. */
    explicit EditorDialogs (juce::Component& owner);
    ~EditorDialogs();

    /** A box with the text and one "OK" button. */
    void showMessage (const juce::String& text);
    /** The About box of the plug-in version. */
    void showAbout (const juce::String& version);
    /** Asks whether to overwrite the file; onOverwrite runs only when the user agrees. */
    void askToOverwrite (const juce::File& target, std::function<void()> onOverwrite);
    /** The Save As chooser, starting in a folder and showing files of the pattern; onChosen gets
        the file chosen and is not called when the user cancels. The chooser itself never asks
        about overwriting (see askToOverwrite). */
    void chooseFileToSave (const juce::File& startFolder, const juce::String& filePattern,
                           std::function<void (const juce::File&)> onChosen);

    /** Closes the open box and chooser without their callbacks. */
    void closeAll();

private:
    /** onResult gets the button's number (1 for the first of two, 0 for the other). */
    void showBox (const juce::String& text, const juce::String& firstButton, const juce::String& secondButton,
                  std::function<void (int)> onResult);

    juce::Component& owner;
    std::unique_ptr<juce::FileChooser> chooser;
    std::unique_ptr<juce::AlertWindow> box;

    JUCE_DECLARE_WEAK_REFERENCEABLE (EditorDialogs)
    JUCE_DECLARE_NON_COPYABLE (EditorDialogs)
};
