#pragma once

#include "SafeFiles.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <vector>

/** The state element "KESMAR" that carries the whole plug-in state (preset name and the
    normalised value of every parameter) to the host, in preset files, and its host block form.

    Everything here is a pure function of its arguments, so that a state can be checked in
    full before anything of the plug-in changes: a rejected state leaves the plug-in as it was. */
namespace StateElement
{
inline constexpr const char* tagName = "KESMAR";

/** Version from which the element carries the current parameter IDs; older states use the
    legacy attribute names. */
inline constexpr float firstCurrentVersion = 1.5f;

/** The longest preset name kept from outside data: names come from file names (at most 255
    bytes), so nothing this plug-in wrote is cut, and a hostile name cannot freeze the editor. */
inline constexpr int maxPresetNameLength = 256;

/** The largest host block or preset file read: a state is about 1.3 KB, so this leaves room for
    any name and layout while a wrong file is refused before it is read. */
inline constexpr size_t maxStateBytes = 1 << 20;
/** The largest settings file read: it holds one folder path and two numbers. */
inline constexpr size_t maxSettingsBytes = 64 << 10;

/** What the element carries: the preset name and the normalised values (0..1) in table order. */
struct Contents
{
    juce::String presetName;
    std::vector<float> values;
};

/** Text as the element stores it: valid UTF-8 of characters that XML 1.0 allows, from bytes
    that may be neither (a file name). Bytes that are not UTF-8 become U+FFFD, and so do the
    non-characters U+FFFE and U+FFFF; control characters other than tab, line feed and carriage
    return become spaces. */
juce::String validText (const char* utf8, size_t numBytes);
juce::String validText (const juce::String& text);

/** A normalised value as the element writes it: the float widened to double with up to 20
    significant digits and no trailing zeros ("0.5", "1", "0.91000002622604370117"), whatever
    the process locale. */
juce::String formatValue (float normalisedValue);

/** The leading number of an attribute text. Text that does not start with a number, and
    non-finite numbers ("nan", "inf", overflowing exponents), read as 0. */
double readNumber (const juce::String& text);

/** Appends "pluginVersion", "presetName" and one attribute per ID (contents.values in the same
    order) to the element. */
void write (juce::XmlElement& element, const juce::String& pluginVersion, const Contents& contents,
            const juce::StringArray& ids);

/** A new element "KESMAR" filled by write. */
std::unique_ptr<juce::XmlElement> create (const juce::String& pluginVersion, const Contents& contents,
                                          const juce::StringArray& ids);

/** Reads an element into one normalised value per ID, clamped to 0..1, and the preset name cut
    to maxPresetNameLength characters. Nothing when the element is null or its tag is not
    "KESMAR" (ignoring case). States older than version 1.5 are read
    through the legacy names; there a parameter without a legacy name and without its current
    attribute gets its entry of normalisedDefaults. */
std::optional<Contents> read (const juce::XmlElement* element, const juce::StringArray& ids,
                              const std::vector<float>& normalisedDefaults);

/** The host block: "VC2!", the text length as unsigned 32-bit little-endian, the element as one
    line of XML without declaration, and a 0 byte. Replaces the block's content. */
void writeHostBlock (const juce::XmlElement& element, juce::MemoryBlock& block);

/** The element of a host block; null when the block is too short or larger than maxStateBytes,
    has another magic, a length that is not positive, or text that declares a document type or
    entities, does not parse as XML or ends before the element does. The text ends at the length
    field, at the end of the data or at a 0 byte, whichever comes first, and is decoded as a
    preset file's is (readDocument). Only the element's start tag is read: anything nested in it
    is ignored. */
std::unique_ptr<juce::XmlElement> parseHostBlock (const void* data, int sizeInBytes);

/** Writes an element as an XML document: UTF-8 declaration and an empty line, attributes wrapped
    after 60 characters, CRLF line ends; replacing the file as SafeFiles::replaceContents does,
    which says what is refused and why. On failure, the reason. */
juce::Result writeDocument (const juce::XmlElement& element, const juce::File& file,
                            SafeFiles::Refusal* refusal = nullptr);

/** The root element of an XML document file; null when the file is missing, is not a regular
    file, is larger than maxBytes, or its text declares a document type or entities, does not
    parse or ends before the element does. Only the root's start tag is read. When given,
    whyNot receives the reason of a null result. */
std::unique_ptr<juce::XmlElement> readDocument (const juce::File& file, size_t maxBytes = maxStateBytes,
                                                juce::String* whyNot = nullptr);
} // namespace StateElement
