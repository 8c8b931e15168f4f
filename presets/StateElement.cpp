#include "StateElement.h"

#include "ParameterTable.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <locale>
#include <optional>
#include <random>
#include <sstream>
#include <string_view>

#if ! JUCE_WINDOWS
 #include <unistd.h>
#endif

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

std::filesystem::path toPath (const juce::File& file)
{
    return std::filesystem::u8path (file.getFullPathName().toRawUTF8());
}

juce::File toFile (const std::filesystem::path& path)
{
    return juce::File (juce::String::fromUTF8 (path.u8string().c_str()));
}

/** The file a write replaces: the final target of a chain of symbolic links, as the system
    follows it (a relative target from the link's own folder), or the file itself. Nothing for
    a chain that goes round. */
std::optional<juce::File> writeTarget (const juce::File& file)
{
    auto path = toPath (file);

    for (int hops = 0; hops <= 40; ++hops)
    {
        std::error_code error;
        if (! std::filesystem::is_symlink (std::filesystem::symlink_status (path, error)))
            return toFile (path);

        const auto target = std::filesystem::read_symlink (path, error);
        if (error)
            return std::nullopt;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }

    return std::nullopt;
}

/** What a file of a type other than regular is, for the user. */
juce::String describeType (std::filesystem::file_type type)
{
    using Type = std::filesystem::file_type;
    switch (type)
    {
        case Type::directory: return "a folder";
        case Type::character: return "a character device";
        case Type::block: return "a block device";
        case Type::fifo: return "a named pipe (FIFO)";
        case Type::socket: return "a socket";
        case Type::symlink: return "a symbolic link";
        default: break;
    }
    return "not a regular file";
}

/** A regular file the user may not write, or has taken every write permission from: root may
    write anything, so for root the mode alone tells that the user made it read-only. */
bool isWriteProtected (const std::filesystem::path& path, std::filesystem::perms permissions)
{
    using Perms = std::filesystem::perms;
    if ((permissions & (Perms::owner_write | Perms::group_write | Perms::others_write)) == Perms::none)
        return true;
#if JUCE_WINDOWS
    juce::ignoreUnused (path);
    return false;
#else
    return access (path.c_str(), W_OK) != 0;
#endif
}

/** Whether a write may replace what stands at its final target: nothing, or a regular file the
    user may write. Anything else is kept as it is: the reason, and its kind in refusal. The name
    is examined, not followed: the target is already the end of any chain of links. */
juce::Result mayReplace (const juce::File& target, bool throughLink, Refusal* refusal)
{
    std::error_code error;
    const auto path = toPath (target);
    const auto status = std::filesystem::symlink_status (path, error);
    // Nothing there is created; a name that cannot be examined is left to the rename to refuse.
    if (status.type() == std::filesystem::file_type::not_found || error)
        return juce::Result::ok();

    const auto refused = [refusal] (Refusal why, const juce::String& message)
    {
        if (refusal != nullptr)
            *refusal = why;
        return juce::Result::fail (message);
    };
    const auto where =
        throughLink ? "It is a link to " + target.getFullPathName() + ", which is " : juce::String ("It is ");
    if (! std::filesystem::is_regular_file (status))
        return refused (Refusal::notARegularFile, where + describeType (status.type())
                                                      + ". Only a regular file is replaced, and it was left as it is.");

    if (isWriteProtected (path, status.permissions()))
        return refused (Refusal::writeProtected, where + "write-protected, and was left as it is.");

    return juce::Result::ok();
}

/** An unused name beside the target, short whatever the target's name: that may use all the 255
    bytes a name can have. Hidden, and not a preset's name. */
juce::File temporaryFileBeside (const juce::File& target)
{
    // One generator per thread: instances save their settings from several threads at once.
    thread_local std::mt19937_64 generator { std::random_device {}() };
    juce::File temporary;
    do
        temporary = target.getSiblingFile (".kesmar-" + juce::String::toHexString ((juce::int64) generator()) + ".tmp");
    while (temporary.exists());
    return temporary;
}

/** Moves the temporary file over the target, unless what stands there now may not be replaced:
    checked again right before the rename, which leaves the shortest time for the name to change
    in between. */
