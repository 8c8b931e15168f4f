#include "EditorDialogs.h"

#include <CustomLookAndFeel_dial1.h>
#include <LookHelpers.h>
#include <SafeFiles.h>

#include <algorithm>
#include <utility>

namespace
{
// A box is at least 350 pixels wide, so that lines of this width always fit.
constexpr float maxBoxLineWidth = 300.0f;
// Between a box at its largest and the edges of what it covers.
constexpr int parentMargin = 20;
// A path is never shortened below this many characters.
constexpr int minPathLength = 24;

// No overwrite warning from the chooser: the framework's own question is a modal desktop box,
// and it would ask about the typed name, not the file written. The editor asks instead, in a
// box of this class.
constexpr auto saveChooserFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles;
constexpr auto folderChooserFlags =
    juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;

// What assistive technology announces as the title of a box that draws none.
constexpr auto boxTitle = "Kesmar";

juce::String aboutText (const juce::String& version)
{
    return "Kesmar\n"
           "by Travine\n"
           "Version "
           + version
           + "\n\n"
             "Built with JUCE, used under the GNU General Public License v3.\n"
             "VST is a registered trademark of Steinberg Media Technologies GmbH.\n"
             "Fonts: Roboto and Luckiest Guy under the Apache License 2.0; DSEG, Bowlby One and Quicksand "
             "under the SIL Open Font License 1.1.";
}

/** The first component of the type among the descendants of root that matches. */
template <typename Type>
Type* findChild (juce::Component& root, const std::function<bool (Type&)>& matches = {})
{
    for (auto* child : root.getChildren())
    {
        if (auto* found = dynamic_cast<Type*> (child); found != nullptr && (! matches || matches (*found)))
            return found;
        if (auto* found = findChild<Type> (*child, matches))
            return found;
    }
    return nullptr;
}

/** A button on the box background: its label in the box's text colour, which stands out from
    the button more than the look's own. */
void labelOnBoxBackground (juce::TextButton& button, const juce::Component& box)
{
    button.setColour (juce::TextButton::textColourOffId,
                      box.findColour (juce::AlertWindow::textColourId).withAlpha (1.0f));
}
} // namespace

//==============================================================================
/** Covers the owner, over its children, and holds one box in its middle: clicks and keys meant
    for what lies beneath go nowhere while it is open, as with a modal box, yet nothing is modal.
    Laid out at the layout size and scaled to the owner's, as the editor's panels are. */
