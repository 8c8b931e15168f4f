// The button selectors in the open editor: note priority, transpose and the sub-oscillator
// pair. Display-only buttons under a hidden snapping slider, kept in step by a 100 ms timer.
#include "EditorTestSupport.h"

#include <StepRules.h>

namespace
{
constexpr int selectorPeriodMs = 100;

/** Counts the ticks of a timer of the selectors' period from its start. The framework calls
    every timer from one timer thread in the order they fall due, however late a loaded machine
    runs that thread, so these ticks measure periods as the selectors' own timers live them. */
class PeriodTicks : private juce::Timer
{
public:
    PeriodTicks() { startTimer (selectorPeriodMs); }
    ~PeriodTicks() override { stopTimer(); }

    int count = 0;

private:
    void timerCallback() override { ++count; }
};

const Param::Index selectors[] { Param::notePriority, Param::transpose, Param::subWaveform };

struct Selectors : ::testing::Test
{
    ProcessorInTemporaryHome instance;
    KesmarAudioProcessor& processor = instance.processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor { processor.createEditorIfNeeded() };

    std::vector<juce::Button*> buttonsOf (Param::Index index)
    {
        return PanelControls::findStepButtons (*editor, parameterRows[(size_t) index].id);
    }

    juce::Slider& sliderOf (Param::Index index)
    {
        auto* slider =
            dynamic_cast<juce::Slider*> (PanelControls::findControl (*editor, parameterRows[(size_t) index].id));
        EXPECT_NE (slider, nullptr);
        return *slider;
    }

    /** True once the hidden slider, which the selector's timer reads, holds the step. */
    bool sliderHolds (Param::Index index, int step)
    {
        return GuiHarness::pumpUntil (
            [&] { return StepRules::stepOf (index, (float) sliderOf (index).getValue()) == step; });
    }

