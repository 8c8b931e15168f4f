// The editor keeps an opaque image of what no value changes and paints its controls over it: the
// bytes must be those of the editor painted afresh, in every state the still part can be in.
#include "EditorTestSupport.h"
#include "KeptImages.h"

#include <functional>

namespace
{
using Editor = std::unique_ptr<juce::AudioProcessorEditor>;
// The editor's two sizes, the second twice the first in each direction.
constexpr std::pair<int, int> sizes[] { { 810, 630 }, { 1620, 1260 } };

// Sets each parameter through the host path, from its index to a normalised value in 0 to 1.
void setEveryParameter (KesmarAudioProcessor& processor, const std::function<float (int index)>& normalised)
{
    for (int i = 0; i < Param::count; ++i)
        parameterOf (processor, (Param::Index) i).setValueNotifyingHost (normalised (i));
    // The controls follow on the message thread; the selectors light at their timer's tick.
    GuiHarness::pumpMessages (300);
}

/** True when the kept memory is that of one opaque image of the size: 3 bytes a pixel, rows
    padded by at most 3 bytes. */
bool holdsOneImageOf (size_t bytes, int width, int height)
{
    // For 810 x 630: 510300 pixels, so between 1530900 and 1532790 bytes.
    const auto pixels = (size_t) width * (size_t) height;
    return bytes >= 3 * pixels && bytes <= 3 * pixels + 3 * (size_t) height;
}

juce::Component& knobOf (juce::Component& editor, Param::Index index)
{
    // Throws, so a missing control fails the test instead of being dereferenced.
    auto* knob = PanelControls::findControl (editor, parameterRows[(size_t) index].id);
    if (knob == nullptr)
        throw std::logic_error ("no control");
    return *knob;
}
} // namespace

TEST (KeptBackdrop, TheEditorPaintedOverItsKeptImageEqualsItPaintedAfresh)
{
    struct Case
    {
        const char* state;
        std::function<void (KesmarAudioProcessor&, juce::Component& editor)> apply;
    };
    // The still part is checked at defaults, at both ends of every range, at spread values and
    // after a paint at the other size.
    const Case cases[] = {
        { "default values", [] (KesmarAudioProcessor&, juce::Component&) {} },
        { "every parameter at its lowest",
          [] (KesmarAudioProcessor& p, juce::Component&) { setEveryParameter (p, [] (int) { return 0.0f; }); } },
        { "every parameter at its highest (switches on)",
          [] (KesmarAudioProcessor& p, juce::Component&) { setEveryParameter (p, [] (int) { return 1.0f; }); } },
        { "values spread over the ranges", [] (KesmarAudioProcessor& p, juce::Component&)
          { setEveryParameter (p, [] (int i) { return std::fmod (0.37f * (float) i, 1.0f); }); } },
        { "painted at the other size before",
          [] (KesmarAudioProcessor&, juce::Component& editor)
          {
              // Swaps to the other size, paints once so that an image of the wrong size was kept,
              // and then restores the size before the checks.
              const auto w = editor.getWidth(), h = editor.getHeight();
              editor.setSize (w == 810 ? 1620 : 810, h == 630 ? 1260 : 630);
              KeptImages::painted (editor, juce::Image::ARGB);
              editor.setSize (w, h);
          } },
    };

    for (const auto& [width, height] : sizes)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (width) + " x " + juce::String (height) + ", " + c.state);
            // A fresh processor and editor for each case, so no kept image survives from the last
            // one.
            ProcessorInTemporaryHome instance;
            Editor editor (instance.processor.createEditorIfNeeded());
            editor->setSize (width, height);
            GuiHarness::pumpMessages (300); // the selectors light at their timer's first tick
            c.apply (instance.processor, *editor);

            // Each format is checked; the ARGB paint comes first, so the RGB one may draw over an
            // image already kept.
            for (const auto format : { juce::Image::ARGB, juce::Image::RGB })
            {
                const auto first = KeptImages::painted (*editor, format); // makes the kept image
                // Whatever the format painted into, exactly one opaque image of the editor's size
                // is kept.
                ASSERT_TRUE (holdsOneImageOf (KeptImages::backdropBytes (*editor), width, height));
                const auto again = KeptImages::painted (*editor, format);
                const auto live = KeptImages::paintedLive (*editor, format);
                GuiHarness::writePngIfAsked (again, "kept-backdrop-" + juce::String (width) + "-"
                                                        + juce::String (c.state).replaceCharacter (' ', '-'));

                // Both the paint that made the kept image and the one that reused it must equal
                // the live paint, with no pixel differing.
                for (const auto* kept : { &first, &again })
                {
                    const auto d = GuiHarness::compare (*kept, live);
                    EXPECT_EQ (d.pixels, 0) << "largest difference " << d.largest;
                }
            }
        }
}