class EditorDialogs::BoxLayer final : public juce::Component,
                                      private juce::ComponentListener
{
public:
    BoxLayer (juce::Component& ownerToCover, juce::Rectangle<int> layoutSizeToUse, std::unique_ptr<juce::Component> box,
              juce::Component& focusTargetToUse)
        : owner (ownerToCover), layoutSize (layoutSizeToUse), content (std::move (box)), focusTarget (&focusTargetToUse)
    {
        // Where the focus goes back to: what had it when the first box opened over it.
        if (auto* focused = juce::Component::getCurrentlyFocusedComponent(); owner.isParentOf (focused))
            focusBefore = focused;
        setWantsKeyboardFocus (false);
        // Tab moves between the box's own parts only. The box is the container, not this layer,
        // which assistive technology passes over.
        content->setFocusContainerType (FocusContainerType::keyboardFocusContainer);
        fitToOwner();
        owner.addAndMakeVisible (this);
        owner.addComponentListener (this);
        // Every press on the box and its parts, to know when a gesture that began here is over.
        addMouseListener (this, true);
        // Hidden while it joins, so that a box lays itself out centred in this layer.
        content->setVisible (false);
        addChildComponent (*content);
    }

    ~BoxLayer() override { owner.removeComponentListener (this); }

    juce::Component& getContent() noexcept { return *content; }
    bool isOpen() const noexcept { return content->isVisible(); }

    void show()
    {
        content->setCentrePosition (getLocalBounds().getCentre());
        content->setVisible (true);
        giveFocus();
    }

    juce::Component* getFocusTarget() const noexcept { return focusTarget.getComponent(); }

    void giveFocus()
    {
        if (focusTarget != nullptr && isOpen())
            focusTarget->grabKeyboardFocus();
    }

    /** A component of the owner beneath took the focus while this is open: it gets it back when
        this closes, and this takes it now. */
    void takeFocusFrom (juce::Component& focused)
    {
        focusBefore = &focused;
        giveFocus();
    }

    /** Hides the box and hands the focus on; the layer still takes what lies beneath it gets.
        The focus goes back to a text field that had it, else to instead (the chooser under a
        box), else nowhere: a button that had it would take the next Return, showing nothing. */
    void close (juce::Component* instead = nullptr)
    {
        const auto hadFocus = hasKeyboardFocus (true);
        // Before hiding, or the framework hands the focus to the first control of the owner.
        if (hadFocus)
            juce::Component::getCurrentlyFocusedComponent()->giveAwayKeyboardFocus();
        content->setVisible (false);
        if (! hadFocus && owner.hasKeyboardFocus (true))
            return;
        auto* next = dynamic_cast<juce::TextEditor*> (focusBefore.getComponent()) != nullptr
                         ? focusBefore.getComponent()
                         : instead;
        if (next != nullptr && next->isShowing())
            next->grabKeyboardFocus();
    }

    /** Whether a press that began on this may go on: a button still held, or a further click of
        a multiple click still to come. */
    bool gestureGoesOn() const
    {
        if (pressedAt < 0.0)
            return false;
        return juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown()
               || juce::Time::getMillisecondCounterHiRes() - pressedAt < juce::MouseEvent::getDoubleClickTimeout();
    }

    void mouseDown (const juce::MouseEvent& e) override
    {
        pressedAt = juce::Time::getMillisecondCounterHiRes();
        if (e.eventComponent == this)
            giveFocus();
    }

    bool keyPressed (const juce::KeyPress& key) override
    {
        // The box's buttons answer their keys here, so that neither the top-level window that the
        // framework's shortcuts listen on nor anything beneath gets them; Tab stays in the box.
        // Other keys go on as they would with no box open (a plug-in's window hands them to the
        // host): past the owner, which is no control beneath.
        if (! isOpen())
            return false;
        if (auto* button = findButtonAnswering (key))
        {
            button->triggerClick();
            return true;
        }
        if (isTab (key))
        {
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            if (focused != nullptr && content->isParentOf (focused))
                focused->moveKeyboardFocusToSibling (! key.getModifiers().isShiftDown());
            else
                giveFocus();
            return true;
        }
        return false;
    }

    bool keyStateChanged (bool) override
    {
        // Kept while a key the box answers is held and as it is let go; others go on.
        const auto held = isOpen() && anAnsweredKeyIsHeld();
        return std::exchange (answeredKeyHeld, held) || held;
    }

    bool hitTest (int x, int y) override
    {
        // The owner's resize grip stays usable: the layer follows the owner's size.
        const auto inOwner = owner.getLocalPoint (this, juce::Point<int> (x, y));
        for (auto* child : owner.getChildren())
            if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr && child->isVisible()
                && child->getBounds().contains (inOwner))
                return false;
        return true;
    }

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override
    {
        // Only a cover: assistive technology meets the box itself.
        return createIgnoredAccessibilityHandler (*this);
    }

    static bool isTab (const juce::KeyPress& key)
    {
        return key == juce::KeyPress (juce::KeyPress::tabKey)
               || key == juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0);
    }

    juce::Button* findButtonAnswering (const juce::KeyPress& key) const
    {
        return findChild<juce::Button> (*content, [&] (juce::Button& b)
                                        { return b.isShowing() && b.isEnabled() && b.isRegisteredForShortcut (key); });
    }

    bool anAnsweredKeyIsHeld() const
    {
        const auto modifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
        const auto answered = [&] (int code)
        {
            const juce::KeyPress key (code, modifiers, 0);
            return juce::KeyPress::isKeyCurrentlyDown (code) && (isTab (key) || findButtonAnswering (key) != nullptr);
        };
        for (const auto code : { juce::KeyPress::returnKey, juce::KeyPress::escapeKey, juce::KeyPress::tabKey })
            if (answered (code))
                return true;
        for (int letter = 'a'; letter <= 'z'; ++letter)
            if (answered (letter))
                return true;
        return false;
    }

    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        if (! wasResized)
            return;
        fitToOwner();
        content->setCentrePosition (getLocalBounds().getCentre());
    }

    void fitToOwner()
    {
        const auto width = (float) owner.getWidth(), height = (float) owner.getHeight();
        const auto scale = layoutSize.isEmpty() ? 1.0f
                                                : juce::jmin (width / (float) layoutSize.getWidth(),
                                                              height / (float) layoutSize.getHeight());
        if (scale <= 0.0f)
            return;
        setTransform (juce::AffineTransform::scale (scale));
        setBounds (0, 0, juce::roundToInt (width / scale), juce::roundToInt (height / scale));
    }

    juce::Component& owner;
    const juce::Rectangle<int> layoutSize;
    std::unique_ptr<juce::Component> content;
    juce::Component::SafePointer<juce::Component> focusTarget, focusBefore;
    double pressedAt = -1.0;
    bool answeredKeyHeld = false;

    JUCE_DECLARE_NON_COPYABLE (BoxLayer)
};

