// kesmar-host: loads a built Kesmar plug-in headless, prints its identity, plays a note or checks it.
//   kesmar-host info <plugin>
//   kesmar-host play <plugin> [--note N] [--seconds S] [--rate HZ] [--block N]
//   kesmar-host check <plugin> [--parameters N] [--rate HZ] [--block N]
//       (N: the plug-in's own parameter count to expect; by default the parameter table's)
//   kesmar-host snapshot <plugin> <png> [--size WxH] [--wait MS]   (needs an X display, e.g. xvfb-run)
#include "ParameterTable.h"
#include "PluginHost.h"

#if KESMAR_EDITOR_SNAPSHOT
 #include "EditorSnapshot.h"
#endif

#include <iostream>

namespace
{
int usage()
{
    std::cerr << "usage: kesmar-host info <plugin>\n"
                 "       kesmar-host play <plugin> [--note N] [--seconds S] [--rate HZ] [--block N]\n"
                 "       kesmar-host check <plugin> [--parameters N] [--rate HZ] [--block N]\n"
                 "       kesmar-host snapshot <plugin> <png> [--size WxH] [--wait MS]\n";
    return 2;
}

// The parameters the plug-in itself declares: without the VST3 wrapper's bypass parameter and
// the parameters it adds to carry MIDI controllers (16 channels x 130, not automatable).
juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& plugin)
{
    juce::Array<juce::AudioProcessorParameter*> own;
    for (auto* parameter : plugin.getParameters())
        if (parameter != plugin.getBypassParameter()
            && ! (parameter->getName (64).startsWith ("MIDI CC ") && ! parameter->isAutomatable()))
            own.add (parameter);
    return own;
}

void printIdentity (juce::AudioPluginInstance& plugin)
{
    const auto description = plugin.getPluginDescription();
    std::cout << "name: " << plugin.getName() << "\n"
              << "vendor: " << description.manufacturerName << "\n"
              << "version: " << description.version << "\n"
              << "format: " << description.pluginFormatName << "\n"
              << "instrument: " << (description.isInstrument ? "yes" : "no") << "\n"
              << "inputs: " << plugin.getTotalNumInputChannels() << "\n"
              << "outputs: " << plugin.getTotalNumOutputChannels() << "\n"
              << "midi input: " << (plugin.acceptsMidi() ? "yes" : "no") << "\n"
              << "parameters: " << ownParameters (plugin).size() << " of its own, " << plugin.getParameters().size()
              << " in all\n";
}

/** Prints one line per check and remembers whether any failed. */
class Checks
{
public:
    void expect (const juce::String& what, bool passed, const juce::String& detail = {})
    {
        std::cout << (passed ? "ok:     " : "FAILED: ") << what << (detail.isEmpty() ? "" : " (" + detail + ")")
                  << "\n";
        ++count;
        failures += passed ? 0 : 1;
    }

    template <typename Value>
    void expectEqual (const juce::String& what, const Value& actual, const Value& expected)
    {
        expect (what, actual == expected, "got " + juce::String (actual) + ", expected " + juce::String (expected));
    }

    int summarise() const
    {
        std::cout << "kesmar-host check: " << (count - failures) << " of " << count << " checks ok\n";
        return failures == 0 ? 0 : 1;
    }

private:
    int count = 0, failures = 0;
};

// A short monophonic phrase: a detached note, a legato pair, a high note and its release.
std::vector<kesmar_host::TimedMidi> phrase (double rate)
{
    const auto at = [rate] (double seconds) { return (int) (seconds * rate); };
    const auto on = [] (int note) { return juce::MidiMessage::noteOn (1, note, (juce::uint8) 100); };
    const auto off = [] (int note) { return juce::MidiMessage::noteOff (1, note); };
    return { { at (0.00), on (57) },  { at (0.30), off (57) }, { at (0.40), on (60) }, { at (0.70), on (64) },
             { at (0.75), off (60) }, { at (1.00), off (64) }, { at (1.10), on (69) }, { at (1.50), off (69) } };
}

juce::MemoryBlock stateOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}

