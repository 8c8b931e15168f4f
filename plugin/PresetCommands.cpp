/*
 * Runs the preset file commands on a parameter set and its state handler, and writes the texts
 * that explain their failures. Saving checks the name length, makes the folder, then writes the
 * full state; the handler's preset name and current file change only after the write succeeds.
 * Loading restores the state and records whether the file was missing, unreadable or loaded, and
 * getStepOrigin starts preset stepping from that outcome. FolderOpener opens the preset folder: on
 * Linux and BSD it runs xdg-open as a child process and checks its exit code on a timer, and
 * elsewhere it asks the platform directly.
 */
#include "PresetCommands.h"

#include "PresetLibrary.h"
#include "StateElement.h"
#include "StateTransfer.h"

// Both are held as references, so the parameter set and the state handler must outlive this
// object.
PresetCommands::PresetCommands (TvParamBase& parameterSet, TvPluginStateHandler& stateHandler)
    : parameters (parameterSet), handler (stateHandler)
{
}

juce::File PresetCommands::getSaveTarget() const
{
    // Save writes back to the file that the handler records as current, which is the last one
    // loaded or saved.
    return PresetLibrary::fileFromPath (handler.getCurrentPresetFile());
}

// Uses the last Save As folder while it is still a directory; otherwise it falls back to the
// preset location, which may not exist yet.
juce::File PresetCommands::getSaveAsStartFolder() const
{
    // A chooser takes a folder that does not exist for a file name in its parent.
    if (const auto last = PresetLibrary::fileFromPath (handler.getLastSaveFolder()); last.isDirectory())
        return last;
    return PresetLibrary::fileFromPath (handler.getPresetLocation());
}

// Creates the start folder, and any missing parents, so the chooser can open inside it.
juce::Result PresetCommands::makeSaveAsStartFolder() const { return getSaveAsStartFolder().createDirectory(); }

juce::String PresetCommands::getSaveAsFileName() const
{
    const auto& current = handler.getCurrentPresetFile();
    // Gives no name when no preset is current; otherwise the current file's name without its
    // extension, so "Bass.tvpreset" gives "Bass".
    return current.isEmpty() ? juce::String() : PresetLibrary::fileFromPath (current).getFileNameWithoutExtension();
}

juce::File PresetCommands::withPresetExtension (const juce::File& chosen)
{
    if (chosen.hasFileExtension (PresetLibrary::fileExtension))
        return chosen;

    // Appends the extension rather than replacing one, so "Lead.v2" becomes "Lead.v2" followed by
    // fileExtension.
    return chosen.getSiblingFile (chosen.getFileName() + PresetLibrary::fileExtension);
}

juce::Result PresetCommands::write (const juce::File& target, SafeFiles::Refusal* refusal)
{
    // Valid text: a chosen file name is bytes, not always UTF-8.
    const auto name = PresetLibrary::presetTitle (target);

    // The file system's own refusal comes from the final rename and names no cause.
    if (const auto length = PresetLibrary::nameLength (target); length > PresetLibrary::maxNameLength)
    {
#if JUCE_WINDOWS
        // The message names the unit per platform: UTF-16 units on Windows, bytes elsewhere.
        const juce::String unit = " UTF-16 units (most characters are one)";
#else
        const juce::String unit = " bytes";
#endif
        return juce::Result::fail ("The name is too long: a file name can have at most "
                                   + juce::String (PresetLibrary::maxNameLength) + unit + ", and this one has "
                                   + juce::String (length) + " with its extension. Choose a shorter name.");
    }

    // createDirectory also succeeds when the folder already exists, so only a real failure returns
    // here, carrying its own message.
    if (const auto created = target.getParentDirectory().createDirectory(); created.failed())
        return created;

    // The file carries its new name before the plug-in does: a failed write changes nothing.
    auto element = StateTransfer::createStateXml (parameters, handler);
    element->setAttribute ("presetName", name);

    // The refusal pointer is passed through to writeDocument; this function neither reads nor sets
    // it.
    const auto written = StateElement::writeDocument (*element, target, refusal);
    if (written.wasOk())
    {
        handler.setPresetName (name);
        handler.setCurrentPresetFile (target.getFullPathName());
        // After a successful save, the file is both readable and current, so stepping stops
        // starting from a failed load.
        unreadablePreset.clear();
    }

    return written;
}

juce::Result PresetCommands::save (const juce::File& target, SafeFiles::Refusal* refusal)
{
    // Differs from saveAs only in leaving the last save folder unchanged.
    return write (target, refusal);
}

