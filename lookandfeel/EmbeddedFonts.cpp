#include "EmbeddedFonts.h"

namespace EmbeddedFonts
{
juce::Typeface::Ptr typefaceFor (const juce::Font& font, std::initializer_list<Key> keys, File fallback)
{
    const auto name = font.getTypefaceName();
    auto file = fallback;
    for (const auto& key : keys)
        if (name == key.typefaceName)
        {
            file = key.file;
            break;
        }
    return juce::Typeface::createSystemTypefaceFor (file.data, (size_t) file.size);
}
} // namespace EmbeddedFonts
