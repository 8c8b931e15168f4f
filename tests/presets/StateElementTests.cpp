// The state element, its host block and its document form, as pure functions of their inputs.
#include "MessagePump.h"
#include "NotRegularFiles.h"
#include "TemporaryHome.h"
#include "StateElement.h"
#include "StateFixtures.h"
#include "WorkTime.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

namespace
{
using StateFixtures::bytesOf;
using StateFixtures::hostBlock;

TEST (StateElement, FormatsValuesAsTheFloatWidenedToDoubleWithUpToTwentyDigits)
{
    const std::pair<float, const char*> cases[] {
        { 0.5f, "0.5" },
        { 1.0f, "1" },
        { 0.0f, "0" },
        { 0.91f, "0.91000002622604370117" },
        { 0.3f, "0.30000001192092895508" },
        { 0.25f, "0.25" },
        { 0.9f, "0.89999997615814208984" },
    };

    for (const auto& [value, text] : cases)
        EXPECT_EQ (StateElement::formatValue (value), text) << value;
}

// Only the leading number counts: "1.5.51" gives 1.5, and leading blanks are skipped. "0x10" gives
// 0, so hex is not read. A NaN, an infinity, or an overflow such as 1e999 gives 0 rather than a
// non-finite value.
TEST (StateElement, ReadsTheLeadingNumberAndNonFiniteOrNonNumericTextAsZero)
{
    const std::pair<const char*, double> cases[] {
        { "0.5", 0.5 },      { "1.5.51", 1.5 }, { "  0.25abc", 0.25 }, { "1e-3", 0.001 },
        { "-0.5", -0.5 },    { "", 0.0 },       { "abc", 0.0 },        { "nan", 0.0 },
        { "NaN", 0.0 },      { "-nan", 0.0 },   { "inf", 0.0 },        { "-inf", 0.0 },
        { "Infinity", 0.0 }, { "1e999", 0.0 },  { "-1e999", 0.0 },     { "0x10", 0.0 },
    };

    for (const auto& [text, value] : cases)
        EXPECT_EQ (StateElement::readNumber (text), value) << text;
}

TEST (StateElement, WritesVersionNameAndOneAttributePerIdInOrder)
{
    const juce::StringArray ids { "vco1_coarse", "out_vol", "bendrange" };
    // The attribute order is pluginVersion, then presetName, then one attribute per id in the
    // array's order, each value formatted by formatValue.
    const auto element = StateElement::create ("1.5.51", { "Preset", { 0.5f, 0.91f, 1.0f } }, ids);

    EXPECT_EQ (element->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<KESMAR pluginVersion=\"1.5.51\" presetName=\"Preset\" vco1_coarse=\"0.5\" "
               "out_vol=\"0.91000002622604370117\" bendrange=\"1\"/>");
}

TEST (StateElement, HostBlockIsMagicLengthOneLineWithoutDeclarationAndZeroByte)
{
    const juce::StringArray ids { "a", "b" };
    // Starts with 26 bytes of old content. writeHostBlock must replace the block's contents, not
    // append to them.
    juce::MemoryBlock block ("stale content that must go", 26);
    StateElement::writeHostBlock (*StateElement::create ("1.5.51", { "x", { 0.0f, 0.3f } }, ids), block);

    EXPECT_EQ (bytesOf (block),
               hostBlock ("<KESMAR pluginVersion=\"1.5.51\" presetName=\"x\" a=\"0\" b=\"0.30000001192092895508\"/>"));
}

TEST (StateElement, AwkwardPresetNamesAreEscapedInTheBlockAndSurviveTheRoundTrip)
{
    // Holds double quotes, an ampersand, angle brackets, apostrophes, a tab, a newline and
    // non-ASCII characters.
    const juce::String name = juce::CharPointer_UTF8 ("Say \"hi\" & <bye> 'ok'\tx\ny \xc3\xa9 \xf0\x9f\x8e\xb9");
    const juce::StringArray ids { "a" };
    juce::MemoryBlock block;
    StateElement::writeHostBlock (*StateElement::create ("1.5.51", { name, { 1.0f } }, ids), block);

    // Quotes, ampersands, angle brackets, control and non-ASCII characters become references.
    EXPECT_EQ (bytesOf (block), hostBlock ("<KESMAR pluginVersion=\"1.5.51\" presetName=\"Say &quot;hi&quot; &amp; "
                                           "&lt;bye&gt; 'ok'&#9;x&#10;y &#233; &#127929;\" a=\"1\"/>"));

    const auto element = StateElement::parseHostBlock (block.getData(), (int) block.getSize());
    // The default 0.5 is ignored, because the block stores a for this id.
    const auto contents = StateElement::read (element.get(), ids, { 0.5f });
    ASSERT_TRUE (contents.has_value());
    // After escaping and parsing back, the name comes back character for character, including the
    // tab and newline.
    EXPECT_EQ (contents->presetName, name);
    EXPECT_EQ (contents->values, std::vector<float> { 1.0f });
}

TEST (StateElement, RejectsBlocksThatAreShortForeignEmptyOrNotXml)
{
    const std::string element = "<KESMAR pluginVersion=\"1.5.51\" presetName=\"x\"/>";
    const std::string good = hostBlock (element);
    // Writes the length into bytes 4 to 7, lowest byte first, leaving the magic and the text as
    // they are.
    auto withLength = [&] (juce::uint32 length)
    {
        auto block = good;
        for (int i = 0; i < 4; ++i)
            block[(size_t) (4 + i)] = (char) ((length >> (8 * i)) & 0xff);
        return block;
    };

    // "Exactly 8 bytes" is a header with no text. A length of all ones is negative when read as
    // signed. The cut case claims the whole element, but the data ends after 30 bytes, so the tag
    // is never closed.
    const std::pair<const char*, std::string> rejected[] {
        { "empty", "" },
        { "exactly 8 bytes", good.substr (0, 8) },
        { "other magic", "VC1!" + good.substr (4) },
        { "lower-case magic", "vc2!" + good.substr (4) },
        { "length 0", withLength (0) },
        { "negative length", withLength (0xffffffffu) },
        { "text not XML", hostBlock ("this is not xml") },
        { "unclosed element", hostBlock ("<KESMAR presetName=\"x\"") },
        { "text cut by the end of the data", withLength ((juce::uint32) element.size()).substr (0, 30) },
        { "text cut by a 0 byte", hostBlock (std::string ("<KESMAR presetName=\"x\0\"/>", 25)) },
        { "only blanks", hostBlock ("   ") },
    };

    for (const auto& [label, bytes] : rejected)
        EXPECT_EQ (StateElement::parseHostBlock (bytes.data(), (int) bytes.size()), nullptr) << label;

    // A null pointer is refused, even with a non-zero size.
    EXPECT_EQ (StateElement::parseHostBlock (nullptr, 100), nullptr);
}

TEST (StateElement, AcceptsALengthBeyondTheDataAndADeclaration)
{
    // The text is read up to the length field or the end of the data, whichever comes first.
    auto longer = hostBlock ("<KESMAR presetName=\"x\"/>");
    // Byte 4 is the lowest byte of the length, so the field now claims more bytes than the 24-byte
    // text holds. The text is read to the end of the data.
    longer[4] = (char) 0x7f;
    // A declaration and a blank before the element are accepted.
    const std::string declared = hostBlock ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <KESMAR presetName=\"y\"/>");

