#include "StateElement.h"

#include "ParameterTable.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <locale>
#include <sstream>

namespace StateElement
{
namespace
{
constexpr char hostBlockMagic[4] = { 'V', 'C', '2', '!' };

/** The number of an attribute, or fallback when the element lacks it. */
double readAttribute (const juce::XmlElement& element, const juce::String& name, double fallback)
{
    return element.hasAttribute (name) ? readNumber (element.getStringAttribute (name)) : fallback;
}

double readLegacyValue (const juce::XmlElement& element, const juce::String& id, float normalisedDefault)
{
    const int index = ParameterTable::indexOf (id);
    const auto rule = index >= 0 ? parameterRows[(size_t) index].legacyRule : LegacyRule::current;
    const char* legacyName = index >= 0 ? parameterRows[(size_t) index].legacyName : nullptr;

    switch (rule)
    {
        case LegacyRule::current: return readAttribute (element, id, normalisedDefault);
        case LegacyRule::value: return readAttribute (element, legacyName, 0.0);
        case LegacyRule::inverted: return 1.0 - readAttribute (element, legacyName, 0.0);
        case LegacyRule::alwaysOn: break;
    }

    return 1.0;
}

/** The framework's parser returns the part of an element that it read when the text ends
    inside the element's start tag: a truncated state would then set every parameter after the
    cut to 0. Such text is refused.
    Everything the element carries is in its start tag, so only that is read: the parser walks
    nested elements recursively, and corrupt data nested deeply enough would overflow the stack
    of the thread that restores. */
std::unique_ptr<juce::XmlElement> parseWholeElement (const juce::String& text)
{
    if (! text.trimEnd().endsWithChar ('>'))
        return nullptr;

    return juce::XmlDocument (text).getDocumentElement (true);
}

float toNormalised (double value) { return (float) juce::jlimit (0.0, 1.0, value); }
} // namespace

juce::String formatValue (float normalisedValue)
{
    // Hosts may set a locale with a decimal comma: format in the classic one.
    std::ostringstream text;
    text.imbue (std::locale::classic());
    text.precision (20);
    text << (double) normalisedValue;
    return text.str();
}

double readNumber (const juce::String& text)
{
    // Not the framework's reader: it counts exponent digits in an int that overflows, so a long
    // exponent wraps round into a plausible value. The standard one reports it as out of range,
    // and ignores the locale as well.
    const auto trimmed = text.trimStart();
    const char* start = trimmed.toRawUTF8();
    const char* end = start + trimmed.getNumBytesAsUTF8();
    if (*start == '+' && start[1] != '-')
        ++start;

    double value = 0.0;
    const auto result = std::from_chars (start, end, value);
    return result.ec == std::errc() && std::isfinite (value) ? value : 0.0;
}

void write (juce::XmlElement& element, const juce::String& pluginVersion, const Contents& contents,
            const juce::StringArray& ids)
{
    jassert ((int) contents.values.size() == ids.size());

    element.setAttribute ("pluginVersion", pluginVersion);
    element.setAttribute ("presetName", contents.presetName);

    for (int i = 0; i < ids.size(); ++i)
        element.setAttribute (ids[i], formatValue (contents.values[(size_t) i]));
}

std::unique_ptr<juce::XmlElement> create (const juce::String& pluginVersion, const Contents& contents,
                                          const juce::StringArray& ids)
{
    auto element = std::make_unique<juce::XmlElement> (tagName);
    write (*element, pluginVersion, contents, ids);
    return element;
}

std::optional<Contents> read (const juce::XmlElement* element, const juce::StringArray& ids,
                              const std::vector<float>& normalisedDefaults)
{
    jassert ((int) normalisedDefaults.size() == ids.size());

    if (element == nullptr || ! element->getTagName().equalsIgnoreCase (tagName))
        return std::nullopt;

    Contents contents;
    contents.presetName = element->getStringAttribute ("presetName");
    contents.values.resize ((size_t) ids.size());

    const auto version = (float) readNumber (element->getStringAttribute ("pluginVersion"));
    const bool legacy = version < firstCurrentVersion;

    for (int i = 0; i < ids.size(); ++i)
    {
        const auto value = legacy ? readLegacyValue (*element, ids[i], normalisedDefaults[(size_t) i])
                                  : readAttribute (*element, ids[i], 0.0);
        contents.values[(size_t) i] = toNormalised (value);
    }

    return contents;
}

void writeHostBlock (const juce::XmlElement& element, juce::MemoryBlock& block)
{
    // The framework's copyXmlToBinary would add an XML declaration: the block has none.
    const auto text = element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    const auto length = text.getNumBytesAsUTF8();

    block.reset();
    juce::MemoryOutputStream out (block, false);
    out.write (hostBlockMagic, sizeof (hostBlockMagic));
    out.writeInt ((int) (juce::uint32) length); // little-endian
    out.write (text.toRawUTF8(), length);
    out.writeByte (0);
}

std::unique_ptr<juce::XmlElement> parseHostBlock (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return nullptr;

    const auto* bytes = static_cast<const char*> (data);

    if (std::memcmp (bytes, hostBlockMagic, sizeof (hostBlockMagic)) != 0)
        return nullptr;

    const auto length = (int) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (length <= 0)
        return nullptr;

    const auto* text = bytes + 8;
    auto textSize = (size_t) juce::jmin (length, sizeInBytes - 8);

    if (const auto* end = static_cast<const char*> (std::memchr (text, 0, textSize)))
        textSize = (size_t) (end - text);

    if (! juce::CharPointer_UTF8::isValidString (text, (int) textSize))
        return nullptr;

    return parseWholeElement (juce::String::fromUTF8 (text, (int) textSize));
}

juce::Result writeDocument (const juce::XmlElement& element, const juce::File& file)
{
    // The framework's own file writer, but keeping the reason of a failure.
    juce::TemporaryFile temporary (file);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk())
            return out.getStatus();

        element.writeTo (out, juce::XmlElement::TextFormat());
        out.flush();
        if (out.getStatus().failed())
            return out.getStatus();
    }

    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("The file could not be replaced");

    return juce::Result::ok();
}

std::unique_ptr<juce::XmlElement> readDocument (const juce::File& file)
{
    // Only regular files: opening a FIFO or device for reading could block the caller.
    std::error_code error;
    if (! std::filesystem::is_regular_file (std::filesystem::u8path (file.getFullPathName().toRawUTF8()), error))
        return nullptr;

    // Parsed from text, without the file as input source, so that no entity pulls in other files.
    return parseWholeElement (file.loadFileAsString());
}
} // namespace StateElement
