// kesmar-host: loads a built Kesmar plug-in headless, prints its identity and plays a note.
//   kesmar-host info <plugin>
//   kesmar-host play <plugin> [--note N] [--seconds S] [--rate HZ] [--block N]
#include "PluginHost.h"

#include <iostream>

namespace
{
int usage()
{
    std::cerr << "usage: kesmar-host info <plugin>\n"
                 "       kesmar-host play <plugin> [--note N] [--seconds S] [--rate HZ] [--block N]\n";
    return 2;
}

void printIdentity (juce::AudioPluginInstance& plugin)
{
    const auto description = plugin.getPluginDescription();
    std::cout << "name: " << description.name << "\n"
              << "vendor: " << description.manufacturerName << "\n"
              << "version: " << description.version << "\n"
              << "format: " << description.pluginFormatName << "\n"
              << "instrument: " << (description.isInstrument ? "yes" : "no") << "\n"
              << "inputs: " << plugin.getTotalNumInputChannels() << "\n"
              << "outputs: " << plugin.getTotalNumOutputChannels() << "\n"
              << "midi input: " << (plugin.acceptsMidi() ? "yes" : "no") << "\n"
              << "parameters: " << plugin.getParameters().size() << "\n";
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc < 3)
        return usage();

    const juce::String command (argv[1]);
    const juce::File path (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));

    int note = 69;
    double seconds = 1.0, rate = 44100.0;
    int blockSize = 512;
    for (int i = 3; i + 1 < argc; i += 2)
    {
        const juce::String option (argv[i]), value (argv[i + 1]);
        if (option == "--note") note = juce::jlimit (0, 127, value.getIntValue());
        else if (option == "--seconds") seconds = juce::jlimit (0.01, 600.0, value.getDoubleValue());
        else if (option == "--rate") rate = juce::jlimit (8000.0, 384000.0, value.getDoubleValue());
        else if (option == "--block") blockSize = juce::jlimit (1, 65536, value.getIntValue());
        else return usage();
    }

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
    if (command != "play")
        return usage();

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