    for (const auto& bytes : { longer, declared })
    {
        const auto element = StateElement::parseHostBlock (bytes.data(), (int) bytes.size());
        ASSERT_NE (element, nullptr) << bytes;
        EXPECT_TRUE (element->hasTagName ("KESMAR"));
    }
}

struct ReadCase
{
    const char* label;
    const char* xml;
    std::vector<float> expected;
};

// A few rows of the table, among them renamed ones, the inverted sub-oscillator waveform and
// the delay sync that legacy states always run in.
const juce::StringArray someIds {
    "vco1_coarse", "vco1_modDep", "subosc_waveform", "lfo_rate", "delay_sync", "delay_pan"
};
// One default per id in someIds, in the same order.
const std::vector<float> someDefaults { 0.5f, 0.5f, 1.0f, 0.3f, 0.0f, 0.5f };

// In the current format, a missing attribute reads as 0, not as the default. Clamping trace: "2"
// gives 1, "-0.5" gives 0, " 0.5xyz" gives 0.5, "1.0000001" gives 1, and "1e-3" gives 0.001. The
// lower-case tag case shows that the tag is matched without regard to case.
TEST (StateElement, ReadsCurrentStatesWithMissingAndMalformedValues)
{
    const ReadCase cases[] {
        { "all present",
          R"(<KESMAR pluginVersion="1.5.51" vco1_coarse="0.25" vco1_modDep="0.75" subosc_waveform="0"
                            lfo_rate="0.30000001192092895508" delay_sync="1" delay_pan="0.125"/>)",
          { 0.25f, 0.75f, 0.0f, 0.3f, 1.0f, 0.125f } },
        { "missing attributes read as the bottom of the range, not the default",
          R"(<KESMAR pluginVersion="1.5.51" vco1_coarse="0.25"/>)",
          { 0.25f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
        { "non-numeric and non-finite texts read as 0",
          R"(<KESMAR pluginVersion="1.5" vco1_coarse="abc" vco1_modDep="nan" subosc_waveform="inf"
                     lfo_rate="-inf" delay_sync="1e999" delay_pan="NaN"/>)",
          { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
        { "out of range values are clamped",
          R"(<KESMAR pluginVersion="2" vco1_coarse="2" vco1_modDep="-0.5"
                     subosc_waveform=" 0.5xyz" lfo_rate="1.0000001" delay_sync="-0" delay_pan="1e-3"/>)",
          { 1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.001f } },
        { "lower-case tag", R"(<kesmar pluginVersion="1.5.51" vco1_coarse="0.25"/>)", { 0.25f, 0, 0, 0, 0, 0 } },
        { "legacy names are not read in the current format",
          R"(<KESMAR pluginVersion="1.5.51" vco1_moddepth="0.7" lfo_freq="0.7"/>)",
          { 0, 0, 0, 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        const auto element = juce::parseXML (c.xml);
        const auto contents = StateElement::read (element.get(), someIds, someDefaults);
        ASSERT_TRUE (contents.has_value()) << c.label;
        EXPECT_EQ (contents->values, c.expected) << c.label;
        EXPECT_TRUE (contents->presetName.isEmpty()) << c.label;
    }
}

// A version read below 1.5 selects the legacy path. There, vco1_modDep and lfo_rate come from
// vco1_moddepth and lfo_freq, and subosc_waveform is inverted: 0.25 gives 0.75. delay_sync is
// always 1. The version goes through readNumber, so "beta", "nan" and "inf" read as 0. "1.49"
// reads as the number 1.49, which is below 1.5.
TEST (StateElement, ReadsStatesBeforeVersionOnePointFiveThroughTheLegacyNames)
{
    const ReadCase cases[] {
        { "1.4.9 with everything",
          R"(<KESMAR pluginVersion="1.4.9" vco1_coarse="0.7" vco1_moddepth="0.2"
                     subosc_waveform="0.25" lfo_freq="0.6" delay_sync="0" delay_pan="0.125"/>)",
          { 0.7f, 0.2f, 0.75f, 0.6f, 1.0f, 0.125f } },
        { "no version, nothing stored: defaults for unrenamed rows, 0 for renamed ones",
          R"(<KESMAR/>)",
          { 0.5f, 0.0f, 1.0f, 0.0f, 1.0f, 0.5f } },
        { "current IDs of renamed rows are ignored",
          R"(<KESMAR pluginVersion="1.4" vco1_modDep="0.9" lfo_rate="0.9"
                     subosc_waveform="0" delay_sync="0"/>)",
          { 0.5f, 0.0f, 1.0f, 0.0f, 1.0f, 0.5f } },
        { "non-finite legacy values read as 0",
          R"(<KESMAR pluginVersion="1.0" vco1_coarse="inf" vco1_moddepth="nan"
                     subosc_waveform="nan" lfo_freq="-inf"/>)",
          { 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.5f } },
        { "inverted value out of range is clamped",
          R"(<KESMAR pluginVersion="1.0" subosc_waveform="-3"/>)",
          { 0.5f, 0.0f, 1.0f, 0.0f, 1.0f, 0.5f } },
        { "non-numeric version", R"(<KESMAR pluginVersion="beta" lfo_freq="0.6"/>)", { 0.5f, 0, 1, 0.6f, 1, 0.5f } },
        { "nan version", R"(<KESMAR pluginVersion="nan" lfo_freq="0.6"/>)", { 0.5f, 0, 1, 0.6f, 1, 0.5f } },
        { "inf version", R"(<KESMAR pluginVersion="inf" lfo_freq="0.6"/>)", { 0.5f, 0, 1, 0.6f, 1, 0.5f } },
        { "1.49", R"(<KESMAR pluginVersion="1.49" lfo_freq="0.6"/>)", { 0.5f, 0, 1, 0.6f, 1, 0.5f } },
    };

    // A non-finite legacy subosc_waveform reads as 0, and inverting it gives 1. That is why the
    // fourth case expects 1 there.
    for (const auto& c : cases)
    {
        const auto element = juce::parseXML (c.xml);
        const auto contents = StateElement::read (element.get(), someIds, someDefaults);
        ASSERT_TRUE (contents.has_value()) << c.label;
        EXPECT_EQ (contents->values, c.expected) << c.label;
    }
}

