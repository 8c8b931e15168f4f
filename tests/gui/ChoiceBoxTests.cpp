// The choice boxes of the modulation slots and the bend range: their items, the item a host
// value shows (the one the plug-in plays) and the value a picked item writes.
#include "EditorTestSupport.h"

#include <stdexcept>

namespace
{
// Fixture for each test: a processor in a temporary home and the editor it creates. The editor is
// declared last, so it is destroyed before the processor it shows.
struct Boxes : ::testing::Test
{
    ProcessorInTemporaryHome instance;
    KesmarAudioProcessor& processor = instance.processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor { processor.createEditorIfNeeded() };

    // Finds the control whose id is the parameter's row id. It throws when there is none or it is
    // not a ComboBox, so the test fails with that id named instead of dereferencing null.
    juce::ComboBox& boxOf (Param::Index index)
    {
        auto* box =
            dynamic_cast<juce::ComboBox*> (PanelControls::findControl (*editor, parameterRows[(size_t) index].id));
        if (box == nullptr)
            throw std::runtime_error (std::string ("no combo box for ") + parameterRows[(size_t) index].id);
        return *box;
    }
};

// Expected item texts in item order: the text at index i belongs to the item with id i + 1.
const juce::StringArray sources { "----", "VELO", "MW", "AT", "CC1", "CC2" };
const juce::StringArray targets { "----", "VCO1", "VCO2", "VCF", "VCA", "PAN", "DLT" };
const juce::StringArray bendRanges { "+/- 1st", "+/- 2st", "+/- 3st", "+/- 4st",  "+/- 5st",  "+/- 6st",
                                     "+/- 7st", "+/- 8st", "+/- 9st", "+/- 10st", "+/- 11st", "+/- 12st" };

TEST_F (Boxes, ListTheirItemsWithIdsFromOne)
{
    // Both sources share one list and both targets share another, so a box wired to the wrong list
    // fails on its count or on a text.
    const std::pair<Param::Index, const juce::StringArray*> lists[] {
        { Param::midiModSource1, &sources }, { Param::midiModSource2, &sources }, { Param::midiModTarget1, &targets },
        { Param::midiModTarget2, &targets }, { Param::bendRange, &bendRanges },
    };
    for (const auto& [index, texts] : lists)
    {
        auto& box = boxOf (index);
        ASSERT_EQ (box.getNumItems(), texts->size()) << parameterRows[(size_t) index].id;
        for (int i = 0; i < texts->size(); ++i)
        {
            // Ids start at 1 because a JUCE ComboBox uses id 0 to mean nothing is selected.
            EXPECT_EQ (box.getItemId (i), i + 1);
            EXPECT_EQ (box.getItemText (i), (*texts)[i]) << parameterRows[(size_t) index].id;
        }
    }
}

// One host value and the item text the box must show once that value arrives.
struct TextCase
{
    Param::Index index;
    float hostValue;
    const char* shown;
};

// The engine truncates sources and targets, so 3.5 plays the filter (a rounding box would show
// "VCA"); it plays the bend range as it is, so the nearest whole range is shown.
const TextCase textCases[] {
    { Param::midiModTarget1, 3.5f, "VCF" },  { Param::midiModTarget2, 6.0f, "DLT" },
    { Param::midiModSource1, 2.5f, "MW" },   { Param::midiModSource2, 4.9f, "CC1" },
    { Param::bendRange, 4.4f, "+/- 5st" },   { Param::bendRange, 4.6f, "+/- 6st" },
    { Param::bendRange, 11.0f, "+/- 12st" }, { Param::bendRange, 0.0f, "+/- 1st" },
};

TEST_F (Boxes, ShowTheItemThatPlaysForAHostValue)
{
    for (const auto& c : textCases)
    {
        // The value is set from another thread, so the box updates later. pumpUntil runs the
        // message loop until the text matches, and its result is false if it never does. For
        // example, target 3.5 truncates to 3, which is "VCF" in targets. Bend range 4.4 rounds to
        // 4, which is "+/- 5st".
        setAsHostFromAnotherThread (processor, c.index, c.hostValue);
        EXPECT_TRUE (GuiHarness::pumpUntil ([&] { return boxOf (c.index).getText() == c.shown; }))
            << parameterRows[(size_t) c.index].id << " at " << c.hostValue << " shows " << boxOf (c.index).getText();
    }
}

TEST_F (Boxes, APickedItemWritesItsIdLessOne)
{
    // Each entry is a box, an item text to pick and the plain value expected afterwards. "CC2"
    // sits at index 5 of sources (id 6), so it writes 5.
    const std::tuple<Param::Index, const char*, float> picks[] {
        { Param::midiModSource1, "CC2", 5.0f },  { Param::midiModTarget2, "DLT", 6.0f },
        { Param::midiModTarget2, "----", 0.0f }, { Param::bendRange, "+/- 1st", 0.0f },
        { Param::bendRange, "+/- 12st", 11.0f },
    };
    for (const auto& [index, text, written] : picks)
    {
        auto& box = boxOf (index);
        // The item is picked by its text. If no text matches, nothing is selected and the check
        // below sees the old value. The synchronous notification makes the parameter change before
        // the check runs.
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText (i) == text)
                box.setSelectedItemIndex (i, juce::sendNotificationSync);
        EXPECT_EQ (plainValueOf (processor, index), written) << parameterRows[(size_t) index].id << " " << text;
    }
}
} // namespace