// Runs one block, in which a VST3 processor receives the parameter changes queued for it (its
// controller gets them when the host saves or restores state).
void settle (juce::AudioPluginInstance& plugin, double rate, int blockSize)
{
    kesmar_host::RenderSettings settings;
    settings.sampleRate = rate;
    settings.blockSizes = { blockSize };
    settings.totalSamples = blockSize;
    kesmar_host::render (plugin, settings, {});
}

int check (juce::AudioPluginInstance& plugin, const juce::File& path, double rate, int blockSize,
           int expectedParameters)
{
    Checks checks;
    const auto description = plugin.getPluginDescription();
    checks.expectEqual ("name", plugin.getName(), juce::String ("Kesmar"));
    checks.expectEqual ("vendor", description.manufacturerName, juce::String ("Travine"));
    // A VST 2 host reads the version as a number and writes it with four parts.
    const juce::String version (KESMAR_VERSION);
    checks.expect ("version", description.version == version || description.version == version + ".0",
                   "got " + description.version + ", expected " + version);
    checks.expect ("instrument", description.isInstrument);
    checks.expectEqual ("inputs", plugin.getTotalNumInputChannels(), 0);
    checks.expectEqual ("outputs", plugin.getTotalNumOutputChannels(), 2);
    checks.expect ("midi input", plugin.acceptsMidi());

    const auto parameters = ownParameters (plugin);
    checks.expectEqual ("parameters", parameters.size(), expectedParameters);

    // The default sound plays the phrase: every sample finite, and louder than -60 dBFS somewhere.
    kesmar_host::RenderSettings settings;
    settings.sampleRate = rate;
    settings.blockSizes = { blockSize };
    settings.totalSamples = (int) (2.0 * rate);
    const auto rendered = kesmar_host::render (plugin, settings, phrase (rate));
    const auto peakText = juce::Decibels::toString (juce::Decibels::gainToDecibels (rendered.peak));
    checks.expect ("phrase output finite", rendered.allFinite);
    checks.expect ("phrase output not silent", rendered.peak > juce::Decibels::decibelsToGain (-60.0f),
                   "peak " + peakText + ", needs above -60 dB");

    // State round trip: move every parameter off its default, save, restore into a fresh
    // instance, and expect the same values and the same saved state.
    for (int i = 0; i < parameters.size(); ++i)
    {
        auto* parameter = parameters[i];
        auto value = std::fmod (0.2 + 0.618034 * (i + 1), 1.0);
        if (std::abs (value - parameter->getDefaultValue()) < 0.1)
            value = std::fmod (value + 0.5, 1.0);
        parameter->setValue ((float) value);
    }
    settle (plugin, rate, blockSize);
    const auto saved = stateOf (plugin);

    juce::String error;
    auto restored = kesmar_host::loadPlugin (path, rate, blockSize, error);
    if (restored == nullptr)
    {
        checks.expect ("second instance loads", false, error);
        return checks.summarise();
    }
    restored->setStateInformation (saved.getData(), (int) saved.getSize());
    settle (*restored, rate, blockSize);

    // A VST3 host keeps the value it sent, which the plug-in may have snapped to its range's
    // step: a restored value that reads as the same text counts as the same.
    const auto restoredParameters = ownParameters (*restored);
    juce::StringArray differing;
    for (int i = 0; i < juce::jmin (parameters.size(), restoredParameters.size()); ++i)
    {
        auto& restoredParameter = *restoredParameters[i];
        const auto expected = parameters[i]->getValue(), actual = restoredParameter.getValue();
        if (std::abs (actual - expected) > 1.0e-6f
            && restoredParameter.getText (actual, 64) != restoredParameter.getText (expected, 64))
            differing.add (restoredParameter.getName (32) + " " + juce::String (expected) + " -> "
                           + juce::String (actual));
    }
    checks.expect ("state restores every parameter",
                   differing.isEmpty() && parameters.size() == restoredParameters.size(),
                   differing.joinIntoString (", "));

    const auto savedAgain = stateOf (*restored);
    checks.expect ("restored state saves the same", savedAgain == saved,
                   juce::String (saved.getSize()) + " and " + juce::String (savedAgain.getSize()) + " bytes");
    restored->releaseResources();
    plugin.releaseResources();
    return checks.summarise();
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc < 3)
        return usage();

    const juce::String command (argv[1]);
    const juce::File path (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    if (command != "info" && command != "play" && command != "check" && command != "snapshot")
        return usage();
    const bool snapshot = command == "snapshot";
    if (snapshot && argc < 4)
        return usage();

    int note = 69, expectedParameters = Param::count;
    double seconds = 1.0, rate = 44100.0;
    int blockSize = 512;
    std::pair<int, int> editorSize;
    [[maybe_unused]] int settleMilliseconds = 1500; // read by snapshots, which Windows builds lack
    for (int i = snapshot ? 4 : 3; i + 1 < argc; i += 2)
    {
        const juce::String option (argv[i]), value (argv[i + 1]);
        if (option == "--note")
            note = juce::jlimit (0, 127, value.getIntValue());
        else if (option == "--seconds")
            seconds = juce::jlimit (0.01, 600.0, value.getDoubleValue());
        else if (option == "--rate")
            rate = juce::jlimit (8000.0, 384000.0, value.getDoubleValue());
        else if (option == "--block")
            blockSize = juce::jlimit (1, 65536, value.getIntValue());
        else if (option == "--parameters")
            expectedParameters = juce::jmax (0, value.getIntValue());
        else if (option == "--size" && snapshot)
            editorSize = { juce::jlimit (1, 8192, value.upToFirstOccurrenceOf ("x", false, true).getIntValue()),
                           juce::jlimit (1, 8192, value.fromFirstOccurrenceOf ("x", false, true).getIntValue()) };
        else if (option == "--wait" && snapshot)
            settleMilliseconds = juce::jlimit (100, 60000, value.getIntValue());
        else
            return usage();
    }

    juce::File scratchSettings;
#if ! KESMAR_EDITOR_SNAPSHOT
    if (snapshot)
    {
        std::cerr << "kesmar-host: snapshot needs an X display; this build has none\n";
        return 1;
    }
#else
    if (snapshot)
    {
        juce::String error;
        if (! kesmar_host::prepareDisplayForWindows (error))
        {
            std::cerr << "kesmar-host: " << error << "\n";
            return 1;
        }
        // Opening the editor rewrites the settings file: keep the user's own out of it.
        scratchSettings = kesmar_host::useScratchSettings (editorSize);
    }
#endif
    const juce::ScopeGuard removeScratchSettings { [&]
                                                   {
                                                       if (scratchSettings != juce::File())
                                                           scratchSettings.deleteRecursively();
                                                   } };

    juce::ScopedJuceInitialiser_GUI juce;
    juce::String error;
    auto plugin = kesmar_host::loadPlugin (path, rate, blockSize, error);
    if (plugin == nullptr)
    {
        std::cerr << "kesmar-host: " << error << "\n";
        return 1;
    }

    std::cout << "plug-in: " << path.getFullPathName() << "\n";
    printIdentity (*plugin);

    if (command == "info")
        return 0;
    if (command == "check")
        return check (*plugin, path, rate, blockSize, expectedParameters);
#if KESMAR_EDITOR_SNAPSHOT
    if (snapshot)
    {
        const juce::File png (juce::File::getCurrentWorkingDirectory().getChildFile (argv[3]));
        if (! kesmar_host::snapshotEditor (*plugin, png, settleMilliseconds, error))
        {
            std::cerr << "kesmar-host: " << error << "\n";
            return 1;
        }
        return 0;
    }
#endif

    kesmar_host::RenderSettings settings;
    settings.sampleRate = rate;
    settings.blockSizes = { blockSize };
    settings.totalSamples = (int) (seconds * rate);
    const int noteOff = (int) (settings.totalSamples * 0.75);
    const auto rendered = kesmar_host::render (*plugin, settings,
                                               { { 0, juce::MidiMessage::noteOn (1, note, (juce::uint8) 100) },
                                                 { noteOff, juce::MidiMessage::noteOff (1, note) } });
    plugin->releaseResources();

    std::cout << "played note " << note << " for " << seconds << " s at " << rate << " Hz\n"
              << "peak: " << rendered.peak << " ("
              << juce::Decibels::toString (juce::Decibels::gainToDecibels (rendered.peak)) << ")\n"
              << "finite: " << (rendered.allFinite ? "yes" : "no") << "\n";
    return rendered.allFinite ? 0 : 1;
}
