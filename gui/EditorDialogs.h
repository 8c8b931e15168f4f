#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The boxes and the file choosers an editor opens: message boxes, the Save As and folder
    choosers, the question before overwriting a file and the About box. One box at a time: a new one replaces
    the open one. Each reports back asynchronously, and never after this object is gone; every
    box and chooser closes with it, so a member of the editor dies with the editor.

    A box is a component drawn inside the owner, over its children, never a window of its own,
    and is never modal: a host may close the editor at any moment (the VST 2 wrapper puts off
    deleting an editor while anything is modal, and the late deletion races with the window
    system). While a box is open it holds the keyboard focus, Tab goes round its own controls,
    and neither keys nor clicks reach the rest of the owner; nor do the later clicks of a gesture
    that began on it (the second click of a double-click on its button). Keys it does not answer
    go on past the owner, as with no box open. To assistive technology it is a dialog, and the
    rest of the owner is out of reach while it is open. When it closes the focus goes back to a
    text field that had it, or to the chooser beneath, else nowhere. Message thread only. */
class EditorDialogs : private juce::AsyncUpdater,
                      private juce::Timer,
                      private juce::FocusChangeListener
{
public:
    class Box;

    /** Boxes are drawn with the owner's look, laid out as over an owner of layoutSize and scaled
        with the owner (an empty size: laid out at the owner's size, unscaled). */
    explicit EditorDialogs (juce::Component& owner, juce::Rectangle<int> layoutSize = {});
    ~EditorDialogs() override;

    /** A box with the text and one "OK" button. */
    void showMessage (const juce::String& text);
    /** The About box of the plug-in version. */
    void showAbout (const juce::String& version);
    /** A question with the button given and "Cancel"; onAgree runs only when the user presses
        that button. */
    void ask (const juce::String& text, const juce::String& agreeButton, std::function<void()> onAgree);
    /** Asks whether to overwrite the file; onOverwrite runs only when the user agrees. */
    void askToOverwrite (const juce::File& target, std::function<void()> onOverwrite);
    /** The Save As chooser, starting in an existing folder with the file name given and showing
        files of the pattern; onChosen gets the file chosen and is not called when the user
        cancels. The chooser itself never asks about overwriting (see askToOverwrite). It is drawn
        in the owner as the boxes are, under any box. */
    void chooseFileToSave (const juce::File& startFolder, const juce::String& filePattern,
                           std::function<void (const juce::File&)> onChosen, const juce::String& fileName = {});
    /** A chooser of a folder, starting in an existing one, drawn as the Save As chooser and in its
        place; onChosen gets the folder chosen and is not called when the user cancels. */
    void chooseFolder (const juce::String& title, const juce::File& startFolder,
                       std::function<void (const juce::File&)> onChosen);

    /** Closes the open box and chooser without their callbacks. */
    void closeAll();

private:
    class BoxLayer;
    class ChooserBox;

    /** onResult gets the button's number (1 for the first of two, 0 for the other) and what was
        typed in the text field, when the box has one. A button hides the box at once; the box
        goes, and answers, from the message loop, never inside its button's click. */
    void showBox (const juce::String& text, const juce::String& firstButton, const juce::String& secondButton,
                  std::function<void (int, const juce::String&)> onResult, const juce::String& title = {},
                  const juce::String& textField = {}, const juce::String& spokenTitle = {});
    void showChooser (const juce::String& title, int flags, const juce::File& startFolder,
                      const juce::String& filePattern, const juce::String& fileName,
                      std::function<void (const juce::File&)> onChosen);
    /** The chooser's New Folder question, for the chooser of that serial number. */
    void askForNewFolder (int serial);
    void closeChooserLater (int serial, std::function<void()> then);
    void later (std::function<void()> action);
    void handleAsyncUpdate() override;
    void timerCallback() override;
    void globalFocusChanged (juce::Component* focused) override;
    /** Takes the layer away: its content hides and the focus goes on at once; the layer itself
        goes once the gesture that may have begun on it is over. */
    void retire (std::unique_ptr<BoxLayer>& layer);
    /** While a box or chooser is open, the rest of the owner is out of reach of assistive
        technology, as beneath a modal window. */
    void hideWhatLiesBeneath();
    void removeRetired();
    void dropRetiredWhoseGestureIsOver();

    juce::Component& owner;
    const juce::Rectangle<int> layoutSize;
    // The box over the chooser; each has a serial number, so that a late answer of one that was
    // replaced or closed does nothing.
    std::unique_ptr<BoxLayer> chooser, box;
    int chooserSerial = 0, boxSerial = 0;
    std::vector<std::function<void()>> pending;
    // Answered boxes and choosers, still catching what is left of the click that answered them.
    std::vector<std::unique_ptr<BoxLayer>> retired;
    std::vector<juce::Component::SafePointer<juce::Component>> hiddenBeneath;

    JUCE_DECLARE_NON_COPYABLE (EditorDialogs)
};

/** A box of the editor: the title and text, an optional text field and one or two buttons, laid
    out and drawn as the default look lays out and draws its alert windows, but a component of the
    editor rather than a window. A text too tall for that grows the box as far as the editor
    allows, and then has its long paths shortened in their middle, so that the whole question and
    the buttons always show. */
class EditorDialogs::Box final : public juce::Component
{
public:
    /** The first button answers Return, the last Escape (one button answers both); onClick of
        each is set by the caller. */
    Box (const juce::String& title, const juce::String& text, const juce::StringArray& buttonTexts,
         const juce::String& textFieldName);

    /** The text field of the name, or nullptr. */
    juce::TextEditor* getTextEditor (const juce::String& name) const;
    juce::String getTextEditorContents (const juce::String& name) const;
    const juce::OwnedArray<juce::TextButton>& getButtons() const noexcept { return buttons; }
    /** What takes the keyboard focus: the text field, or else the first button. */
    juce::Component& getFocusTarget() noexcept;
    /** The text as assistive technology reads it, whole, however it is drawn. */
    void setSpokenText (const juce::String&);

    void paint (juce::Graphics&) override;
    void resized() override;
    void parentHierarchyChanged() override
    {
        colourParts();
        layOut();
    }
    void lookAndFeelChanged() override
    {
        colourParts();
        layOut();
    }

private:
    /** A label that is read, never drawn: the box draws the text itself. */
    struct SpokenText final : juce::Label
    {
        SpokenText() { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics&) override {}
    };

    void layOut();
    void colourParts();
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    const juce::String text;
    SpokenText spokenText;
    juce::OwnedArray<juce::TextButton> buttons;
    std::unique_ptr<juce::TextEditor> textField;
    juce::TextLayout textLayout;
    juce::Rectangle<int> textArea;

    JUCE_DECLARE_NON_COPYABLE (Box)
};
