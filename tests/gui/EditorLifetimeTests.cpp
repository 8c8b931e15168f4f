// Editors opened, resized and closed while the audio thread renders and a host thread sets
// parameters; two editors of two instances. Built with the sanitizers, these find any control
// left pointing at a destroyed look and any timer or update that fires into a deleted panel.
#include "EditorTestSupport.h"

#include <atomic>

namespace
{
/** Renders blocks with notes on one thread and sets random parameters on another until stopped. */
class BusyHost
{
public:
    explicit BusyHost (KesmarAudioProcessor& p) : processor (p)
    {
        processor.setPlayConfigDetails (0, 2, 44100.0, 128);
        processor.prepareToPlay (44100.0, 128);
        audio = std::thread ([this] { renderUntilStopped(); });
        automation = std::thread ([this] { automateUntilStopped(); });
    }

    ~BusyHost()
    {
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
        juce::Random random (1234);
        auto& parameters = processor.getParameters();
        while (! stop)
        {
            parameters[random.nextInt (parameters.size())]->setValueNotifyingHost (random.nextFloat());
            juce::Thread::sleep (1);
        }
    }

    KesmarAudioProcessor& processor;
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio, automation;
};

TEST (EditorLifetime, HundredOpenResizeCloseCyclesWhileRenderingAndAutomating)
{
    ProcessorInTemporaryHome instance;
    BusyHost host (instance.processor);
    juce::Random random (99);

    for (int cycle = 0; cycle < 100; ++cycle)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance.processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        const auto width = 324 + random.nextInt (1200);
        editor->setSize (width, width * 7 / 9);
        // Let timers tick and updates arrive in some cycles and not in others.
        GuiHarness::pumpMessages (cycle % 3 == 0 ? 0 : random.nextInt (130));
        GuiHarness::snapshot (*editor);
        editor.reset();
        GuiHarness::pumpMessages (cycle % 2);
    }
    // Whatever was still queued for the editors arrives now, after they are gone.
    GuiHarness::pumpMessages (300);
    EXPECT_GT (host.blocksRendered(), 100);
    EXPECT_EQ (instance.processor.getActiveEditor(), nullptr);
}

TEST (EditorLifetime, TwoEditorsOfTwoInstancesInWindowsClosedInEitherOrder)
{
    KESMAR_REQUIRE_DISPLAY();
    for (const bool closeFirstOpenedFirst : { true, false })
    {
        ProcessorInTemporaryHome a, b;
        BusyHost hostA (a.processor), hostB (b.processor);
        std::unique_ptr<juce::AudioProcessorEditor> first (a.processor.createEditorIfNeeded());
        std::unique_ptr<juce::AudioProcessorEditor> second (b.processor.createEditorIfNeeded());
        first->addToDesktop (0);
        second->addToDesktop (0);
        first->setVisible (true);
        second->setVisible (true);
        second->setTopLeftPosition (100, 100);
        GuiHarness::pumpMessages (250);

        (closeFirstOpenedFirst ? first : second).reset();
        GuiHarness::pumpMessages (250);
        auto& remaining = closeFirstOpenedFirst ? second : first;
        remaining->setSize (972, 756);
        remaining->repaint();
        GuiHarness::pumpMessages (250);
        remaining.reset();
        GuiHarness::pumpMessages (100);
    }
}
} // namespace
