// The whole editor's bindings: every parameter has its control, which shows host changes as the
// plug-in plays them, and operating a control writes its own parameter and no other.
#include "EditorTestSupport.h"
#include "HostReports.h"

#include <StepRules.h>

namespace
{
/** Every parameter of the table: each has its control in the editor. */
std::vector<Param::Index> allParameters()
{
    // Indices are pushed in table order, so position i in this vector and in the per-parameter
    // vectors built from it lines up with Param::Index i, which later lookups such as
    // before[(size_t) index] rely on.
    std::vector<Param::Index> all;
    for (int i = 0; i < Param::count; ++i)
        all.push_back ((Param::Index) i);
    return all;
}

/** Values a host may write: both ends, the middle and between-step values. */
std::vector<float> hostValuesFor (Param::Index index)
{
    // Values are plain, scaled by the table's end; for an end of 4 the list is 4, 0, 1.2, 2, 3.7,
    // 2.84, 0, so consecutive writes always differ and each parameter is left at 0.
    const auto end = parameterRows[(size_t) index].end;
    return { end, 0.0f, 0.3f * end, 0.5f * end, end - 0.3f, 0.71f * end, 0.0f };
}

struct Bindings : ::testing::Test
{
    // Members initialise in declaration order: the temporary home and processor exist before the
    // editor is created, and the editor is destroyed before them.
    ProcessorInTemporaryHome instance;
    KesmarAudioProcessor& processor = instance.processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor { processor.createEditorIfNeeded() };

    juce::Component* controlOf (Param::Index index)
    {
        // A null result means the editor has no control carrying that parameter's id, which
        // EveryParameterHasItsControl treats as a failure.
        return PanelControls::findControl (*editor, parameterRows[(size_t) index].id);
    }

    /** What the control shows: a switch 0 or 1, a selector the lit step, a combo box the
        selected item index, a knob its value. */
    float shown (Param::Index index)
    {
        // Step buttons are checked first because a selector may also have a slider or button
        // registered under the same id; litStep gives -1 or -2 when no step or several are lit,
        // which never equals a real step.
        auto* control = controlOf (index);
        const auto buttons = PanelControls::findStepButtons (*editor, parameterRows[(size_t) index].id);
        if (! buttons.empty())
            return (float) litStep (buttons);
        if (auto* box = dynamic_cast<juce::ComboBox*> (control))
            return (float) box->getSelectedItemIndex();
        if (auto* button = dynamic_cast<juce::Button*> (control))
            return button->getToggleState() ? 1.0f : 0.0f;
        // A reference cast throws std::bad_cast when the control is none of the handled kinds.
        return (float) dynamic_cast<juce::Slider&> (*control).getValue();
    }

    float expectedShown (Param::Index index, float value)
    {
        const auto* control = controlOf (index);
        // Only a plain slider shows the raw value; selectors, boxes and switches are expected to
        // show the step the engine plays, e.g. transpose 2.5 shows 4.
        if (dynamic_cast<const juce::Slider*> (control) != nullptr
            && PanelControls::findStepButtons (*editor, parameterRows[(size_t) index].id).empty())
            return value;
        return (float) StepRules::stepOf (index, value);
    }