TEST (KeptBackdrop, AKnobChangeRepaintedOverTheKeptImageEqualsTheEditorPaintedAfresh)
{
    for (const auto& [width, height] : sizes)
    {
        SCOPED_TRACE (juce::String (width) + " x " + juce::String (height));
        ProcessorInTemporaryHome instance;
        Editor editor (instance.processor.createEditorIfNeeded());
        editor->setSize (width, height);
        GuiHarness::pumpMessages (300);
        // Stands for a window's backing image, which keeps its pixels between repaints.
        auto window = KeptImages::painted (*editor, juce::Image::ARGB);
        const auto before = window.createCopy();

        for (const auto index : { Param::vcfCutoff, Param::vco1Coarse, Param::portamentoTime, Param::midiModDepth1 })
        {
            // 0.93 of each range, converted to the parameter's own value before the host sets it.
            setAsHost (instance.processor, index, parameterOf (instance.processor, index).convertFrom0to1 (0.93f));
            GuiHarness::pumpMessages (100);
            auto& knob = knobOf (*editor, index);
            // What a window repaints for the knob: its bounds, over what it showed.
            KeptImages::paintInto (window, *editor, editor->getLocalArea (&knob, knob.getLocalBounds()));
        }

        // Makes sure the knobs really moved; otherwise matching the live paint would prove
        // nothing.
        EXPECT_NE (GuiHarness::compare (window, before).pixels, 0) << "the knobs show no change";
        const auto d = GuiHarness::compare (window, KeptImages::paintedLive (*editor, juce::Image::ARGB));
        EXPECT_EQ (d.pixels, 0) << "largest difference " << d.largest;
    }
}

TEST (KeptBackdrop, AResizeDropsTheKeptImageAndTheNextPaintMakesOneOfTheNewSize)
{
    ProcessorInTemporaryHome instance;
    Editor editor (instance.processor.createEditorIfNeeded());
    editor->setSize (810, 630);
    // Nothing is kept before the first paint.
    EXPECT_EQ (KeptImages::backdropBytes (*editor), 0u);
    KeptImages::painted (*editor, juce::Image::ARGB);
    EXPECT_TRUE (holdsOneImageOf (KeptImages::backdropBytes (*editor), 810, 630));

    editor->setSize (1620, 1260);
    EXPECT_EQ (KeptImages::backdropBytes (*editor), 0u);
    KeptImages::painted (*editor, juce::Image::ARGB);
    EXPECT_TRUE (holdsOneImageOf (KeptImages::backdropBytes (*editor), 1620, 1260));

    // A context that scales pixels draws afresh and keeps nothing.
    editor->setSize (810, 630);
    // The 810 x 630 editor, drawn twice as large into a 1620 x 1260 image.
    GuiHarness::draw (1620, 1260,
                      [&] (juce::Graphics& g)
                      {
                          g.addTransform (juce::AffineTransform::scale (2.0f));
                          editor->paintEntireComponent (g, true);
                      });
    EXPECT_EQ (KeptImages::backdropBytes (*editor), 0u);
}
