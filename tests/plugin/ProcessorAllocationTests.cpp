#include "KesmarAudioProcessor.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

TEST (KesmarAudioProcessor, RenderingWithAutomationAndMidiNeverTouchesTheHeap)
{
    ASSERT_TRUE (AllocationCounter::seesHeapCalls());

    juce::ScopedJuceInitialiser_GUI juce;
    KesmarAudioProcessor processor;
    constexpr int largestBlock = 2048;
    processor.setPlayConfigDetails (0, 2, 48000.0, largestBlock);
    processor.prepareToPlay (48000.0, largestBlock);

    // The host's side, made before counting: the buffer, and a cycle of MIDI patterns (notes,
    // a legato note, releases, bends, controllers, aftertouch) copied into a reserved buffer.
    // The events lie at the block's start and inside it, where they split the rendering.
    // Sized by setSize, whose reckoning of the memory later sizes reuse (the constructor's is
    // smaller, so growing back to it would allocate).
    juce::AudioBuffer<float> buffer;
    buffer.setSize (2, largestBlock);
    std::vector<juce::MidiBuffer> patterns (12);
    for (int p = 0; p < (int) patterns.size(); ++p)
    {
        auto& midi = patterns[(size_t) p];
        const int note = 36 + 7 * p % 48;
        const auto at = [p] (int k) { return p % 4 == 0 ? 0 : (p * 53 + k * 29) % 160; };
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) (20 + 9 * p)), at (0));
        if (p % 3 == 1)
            midi.addEvent (juce::MidiMessage::noteOn (1, note + 5, (juce::uint8) 90), at (1));
        midi.addEvent (juce::MidiMessage::pitchWheel (1, (p * 1400) % 16384), at (2));
        midi.addEvent (juce::MidiMessage::controllerEvent (1, p % 3, (p * 23) % 128), at (3));
        midi.addEvent (juce::MidiMessage::aftertouchChange (1, note, (p * 31) % 128), at (4));
        if (p % 2 == 1)
            midi.addEvent (juce::MidiMessage::noteOff (1, note), at (5));
        if (p % 3 == 2)
            midi.addEvent (juce::MidiMessage::noteOff (1, note - 2), at (6));
    }
    juce::MidiBuffer midi;
    midi.ensureSize (4096);

    // Every parameter, one per block, through its normalised ends, a middle value and its
    // default; the sub waveform, note priority and delay switch among them. Block sizes up to
    // the prepared largest, 0 included.
    const auto& parameters = processor.getParameters();
    const int sizes[] { 1, 32, 64, 100, 511, 512, 513, 1024, largestBlock, 0 };
    const int numBlocks = 4 * parameters.size() * (int) std::size (sizes);

    AllocationCounter counter;
    for (int block = 0; block < numBlocks; ++block)
    {
        auto* parameter = parameters[block % parameters.size()];
        const float values[] { 1.0f, 0.0f, 0.37f, parameter->getDefaultValue() };
        parameter->setValueNotifyingHost (values[(block / parameters.size()) % 4]);

        midi.clear();
        midi.addEvents (patterns[(size_t) block % patterns.size()], 0, -1, 0);

        const int size = sizes[(size_t) block % std::size (sizes)];
        buffer.setSize (2, size, false, false, true);
        processor.processBlock (buffer, midi);
    }
    EXPECT_EQ (counter.count(), 0);
}