TEST (StateElement, RejectsNullAndOtherTags)
{
    // A null element gives no contents, rather than defaults.
    EXPECT_FALSE (StateElement::read (nullptr, someIds, someDefaults).has_value());

    // The tag must be KESMAR itself: neither a longer name, a shorter one nor another tag is read.
    for (const auto* xml : { "<KESMARX pluginVersion=\"1.5.51\"/>", "<KESMA/>", "<Preset presetName=\"x\"/>" })
    {
        const auto element = juce::parseXML (xml);
        ASSERT_NE (element, nullptr);
        EXPECT_FALSE (StateElement::read (element.get(), someIds, someDefaults).has_value()) << xml;
    }
}

struct TemporaryFolder
{
    // Each test gets its own folder, removed with all of its contents when the struct goes out of
    // scope.
    juce::File folder = makeUniqueTemporaryFolder ("kesmar-state");
    ~TemporaryFolder() { folder.deleteRecursively(); }
};

TEST (StateElement, DocumentHasUtf8HeaderCrlfAndAttributesWrappedAfterSixtyCharacters)
{
    TemporaryFolder temp;
    // A non-ASCII file name, so the write must handle names that are not plain ASCII.
    const auto file = temp.folder.getChildFile (juce::CharPointer_UTF8 ("B\xc3\xa4ss.tvpreset")); // non-ASCII name
    const juce::StringArray ids { "vco1_coarse", "vco1_fine" };
    const auto element = StateElement::create ("1.5.51", { "Preset", { 0.5f, 0.5f } }, ids);

    ASSERT_TRUE (StateElement::writeDocument (*element, file));

    // The line passes 60 characters after "vco1_coarse": the next attribute continues on a new
    // line, indented to the column after the tag name, where its separating blank stands.
    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    // The expected bytes are a UTF-8 declaration, CRLF line ends, and a blank line before the
    // element. The 8 blanks of the wrapped line cover the 7 characters of "<KESMAR" and the
    // separating blank.
    EXPECT_EQ (bytesOf (written), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                                  "<KESMAR pluginVersion=\"1.5.51\" presetName=\"Preset\" vco1_coarse=\"0.5\"\r\n"
                                  "        vco1_fine=\"0.5\"/>\r\n");

    const auto readBack = StateElement::readDocument (file);
    ASSERT_NE (readBack, nullptr);
    // Reading the file back gives an element equivalent to the one written.
    EXPECT_TRUE (readBack->isEquivalentTo (element.get(), false));
}

