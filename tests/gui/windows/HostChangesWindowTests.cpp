// A host's changes made on another thread while the editor shows in a real window: every control
// ends on the value the plug-in plays, and the pass that draws a change repaints that control only.
#include "EditorTestSupport.h"
#include "PassRecordingWindow.h"

#include <atomic>
#include <thread>

namespace
{
juce::Slider& knobOf (juce::Component& editor, Param::Index index)
{
    auto* knob = dynamic_cast<juce::Slider*> (PanelControls::findControl (editor, parameterRows[(size_t) index].id));
    jassert (knob != nullptr);
    return *knob;
}

struct OneKnobCase
{
    Param::Index knob;
    float plainValue;
};

// A knob alone, and knobs with a read-out over them, whose text changes with the value.
const OneKnobCase oneKnobCases[] {
    { Param::vcfCutoff, 0.8f },
    { Param::vco1Coarse, 0.9f },
    { Param::delayTime, 0.2f },
    { Param::lfoRate, 0.7f },
};

TEST (HostChangesInAWindow, AKnobsChangeIsDrawnInOnePassOverThatKnobAlone)
{
    ProcessorInTemporaryHome instance;
    auto& processor = instance.processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    PassRecordingWindow window (*editor);
    // The first passes draw the whole window, and the selectors light their buttons at their first tick.
    ASSERT_TRUE (window.settle ([&] { return selectorsShowTheirSteps (processor, *editor); }));

    for (const auto& c : oneKnobCases)
    {
        const auto id = parameterRows[(size_t) c.knob].id;
        auto& knob = knobOf (*editor, c.knob);
        auto* readout = PanelControls::findReadout (*editor, id);
        const auto textBefore = readout != nullptr ? readout->getText() : juce::String();
        const auto knobArea = window.getLocalArea (&knob, knob.getLocalBounds());
        window.passes.clear();

        setAsHostFromAnotherThread (processor, c.knob, c.plainValue);
        const auto expected = (double) plainValueOf (processor, c.knob);
        ASSERT_TRUE (GuiHarness::pumpUntil ([&] { return knob.getValue() == expected; })) << id;
        // Time for any later pass to come.
        GuiHarness::pumpMessages (150);

        if (readout != nullptr)
        {
            EXPECT_NE (readout->getText(), textBefore) << id;
        }
        ASSERT_EQ (window.passes.size(), 1u) << id;
        EXPECT_TRUE (knobArea.contains (window.passes.front()))
            << id << ": the pass covers " << window.passes.front().toString() << ", the knob " << knobArea.toString();
    }
}

TEST (HostChangesInAWindow, EverySliderEndsOnTheLastOfABurstOfChangesToAllParameters)
{
    for (const bool inAWindow : { true, false })
    {
        SCOPED_TRACE (inAWindow ? "in a window" : "not on the screen");
        ProcessorInTemporaryHome instance;
        auto& processor = instance.processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        std::unique_ptr<PassRecordingWindow> window;
        if (inAWindow)
            window = std::make_unique<PassRecordingWindow> (*editor);
        GuiHarness::pumpMessages (200);

        // Every parameter changes at every step, while the editor follows on this thread; the
        // last step leaves each parameter on a value of its own.
        constexpr int steps = 300;
        const auto normalisedAt = [] (int step, int index) { return (float) ((step * 7 + index * 13) % 101) / 100.0f; };
        std::atomic<bool> done { false };
        std::thread host (
            [&]
            {
                for (int step = 0; step < steps; ++step)
                {
                    for (int i = 0; i < Param::count; ++i)
                        parameterOf (processor, (Param::Index) i).setValueNotifyingHost (normalisedAt (step, i));
                    std::this_thread::sleep_for (std::chrono::microseconds (300));
                }
                done = true;
            });
        GuiHarness::pumpUntil ([&] { return done.load(); }, 20000);
        host.join();

        std::vector<std::pair<Param::Index, juce::Slider*>> sliders;
        for (int i = 0; i < Param::count; ++i)
            if (auto* slider =
                    dynamic_cast<juce::Slider*> (PanelControls::findControl (*editor, parameterRows[(size_t) i].id)))
                sliders.emplace_back ((Param::Index) i, slider);
        ASSERT_FALSE (sliders.empty());

        const auto allShown = [&]
        {
            for (auto [index, slider] : sliders)
                if (slider->getValue() != (double) plainValueOf (processor, index))
                    return false;
            return true;
        };
        GuiHarness::pumpUntil (allShown);
        for (auto [index, slider] : sliders)
            EXPECT_EQ (slider->getValue(), (double) plainValueOf (processor, index))
                << parameterRows[(size_t) index].id;
    }
}
} // namespace
