#include "TvPluginStateHandler.h"

#include "StateElement.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <limits>
#include <optional>
#include <tuple>

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/file.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
constexpr const char* presetLocationAttribute = "presetLocation";
constexpr const char* windowWidthAttribute = "window_width";
constexpr const char* windowHeightAttribute = "window_height";

/** The leading decimal integer of a text ("1000px" is 1000, "abc" and "nan" are 0); a number
    too large for an int saturates instead of wrapping round into a plausible size. */
int readLeadingInt (const juce::String& text)
{
    const auto trimmed = text.trimStart();
    const bool negative = trimmed.startsWithChar ('-');
    const auto digits =
        trimmed.substring (negative ? 1 : 0).initialSectionContainingOnly ("0123456789").trimCharactersAtStart ("0");

    if (digits.length() > 9)
        return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();

    return negative ? -digits.getIntValue() : digits.getIntValue();
}

/** The stored editor size brought inside the editor's limits; the default size when either
    side is missing, zero or negative (the editor would open at its default size anyway). */
std::pair<int, int> readWindowSize (const juce::XmlElement& root)
{
    const int width = readLeadingInt (root.getStringAttribute (windowWidthAttribute));
    const int height = readLeadingInt (root.getStringAttribute (windowHeightAttribute));

    if (width <= 0 || height <= 0)
        return { TvPluginStateHandler::defaultWindowWidth, TvPluginStateHandler::defaultWindowHeight };

    return { juce::jlimit (TvPluginStateHandler::minWindowWidth, TvPluginStateHandler::maxWindowWidth, width),
             juce::jlimit (TvPluginStateHandler::minWindowHeight, TvPluginStateHandler::maxWindowHeight, height) };
}

/** The full path of an existing folder, or nothing. */
std::optional<juce::String> existingFolder (const juce::String& path)
{
    if (! juce::File::isAbsolutePath (path))
        return std::nullopt;

    const juce::File folder (path);
    if (! folder.isDirectory())
        return std::nullopt;

    return folder.getFullPathName();
}

// No system takes a longer path (Linux's PATH_MAX).
constexpr int maxPathBytes = 4096;

/** The stored preset folder as the user chose it: an existing folder, or a full path where
    nothing is now, kept while its drive or share is away (the editor tells the user when it
    finds nothing there). Nothing for anything else. */
std::optional<juce::String> storedPresetFolder (const juce::String& path)
{
    if (const auto folder = existingFolder (path))
        return folder;

    if (! juce::File::isAbsolutePath (path) || (int) path.getNumBytesAsUTF8() > maxPathBytes)
        return std::nullopt;

    const juce::File missing (path);
    if (missing.exists())
        return std::nullopt;

    return missing.getFullPathName();
}

/** A folder of the user's from the framework's lookup. On Linux that reads the desktop's list of
    user folders whole, with a blocking open: unless the list is a regular file of a sane size,
    the folder is the one the lookup falls back to, below HOME. */
juce::File userFolder (const char* fallback, juce::File::SpecialLocationType type)
{
    if (SafeFiles::checkUserFolderList().failed())
        return juce::File (fallback);
    return juce::File::getSpecialLocation (type);
}

/** Holds the settings file for one read, change and write against every other instance, in
    this process or another: two writes at once would each put back what the other had just
    changed. A holder that never lets go must not freeze the editor: after a while the write
    goes on without the lock. */
class SettingsFileLock
{
public:
    static constexpr int timeoutMs = 1000;

#if JUCE_WINDOWS
    SettingsFileLock() : held (lock.enter (timeoutMs)) {}
    ~SettingsFileLock()
    {
        if (held)
            lock.exit();
    }

private:
    // A named mutex: owned by one thread at a time, across processes.
    juce::InterProcessLock lock { "Travine.Kesmar.settings" };
    const bool held;
#else
    // A lock on an open file description (flock) excludes the threads of this process too, and
    // the VST3 and the VST 2 plug-in in one host; the system lets go when the holder dies.
    SettingsFileLock()
    {
        const auto file = TvPluginStateHandler::getSettingsFolder().getChildFile ("Kesmar.settings.lock");
        file.getParentDirectory().createDirectory();
        descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                             S_IRUSR | S_IWUSR);
        struct stat info = {};
        if (descriptor < 0 || fstat (descriptor, &info) != 0 || ! S_ISREG (info.st_mode))
        {
            release();
            return;
        }

        const auto giveUpAt = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (flock (descriptor, LOCK_EX | LOCK_NB) != 0)
        {
            if ((errno != EWOULDBLOCK && errno != EINTR) || juce::Time::getMillisecondCounter() > giveUpAt)
            {
                release();
                return;
            }
            juce::Thread::sleep (1);
        }
    }

    ~SettingsFileLock() { release(); }

private:
    void release()
    {
        if (descriptor >= 0)
            ::close (descriptor);
        descriptor = -1;
    }

    int descriptor = -1;
#endif

    JUCE_DECLARE_NON_COPYABLE (SettingsFileLock)
};
} // namespace