juce::Result PresetCommands::saveAs (const juce::File& target, SafeFiles::Refusal* refusal)
{
    const auto result = write (target, refusal);
    if (result.wasOk())
        handler.setLastSaveFolder (target.getParentDirectory().getFullPathName());
    return result;
}

void PresetCommands::loaded (const juce::File& preset)
{
    unreadablePreset.clear();
    // The preset name is not changed here; it comes from the restored state.
    handler.setCurrentPresetFile (preset.getFullPathName());
}

PresetCommands::LoadResult PresetCommands::load (const juce::File& preset, juce::String* whyNot)
{
    juce::String reason;
    // The file is read before the existence check, so reason may already hold readDocument's
    // explanation; fail falls back to a generic text when reason is empty.
    const auto element = StateElement::readDocument (preset, StateElement::maxStateBytes, &reason);
    const auto fail = [&] (LoadResult result)
    {
        if (whyNot != nullptr)
            *whyNot = reason.isNotEmpty() ? reason : juce::String ("It holds no Kesmar preset.");
        return result;
    };

    // A file that has gone clears both the current file and the unreadable mark, so Save no longer
    // targets it and getStepOrigin returns empty.
    if (! preset.existsAsFile())
    {
        unreadablePreset.clear();
        handler.setCurrentPresetFile ({});
        return fail (LoadResult::missing);
    }

    if (! StateTransfer::restoreStateFromXml (parameters, handler, element.get(), StateTransfer::Change::userEdit))
    {
        // Not a save target: Save would overwrite it with a sound it never held.
        unreadablePreset = preset.getFullPathName();
        // The current file stays as it was, while getStepOrigin returns this path so that stepping
        // continues from the preset that failed.
        return fail (LoadResult::unreadable);
    }

    loaded (preset);
    return LoadResult::loaded;
}

bool PresetCommands::loadIfReadable (const juce::File& preset)
{
    // Quiet variant: readDocument runs with its default arguments, no reason is reported, and a
    // failure leaves the current file and unreadablePreset untouched.
    const auto element = StateElement::readDocument (preset);
    if (! StateTransfer::restoreStateFromXml (parameters, handler, element.get(), StateTransfer::Change::userEdit))
        return false;

    loaded (preset);
    return true;
}

void PresetCommands::initialise()
{
    // The current preset file is left as it is, so Save after Init still targets that file.
    parameters.resetToDefaults();
    handler.setPresetName ("init*");
}

juce::String PresetCommands::getStepOrigin() const
{
    // An unreadable preset wins, so the previous and next steps start from the file just tried,
    // not from the last one that loaded.
    return unreadablePreset.isNotEmpty() ? unreadablePreset : handler.getCurrentPresetFile();
}

juce::StringArray PresetCommands::getFileManagerCommand (const juce::String& path)
{
    const auto folder = PresetLibrary::fileFromPath (path);
    // A path that is not an existing folder gives an empty command; FolderOpener checks first and
    // reports the reason itself.
    if (! folder.isDirectory())
        return {};

    return { "xdg-open", folder.getFullPathName() };
}

juce::String PresetCommands::describeSaveFailure (const juce::File& target, const juce::Result& result)
{
    // Each text puts the path on its own, between blank lines, then the cause.
    return "The preset could not be saved.\n\n" + target.getFullPathName() + "\n\n" + result.getErrorMessage();
}

juce::String PresetCommands::describeWriteProtected (const juce::File& target, const juce::Result& result)
{
    return describeSaveFailure (target, result) + "\n\nSave it as another file?";
}

juce::String PresetCommands::describeFolderFailure (const juce::File& folder, const juce::Result& result)
{
    return "The folder to save the preset in could not be made.\n\n" + folder.getFullPathName() + "\n\n"
           + result.getErrorMessage();
}

juce::String PresetCommands::describeMissingSaveFolder (const juce::File& target)
{
    // Covers a chosen name containing "/", which points the save at a subfolder that does not
    // exist.
    return "The preset was not saved: there is no folder\n\n" + target.getParentDirectory().getFullPathName()
           + "\n\nA \"/\" in a name separates folders. To save in a new folder, make it first with New "
             "Folder; otherwise give a name without \"/\".";
}

juce::String PresetCommands::describeLoadFailure (const juce::File& preset, const juce::String& reason)
{
    return "The preset could not be loaded.\n\n" + preset.getFullPathName() + "\n\n" + reason;
}