    /** Periods of the selectors' timer (ticks of a timer of that period) from the moment the hidden
        slider holds the step until the selector lights it; -1 when either never happens. A
        selector that lights at its next tick takes 0 or 1: its tick falls due within one period. */
    int periodsUntilLit (Param::Index index, int step)
    {
        if (! sliderHolds (index, step))
            return -1;
        const PeriodTicks ticks;
        if (! GuiHarness::pumpUntil ([&] { return litStep (buttonsOf (index)) == step; }))
            return -1;
        return ticks.count;
    }
};

TEST_F (Selectors, NothingIsLitBeforeTheFirstTickAndExactlyOneAfterIt)
{
    for (auto index : selectors)
    {
        const auto buttons = buttonsOf (index);
        ASSERT_GE (buttons.size(), 2u);
        EXPECT_EQ (litStep (buttons), -1) << parameterRows[(size_t) index].id;
    }

    for (auto index : selectors)
    {
        const auto expected = StepRules::stepOf (index, plainValueOf (processor, index));
        const auto periods = periodsUntilLit (index, expected);
        EXPECT_GE (periods, 0) << parameterRows[(size_t) index].id;
        EXPECT_LE (periods, 1) << parameterRows[(size_t) index].id;
    }

    // The defaults: latest, 0 (no transposition), the square.
    EXPECT_EQ (litStep (buttonsOf (Param::notePriority)), 0);
    EXPECT_EQ (litStep (buttonsOf (Param::transpose)), 2);
    EXPECT_EQ (buttonsOf (Param::subWaveform)[1]->getButtonText(), "SQU");
    EXPECT_EQ (litStep (buttonsOf (Param::subWaveform)), 1);
}

struct HostCase
{
    Param::Index index;
    float value;
    int lit;
};

TEST_F (Selectors, AHostChangeOnAnotherThreadShowsWithinOneTimerPeriod)
{
    const HostCase cases[] {
        { Param::notePriority, 2.0f, 2 }, { Param::notePriority, 1.0f, 1 }, { Param::notePriority, 1.7f, 0 },
        { Param::transpose, 4.0f, 4 },    { Param::transpose, 0.0f, 0 },    { Param::transpose, 2.5f, 4 },
        { Param::transpose, 3.0f, 3 },    { Param::subWaveform, 0.0f, 0 },  { Param::subWaveform, 1.0f, 1 },
        { Param::subWaveform, 0.3f, 0 },
    };
    for (auto index : selectors)
        ASSERT_GE (periodsUntilLit (index, StepRules::stepOf (index, plainValueOf (processor, index))), 0);

    for (const auto& c : cases)
    {
        setAsHostFromAnotherThread (processor, c.index, c.value);
        const auto periods = periodsUntilLit (c.index, c.lit);
        EXPECT_GE (periods, 0) << parameterRows[(size_t) c.index].id << " " << c.value;
        EXPECT_LE (periods, 1) << parameterRows[(size_t) c.index].id << " " << c.value;
    }
}

struct ClickCase
{
    Param::Index index;
    float x, y; // fractions of the hidden slider's size
    float expected;
};

TEST_F (Selectors, AClickOnTheRowSetsTheParameterByTheSnappingRule)
{
    const ClickCase cases[] {
        { Param::notePriority, 0.05f, 0.5f, 0.0f }, { Param::notePriority, 0.30f, 0.5f, 0.0f },
        { Param::notePriority, 0.45f, 0.5f, 1.0f }, { Param::notePriority, 0.60f, 0.5f, 1.0f },
        { Param::notePriority, 0.75f, 0.5f, 2.0f }, { Param::notePriority, 0.97f, 0.5f, 2.0f },
        { Param::transpose, 0.03f, 0.6f, 0.0f },    { Param::transpose, 0.30f, 0.6f, 1.0f },
        { Param::transpose, 0.50f, 0.6f, 2.0f },    { Param::transpose, 0.70f, 0.6f, 3.0f },
        { Param::transpose, 0.97f, 0.6f, 4.0f },    { Param::transpose, 0.30f, 0.1f, 1.0f }, // on the caption
        { Param::subWaveform, 0.5f, 0.2f, 1.0f },   { Param::subWaveform, 0.5f, 0.8f, 0.0f },
    };
    for (const auto& c : cases)
    {
        auto& slider = sliderOf (c.index);
        // Set another step first, so that every click has something to change.
        const auto other = c.expected == 0.0f ? 1.0f : 0.0f;
        setAsHost (processor, c.index, other);
        ASSERT_TRUE (sliderHolds (c.index, StepRules::stepOf (c.index, other)));
        Mouse::click (slider, Mouse::at (slider, c.x, c.y));
        EXPECT_EQ (plainValueOf (processor, c.index), c.expected)
            << parameterRows[(size_t) c.index].id << " at " << c.x << ", " << c.y;
        const auto periods = periodsUntilLit (c.index, StepRules::stepOf (c.index, c.expected));
        EXPECT_GE (periods, 0);
        EXPECT_LE (periods, 1);
    }
}

TEST_F (Selectors, TheButtonsNeverTakeTheClickTheHiddenSliderDoes)
{
    for (auto index : selectors)
        for (auto* button : buttonsOf (index))
        {
            auto* panel = button->getParentComponent();
            const auto centre = button->getBounds().getCentre();
            EXPECT_EQ (panel->getComponentAt (centre), &sliderOf (index)) << button->getButtonText();
        }
}

TEST_F (Selectors, DoubleClickReturnsTheDefaultAndAltClickDoesNot)
{
    for (auto index : selectors)
    {
        auto& slider = sliderOf (index);
        const auto id = parameterRows[(size_t) index].id;
        const auto defaultValue = parameterRows[(size_t) index].defaultValue;
        const auto farEnd =
            index == Param::subWaveform ? Mouse::at (slider, 0.5f, 0.95f) : Mouse::at (slider, 0.97f, 0.5f);
        const auto farValue = index == Param::subWaveform ? 0.0f : parameterRows[(size_t) index].end;
        ASSERT_NE (farValue, defaultValue) << id;

        setAsHost (processor, index, farValue);
        ASSERT_TRUE (sliderHolds (index, StepRules::stepOf (index, farValue))) << id;
        Mouse::click (slider, farEnd, juce::ModifierKeys::altModifier);
        EXPECT_EQ (plainValueOf (processor, index), farValue) << id;

        Mouse::doubleClick (slider, farEnd);
        EXPECT_EQ (plainValueOf (processor, index), defaultValue) << id;
    }
}
} // namespace
