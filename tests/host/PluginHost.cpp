/*
 * Loads a VST3 or VST 2 plug-in from a file and drives it offline. describePlugin picks the format
 * from the file's extension and takes the first type found, and loadPlugin builds that description
 * through a manager that knows both formats. render feeds the processor blocks whose sizes cycle
 * through the settings and hands each block the MIDI events that fall inside it. It also advances
 * a FixedTempoPlayHead that stays installed only for the call. The remaining helpers measure the
 * rendered audio.
 */
#include "PluginHost.h"

namespace kesmar_host
{
// Always reports playing. Tempo is left unset when bpm is zero or negative, and the position is
// whatever render has advanced it to.
juce::Optional<juce::AudioPlayHead::PositionInfo> FixedTempoPlayHead::getPosition() const
{
    PositionInfo info;
    if (bpm > 0.0)
        info.setBpm (bpm);
    info.setTimeInSamples (samplePosition);
    info.setIsPlaying (true);
    return info;
}

bool describePlugin (const juce::File& path, juce::PluginDescription& description, juce::String& error)
{
    std::unique_ptr<juce::AudioPluginFormat> format;
    // Any extension other than "vst3" is treated as a VST 2 plug-in.
    if (path.hasFileExtension ("vst3"))
        format = std::make_unique<juce::VST3PluginFormat>();
    else
        format = std::make_unique<juce::VSTPluginFormat>();

    juce::OwnedArray<juce::PluginDescription> found;
    format->findAllTypesForFile (found, path.getFullPathName());
    if (found.isEmpty())
    {
        error = "no plug-in found in " + path.getFullPathName();
        return false;
    }
    // When a file holds several types, only the first is used.
    description = *found.getFirst();
    return true;
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::PluginDescription& description, double sampleRate,
                                                       int blockSize, juce::String& error)
{
    juce::AudioPluginFormatManager manager;
    manager.addFormat (new juce::VST3PluginFormat());
    manager.addFormat (new juce::VSTPluginFormat());
    return manager.createPluginInstance (description, sampleRate, blockSize, error);
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::File& path, double sampleRate, int blockSize,
                                                       juce::String& error)
{
    juce::PluginDescription description;
    if (! describePlugin (path, description, error))
        return nullptr;
    return loadPlugin (description, sampleRate, blockSize, error);
}

Rendered render (juce::AudioProcessor& plugin, const RenderSettings& settings, std::vector<TimedMidi> events)
{
    // A stable sort keeps events at the same sample in their given order, so a note-off and a
    // note-on both at sample 100 reach the plug-in as given.
    std::stable_sort (events.begin(), events.end(),
                      [] (const TimedMidi& a, const TimedMidi& b) { return a.samplePosition < b.samplePosition; });

    // blockSizes must not be empty. prepareToPlay is told the largest size, so no later block
    // exceeds it.
    const int maxBlock = *std::max_element (settings.blockSizes.begin(), settings.blockSizes.end());
    FixedTempoPlayHead playHead (settings.bpm);
    plugin.setPlayHead (&playHead);
    if (settings.prepare)
        plugin.prepareToPlay (settings.sampleRate, maxBlock);

    // The working buffer needs the wider of the input and output channel counts, while the result
    // keeps only the outputs.
    const int numChannels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    Rendered result;
    result.audio.setSize (plugin.getTotalNumOutputChannels(), settings.totalSamples);
    result.audio.clear();

    juce::AudioBuffer<float> block (numChannels, maxBlock);
    juce::MidiBuffer midi;
    size_t nextEvent = 0;
    size_t blockIndex = 0;

    for (int start = 0; start < settings.totalSamples;)
    {
        const int wanted = settings.blockSizes[blockIndex++ % settings.blockSizes.size()];
        const int length = juce::jmin (wanted, settings.totalSamples - start);

        // Reallocation is avoided, so the shorter final block reuses the existing memory.
        block.setSize (numChannels, length, false, false, true);
        block.clear();
        midi.clear();
        // Each event goes to the block whose range covers it. With blocks of 64, an event at 70
        // lands in the second block at offset 6. A zero-length block takes only events at exactly
        // its start, and events at or past totalSamples are never delivered.
        while (nextEvent < events.size()
               && (events[nextEvent].samplePosition < start + length
                   || (length == 0 && events[nextEvent].samplePosition == start)))
        {
            midi.addEvent (events[nextEvent].message, events[nextEvent].samplePosition - start);
            ++nextEvent;
        }

        // The callback gets the block's first sample, after that block's MIDI is gathered and
        // before it is processed.
        if (settings.beforeBlock)
            settings.beforeBlock (start);
        plugin.processBlock (block, midi);
        playHead.samplePosition += length;

        for (int channel = 0; channel < result.audio.getNumChannels(); ++channel)
        {
            result.audio.copyFrom (channel, start, block, channel, 0, length);
            for (int i = 0; i < length; ++i)
            {
                const float sample = block.getSample (channel, i);
                // A non-finite sample clears allFinite and is left out of the peak.
                if (! std::isfinite (sample))
                    result.allFinite = false;
                else
                    result.peak = juce::jmax (result.peak, std::abs (sample));
            }
        }

        start += length;
    }

    plugin.setPlayHead (nullptr);
    return result;
}

int firstNonZeroSample (const juce::AudioBuffer<float>& audio, int startSample)
{
    for (int i = startSample; i < audio.getNumSamples(); ++i)
        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
            if (audio.getSample (channel, i) != 0.0f)
                return i;
    return -1;
}

double zeroCrossingFrequency (const juce::AudioBuffer<float>& audio, int channel, double sampleRate, int skipSamples)
{
    const float* data = audio.getReadPointer (channel);
    double first = -1.0, last = -1.0;
    int crossings = 0;

    // The loop starts at index 1 or later because each step looks back one sample, and only upward
    // crossings count.
    for (int i = juce::jmax (1, skipSamples); i < audio.getNumSamples(); ++i)
    {
        if (data[i - 1] < 0.0f && data[i] >= 0.0f)
        {
            // Interpolate the crossing between the two samples.
            const double t = (i - 1) + data[i - 1] / (double) (data[i - 1] - data[i]);
            // The first crossing only anchors the span, and each later one adds a period.
            // Crossings at 10 and 310 with three counted at 48000 Hz give 3 × 48000 / 300 = 480
            // Hz. Fewer than two crossings return 0.
            if (first < 0.0)
                first = t;
            else
                ++crossings;
            last = t;
        }
    }

    return crossings > 0 ? crossings * sampleRate / (last - first) : 0.0;
}
} // namespace kesmar_host
