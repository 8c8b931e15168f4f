#include "StateElement.h"

#include "ParameterTable.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <locale>
#include <optional>
#include <sstream>
#include <string_view>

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

std::unique_ptr<juce::XmlElement> refuse (juce::String* whyNot, const juce::String& reason)
{
    if (whyNot != nullptr)
        *whyNot = reason;
    return nullptr;
}

bool isBlank (char c) { return juce::CharacterFunctions::isWhitespace (c); }
bool isDigit (char c) { return juce::CharacterFunctions::isDigit (c); }
bool isHexDigit (char c) { return juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) c) >= 0; }

bool isNameChar (char c)
{
    // Bytes of multi-byte characters pass: the parser itself refuses those that are not letters.
    return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.'
           || (unsigned char) c >= 0x80;
}

/** Whether the first element's start tag is whole: after blanks, comments and processing
    instructions, the tag name and then attributes, each a name, "=" and a quoted value whose
    only references are the five named ones and numeric ones, up to "/>" or ">". The framework's
    parser stops without an error at an unquoted or missing value, at a comment or processing
    instruction inside the tag and at an "&" without ";", and gives the element read so far: a
    damaged state would then set every parameter after the damage to 0. */
bool startTagIsWhole (std::string_view text)
{
    size_t i = 0;
    const auto at = [&] (std::string_view token) { return text.substr (i, token.size()) == token; };
    const auto accept = [&] (std::string_view token)
    {
        const bool found = at (token);
        i += found ? token.size() : 0;
        return found;
    };
    const auto skipWhile = [&] (auto&& predicate, size_t maxLength)
    {
        const auto start = i;
        while (i < text.size() && i - start < maxLength && predicate (text[i]))
            ++i;
        return i > start;
    };
    const auto skipBlanks = [&] { skipWhile (isBlank, text.size()); };
    const auto skipName = [&] { return skipWhile (isNameChar, text.size()); };
    const auto skipReference = [&]
    {
        for (const std::string_view named : { "amp;", "quot;", "apos;", "lt;", "gt;" })
            if (accept (named))
                return true;

        if (accept ("#x") || accept ("#X"))
            return skipWhile (isHexDigit, 8) && accept (";");
        return accept ("#") && skipWhile (isDigit, 12) && accept (";");
    };

    for (skipBlanks(); at ("<!--") || at ("<?"); skipBlanks())
    {
        const bool instruction = accept ("<?");
        if (! instruction)
            accept ("<!--");
        const std::string_view close = instruction ? "?>" : "-->";
        const auto end = text.find (close, i);
        if (end == std::string_view::npos)
            return false;
        i = end + close.size();
    }

    if (! accept ("<") || ! skipName())
        return false;

    for (;;)
    {
        skipBlanks();
        if (at ("/>") || at (">"))
            return true;

        if (! skipName())
            return false;
        skipBlanks();
        if (! accept ("="))
            return false;
        skipBlanks();
        if (! at ("\"") && ! at ("'"))
            return false;

        const char quote = text[i++];
        while (! accept (std::string_view (&quote, 1)))
        {
            if (i >= text.size() || text[i] == '<')
                return false;
            if (text[i++] == '&' && ! skipReference())
                return false;
        }
    }
}

/** Text of a host block or a preset file, one rule for both: UTF-8 with or without a byte-order
    mark, UTF-16 with one, otherwise Windows-1252 (ISO-8859-1 with more letters), which the
    framework falls back to for bytes that are not UTF-8. */
juce::String decodeText (const char* bytes, size_t size)
{
    // The framework's decoder reads one byte past a text that is only a byte-order mark.
    juce::MemoryBlock data (bytes, size);
    data.append ("", 1);
    return juce::String::createStringFromData (data.getData(), (int) size);
}

/** The framework's parser returns the part of an element that it read when the text ends
    inside the element's start tag: a truncated state would then set every parameter after the
    cut to 0. Such text is refused, and so is a start tag that the parser would stop reading
    early.
    It also expands entities recursively, so that a self-referencing one overflows the stack;
    nothing this plug-in writes declares a document type or an entity, so text that does is
    refused before it reaches the parser.
    Everything the element carries is in its start tag, so only that is read: the parser walks
    nested elements recursively, and corrupt data nested deeply enough would overflow the stack
    of the thread that restores. */