    /** Operates the control as a user would, to a state other than the current one. */
    void operate (Param::Index index)
    {
        auto* control = controlOf (index);
        // The box moves to the next item and wraps, so with 128 items index 127 goes to 0; sync
        // notification writes the parameter before this returns.
        if (auto* box = dynamic_cast<juce::ComboBox*> (control))
            box->setSelectedItemIndex ((box->getSelectedItemIndex() + 1) % box->getNumItems(),
                                       juce::sendNotificationSync);
        else if (auto* button = dynamic_cast<juce::Button*> (control))
        {
            // triggerClick posts its click as a message, so the queue is dispatched before the
            // parameter is read.
            button->triggerClick();
            GuiHarness::dispatchPendingMessages();
        }
        else if (auto* slider = dynamic_cast<juce::Slider*> (control); slider != nullptr && slider->isRotary())
        {
            // A knob turns by dragging: up to raise it, down to lower it.
            const auto towardsStart = slider->getValue() > 0.5 * (slider->getMinimum() + slider->getMaximum());
            // A knob above its midpoint is dragged 300 pixels down to lower it; at or below the
            // midpoint it is dragged up to raise it.
            Mouse::drag (*slider, Mouse::at (*slider, 0.5f, 0.5f), { 0.0f, towardsStart ? 300.0f : -300.0f });
        }
        else if (auto* slider = dynamic_cast<juce::Slider*> (control))
        {
            // The far end from the current value, along the slider's own direction.
            const auto towardsStart = slider->getValue() > 0.5 * (slider->getMinimum() + slider->getMaximum());
            const auto vertical = slider->isVertical();
            // Vertical sliders grow upwards, so the fraction flips: a horizontal slider above its
            // middle is clicked at 3% (left), a vertical one at 97% (bottom).
            const auto fraction = towardsStart != vertical ? 0.03f : 0.97f;
            Mouse::click (*slider,
                          vertical ? Mouse::at (*slider, 0.5f, fraction) : Mouse::at (*slider, fraction, 0.5f));
        }
    }
};

TEST_F (Bindings, EveryParameterHasItsControl)
{
    for (auto index : allParameters())
        EXPECT_NE (controlOf (index), nullptr) << parameterRows[(size_t) index].id;
}

TEST_F (Bindings, HostChangesFromAnotherThreadShowAsThePlugInPlaysThem)
{
    for (auto index : allParameters())
        for (auto value : hostValuesFor (index))
        {
            setAsHostFromAnotherThread (processor, index, value);
            // The expectation uses the value the parameter actually holds after conversion, not
            // the value requested.
            const auto expected = expectedShown (index, plainValueOf (processor, index));
            // The polling returns false if the control never shows the played step within the
            // harness's limit.
            EXPECT_TRUE (GuiHarness::pumpUntil ([&] { return shown (index) == expected; }))
                << parameterRows[(size_t) index].id << " at " << value << ": shows " << shown (index) << ", plays "
                << expected;
        }
}

/** A host state in which every parameter is at the other end of its range than in current,
    with a preset name of its own. */
juce::MemoryBlock hostStateAwayFrom (KesmarAudioProcessor& current, const juce::String& presetName)
{
    KesmarAudioProcessor source;
    for (auto index : allParameters())
        parameterOf (source, index)
            .setValueNotifyingHost (parameterOf (current, index).getValue() < 0.5f ? 1.0f : 0.0f);
    source.setPresetName (presetName);
    juce::MemoryBlock state;
    source.getStateInformation (state);
    return state;
}

TEST_F (Bindings, AHostRestoreShowsAsAFreshEditorWouldAndReachesTheHostAsNoEdit)
{
    // The second pass builds its state from the processor as the first pass left it, so every
    // value flips back.
    for (const bool fromAnotherThread : { false, true })
    {
        SCOPED_TRACE (fromAnotherThread ? "restored on another thread" : "restored on the message thread");
        // Waiting here keeps the before snapshot from catching selectors that have not yet lit.
        GuiHarness::pumpUntil ([&] { return selectorsShowTheirSteps (processor, *editor); });
        const juce::String name = fromAnotherThread ? "Restored elsewhere" : "Restored";
        const auto state = hostStateAwayFrom (processor, name);
        std::vector<float> before;
        for (auto index : allParameters())
            before.push_back (shown (index));

        HostReports reports;
        processor.addListener (&reports);
        const auto restore = [&] { processor.setStateInformation (state.getData(), (int) state.getSize()); };
        if (fromAnotherThread)
            std::thread (restore).join();
        else
            restore();
        // The selectors light at their timer's tick.
        GuiHarness::pumpMessages (300);
        processor.removeListener (&reports);
        // A restore must notify the host of neither value changes nor gestures.
        EXPECT_EQ (reports.changes.load(), 0);
        EXPECT_EQ (reports.gestures.load(), 0);

        std::vector<float> shownAfterRestore;
        for (auto index : allParameters())
            shownAfterRestore.push_back (shown (index));
        ASSERT_NE (presetNameLabelOf (*editor), nullptr);
        EXPECT_EQ (presetNameLabelOf (*editor)->getText(), name);

        // The old editor is deleted first, since createEditorIfNeeded hands back the active editor
        // while one exists.
        editor.reset();
        editor.reset (processor.createEditorIfNeeded());
        GuiHarness::pumpUntil ([&] { return selectorsShowTheirSteps (processor, *editor); });
        EXPECT_EQ (presetNameLabelOf (*editor)->getText(), name);
        for (auto index : allParameters())
        {
            const auto fresh = shown (index);
            // Comparing the fresh editor against the open one shows the open editor was not left
            // stale by the restore.
            EXPECT_NE (fresh, before[(size_t) index]) << parameterRows[(size_t) index].id << ": the state left it";
            EXPECT_EQ (shownAfterRestore[(size_t) index], fresh)
                << parameterRows[(size_t) index].id << ": the open editor shows " << shownAfterRestore[(size_t) index]
                << ", a fresh one " << fresh;
        }
    }
}

TEST_F (Bindings, AKnobTouchedAfterAHostRestoreMovesFromTheRestoredValue)
{
    // A drag of 3 pixels, in the open editor and in one opened after the restore.
    const auto dragAfterRestore = [&] (bool reopen)
    {
        // Both runs start from normalised 0.5, which hostStateAwayFrom maps to 0.
        parameterOf (processor, Param::vco1Coarse).setValueNotifyingHost (0.5f);
        GuiHarness::pumpMessages (50);
        const auto state = hostStateAwayFrom (processor, "Restored");
        std::thread ([&] { processor.setStateInformation (state.getData(), (int) state.getSize()); }).join();
        if (reopen)
        {
            editor.reset();
            editor.reset (processor.createEditorIfNeeded());
        }
        GuiHarness::pumpMessages (100);
        auto& knob = dynamic_cast<juce::Slider&> (*controlOf (Param::vco1Coarse));
        // A 3 pixel upward drag; if the open knob still held 0.5 it would move from there and the
        // two results would differ.
        Mouse::drag (knob, Mouse::at (knob, 0.5f, 0.5f), { 0.0f, -3.0f });
        return parameterOf (processor, Param::vco1Coarse).getValue();
    };

    const auto inTheOpenEditor = dragAfterRestore (false);
    const auto inAFreshEditor = dragAfterRestore (true);
    EXPECT_EQ (inTheOpenEditor, inAFreshEditor) << "from 0.5, restored to 0";
}

TEST_F (Bindings, OperatingAControlWritesItsOwnParameterOnly)
{
    // Initial updates settle before any snapshot is taken.
    GuiHarness::pumpMessages (150);
    for (auto index : allParameters())
    {
        std::vector<float> before;
        for (int i = 0; i < Param::count; ++i)
            before.push_back (plainValueOf (processor, (Param::Index) i));

        operate (index);

        for (int i = 0; i < Param::count; ++i)
        {
            const auto now = plainValueOf (processor, (Param::Index) i);
            // The operated parameter must change and every other must keep its exact plain value.
            if (i == index)
                EXPECT_NE (now, before[(size_t) i]) << parameterRows[(size_t) index].id << " did not change";
            else
                EXPECT_EQ (now, before[(size_t) i])
                    << "operating " << parameterRows[(size_t) index].id << " changed " << parameterRows[(size_t) i].id;
        }
    }
}

TEST_F (Bindings, TheControllerBoxesListEveryControllerNumber)
{
    setAsHost (processor, Param::cc1Number, 64.0f);
    GuiHarness::pumpMessages (20);
    for (auto index : { Param::cc1Number, Param::cc2Number })
    {
        auto& box = dynamic_cast<juce::ComboBox&> (*controlOf (index));
        // Controller numbers 0 to 127 give 128 items; ids are offset by one because a combo box id
        // of 0 means no item.
        ASSERT_EQ (box.getNumItems(), 128);
        for (int i = 0; i < 128; ++i)
        {
            EXPECT_EQ (box.getItemId (i), i + 1);
            EXPECT_EQ (box.getItemText (i), juce::String (i));
        }
    }
    // The box text shows the selected item, so cc1 set to 64 reads "64".
    EXPECT_EQ (dynamic_cast<juce::ComboBox&> (*controlOf (Param::cc1Number)).getText(), "64");
}
} // namespace