// Opening a FIFO for reading blocks until a writer comes. readDocument must return nothing without
// waiting, and the wall-clock check fails the test if it blocked.
TEST (StateElement, DocumentsThatCannotBeReadGiveNothingAndDoNotBlock)
{
    TemporaryFolder temp;
    const auto fifo = temp.folder.getChildFile ("fifo.tvpreset");
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto garbage = temp.folder.getChildFile ("garbage.tvpreset");
    garbage.replaceWithText ("no XML here");
    // Nothing but a byte-order mark: the framework decoded it by reading past the data.
    const auto byteOrderMark = temp.folder.getChildFile ("byte-order-mark.tvpreset");
    byteOrderMark.replaceWithData ("\xef\xbb\xbf", 3);
    const auto truncated = temp.folder.getChildFile ("truncated.tvpreset");
    truncated.replaceWithText (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<KESMAR pluginVersion=\"1.5.51\" vco1_coarse=\"0.5\"");

    const WorkTime work;
    for (const auto& file :
         { temp.folder.getChildFile ("missing.tvpreset"), temp.folder, fifo, garbage, byteOrderMark, truncated })
        EXPECT_EQ (StateElement::readDocument (file), nullptr) << file.getFullPathName();
    EXPECT_LT (work.cpu(), std::chrono::seconds (1));
    EXPECT_LT (work.wall(), std::chrono::milliseconds (generousWaitMs)) << "blocked";
}