std::unique_ptr<juce::XmlElement> parseWholeElement (const juce::String& text, juce::String* whyNot = nullptr)
{
    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY"))
        return refuse (whyNot, "It declares a document type or entities, which Kesmar never writes.");

    // Only text that begins as markup can be a preset cut short; anything else never was one.
    if (! text.trimStart().startsWithChar ('<'))
        return refuse (whyNot, "It is not a Kesmar preset file.");

    if (! text.trimEnd().endsWithChar ('>'))
        return refuse (whyNot, "It ends before the preset does.");

    if (! startTagIsWhole (std::string_view (text.toRawUTF8(), text.getNumBytesAsUTF8())))
        return refuse (whyNot, "It is damaged: not all of its values can be read.");

    auto element = juce::XmlDocument (text).getDocumentElement (true);
    if (element == nullptr)
        return refuse (whyNot, "It is not an XML document.");

    return element;
}

float toNormalised (double value) { return (float) juce::jlimit (0.0, 1.0, value); }
} // namespace

juce::String validText (const char* utf8, size_t numBytes)
{
    constexpr std::string_view replacement ("\xef\xbf\xbd"); // U+FFFD
    const auto* bytes = reinterpret_cast<const unsigned char*> (utf8);
    std::string text;
    text.reserve (numBytes);

    for (size_t i = 0; i < numBytes;)
    {
        // The length a lead byte announces, and the smallest character of that length.
        const auto lead = bytes[i];
        const size_t length = lead < 0x80   ? 1
                              : lead < 0xc2 ? 0
                              : lead < 0xe0 ? 2
                              : lead < 0xf0 ? 3
                              : lead < 0xf5 ? 4
                                            : 0;
        constexpr char32_t smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };

        char32_t c = length == 1 ? lead : lead & (0xffu >> (length + 1));
        bool valid = length > 0 && i + length <= numBytes;
        for (size_t k = 1; valid && k < length; ++k)
        {
            valid = (bytes[i + k] & 0xc0) == 0x80;
            c = (c << 6) | (bytes[i + k] & 0x3fu);
        }
        valid = valid && c >= smallest[length] && c <= 0x10ffff && (c < 0xd800 || c > 0xdfff);

        if (! valid)
            text += replacement, ++i;
        else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            text += ' ', i += length;
        else if (c == 0xfffe || c == 0xffff)
            text += replacement, i += length;
        else
            text.append (utf8 + i, length), i += length;
    }

    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

juce::String validText (const juce::String& text) { return validText (text.toRawUTF8(), text.getNumBytesAsUTF8()); }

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
    element.setAttribute ("presetName", validText (contents.presetName));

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
    contents.presetName = validText (element->getStringAttribute ("presetName").substring (0, maxPresetNameLength));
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
    if (data == nullptr || sizeInBytes <= 8 || (size_t) sizeInBytes > maxStateBytes)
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

    return parseWholeElement (decodeText (text, textSize));
}

juce::Result writeDocument (const juce::XmlElement& element, const juce::File& file, SafeFiles::Refusal* refusal)
{
    juce::MemoryOutputStream text;
    element.writeTo (text, juce::XmlElement::TextFormat());
    return SafeFiles::replaceContents (text.getData(), text.getDataSize(), file, refusal);
}

namespace
{
/** The text of a file (UTF-8, or UTF-16 with a byte-order mark); nothing when the file is
    missing, is not a regular file or is larger than maxBytes, with the reason in whyNot. */
std::optional<juce::String> readText (const juce::File& file, size_t maxBytes, juce::String* whyNot)
{
    const auto data = SafeFiles::readOutsideFile (file, maxBytes, whyNot);
    if (! data.has_value())
        return std::nullopt;

    if (data->getSize() == 0)
    {
        refuse (whyNot, "It is empty.");
        return std::nullopt;
    }

    return decodeText (static_cast<const char*> (data->getData()), data->getSize());
}
} // namespace

std::unique_ptr<juce::XmlElement> readDocument (const juce::File& file, size_t maxBytes, juce::String* whyNot)
{
    // Read as text, without the file as input source, so that no entity pulls in other files.
    const auto text = readText (file, maxBytes, whyNot);
    if (! text.has_value())
        return nullptr;

    return parseWholeElement (*text, whyNot);
}
} // namespace StateElement
