#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/** A new, empty folder in the temporary folder; created atomically, so that test processes
    running side by side never share one. */
inline juce::File makeUniqueTemporaryFolder (const char* prefix)
{
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile (juce::String (prefix) + "-XXXXXX")
                       .getFullPathName()
                       .toStdString();
    if (mkdtemp (pattern.data()) == nullptr)
        return {};
    return juce::File (pattern);
}

/** Points HOME and the XDG folder variables at a new, empty temporary folder while it exists,
    so that the settings file and the documents folder of a test are never the real user's.
    (JUCE finds the application-data and documents folders through HOME on Linux.) */
class ScopedTemporaryHome
{
public:
    ScopedTemporaryHome() : folder (makeUniqueTemporaryFolder ("kesmar-home"))
    {
        set ("HOME", folder);
        set ("XDG_CONFIG_HOME", folder.getChildFile (".config"));
        set ("XDG_DOCUMENTS_DIR", folder.getChildFile ("Documents"));
    }

    ~ScopedTemporaryHome()
    {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
        {
            if (it->second.has_value())
                setenv (it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv (it->first.c_str());
        }
        folder.deleteRecursively();
    }

    const juce::File& getFolder() const noexcept { return folder; }
    juce::File getSettingsFolder() const { return folder.getChildFile (".config/Travine"); }
    juce::File getSettingsFile() const { return getSettingsFolder().getChildFile ("Kesmar.settings"); }
    juce::File getDefaultPresetFolder() const { return folder.getChildFile ("Documents/Travine/KESMAR"); }

private:
    void set (const char* name, const juce::File& value)
    {
        const char* previous = std::getenv (name);
        saved.emplace_back (name, previous != nullptr ? std::optional<std::string> (previous) : std::nullopt);
        setenv (name, value.getFullPathName().toRawUTF8(), 1);
    }

    juce::File folder;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};
