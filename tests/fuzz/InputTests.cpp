// The checks of the fuzz targets in every build: over the seed corpus (current, legacy and
// cut states, preset documents, settings files) and over the inputs that fuzzing turned up.
#include "InputChecks.h"
#include "StateElement.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
struct InputTest : ::testing::Test
{
    ScopedTemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<KesmarAudioProcessor> processor = InputChecks::makePreparedProcessor();
    juce::File scratchFile = home.getFolder().getChildFile ("input.tvpreset");

    std::string check (const juce::String& kind, const std::string& bytes)
    {
        if (kind == "host_state")
            return InputChecks::hostBlock (*processor, bytes.data(), bytes.size());
        if (kind == "preset_file")
            return InputChecks::presetFile (*processor, scratchFile, bytes.data(), bytes.size());
        return InputChecks::settingsFile (bytes.data(), bytes.size());
    }
};

TEST_F (InputTest, EverySeedPassesItsChecks)
{
    const juce::File corpus (KESMAR_FUZZ_CORPUS);
    for (const auto* kind : { "host_state", "preset_file", "settings_file" })
    {
        const auto seeds = corpus.getChildFile (kind).findChildFiles (juce::File::findFiles, false);
        ASSERT_FALSE (seeds.isEmpty()) << "no seeds for " << kind;

        for (const auto& seed : seeds)
        {
            juce::MemoryBlock data;
            ASSERT_TRUE (seed.loadFileAsData (data));
            const std::string bytes (static_cast<const char*> (data.getData()), data.getSize());
            EXPECT_EQ (check (kind, bytes), "") << seed.getFileName();
        }
    }
}

/** The host block around a text: "VC2!", the length as 32-bit little-endian, the text, a 0 byte. */
std::string hostBlock (const std::string& text)
{
    std::string block = "VC2!";
    for (int shift = 0; shift < 32; shift += 8)
        block += (char) ((text.size() >> shift) & 0xff);
    return block + text + '\0';
}

TEST_F (InputTest, DeeplyNestedElementsDoNotOverflowTheStack)
{
    // Corrupt data may nest elements far deeper than any stack has room to walk, within the
    // size of text that is read at all.
    constexpr int depth = 140000;
    static_assert (depth * 7 + 100 < StateElement::maxStateBytes);
    std::string nested;
    for (int i = 0; i < depth; ++i)
        nested += "<a>";
    for (int i = 0; i < depth; ++i)
        nested += "</a>";

    const std::string state =
        "<KESMAR pluginVersion=\"1.5.51\" presetName=\"Deep\" vco1_coarse=\"0.25\">" + nested + "</KESMAR>";
    EXPECT_EQ (check ("host_state", hostBlock (state)), "");
    EXPECT_EQ (processor->getPresetName(), "Deep");
    EXPECT_EQ (check ("preset_file", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n" + state), "");
    EXPECT_EQ (check ("settings_file", "<KESMAR window_width=\"1000\" window_height=\"700\">" + nested + "</KESMAR>"),
               "");
}

TEST_F (InputTest, ExponentsTooLongForAnIntReadAsOutOfRange)
{
    // Read through an int, these exponents wrapped round: 0.1e-4511611938 to a tiny positive
    // exponent, 0.5e4294967297 to 0.5e1.
    const std::pair<const char*, double> numbers[] {
        { "0.1e-4511611938", 0.0 },
        { "0.5e4294967297", 0.0 },
        { "-0.5e-2147483649", 0.0 },
        { "0.25e0000000000000000000001", 2.5 },
        { "+0.5", 0.5 },
        { "+-0.5", 0.0 },
    };
    for (const auto& [text, value] : numbers)
        EXPECT_EQ (StateElement::readNumber (text), value) << text;

    // A restored state sets the parameter to the bottom of its range, not to wherever the
    // exponent wrapped to.
    const auto block = hostBlock ("<KESMAR pluginVersion=\"1.5.51\" vco1_coarse=\"0.10000000e-4511611938\""
                                  " vco1_fine=\"0.5e4294967297\"/>");
    EXPECT_EQ (check ("host_state", block), "");
    float coarse = -1.0f, fine = -1.0f;
    processor->getParameterValue (coarse, Param::vco1Coarse);
    processor->getParameterValue (fine, Param::vco1Fine);
    EXPECT_EQ (coarse, 0.0f);
    EXPECT_EQ (fine, 0.0f);
}
} // namespace
