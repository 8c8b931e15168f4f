#include "PresetCommands.h"

#include "PresetLibrary.h"
#include "StateElement.h"
#include "StateTransfer.h"

PresetCommands::PresetCommands (TvParamBase& parameterSet, TvPluginStateHandler& stateHandler)
    : parameters (parameterSet), handler (stateHandler)
{
}

juce::File PresetCommands::getSaveTarget() const
{
    return PresetLibrary::fileFromPath (handler.getCurrentPresetFile());
}

juce::File PresetCommands::getSaveAsStartFolder() const
{
    const auto& last = handler.getLastSaveFolder();
    return PresetLibrary::fileFromPath (last.isNotEmpty() ? last : handler.getPresetLocation());
}

juce::File PresetCommands::withPresetExtension (const juce::File& chosen)
{
    if (chosen.hasFileExtension (PresetLibrary::fileExtension))
        return chosen;

    return chosen.getSiblingFile (chosen.getFileName() + PresetLibrary::fileExtension);
}

juce::Result PresetCommands::write (const juce::File& target)
{
    const auto name = target.getFileNameWithoutExtension();

    if (const auto created = target.getParentDirectory().createDirectory(); created.failed())
        return created;

    // The file carries its new name before the plug-in does: a failed write changes nothing.
    auto element = StateTransfer::createStateXml (parameters, handler);
    element->setAttribute ("presetName", name);

    const auto written = StateElement::writeDocument (*element, target);
    if (written.wasOk())
    {
        handler.setPresetName (name);
        handler.setCurrentPresetFile (target.getFullPathName());
        unreadablePreset.clear();
    }

    return written;
}

juce::Result PresetCommands::save (const juce::File& target) { return write (target); }

juce::Result PresetCommands::saveAs (const juce::File& target)
{
    const auto result = write (target);
    if (result.wasOk())
        handler.setLastSaveFolder (target.getParentDirectory().getFullPathName());
    return result;
}

PresetCommands::LoadResult PresetCommands::load (const juce::File& preset)
{
    if (! preset.existsAsFile())
    {
        unreadablePreset.clear();
        handler.setCurrentPresetFile ({});
        return LoadResult::missing;
    }

    const auto element = StateElement::readDocument (preset);

    if (! StateTransfer::restoreStateFromXml (parameters, handler, element.get(), StateTransfer::Change::userEdit))
    {
        // Not a save target: Save would overwrite it with a sound it never held.
        unreadablePreset = preset.getFullPathName();
        return LoadResult::unreadable;
    }

    unreadablePreset.clear();
    handler.setCurrentPresetFile (preset.getFullPathName());
    return LoadResult::loaded;
}

void PresetCommands::initialise()
{
    parameters.resetToDefaults();
    handler.setPresetName ("init*");
}

juce::String PresetCommands::getStepOrigin() const
{
    return unreadablePreset.isNotEmpty() ? unreadablePreset : handler.getCurrentPresetFile();
}

juce::StringArray PresetCommands::getFileManagerCommand (const juce::String& path)
{
    const auto folder = PresetLibrary::fileFromPath (path);
    if (! folder.isDirectory())
        return {};

    return { "xdg-open", folder.getFullPathName() };
}

bool PresetCommands::openFolder (const juce::String& path, juce::ChildProcess& launcher)
{
#if JUCE_LINUX || JUCE_BSD
    const auto command = getFileManagerCommand (path);
    // Collects the previous run, which has ended by now, so that it does not linger as a zombie.
    launcher.isRunning();
    return ! command.isEmpty() && launcher.start (command, 0);
#else
    // Elsewhere the platform opens a folder itself, without a shell.
    juce::ignoreUnused (launcher);
    const auto folder = PresetLibrary::fileFromPath (path);
    return folder.isDirectory() && folder.startAsProcess();
#endif
}

juce::String PresetCommands::describeSaveFailure (const juce::File& target, const juce::Result& result)
{
    return "The preset could not be saved.\n\n" + target.getFullPathName() + "\n\n" + result.getErrorMessage();
}
