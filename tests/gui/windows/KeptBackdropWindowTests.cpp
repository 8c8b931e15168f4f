// The editor over its kept image in a real window, where the mouse hovers over and drags its
// knobs, and where a value change repaints only what shows it.
#include "EditorTestSupport.h"
#include "KeptImages.h"
#include "PassRecordingWindow.h"

namespace
{
using Editor = std::unique_ptr<juce::AudioProcessorEditor>;

juce::Component& controlOf (juce::Component& editor, Param::Index index)
{
    auto* control = PanelControls::findControl (editor, parameterRows[(size_t) index].id);
    if (control == nullptr)
        throw std::logic_error ("no control");
    return *control;
}

void expectKeptEqualsLive (juce::Component& editor, const juce::String& pngName)
{
    for (const auto format : { juce::Image::ARGB, juce::Image::RGB })
    {
        const auto kept = KeptImages::painted (editor, format);
        EXPECT_GT (KeptImages::backdropBytes (editor), 0u);
        const auto d = GuiHarness::compare (kept, KeptImages::paintedLive (editor, format));
        EXPECT_EQ (d.pixels, 0) << "largest difference " << d.largest;
        GuiHarness::writePngIfAsked (kept, pngName);
    }
}
} // namespace

TEST (KeptBackdropWindow, AKnobUnderTheMouseOrDraggedIsDrawnAsAfresh)
{
    for (const auto& [width, height] : { std::pair { 810, 630 }, std::pair { 1620, 1260 } })
    {
        SCOPED_TRACE (juce::String (width) + " x " + juce::String (height));
        ProcessorInTemporaryHome instance;
        Editor editor (instance.processor.createEditorIfNeeded());
        editor->setSize (width, height);
        PassRecordingWindow window (*editor);
        GuiHarness::pumpMessages (300);

        // A main knob (its hover fill lies under every layer), a centre-zero one and a flat one.
        for (const auto index : { Param::vcfCutoff, Param::vco1Fine, Param::midiModDepth1 })
        {
            SCOPED_TRACE (parameterRows[(size_t) index].id);
            auto& knob = controlOf (*editor, index);
            const auto centre = editor->getLocalArea (&knob, knob.getLocalBounds()).getCentre();
            const auto valueBefore = plainValueOf (instance.processor, index);

            window.mouse ({}, centre);
            ASSERT_TRUE (knob.isMouseOverOrDragging());
            expectKeptEqualsLive (*editor,
                                  "kept-window-hover-" + juce::String (width) + "-" + parameterRows[(size_t) index].id);

            const juce::ModifierKeys button (juce::ModifierKeys::leftButtonModifier);
            window.mouse (button, centre);
            // Dragged down and out of the knob, still dragging.
            window.mouse (button, centre + juce::Point<int> (0, knob.getHeight()));
            ASSERT_TRUE (knob.isMouseOverOrDragging());
            ASSERT_FALSE (knob.isMouseOver());
            EXPECT_NE (plainValueOf (instance.processor, index), valueBefore);
            expectKeptEqualsLive (*editor,
                                  "kept-window-drag-" + juce::String (width) + "-" + parameterRows[(size_t) index].id);

            window.mouse ({}, centre + juce::Point<int> (0, knob.getHeight()));
            window.mouse ({}, { 1, 1 });
            ASSERT_FALSE (knob.isMouseOverOrDragging());
            expectKeptEqualsLive (*editor,
                                  "kept-window-after-" + juce::String (width) + "-" + parameterRows[(size_t) index].id);
        }
    }
}

TEST (KeptBackdropWindow, AKnobChangedByTheHostRepaintsTheKnobAlone)
{
    ProcessorInTemporaryHome instance;
    Editor editor (instance.processor.createEditorIfNeeded());
    editor->setSize (810, 630);
    PassRecordingWindow window (*editor);
    window.mouse ({}, { 1, 1 });
    // Nothing else changes once the selectors have lit and the window stopped repainting.
    ASSERT_TRUE (window.settle ([&] { return selectorsShowTheirSteps (instance.processor, *editor); }));

    for (const auto index : { Param::vcfCutoff, Param::env1Attack, Param::portamentoTime })
    {
        SCOPED_TRACE (parameterRows[(size_t) index].id);
        auto& knob = controlOf (*editor, index);
        const auto knobArea = window.getLocalArea (&knob, knob.getLocalBounds());

        // The X server may still expose the window where the windows of earlier tests were, late
        // on a loaded machine: a second change, once the window has settled again, tells such a
        // pass from the editor's own.
        juce::Rectangle<int> repainted;
        for (const auto value : { 0.77f, 0.33f })
        {
            window.passes.clear();
            setAsHost (instance.processor, index, parameterOf (instance.processor, index).convertFrom0to1 (value));
            ASSERT_TRUE (GuiHarness::pumpUntil ([&] { return ! window.passes.empty(); }));
            GuiHarness::pumpMessages (200);
            repainted = window.repaintedBounds();
            if (repainted == knobArea)
                break;
            ASSERT_TRUE (window.settle ([] { return true; }));
        }
        EXPECT_EQ (repainted, knobArea) << repainted.toString();
    }
}