/** Hands a preset name set on another thread to the value that the editor reads on the
    message thread. */
class TvPluginStateHandler::PresetNamePublisher final : public juce::AsyncUpdater
{
public:
    explicit PresetNamePublisher (TvPluginStateHandler& handler) : owner (handler) {}

    void handleAsyncUpdate() override { owner.presetName = owner.getPresetName(); }

private:
    TvPluginStateHandler& owner;
};

TvPluginStateHandler::TvPluginStateHandler() : presetNamePublisher (std::make_unique<PresetNamePublisher> (*this)) {}

TvPluginStateHandler::~TvPluginStateHandler() { presetNamePublisher->cancelPendingUpdate(); }

void TvPluginStateHandler::setPresetName (const juce::String& name)
{
    {
        const juce::ScopedLock lock (presetNameLock);
        presetNameText = name;
    }

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        presetNamePublisher->cancelPendingUpdate();
        presetName = name;
    }
    else
    {
        presetNamePublisher->triggerAsyncUpdate();
    }
}

juce::String TvPluginStateHandler::getPresetName() const
{
    const juce::ScopedLock lock (presetNameLock);
    return presetNameText;
}

void TvPluginStateHandler::setWindowSize (int width, int height) noexcept
{
    windowWidth = width;
    windowHeight = height;
}

juce::File TvPluginStateHandler::getSettingsFolder()
{
    return userFolder ("~/.config", juce::File::userApplicationDataDirectory).getChildFile ("Travine");
}

juce::File TvPluginStateHandler::getSettingsFile() { return getSettingsFolder().getChildFile ("Kesmar.settings"); }

juce::File TvPluginStateHandler::getDefaultPresetFolder()
{
    return userFolder ("~/Documents", juce::File::userDocumentsDirectory)
        .getChildFile ("Travine")
        .getChildFile ("KESMAR");
}

bool TvPluginStateHandler::writeSettings (const juce::XmlElement& root)
{
    getSettingsFolder().createDirectory();
    return StateElement::writeDocument (root, getSettingsFile());
}

void TvPluginStateHandler::loadSettings()
{
    const SettingsFileLock lock;
    auto root = StateElement::readDocument (getSettingsFile(), StateElement::maxSettingsBytes);
    juce::String location;

    if (root != nullptr)
    {
        location = storedPresetFolder (root->getStringAttribute (presetLocationAttribute))
                       .value_or (getDefaultPresetFolder().getFullPathName());
        std::tie (windowWidth, windowHeight) = readWindowSize (*root);
    }
    else
    {
        // Missing, unreadable or not XML: a new file with the defaults.
        root = std::make_unique<juce::XmlElement> (StateElement::tagName);
        location = getDefaultPresetFolder().getFullPathName();
    }

    presetLocation = location;
    storedWindowWidth = windowWidth;
    storedWindowHeight = windowHeight;

    // The checked values go back into the file, so that it reads as what the plug-in holds.
    root->setAttribute (presetLocationAttribute, location);
    root->setAttribute (windowWidthAttribute, windowWidth);
    root->setAttribute (windowHeightAttribute, windowHeight);
    writeSettings (*root);
}

std::unique_ptr<juce::XmlElement> TvPluginStateHandler::settingsToWrite (bool withPresetLocation,
                                                                         const juce::String& location) const
{
    auto root = StateElement::readDocument (getSettingsFile(), StateElement::maxSettingsBytes);

    if (root == nullptr)
    {
        // Re-creating a vanished or unreadable file: what this instance holds, not the defaults.
        root = std::make_unique<juce::XmlElement> (StateElement::tagName);
        root->setAttribute (presetLocationAttribute, location);
        root->setAttribute (windowWidthAttribute, windowWidth);
        root->setAttribute (windowHeightAttribute, windowHeight);
    }
    else if (withPresetLocation)
    {
        root->setAttribute (presetLocationAttribute, location);
    }

    return root;
}

void TvPluginStateHandler::saveSettings()
{
    const SettingsFileLock lock;
    auto root = settingsToWrite (false, getPresetLocation());
    root->setAttribute (windowWidthAttribute, windowWidth);
    root->setAttribute (windowHeightAttribute, windowHeight);

    if (writeSettings (*root))
    {
        storedWindowWidth = windowWidth;
        storedWindowHeight = windowHeight;
    }
    else
    {
        windowWidth = storedWindowWidth;
        windowHeight = storedWindowHeight;
    }
}

bool TvPluginStateHandler::setPresetLocation (const juce::String& path)
{
    const auto folder = existingFolder (path);
    if (! folder.has_value())
        return false;

    const SettingsFileLock lock;
    const auto root = settingsToWrite (true, *folder);
    if (! writeSettings (*root))
        return false;

    presetLocation = *folder;
    return true;
}

juce::File TvPluginStateHandler::getPresetFolderChooserStart() const
{
    const auto current = getPresetLocation();

    if (! juce::File::isAbsolutePath (current))
        return getDefaultPresetFolder().getParentDirectory();

    return juce::File (current).getParentDirectory();
}