TEST (StateElement, DocumentsDoNotPullInOtherFiles)
{
    TemporaryFolder temp;
    temp.folder.getChildFile ("secret.txt").replaceWithText ("SECRET");
    const auto file = temp.folder.getChildFile ("entity.tvpreset");
    // An external entity that names a file beside the preset.
    file.replaceWithText ("<?xml version=\"1.0\"?><!DOCTYPE KESMAR [<!ENTITY e SYSTEM \"secret.txt\">]>"
                          "<KESMAR presetName=\"&e;\"/>");

    const auto element = StateElement::readDocument (file);
    // Rejecting the document also passes. The only requirement is that the other file's text never
    // reaches the name.
    if (element != nullptr)
    {
        EXPECT_FALSE (element->getStringAttribute ("presetName").contains ("SECRET"));
    }
}

TEST (StateElement, FailedDocumentWriteLeavesThePreviousFileWhole)
{
    TemporaryFolder temp;
    const auto blocked = temp.folder.getChildFile ("not-a-folder");
    blocked.replaceWithText ("keep");
    const auto element = StateElement::create ("1.5.51", { "x", {} }, {});

    // The parent path is a regular file, so the write cannot make its file and must fail.
    EXPECT_FALSE (StateElement::writeDocument (*element, blocked.getChildFile ("a.tvpreset")));
    // The failed write leaves the file in the way untouched.
    EXPECT_EQ (blocked.loadFileAsString(), "keep");
}