//==============================================================================
EditorDialogs::Box::Box (const juce::String& title, const juce::String& textToShow,
                         const juce::StringArray& buttonTexts, const juce::String& textFieldName)
    : juce::Component (title), text (textToShow)
{
    setOpaque (true);
    // The focus goes to its parts only.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setTitle (title);
    addAndMakeVisible (spokenText);

    // The keys of the default look's alert windows: one button answers Return and Escape; of
    // two, the first answers Return and the second Escape, each also its first letter, unless
    // letters are typed into the box.
    const auto letter = [&] (int i)
    { return juce::KeyPress ((int) juce::CharacterFunctions::toLowerCase (buttonTexts[i][0]), 0, 0); };
    const auto lettersAnswer = textFieldName.isEmpty();
    for (int i = 0; i < buttonTexts.size(); ++i)
        addAndMakeVisible (buttons.add (new juce::TextButton (buttonTexts[i])));
    if (buttons.size() == 1)
    {
        buttons[0]->addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
        buttons[0]->addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    }
    else if (buttons.size() == 2)
    {
        buttons[0]->addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
        if (lettersAnswer)
            buttons[0]->addShortcut (letter (0));
        buttons[1]->addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
        if (lettersAnswer && letter (1) != letter (0))
            buttons[1]->addShortcut (letter (1));
    }

    if (textFieldName.isNotEmpty())
    {
        textField = std::make_unique<juce::TextEditor> (textFieldName);
        textField->setSelectAllWhenFocused (true);
        textField->setEscapeAndReturnKeysConsumed (false);
        addAndMakeVisible (*textField);
    }
}

juce::TextEditor* EditorDialogs::Box::getTextEditor (const juce::String& name) const
{
    return textField != nullptr && textField->getName() == name ? textField.get() : nullptr;
}

juce::String EditorDialogs::Box::getTextEditorContents (const juce::String& name) const
{
    auto* field = getTextEditor (name);
    return field != nullptr ? field->getText() : juce::String();
}

juce::Component& EditorDialogs::Box::getFocusTarget() noexcept
{
    if (textField != nullptr)
        return *textField;
    return buttons.isEmpty() ? static_cast<juce::Component&> (*this) : *buttons.getFirst();
}

void EditorDialogs::Box::setSpokenText (const juce::String& textToSpeak)
{
    setDescription (textToSpeak);
    spokenText.setText (textToSpeak, juce::dontSendNotification);
}

void EditorDialogs::Box::resized() { spokenText.setBounds (getLocalBounds()); }

void EditorDialogs::Box::colourParts()
{
    for (auto* button : buttons)
        labelOnBoxBackground (*button, *this);
}

std::unique_ptr<juce::AccessibilityHandler> EditorDialogs::Box::createAccessibilityHandler()
{
    // As the framework's alert windows are: a dialog, its title, then its parts.
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::dialogWindow);
}

void EditorDialogs::Box::paint (juce::Graphics& g)
{
    CustomLookAndFeel_dial1::drawBox (g, *this, textArea, textLayout);
}