juce::String PresetCommands::describePresetFolderFailure (const juce::File& folder)
{
    return "The preset folder could not be set to:\n\n" + folder.getFullPathName()
           + "\n\nIt is not a folder, or the settings file could not be written:\n\n"
           + TvPluginStateHandler::getSettingsFile().getFullPathName();
}

juce::String PresetCommands::describeOpenFolderFailure (const juce::String& folder, const juce::String& reason)
{
    return "No file manager opened the preset folder. It is here:\n\n" + folder + "\n\n" + reason;
}

namespace
{
/** Why a preset folder path names no folder; empty when it does. */
juce::String whyNotAFolder (const juce::File& folder)
{
    if (folder.isDirectory())
        return {};
    // A path that exists but is not a directory gets this message before the missing cases are
    // considered.
    if (folder.exists())
        return "It is not a folder.";
    // A chosen folder is kept while it is missing: its drive or share may only be away.
    if (folder == TvPluginStateHandler::getDefaultPresetFolder())
        return "It does not exist yet: saving a preset makes it.";
    return "It does not exist now: is the drive or share that holds it connected? Saving a preset makes it.";
}
} // namespace

juce::String PresetCommands::describeNothingToLoad (const juce::String& folder, bool anyListed,
                                                    const juce::String& scanLimit)
{
    auto why = whyNotAFolder (PresetLibrary::fileFromPath (folder));
    if (why.isEmpty())
        why = anyListed ? "None of its presets can be loaded." : "It holds no presets (files ending in .tvpreset).";
    // A non-empty scanLimit means the listing stopped early. With presets listed, the note is
    // appended; with none listed, it replaces the reason, because the unread part may still hold
    // presets.
    if (scanLimit.isNotEmpty())
        why = anyListed ? why + "\n\nOnly a part of it was read: it holds " + scanLimit + "."
                        : "No preset was found in the part of it that was read: it holds " + scanLimit + ".";
    return "There is no preset to load in the preset folder:\n\n" + folder + "\n\n" + why;
}

juce::String PresetCommands::describeSearchStopped (const juce::String& folder, int tried, int listed)
{
    // With 1 tried of 3 listed, this gives "The one preset it tried (of 3) cannot be loaded.";
    // with 4 of 10, "None of the 4 presets it tried (of 10) can be loaded."
    const auto of = " (of " + juce::String (listed) + ")";
    return "The search for a preset to load stopped before it found one, in the preset folder:\n\n" + folder + "\n\n"
           + (tried == 1 ? "The one preset it tried" + of + " cannot be loaded."
                         : "None of the " + juce::String (tried) + " presets it tried" + of + " can be loaded.")
           + " It stops after half a second, so as not to hold up the host.";
}

//==============================================================================
FolderOpener::~FolderOpener() { stopTimer(); }

void FolderOpener::open (const juce::String& path, std::function<void (const juce::String& reason)> whenFailed)
{
    const auto folder = PresetLibrary::fileFromPath (path);
    // Each open replaces the callback, so a later failure reported by the timer goes to the latest
    // caller.
    onFailure = std::move (whenFailed);
    if (const auto why = whyNotAFolder (folder); why.isNotEmpty())
    {
        fail (why);
        return;
    }

#if JUCE_LINUX || JUCE_BSD
    // Collects the previous run, which has ended by now, so that it does not linger as a zombie.
    launcher.isRunning();
    // Stream flags of 0 leave xdg-open's output uncaptured; only its exit code is used.
    if (! launcher.start (PresetCommands::getFileManagerCommand (path), 0))
    {
        fail ("xdg-open could not be started.");
        return;
    }

    // xdg-open ends once it has handed the folder on, with a code that tells whether that worked.
    pollsLeft = 50;
    startTimer (100);
#else
    // Elsewhere the platform opens a folder itself, without a shell.
    if (! folder.startAsProcess())
        fail ("The system could not open it.");
#endif
}

void FolderOpener::timerCallback()
{
    if (launcher.isRunning())
    {
        // Still running after a few seconds: it is showing the folder.
        if (--pollsLeft <= 0)
            stopTimer();
        return;
    }

    stopTimer();
    // An exit code of 0 stays silent; 255 is reported as xdg-open missing, and any other code is
    // reported with its number.
    const auto code = launcher.getExitCode();
    if (code == 255)
        fail ("xdg-open, which opens folders in the file manager, was not found.");
    else if (code != 0)
        fail ("xdg-open found no file manager to open it (it ended with code " + juce::String (code) + ").");
}

void FolderOpener::fail (const juce::String& reason)
{
    // A failure that arrives when no callback is set is dropped.
    if (onFailure)
        onFailure (reason);
}