TEST (StateElement, DocumentWritesReplaceOnlyRegularFilesTheUserMayWrite)
{
    // Each is written to directly and through a link beside it; as root, a rename would replace
    // any of them (the folder once the framework had deleted it).
    TemporaryFolder temp;
    const auto element = StateElement::create ("1.5.51", { "x", {} }, {});

    // For each node, a link to it is made beside it. Writing either one must fail with the
    // expected refusal, and the message must name the kind; through the link it must also name the
    // target.
    const auto check = [&] (const juce::File& thing, SafeFiles::Refusal expected, const juce::String& shownAs)
    {
        const auto link = temp.folder.getChildFile ("link-to-" + thing.getFileName() + ".tvpreset");
        ASSERT_TRUE (NotRegularFiles::link (link, thing));
        const auto before = NotRegularFiles::identity (thing);
        const auto content = NotRegularFiles::textOf (thing);

        for (const auto& written : { thing, link })
        {
            SCOPED_TRACE (written.getFileName().toStdString());
            auto refusal = SafeFiles::Refusal::none;
            const auto result = StateElement::writeDocument (*element, written, &refusal);
            EXPECT_TRUE (result.failed());
            EXPECT_EQ (refusal, expected);
            EXPECT_TRUE (result.getErrorMessage().contains (shownAs)) << result.getErrorMessage();
            if (written == link)
            {
                EXPECT_TRUE (result.getErrorMessage().contains ("link to " + thing.getFullPathName()))
                    << result.getErrorMessage();
            }

            // Identity, link target and contents are compared with what they were before, so
            // neither a rename nor a write through the link may have happened.
            EXPECT_EQ (NotRegularFiles::identity (thing), before);
            EXPECT_EQ (link.getLinkedTarget(), thing);
            EXPECT_EQ (NotRegularFiles::textOf (thing), content);
            if (thing.isDirectory())
            {
                // A folder must still be empty, so no temporary file was left inside it.
                EXPECT_EQ (thing.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
            }
            // No temporary file left behind.
            EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFiles, "*.tmp"), 0);
        }
    };

    // Every kind of node listed in NotRegularFiles is checked in the same way.
    for (const auto& kind : NotRegularFiles::kinds)
    {
        SCOPED_TRACE (kind.what);
        const auto thing = temp.folder.getChildFile (juce::String ("node-") + juce::String (kind.type));
        ASSERT_TRUE (NotRegularFiles::make (kind, thing)) << strerror (errno);
        check (thing, SafeFiles::Refusal::notARegularFile, kind.shownAs);
    }

    // Made read-only by its user: root could write it, but the mode says not to.
    SCOPED_TRACE ("a read-only preset");
    const auto locked = temp.folder.getChildFile ("locked.tvpreset");
    ASSERT_TRUE (locked.replaceWithText ("keep"));
    // Mode 0444 marks it as read-only. The write must refuse it even when running as root.
    ASSERT_EQ (chmod (locked.getFullPathName().toRawUTF8(), 0444), 0);
    check (locked, SafeFiles::Refusal::writeProtected, "write-protected");
}

TEST (StateElement, RefusesStartTagsThatTheParserWouldStopReadingEarly)
{
    // The parser gives back the attributes before each of these without a complaint: the state
    // would set vco1_fine and every later parameter to 0.
    const std::pair<const char*, const char*> damaged[] {
        { "unquoted value", "vco1_coarse=0.5" },
        { "missing value", "vco1_coarse=" },
        { "unclosed comment in the tag", "<!-- vco1_coarse=\"0.5\"" },
        { "unclosed instruction in the tag", "<? vco1_coarse=\"0.5\"" },
        { "ampersand without semicolon", "presetName=\"&x=\"\"" },
    };
    // The damaged text sits between pluginVersion and vco1_fine. If parsing stopped early, it
    // would drop vco1_fine without any error.
    const auto stateWith = [] (const std::string& middle)
    { return "<KESMAR pluginVersion=\"1.5.51\" " + middle + " vco1_fine=\"0.25\"/>"; };

    TemporaryFolder temp;
    const auto file = temp.folder.getChildFile ("damaged.tvpreset");
    // The host block and the document are both refused. For a document, the reason given must say
    // "damaged".
    for (const auto& [label, middle] : damaged)
    {
        const auto block = hostBlock (stateWith (middle));
        EXPECT_EQ (StateElement::parseHostBlock (block.data(), (int) block.size()), nullptr) << label;

        ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n" + stateWith (middle)));
        juce::String whyNot;
        EXPECT_EQ (StateElement::readDocument (file, StateElement::maxStateBytes, &whyNot), nullptr) << label;
        EXPECT_TRUE (whyNot.contains ("damaged")) << label << ": " << whyNot;
    }

    // What a well-formed start tag may hold is read in full.
    const std::pair<const char*, const char*> whole[] {
        { "comment before the element", "<!-- a > b --><KESMAR presetName='x' vco1_fine=\"0.25\"/>" },
        { "quotes of either kind, blanks round =", "<KESMAR presetName = 'say \"x\"'\r\n\tvco1_fine=\"0.25\">" },
        { "every kind of reference",
          "<KESMAR presetName=\"&amp;&quot;&apos;&lt;&gt;&#120;&#x78;\" vco1_fine=\"0.25\"/>" },
    };
    // Each well-formed start tag must be read through to vco1_fine. Refusing these would reject
    // valid states.
    for (const auto& [label, text] : whole)
    {
        const auto block = hostBlock (text);
        const auto element = StateElement::parseHostBlock (block.data(), (int) block.size());
        ASSERT_NE (element, nullptr) << label;
        EXPECT_EQ (element->getStringAttribute ("vco1_fine"), "0.25") << label;
    }
}
TEST (StateElement, HostBlocksAndPresetFilesAreDecodedByOneRule)
{
    // A UTF-8 byte-order mark, and ISO-8859-1 bytes under that declaration: both read as text.
    const std::pair<const char*, std::string> texts[] {
        { "byte-order mark", "\xef\xbb\xbf<KESMAR pluginVersion=\"1.5.51\" presetName=\"Caf\xc3\xa9\"/>" },
        { "ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<KESMAR pluginVersion=\"1.5.51\" "
                        "presetName=\"Caf\xe9\"/>" },
    };
    const TemporaryFolder temp;
    const auto file = temp.folder.getChildFile ("text.tvpreset");

    for (const auto& [label, text] : texts)
    {
        const auto block = hostBlock (text);
        // The same bytes go through both routes: inside a host block, and as a whole file.
        const auto fromHost = StateElement::parseHostBlock (block.data(), (int) block.size());
        ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));
        const auto fromFile = StateElement::readDocument (file);

        ASSERT_NE (fromHost, nullptr) << label;
        ASSERT_NE (fromFile, nullptr) << label;
        EXPECT_EQ (fromHost->getStringAttribute ("presetName"), juce::String::fromUTF8 ("Caf\xc3\xa9")) << label;
        // Both routes must give equivalent elements, so a preset file and a host block holding the
        // same bytes read alike.
        EXPECT_TRUE (fromHost->isEquivalentTo (fromFile.get(), false)) << label;
    }
}