void EditorDialogs::Box::layOut()
{
    // As juce::AlertWindow lays out a box without an icon, against the parent it is shown in.
    if (getParentComponent() == nullptr || buttons.isEmpty())
        return;

    auto& look = getLookAndFeel();
    const auto messageFont = look.getAlertWindowMessageFont();
    constexpr int titleHeight = 24, edgeGap = 10, buttonGap = 16;
    const auto widest = juce::jmax (messageFont.getStringWidth (text), messageFont.getStringWidth (getName()));
    const auto squareRoot = (int) std::sqrt (messageFont.getHeight() * (float) widest);
    const auto buttonHeight = look.getAlertWindowButtonHeight();
    // As far as the parent allows, with a margin that shows it is a box over it.
    const auto maxWidth = juce::jmax (350, getParentWidth() - 2 * parentMargin);
    const auto maxTextHeight =
        getParentHeight() - 2 * parentMargin - (16 + titleHeight + (textField != nullptr ? 50 : 0) + 20 + buttonHeight);

    // True when the text fits: long words broken into lines of lineWidth, laid out in layoutWidth.
    const auto layOutText = [&] (const juce::String& body, float lineWidth, float layoutWidth)
    {
        juce::AttributedString shown;
        shown.append (getName(), look.getAlertWindowTitleFont());
        if (body.isNotEmpty())
            shown.append ("\n\n" + LookHelpers::wrapLongWords (body, messageFont, lineWidth), messageFont);
        shown.setColour (findColour (juce::AlertWindow::textColourId));
        shown.setJustification (juce::Justification::centredTop);
        textLayout.createLayoutWithBalancedLineLengths (shown, layoutWidth);
        return textLayout.getHeight() <= (float) maxTextHeight;
    };

    // As the framework's box lays it out; a text too tall for that gets the widest box, and long
    // paths in it are then shortened in their middle, as little as makes it fit.
    if (! layOutText (text, maxBoxLineWidth,
                      (float) juce::jmin (300 + squareRoot * 2, (int) (getParentWidth() * 0.7f))))
    {
        const auto lineWidth = (float) (maxWidth - edgeGap * 4);
        if (! layOutText (text, lineWidth, lineWidth))
        {
            int fits = minPathLength, tooLong = text.length();
            while (tooLong - fits > 1)
            {
                const auto middle = (fits + tooLong) / 2;
                if (layOutText (LookHelpers::shortenPathsInMiddle (text, middle), lineWidth, lineWidth))
                    fits = middle;
                else
                    tooLong = middle;
            }
            layOutText (LookHelpers::shortenPathsInMiddle (text, fits), lineWidth, lineWidth);
        }
    }

    int buttonsWidth = 40;
    for (auto* button : buttons)
    {
        button->setSize (look.getTextButtonWidthToFitText (*button, buttonHeight), buttonHeight);
        buttonsWidth += buttonGap + button->getWidth();
    }

    const auto textBottom = 16 + titleHeight + (int) textLayout.getHeight();
    const auto width =
        juce::jmin (juce::jmax (juce::jmax (350, (int) textLayout.getWidth() + edgeGap * 4), buttonsWidth), maxWidth);
    const auto height = juce::jmin (getParentHeight() - 2 * parentMargin,
                                    textBottom + (textField != nullptr ? 50 : 0) + 20 + buttonHeight);
    setSize (width, height);
    textArea.setBounds (edgeGap, edgeGap, width - edgeGap * 2, height - edgeGap);

    auto x = (width - (buttonsWidth - 40 - buttonGap)) / 2;
    for (auto* button : buttons)
    {
        button->setTopLeftPosition (x, proportionOfHeight (0.95f) - button->getHeight());
        x += button->getWidth() + buttonGap;
    }

    if (textField != nullptr)
    {
        textField->setColour (juce::TextEditor::outlineColourId, findColour (juce::ComboBox::outlineColourId));
        textField->setFont (messageFont);
        textField->setBounds (proportionOfWidth (0.1f), textBottom, proportionOfWidth (0.8f), 22);
    }
}

