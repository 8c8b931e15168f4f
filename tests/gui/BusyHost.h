/*
 * Puts a processor under load from two threads at once: one renders 128-sample stereo blocks with
 * a note every 50 blocks, the other sets a random parameter about once a millisecond. The
 * constructor prepares the processor before starting either thread, and the destructor sets the
 * shared stop flag, joins both threads and only then releases resources. blocksRendered lets a
 * test confirm that audio kept flowing meanwhile.
 */
#pragma once

#include "KesmarAudioProcessor.h"

#include <atomic>
#include <thread>

/** Renders blocks with notes on one thread and sets random parameters on another until stopped. */
class BusyHost
{
public:
    explicit BusyHost (KesmarAudioProcessor& p) : processor (p)
    {
        /* Prepared before the threads start, so the first block already sees a configured
           processor. */
        processor.setPlayConfigDetails (0, 2, 44100.0, 128);
        processor.prepareToPlay (44100.0, 128);
        audio = std::thread ([this] { renderUntilStopped(); });
        automation = std::thread ([this] { automateUntilStopped(); });
    }

    ~BusyHost()
    {
        /* Both loops poll this flag, so both joins return after at most one more block or one more
           parameter change. */
        stop = true;
        audio.join();
        automation.join();
        processor.releaseResources();
    }

    int blocksRendered() const { return blocks.load(); }

private:
    void renderUntilStopped()
    {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;
        for (int block = 0; ! stop; ++block)
        {
            midi.clear();
            /* Note on every 50 blocks, stepping through notes 48..71, with all notes off 25 blocks
               later. */
            if (block % 50 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + block % 24, (juce::uint8) 100), 0);
            if (block % 50 == 25)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
            buffer.clear();
            processor.processBlock (buffer, midi);
            ++blocks;
        }
    }

    void automateUntilStopped()
    {
        /* A fixed seed makes the parameter sequence the same on every run. */
        juce::Random random (1234);
        auto& parameters = processor.getParameters();
        while (! stop)
        {
            /* nextInt gives an index in 0..size-1 and nextFloat a value in 0..1, the normalised
               range. */
            parameters[random.nextInt (parameters.size())]->setValueNotifyingHost (random.nextFloat());
            juce::Thread::sleep (1);
        }
    }

    KesmarAudioProcessor& processor;
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio, automation;
};
