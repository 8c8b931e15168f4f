/*
 * Implements the InputChecks entry points: each writes outside bytes into the plug-in through the
 * path the plug-in really uses, then compares the result against what StateElement::read
 * independently makes of the same element. checkRestore fixes the order: collect defaults,
 * snapshot before, parse, restore, snapshot after; then range checks, the refused-or-applied
 * comparison, a save/restore round trip and a short render. Snapshots hold every normalised
 * parameter and the preset name, and comparisons are exact. Every check returns the first failure
 * found as text, or an empty string.
 */
#include "InputChecks.h"

#include "StateElement.h"
#include "StateTransfer.h"
#include "SweepSettings.h"

#include <array>
#include <cmath>
#include <limits>

namespace InputChecks
{
namespace
{
// Every normalised parameter value plus the preset name, enough to compare two states exactly.
struct Snapshot
{
    std::array<float, Param::count> values {};
    juce::String presetName;
};

// Reads each parameter through getParameterValue by index into the fixed array.
Snapshot snapshotOf (const KesmarAudioProcessor& processor)
{
    Snapshot result;
    for (int i = 0; i < Param::count; ++i)
        processor.getParameterValue (result.values[(size_t) i], i);
    result.presetName = processor.getPresetName();
    return result;
}

/** The normalised value a parameter holds after being set to the given one. */
float heldValue (KesmarAudioProcessor& processor, int index, float normalised)
{
    // Converting out of 0..1 and back puts the value where the parameter's range would place it,
    // so read values can be compared with what the parameter holds without a tolerance.
    const auto& parameter = *processor.getValueTreeState().getParameter (parameterRows[(size_t) index].id);
    return parameter.convertTo0to1 (parameter.convertFrom0to1 (normalised));
}

std::string differenceBetween (const Snapshot& got, const Snapshot& wanted, const std::string& what)
{
    // Exact float comparison; reports only the first parameter that differs, then the name.
    for (int i = 0; i < Param::count; ++i)
        if (got.values[(size_t) i] != wanted.values[(size_t) i])
            return what + ": " + parameterRows[(size_t) i].id + " is " + std::to_string (got.values[(size_t) i])
                   + ", not " + std::to_string (wanted.values[(size_t) i]);

    if (got.presetName != wanted.presetName)
        return what + ": preset name \"" + got.presetName.toStdString() + "\", not \"" + wanted.presetName.toStdString()
               + "\"";

    return {};
}

std::string checkWellFormed (const Snapshot& snapshot)
{
    for (int i = 0; i < Param::count; ++i)
    {
        const float value = snapshot.values[(size_t) i];
        // Written as a negation so a NaN, which fails every comparison, is reported too.
        if (! (std::isfinite (value) && value >= 0.0f && value <= 1.0f))
            return std::string ("parameter ") + parameterRows[(size_t) i].id + " holds " + std::to_string (value);
    }
    return {};
}

/** Saves the state, restores it and saves again: nothing may change on the way. */
std::string checkSavedStateRestoresItself (KesmarAudioProcessor& processor)
{
    const auto held = snapshotOf (processor);
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    // The restore must reproduce the snapshot taken before the save.
    processor.setStateInformation (saved.getData(), (int) saved.getSize());

    if (auto difference = differenceBetween (snapshotOf (processor), held, "the saved state restores differently");
        ! difference.empty())
        return difference;

    juce::MemoryBlock savedAgain;
    processor.getStateInformation (savedAgain);
    // A second save of the restored state must produce byte-identical data.
    if (savedAgain != saved)
        return "saving the restored state gives other bytes";

    return {};
}

/** A few notes through the processor: finite, and within the limiter's ceiling while it is
    on. */
std::string checkRendering (KesmarAudioProcessor& processor)
{
    // An empty block applies the restored values, the limiter switch among them.
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    processor.processBlock (empty, midi);

    // The processor was prepared at 44.1 kHz, so this is that rate.
    const double rate = processor.getSampleRate();
    // With the limiter off the ceiling is infinite, leaving only the finiteness check.
    const float ceiling = processor.getEngine().isLimiterOn()
                              ? limiterCeiling (rate, processor.getEngine().getLatencySamples())
                              : std::numeric_limits<float>::infinity();
    return Sweep::render (
               processor, rate, { 64 }, 0.006, 1.0, 1000.0, [] {}, ceiling)
        .failure;
}

/** Applies outside data through restore and checks the outcome against what the state reader
    makes of the same element. */
template <typename Restore>
std::string checkRestore (KesmarAudioProcessor& processor, const juce::XmlElement* element, Restore&& restore)
{
    // Defaults go to the state reader so it can fill in parameters an element leaves out.
    std::vector<float> defaults ((size_t) Param::count);
    for (int i = 0; i < Param::count; ++i)
        defaults[(size_t) i] = processor.getParameterDefault (i);

    const auto before = snapshotOf (processor);
    // Parsed before restore runs, so the reference reading does not depend on anything the restore
    // changes.
    const auto contents = StateElement::read (element, ParameterTable::ids(), defaults);
    restore();
    const auto after = snapshotOf (processor);

    // Range is checked first, whether the state was refused or applied.
    if (auto failure = checkWellFormed (after); ! failure.empty())
        return failure;

    // No contents means the reader refused the element, so nothing may have changed.
    if (! contents.has_value())
    {
        if (auto difference = differenceBetween (after, before, "a refused state changed the plug-in");
            ! difference.empty())
            return difference;
    }
    else
    {
        Snapshot wanted;
        wanted.presetName = contents->presetName;
        for (int i = 0; i < Param::count; ++i)
            wanted.values[(size_t) i] = heldValue (processor, i, contents->values[(size_t) i]);

        if (auto difference = differenceBetween (after, wanted, "the state was not applied as read");
            ! difference.empty())
            return difference;
    }

    // Both remaining checks run on whatever state the restore left.
    if (auto failure = checkSavedStateRestoresItself (processor); ! failure.empty())
        return failure;

    return checkRendering (processor);
}
} // namespace

std::unique_ptr<KesmarAudioProcessor> makePreparedProcessor()
{
    auto processor = std::make_unique<KesmarAudioProcessor>();
    Sweep::prepareLikeAWrapper (*processor, 44100.0, 64);
    return processor;
}

std::string hostBlock (KesmarAudioProcessor& processor, const void* data, size_t size)
{
    // setStateInformation takes an int size, so longer input is cut to INT_MAX for both the reader
    // and the restore.
    const int sizeInBytes = (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max());
    const auto element = StateElement::parseHostBlock (data, sizeInBytes);
    // The reader and the restore see exactly the same bytes and size.
    return checkRestore (processor, element.get(), [&] { processor.setStateInformation (data, sizeInBytes); });
}

std::string presetFile (KesmarAudioProcessor& processor, const juce::File& scratchFile, const void* data, size_t size)
{
    // The preset path reads from a file, so the bytes are written out first.
    if (! scratchFile.replaceWithData (data, size))
        return "could not write " + scratchFile.getFullPathName().toStdString();

    // One parse for the reference; the restore lambda parses the file again, as a load from the
    // editor would.
    const auto element = StateElement::readDocument (scratchFile);
    auto failure = checkRestore (processor, element.get(),
                                 [&]
                                 {
                                     const auto loaded = StateElement::readDocument (scratchFile);
                                     StateTransfer::restoreStateFromXml (processor, processor, loaded.get());
                                 });
    if (! failure.empty())
        return failure;

    // The plug-in's own preset of what it now holds loads back to exactly that.
    const auto held = snapshotOf (processor);
    // Writes the plug-in's own preset of the current state over the scratch file and loads it
    // back.
    if (! StateElement::writeDocument (*StateTransfer::createStateXml (processor, processor), scratchFile))
        return "could not save a preset";
    const auto saved = StateElement::readDocument (scratchFile);
    if (! StateTransfer::restoreStateFromXml (processor, processor, saved.get()))
        return "the plug-in's own preset is refused";

    return differenceBetween (snapshotOf (processor), held, "the saved preset loads differently");
}

std::string settingsFile (const void* data, size_t size)
{
    // The settings file lives under HOME, which the caller points at a temporary folder.
    const auto file = TvPluginStateHandler::getSettingsFile();
    TvPluginStateHandler::getSettingsFolder().createDirectory();
    if (! file.replaceWithData (data, size))
        return "could not write the settings file";

    const auto defaultFolder = TvPluginStateHandler::getDefaultPresetFolder().getFullPathName();
    const std::pair<int, int> defaultSize { TvPluginStateHandler::defaultWindowWidth,
                                            TvPluginStateHandler::defaultWindowHeight };

    // A first instance loads the fuzzed file; its values set the bar for the later instances.
    TvPluginStateHandler first;
    first.loadSettings();
    const auto size1 = first.getWindowSize();
    const auto folder1 = first.getPresetLocation();

    const bool sizeInLimits = size1.first >= TvPluginStateHandler::minWindowWidth
                              && size1.first <= TvPluginStateHandler::maxWindowWidth
                              && size1.second >= TvPluginStateHandler::minWindowHeight
                              && size1.second <= TvPluginStateHandler::maxWindowHeight;
    // The default size is accepted even without checking the limits; any other size must lie
    // within them.
    if (size1 != defaultSize && ! sizeInLimits)
        return "editor size " + std::to_string (size1.first) + " x " + std::to_string (size1.second);

    // A full path of a sane length, as the file holds it; what is there is found out when used.
    const bool folderKept = juce::File::isAbsolutePath (folder1) && juce::File (folder1).getFullPathName() == folder1
                            && folder1.getNumBytesAsUTF8() <= 4096;
    if (folder1 != defaultFolder && ! folderKept)
        return "preset folder \"" + folder1.toStdString() + "\"";

    // After loading, the file on disk must parse as a document, whatever bytes it held before.
    if (StateElement::readDocument (file) == nullptr)
        return "the settings file written at start does not read";

    // A fresh instance must load exactly what the first one holds.
    TvPluginStateHandler second;
    second.loadSettings();
    if (second.getWindowSize() != size1 || second.getPresetLocation() != folder1)
        return "the settings file does not read back as what the plug-in holds";

    // A resize and a folder choice reach the file.
    first.setWindowSize (1000, 700);
    // The resize is saved explicitly; the folder choice is expected to reach the file through
    // setPresetLocation alone.
    first.saveSettings();
    const auto chosen = TvPluginStateHandler::getSettingsFolder().getFullPathName();
    // The settings folder was created above, so it exists and must be accepted.
    if (! first.setPresetLocation (chosen))
        return "an existing folder was not stored";

    TvPluginStateHandler third;
    third.loadSettings();
    // A third instance sees both changes only if both were written.
    if (third.getWindowSize() != std::make_pair (1000, 700) || third.getPresetLocation() != chosen)
        return "the resize or the folder choice did not reach the file";

    return {};
}
} // namespace InputChecks