//==============================================================================
/** The framework's chooser dialog, built as a component of the editor instead of a modal window
    of its own: its file browser, then the dialog that shows it. */
class EditorDialogs::ChooserBox final : public juce::Component
{
public:
    ChooserBox (const juce::String& title, int flags, const juce::File& startFolder, const juce::String& filePattern,
                const juce::String& fileName)
        : filter (filePattern, "*", {}),
          browser (flags, startFolder, &filter, nullptr),
          dialog (title, {}, browser, false, browser.findColour (juce::AlertWindow::backgroundColourId), this)
    {
        if (fileName.isNotEmpty())
            browser.setFileName (fileName);
        // Its labels ("file:", "folder:") lie on the box background, and its buttons' short texts
        // are thin: both drawn in the box's text colour.
        showLabelsOnBackground (browser);
        for (auto* button : { findDialogButton (browser.getActionVerb()), findDialogButton (TRANS ("Cancel")),
                              findDialogButton (TRANS ("New Folder")) })
            if (button != nullptr)
                labelOnBoxBackground (*button, browser);
        dialog.setResizable (false, false);
        dialog.setDraggable (false);
        // The framework's size for the dialog (without a preview), which fits the editor's
        // default size.
        setSize (600, 500);
    }

    void resized() override { dialog.setBounds (getLocalBounds()); }

    juce::FileBrowserComponent& getBrowser() noexcept { return browser; }
    juce::TextButton* findDialogButton (const juce::String& text)
    {
        return findChild<juce::TextButton> (dialog, [&] (juce::TextButton& b) { return b.getButtonText() == text; });
    }

    /** The field of the file or folder name. */
    juce::TextEditor* getNameField() { return findChild<juce::TextEditor> (browser); }

    /** The name field when a name is asked for, else the list. */
    juce::Component& getFocusTarget()
    {
        auto* list = dynamic_cast<juce::Component*> (browser.getDisplayComponent());
        if (browser.isSaveMode() || list == nullptr)
            if (auto* field = getNameField())
                return *field;
        return list != nullptr ? *list : static_cast<juce::Component&> (browser);
    }

private:
    static void showLabelsOnBackground (juce::Component& browser)
    {
        // Its own labels only: a combo box's label lies on the combo box.
        for (auto* child : browser.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                label->setColour (juce::Label::textColourId, browser.findColour (juce::AlertWindow::textColourId));
    }

    juce::WildcardFileFilter filter;
    juce::FileBrowserComponent browser;
    juce::FileChooserDialogBox dialog;

    JUCE_DECLARE_NON_COPYABLE (ChooserBox)
};

//==============================================================================
EditorDialogs::EditorDialogs (juce::Component& ownerToUse, juce::Rectangle<int> layoutSizeToUse)
    : owner (ownerToUse), layoutSize (layoutSizeToUse)
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

EditorDialogs::~EditorDialogs()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    closeAll();
}

void EditorDialogs::showMessage (const juce::String& text) { showBox (text, "OK", {}, {}); }

void EditorDialogs::showAbout (const juce::String& version)
{
    showBox (aboutText (version), "OK", {}, {}, {}, {}, juce::String ("About ") + boxTitle);
}

void EditorDialogs::ask (const juce::String& text, const juce::String& agreeButton, std::function<void()> onAgree)
{
    showBox (text, agreeButton, "Cancel",
             [onAgree = std::move (onAgree)] (int result, const juce::String&)
             {
                 if (result == 1 && onAgree)
                     onAgree();
             });
}

void EditorDialogs::askToOverwrite (const juce::File& target, std::function<void()> onOverwrite)
{
    ask ("There's already a file called:\n" + target.getFullPathName() + "\n\nAre you sure you want to overwrite it?",
         "Overwrite", std::move (onOverwrite));
}

void EditorDialogs::chooseFileToSave (const juce::File& startFolder, const juce::String& filePattern,
                                      std::function<void (const juce::File&)> onChosen, const juce::String& fileName)
{
    showChooser ("save preset as...", saveChooserFlags, startFolder, filePattern, fileName, std::move (onChosen));
}

