#include "EditorDialogs.h"

#include <LookHelpers.h>

namespace
{
// A box is at least 350 pixels wide, so that lines of this width always fit.
constexpr float maxBoxLineWidth = 300.0f;

// No overwrite warning from the chooser: the framework's own question is a box that nothing can
// close with the editor, and it would ask about the typed name, not the file written. The
// editor asks instead, in a box of this class.
constexpr auto saveChooserFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles;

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
} // namespace

EditorDialogs::EditorDialogs (juce::Component& ownerToUse) : owner (ownerToUse) {}

EditorDialogs::~EditorDialogs() { closeAll(); }

void EditorDialogs::showMessage (const juce::String& text) { showBox (text, "OK", {}, {}); }

void EditorDialogs::showAbout (const juce::String& version) { showMessage (aboutText (version)); }

void EditorDialogs::askToOverwrite (const juce::File& target, std::function<void()> onOverwrite)
{
    showBox ("There's already a file called:\n" + target.getFullPathName()
                 + "\n\nAre you sure you want to overwrite it?",
             "Overwrite", "Cancel",
             [onOverwrite = std::move (onOverwrite)] (int result)
             {
                 if (result == 1 && onOverwrite)
                     onOverwrite();
             });
}

void EditorDialogs::chooseFileToSave (const juce::File& startFolder, const juce::String& filePattern,
                                      std::function<void (const juce::File&)> onChosen)
{
    chooser = std::make_unique<juce::FileChooser> ("save preset as...", startFolder, filePattern, true);

    // The chooser's destructor drops this callback; the weak reference covers the rest.
    chooser->launchAsync (saveChooserFlags,
                          [self = juce::WeakReference<EditorDialogs> (this),
                           onChosen = std::move (onChosen)] (const juce::FileChooser& finished)
                          {
                              const auto chosen = finished.getResult();
                              if (self != nullptr && chosen != juce::File() && onChosen)
                                  onChosen (chosen);
                          });
}

void EditorDialogs::showBox (const juce::String& text, const juce::String& firstButton,
                             const juce::String& secondButton, std::function<void (int)> onResult)
{
    // A box cannot be laid out without a display.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return;

    // Drawn by the owner's look, with the editor's alert colours. Long paths are broken into
    // lines that fit: the box would cut one that does not.
    const auto wrapped =
        LookHelpers::wrapLongWords (text, owner.getLookAndFeel().getAlertWindowMessageFont(), maxBoxLineWidth);
    box.reset (owner.getLookAndFeel().createAlertWindow ({}, wrapped, firstButton, secondButton, {},
                                                         juce::MessageBoxIconType::NoIcon,
                                                         secondButton.isEmpty() ? 1 : 2, &owner));
    // What screen readers announce for the box (the framework gives them only its role).
    box->setDescription (text);

    const juce::Component::SafePointer<juce::AlertWindow> shown (box.get());
    box->enterModalState (
        true,
        juce::ModalCallbackFunction::create (
            [self = juce::WeakReference<EditorDialogs> (this), shown, onResult = std::move (onResult)] (int result)
            {
                // A box replaced or closed with its owner answers nothing.
                if (self == nullptr || shown == nullptr)
                    return;

                shown->setVisible (false);
                if (onResult)
                    onResult (result);
            }),
        false);
}

void EditorDialogs::closeAll()
{
    chooser.reset();
    box.reset();
}