juce::Result replaceWith (const juce::File& temporary, const juce::File& target, bool throughLink, Refusal* refusal)
{
    if (const auto checked = mayReplace (target, throughLink, refusal); checked.failed())
        return checked;

#if JUCE_WINDOWS
    if (! temporary.replaceFileIn (target))
        return juce::Result::fail ("The file could not be replaced");
#else
    // Not the framework's replace: when the rename fails it deletes what is in the way or copies
    // into it.
    if (std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return juce::Result::fail ("The file could not be replaced: " + juce::String (std::strerror (errno)));
#endif
    return juce::Result::ok();
}

juce::Result writeTemporary (const juce::XmlElement& element, const juce::File& temporary, const juce::File& target)
{
    juce::MemoryOutputStream text;
    element.writeTo (text, juce::XmlElement::TextFormat());
    {
        juce::FileOutputStream out (temporary);
        if (! out.openedOk())
            return out.getStatus();

        out.write (text.getData(), text.getDataSize());
        out.flush();
        if (out.getStatus().failed())
            return out.getStatus();
    }

    // A write cut short (a full disk, a size limit) reports no error of its own.
    if (temporary.getSize() != (juce::int64) text.getDataSize())
        return juce::Result::fail ("The file could not be written in full");

    // The replaced file keeps its permissions.
    std::error_code error;
    const auto status = std::filesystem::status (toPath (target), error);
    if (! error && std::filesystem::exists (status))
        std::filesystem::permissions (toPath (temporary), status.permissions(), error);

    return juce::Result::ok();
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

juce::Result writeDocument (const juce::XmlElement& element, const juce::File& file, Refusal* refusal)
{
    if (refusal != nullptr)
        *refusal = Refusal::none;

    const auto target = writeTarget (file);
    if (! target.has_value())
        return juce::Result::fail ("Too many levels of symbolic links");

    // Refused before anything is written, and once more right before the rename.
    const bool throughLink = *target != file;
    const auto temporary = temporaryFileBeside (*target);
    auto result = mayReplace (*target, throughLink, refusal);
    if (result.wasOk())
        result = writeTemporary (element, temporary, *target);
    if (result.wasOk())
        result = replaceWith (temporary, *target, throughLink, refusal);
    if (result.failed())
        temporary.deleteFile();
    return result;
}

namespace
{
juce::String tooLargeReason (size_t maxBytes)
{
    return "It is larger than " + juce::File::descriptionOfSizeInBytes ((juce::int64) maxBytes) + ".";
}
} // namespace

juce::Result checkOutsideFile (const juce::File& file, size_t maxBytes)
{
    // Only regular files: opening a FIFO or device for reading could block the caller.
    std::error_code error;
    const auto path = toPath (file);
    const auto status = std::filesystem::status (path, error);
    if (! std::filesystem::exists (status))
        return juce::Result::fail ("The file does not exist.");
    if (! std::filesystem::is_regular_file (status))
        return juce::Result::fail ("It is not a regular file.");

    const auto size = std::filesystem::file_size (path, error);
    if (error)
        return juce::Result::fail ("It cannot be read: " + juce::String (error.message()));
    if (size > maxBytes)
        return juce::Result::fail (tooLargeReason (maxBytes));

    return juce::Result::ok();
}

juce::Result checkUserFolderList()
{
#if JUCE_LINUX || JUCE_BSD
    // A few short lines; a larger file is no list of the desktop's.
    constexpr size_t maxListBytes = 64 << 10;
    const juce::File list ("~/.config/user-dirs.dirs");
    std::error_code error;
    // Without one, the lookup takes the folders below HOME.
    if (! std::filesystem::exists (std::filesystem::status (toPath (list), error)))
        return juce::Result::ok();

    if (const auto checked = checkOutsideFile (list, maxListBytes); checked.failed())
        return juce::Result::fail (list.getFullPathName() + "\n\n" + checked.getErrorMessage());
#endif
    return juce::Result::ok();
}

namespace
{
/** The text of a file (UTF-8, or UTF-16 with a byte-order mark); nothing when the file is
    missing, is not a regular file or is larger than maxBytes, with the reason in whyNot. */
std::optional<juce::String> readText (const juce::File& file, size_t maxBytes, juce::String* whyNot)
{
    const auto refuseText = [whyNot] (const juce::String& reason) -> std::optional<juce::String>
    {
        refuse (whyNot, reason);
        return std::nullopt;
    };

    if (const auto checked = checkOutsideFile (file, maxBytes); checked.failed())
        return refuseText (checked.getErrorMessage());

    juce::FileInputStream in (file);
    if (in.failedToOpen())
        return refuseText ("It cannot be read: " + in.getStatus().getErrorMessage());

    // Never more than the limit, even when the file grew since it was checked.
    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, (ssize_t) maxBytes + 1);
    const auto size = data.getSize();
    if (size > maxBytes)
        return refuseText (tooLargeReason (maxBytes));
    if (size == 0)
        return refuseText ("It is empty.");

    return decodeText (static_cast<const char*> (data.getData()), size);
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