void EditorDialogs::chooseFolder (const juce::String& title, const juce::File& startFolder,
                                  std::function<void (const juce::File&)> onChosen)
{
    showChooser (title, folderChooserFlags, startFolder, "*", {}, std::move (onChosen));
}

void EditorDialogs::showChooser (const juce::String& title, int flags, const juce::File& startFolder,
                                 const juce::String& filePattern, const juce::String& fileName,
                                 std::function<void (const juce::File&)> onChosen)
{
    // The chooser's list of places asks the framework for the user's folders as it is built.
    if (const auto folders = SafeFiles::checkUserFolderList(); folders.failed())
    {
        showMessage ("The chooser cannot open: it lists the user's folders, and the desktop's list of "
                     "them cannot be read safely:\n\n"
                     + folders.getErrorMessage());
        return;
    }

    auto made = std::make_unique<ChooserBox> (title, flags, startFolder, filePattern, fileName);
    auto& shown = *made;
    auto& focusTarget = shown.getFocusTarget();
    retire (chooser);
    chooser = std::make_unique<BoxLayer> (owner, layoutSize, std::move (made), focusTarget);
    const auto serial = ++chooserSerial;

    // The dialog's own buttons would end a modal state that it is not in.
    if (auto* confirm = shown.findDialogButton (shown.getBrowser().getActionVerb()))
        confirm->onClick = [this, serial, &shown, onChosen = std::move (onChosen)]
        {
            const auto chosen = shown.getBrowser().getSelectedFile (0);
            closeChooserLater (serial,
                               [onChosen, chosen]
                               {
                                   if (chosen != juce::File() && onChosen)
                                       onChosen (chosen);
                               });
        };
    if (auto* cancel = shown.findDialogButton (TRANS ("Cancel")))
        cancel->onClick = [this, serial] { closeChooserLater (serial, {}); };
    // The name field keeps Escape from the dialog's Cancel.
    if (auto* field = shown.getNameField())
        field->onEscapeKey = [this, serial] { closeChooserLater (serial, {}); };
    if (auto* newFolder = shown.findDialogButton (TRANS ("New Folder")))
        newFolder->onClick = [this, serial] { askForNewFolder (serial); };

    chooser->show();
    // A box stays over the chooser, and keeps the focus.
    if (box != nullptr)
    {
        box->toFront (false);
        box->giveFocus();
    }
    hideWhatLiesBeneath();
}

void EditorDialogs::askForNewFolder (int serial)
{
    // As the framework's chooser asks, in a box of this class.
    showBox (
        "Please enter the name for the folder", "Create Folder", "Cancel",
        [this, serial] (int result, const juce::String& typed)
        {
            const auto name = juce::File::createLegalFileName (typed);
            if (result != 1 || name.isEmpty() || serial != chooserSerial || chooser == nullptr)
                return;
            // Dropped silently, a separator would make another name than the one typed.
            if (typed.containsAnyOf ("/\\"))
            {
                showMessage ("No folder was made: a folder's name cannot hold \"/\" or \"\\\", which separate "
                             "folders. Choose New Folder again and give a name without them.");
                return;
            }

            auto& browser = static_cast<ChooserBox&> (chooser->getContent()).getBrowser();
            if (! browser.getRoot().getChildFile (name).createDirectory())
                showMessage ("Couldn't create the folder!");
            browser.refresh();
        },
        "New Folder", "Folder Name");
}

void EditorDialogs::closeChooserLater (int serial, std::function<void()> then)
{
    if (serial != chooserSerial)
        return;
    retire (chooser);
    // A serial of its own, so that nothing else answers for this chooser.
    ++chooserSerial;
    later (
        [then = std::move (then)]
        {
            if (then)
                then();
        });
}