// Invalid UTF-8 becomes the replacement character, one per byte that cannot start or continue a
// valid sequence, so the overlong case gives 2, the surrogate 3 and the beyond case 4. A
// non-character gives a single replacement. Control characters below the blank, other than tab,
// newline and carriage return, become blanks, and valid characters are kept.
TEST (StateElement, NamesAreStoredAsValidText)
{
    const std::pair<std::string, const char*> cases[] {
        { "bad\xff\xfename", "bad\xef\xbf\xbd\xef\xbf\xbdname" },
        { "shift\x0fout\x0e\x01\x1f", "shift out   " },
        { "kept tab\tnew\nline\r\x7f\xc2\x85", "kept tab\tnew\nline\r\x7f\xc2\x85" },
        { "overlong \xc0\x80", "overlong \xef\xbf\xbd\xef\xbf\xbd" },
        { "surrogate \xed\xa0\x80", "surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
        { "beyond \xf4\x90\x80\x80", "beyond \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
        { "non-character \xef\xbf\xbe", "non-character \xef\xbf\xbd" },
        { "cut \xe2\x82", "cut \xef\xbf\xbd\xef\xbf\xbd" },
        { "kept \xce\xa9 \xe2\x9c\x93 \xf0\x9f\x8e\xb9", "kept \xce\xa9 \xe2\x9c\x93 \xf0\x9f\x8e\xb9" },
    };

    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ (StateElement::validText (bytes.data(), bytes.size()), juce::String::fromUTF8 (expected)) << bytes;

    // Written into the element as valid text, and read back the same. Names as the framework
    // holds a file name's bytes, or decodes control character references.
    for (const auto& [bytes, expected] : { cases[0], cases[1], cases[2] })
    {
        const StateElement::Contents contents { juce::String (juce::CharPointer_UTF8 (bytes.c_str())), {} };
        const auto element = StateElement::create ("1.5.51", contents, {});
        const auto text = element->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
        // The written text must contain no character reference that XML forbids, or a strict
        // reader would refuse the file.
        EXPECT_FALSE (StateFixtures::refersToACharacterXmlForbids (text)) << text;
        const auto read = StateElement::read (juce::parseXML (text).get(), {}, {});
        ASSERT_TRUE (read.has_value());
        // Reading back gives the cleaned name that validText produces, not the original bytes.
        EXPECT_EQ (read->presetName, juce::String::fromUTF8 (expected)) << bytes;
    }
}

} // namespace
