#include "EditorDialogs.h"

#include <LookHelpers.h>

namespace
{
// A box is at least 350 pixels wide, so that lines of this width always fit.
constexpr float maxBoxLineWidth = 300.0f;

// No overwrite warning from the chooser: the framework's own question is a modal desktop box,
// and it would ask about the typed name, not the file written. The editor asks instead, in a
// box of this class.
constexpr auto saveChooserFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles;
constexpr auto folderChooserFlags =
    juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;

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

juce::TextButton* findButton (juce::Component& root, const juce::String& text)
{
    for (auto* child : root.getChildren())
    {
        if (auto* button = dynamic_cast<juce::TextButton*> (child);
            button != nullptr && button->getButtonText() == text)
            return button;
        if (auto* found = findButton (*child, text))
            return found;
    }
    return nullptr;
}
} // namespace

//==============================================================================
/** Covers the owner, over its children, and holds one box in its middle: clicks meant for what
    lies beneath go nowhere while it is open, as with a modal box, yet nothing is modal. Laid out
    at the layout size and scaled to the owner's, as the editor's panels are. */
class EditorDialogs::BoxLayer final : public juce::Component,
                                      private juce::ComponentListener
{
public:
    BoxLayer (juce::Component& ownerToCover, juce::Rectangle<int> layoutSizeToUse, std::unique_ptr<juce::Component> box)
        : owner (ownerToCover), layoutSize (layoutSizeToUse), content (std::move (box))
    {
        setWantsKeyboardFocus (false);
        fitToOwner();
        owner.addAndMakeVisible (this);
        owner.addComponentListener (this);
        // Hidden while it joins, so that a box lays itself out centred in this layer.
        content->setVisible (false);
        addChildComponent (*content);
    }

    ~BoxLayer() override { owner.removeComponentListener (this); }

    juce::Component& getContent() noexcept { return *content; }

    void show()
    {
        content->setCentrePosition (getLocalBounds().getCentre());
        content->setVisible (true);
        content->grabKeyboardFocus();
    }

    void mouseDown (const juce::MouseEvent&) override { content->grabKeyboardFocus(); }

private:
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

    JUCE_DECLARE_NON_COPYABLE (BoxLayer)
};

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
        dialog.setResizable (false, false);
        dialog.setDraggable (false);
        // The framework's size for the dialog (without a preview), which fits the editor's
        // default size.
        setSize (600, 500);
    }

    void resized() override { dialog.setBounds (getLocalBounds()); }

    juce::FileBrowserComponent& getBrowser() noexcept { return browser; }
    juce::TextButton* findDialogButton (const juce::String& text) { return findButton (dialog, text); }

private:
    juce::WildcardFileFilter filter;
    juce::FileBrowserComponent browser;
    juce::FileChooserDialogBox dialog;

    JUCE_DECLARE_NON_COPYABLE (ChooserBox)
};

//==============================================================================
EditorDialogs::EditorDialogs (juce::Component& ownerToUse, juce::Rectangle<int> layoutSizeToUse)
    : owner (ownerToUse), layoutSize (layoutSizeToUse)
{
}

EditorDialogs::~EditorDialogs() { closeAll(); }

void EditorDialogs::showMessage (const juce::String& text) { showBox (text, "OK", {}, {}); }

void EditorDialogs::showAbout (const juce::String& version) { showMessage (aboutText (version)); }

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
    auto made = std::make_unique<ChooserBox> (title, flags, startFolder, filePattern, fileName);
    auto& shown = *made;
    chooser = std::make_unique<BoxLayer> (owner, layoutSize, std::move (made));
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
    if (auto* newFolder = shown.findDialogButton (TRANS ("New Folder")))
        newFolder->onClick = [this, serial] { askForNewFolder (serial); };

    chooser->show();
    // A box stays over the chooser.
    if (box != nullptr)
        box->toFront (false);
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

            auto& browser = static_cast<ChooserBox&> (chooser->getContent()).getBrowser();
            if (! browser.getRoot().getChildFile (name).createDirectory())
                showMessage ("Couldn't create the folder!");
            browser.refresh();
        },
        "New Folder", "Folder Name");
}

void EditorDialogs::closeChooserLater (int serial, std::function<void()> then)
{
    if (chooser != nullptr)
        chooser->setVisible (false);

    later (
        [this, serial, then = std::move (then)]
        {
            if (serial != chooserSerial)
                return;
            chooser.reset();
            if (then)
                then();
        });
}

void EditorDialogs::showBox (const juce::String& text, const juce::String& firstButton,
                             const juce::String& secondButton, std::function<void (int, const juce::String&)> onResult,
                             const juce::String& title, const juce::String& textField)
{
    box.reset();

    // A box cannot be laid out without a display.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return;

    // Drawn by the owner's look, with the editor's alert colours. Long paths are broken into
    // lines that fit: the box would cut one that does not.
    const auto wrapped =
        LookHelpers::wrapLongWords (text, owner.getLookAndFeel().getAlertWindowMessageFont(), maxBoxLineWidth);
    std::unique_ptr<juce::AlertWindow> alert (owner.getLookAndFeel().createAlertWindow (
        title, wrapped, firstButton, secondButton, {}, juce::MessageBoxIconType::NoIcon, secondButton.isEmpty() ? 1 : 2,
        &owner));
    // An alert window puts itself on the desktop when it is made; this one is drawn in the owner.
    alert->removeFromDesktop();
    // What screen readers announce for the box (the framework gives them only its role).
    alert->setDescription (text);
    if (textField.isNotEmpty())
        alert->addTextEditor (textField, {}, {}, false);

    auto& shown = *alert;
    const auto serial = ++boxSerial;
    // Each button answers with its number, as it would end the framework's modal state.
    for (auto* child : shown.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            button->onClick = [this, serial, result = button->getCommandID(), &shown, textField, onResult]
            {
                shown.setVisible (false);
                const auto typed = textField.isNotEmpty() ? shown.getTextEditorContents (textField) : juce::String();
                later (
                    [this, serial, result, typed, onResult]
                    {
                        if (serial != boxSerial)
                            return;
                        box.reset();
                        if (onResult)
                            onResult (result, typed);
                    });
            };

    box = std::make_unique<BoxLayer> (owner, layoutSize, std::move (alert));
    // Laid out again, now against the layer instead of the screen.
    shown.sendLookAndFeelChange();
    box->show();
}

void EditorDialogs::later (std::function<void()> action)
{
    pending.push_back (std::move (action));
    triggerAsyncUpdate();
}

void EditorDialogs::handleAsyncUpdate()
{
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
    box.reset();
    chooser.reset();
}