void EditorDialogs::showBox (const juce::String& text, const juce::String& firstButton,
                             const juce::String& secondButton, std::function<void (int, const juce::String&)> onResult,
                             const juce::String& title, const juce::String& textField, const juce::String& spokenTitle)
{
    retire (box);

    juce::StringArray buttonTexts { firstButton };
    if (secondButton.isNotEmpty())
        buttonTexts.add (secondButton);
    auto made = std::make_unique<Box> (title, text, buttonTexts, textField);
    // What screen readers announce: a title, and the text as given.
    if (title.isEmpty())
        made->setTitle (spokenTitle.isNotEmpty() ? spokenTitle : juce::String (boxTitle));
    made->setSpokenText (text);

    auto& shown = *made;
    const auto serial = ++boxSerial;
    // Each button answers with its number, as the framework's box does: of two, the first 1 and
    // the other 0. The answer comes from the message loop, never inside the click.
    for (int i = 0; i < shown.getButtons().size(); ++i)
        shown.getButtons()[i]->onClick =
            [this, serial, result = buttonTexts.size() == 2 && i == 0 ? 1 : 0, &shown, textField, onResult]
        {
            if (serial != boxSerial)
                return;
            const auto typed = shown.getTextEditorContents (textField);
            retire (box);
            ++boxSerial;
            later (
                [result, typed, onResult]
                {
                    if (onResult)
                        onResult (result, typed);
                });
        };

    box = std::make_unique<BoxLayer> (owner, layoutSize, std::move (made), shown.getFocusTarget());
    box->show();
    hideWhatLiesBeneath();
}

void EditorDialogs::retire (std::unique_ptr<BoxLayer>& layer)
{
    if (layer == nullptr)
        return;
    // A box over the chooser hands the focus back to the chooser.
    const auto overChooser = &layer == &box && chooser != nullptr && chooser->isOpen();
    layer->close (overChooser ? chooser->getFocusTarget() : nullptr);
    retired.push_back (std::move (layer));
    hideWhatLiesBeneath();
    removeRetired();
}

void EditorDialogs::hideWhatLiesBeneath()
{
    for (auto& hidden : hiddenBeneath)
        if (hidden != nullptr)
            hidden->setAccessible (true);
    hiddenBeneath.clear();

    auto* open = box != nullptr && box->isOpen()           ? box.get()
                 : chooser != nullptr && chooser->isOpen() ? chooser.get()
                                                           : nullptr;
    if (open == nullptr)
        return;
    // Only what is reachable now, so that what the owner hid itself stays hidden.
    for (auto* child : owner.getChildren())
        if (child != open && child->isAccessible())
        {
            child->setAccessible (false);
            hiddenBeneath.emplace_back (child);
        }
}

void EditorDialogs::removeRetired()
{
    // Never inside a click on one of them: from the message loop, at once when its gesture is
    // over, else when the timer finds it over.
    triggerAsyncUpdate();
    if (! isTimerRunning())
        startTimer (50);
}

void EditorDialogs::dropRetiredWhoseGestureIsOver()
{
    retired.erase (std::remove_if (retired.begin(), retired.end(),
                                   [] (const std::unique_ptr<BoxLayer>& layer) { return ! layer->gestureGoesOn(); }),
                   retired.end());
    if (retired.empty())
        stopTimer();
}

void EditorDialogs::timerCallback() { dropRetiredWhoseGestureIsOver(); }

void EditorDialogs::globalFocusChanged (juce::Component* focused)
{
    // The window system hands the focus back to what had it before a menu opened, after the
    // menu's command opened a box: the open box takes it again.
    auto* open = box != nullptr ? box.get() : chooser.get();
    if (open == nullptr || focused == nullptr || ! owner.isParentOf (focused) || open->isParentOf (focused))
        return;
    for (auto& layer : retired)
        if (layer.get() == focused || layer->isParentOf (focused))
            return;
    open->takeFocusFrom (*focused);
}

void EditorDialogs::later (std::function<void()> action)
{
    pending.push_back (std::move (action));
    triggerAsyncUpdate();
}

void EditorDialogs::handleAsyncUpdate()
{
    dropRetiredWhoseGestureIsOver();

    // An action may open a new box, which queues actions of its own.
    auto actions = std::move (pending);
    pending.clear();
    for (auto& action : actions)
        action();
}

void EditorDialogs::closeAll()
{
    cancelPendingUpdate();
    pending.clear();
    ++boxSerial;
    ++chooserSerial;
    stopTimer();
    box.reset();
    chooser.reset();
    retired.clear();
    hideWhatLiesBeneath();
}
