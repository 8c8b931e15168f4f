#include "TvPluginStateHandler.h"

#include "StateElement.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <limits>
#include <mutex>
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

/** The stored preset folder as the user chose it: any full path of a sane length, taken from the
    text alone. The folder itself is not looked at here: it may be on a share that does not answer
    or a drive that is away, and creating an instance must not wait for it; the editor finds out
    what is there when it is used. Nothing for anything else. */
std::optional<juce::String> storedPresetFolder (const juce::String& path)
{
    if (! juce::File::isAbsolutePath (path) || (int) path.getNumBytesAsUTF8() > maxPathBytes)
        return std::nullopt;

    return juce::File (path).getFullPathName();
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
    changed. Waits for the lock at most waitMs; a write that finds it busy is made later, never
    without it. A lock file that cannot be a lock (a folder or a FIFO at its name) cannot be held
    by anyone either: the write goes on. */
class SettingsFileLock
{
public:
#if JUCE_WINDOWS
    explicit SettingsFileLock (int waitMs) : busy (! lock.enter (waitMs)) {}
    ~SettingsFileLock()
    {
        if (! busy)
            lock.exit();
    }

    bool isBusy() const noexcept { return busy; }

private:
    // A named mutex: owned by one thread at a time, across processes.
    juce::InterProcessLock lock { "Travine.Kesmar.settings" };
    const bool busy;
#else
    // A lock on an open file description (flock) excludes the threads of this process too, and
    // the VST3 and the VST 2 plug-in in one host; the system lets go when the holder dies.
    explicit SettingsFileLock (int waitMs)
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

        const auto giveUpAt = juce::Time::getMillisecondCounter() + (juce::uint32) waitMs;
        while (flock (descriptor, LOCK_EX | LOCK_NB) != 0)
        {
            if (errno != EWOULDBLOCK && errno != EINTR)
            {
                release();
                return;
            }
            if (juce::Time::getMillisecondCounter() >= giveUpAt)
            {
                busy = true;
                release();
                return;
            }
            juce::Thread::sleep (1);
        }
    }

    ~SettingsFileLock() { release(); }

    bool isBusy() const noexcept { return busy; }

private:
    void release()
    {
        if (descriptor >= 0)
            ::close (descriptor);
        descriptor = -1;
    }

    int descriptor = -1;
    bool busy = false;
#endif

    JUCE_DECLARE_NON_COPYABLE (SettingsFileLock)
};

/** Keeps a settings file that cannot be read beside it, as "<name>.unreadable" (the last one
    kept), while a write replaces it: a hand edit the reader refuses still holds the user's preset
    folder. Beside the file the system reaches, through any links. Nothing for what is not a
    regular file: no write replaces that. */
class UnreadableFileKeeper
{
public:
    explicit UnreadableFileKeeper (const juce::File& settingsFile)
    {
        namespace fs = std::filesystem;
        std::error_code error;
        const auto real = fs::canonical (fs::u8path (settingsFile.getFullPathName().toRawUTF8()), error);
        if (error || ! fs::is_regular_file (fs::status (real, error)))
            return;

        kept = real;
        kept += ".unreadable";
        pending = kept;
        pending += ".new";
        fs::remove (pending, error);
        // A second name for the same file: no copy, whatever its size. A file system without
        // them gets a copy of a file no larger than the reader takes.
        fs::create_hard_link (real, pending, error);
        if (error)
        {
            const auto size = fs::file_size (real, error);
            if (error || size > StateElement::maxSettingsBytes || ! fs::copy_file (real, pending, error))
                pending.clear();
        }
    }

    /** Call once the write is done: only a file that was replaced is kept. */
    void finish (bool replaced)
    {
        if (pending.empty())
            return;
        std::error_code error;
        if (replaced)
            std::filesystem::rename (pending, kept, error);
        else
            std::filesystem::remove (pending, error);
    }

private:
    std::filesystem::path kept, pending;
};

/** How long a write on the caller's thread waits for the lock: a little under one frame of the
    editor, so that a resize never stutters. */
constexpr int waitOnCallerMs = 10;
/** How often a write put off by a busy lock tries again. */
constexpr int retryIntervalMs = 50;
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

/** Writes this instance's changes into the settings file, each in the file as it is when the
    lock is had. A write tries on the caller's thread for a moment; when another process or
    instance holds the lock longer, it is kept and made by a thread of this instance as soon as
    the lock is free, whether or not the editor is still open. Later changes of the same value
    replace a waiting one. Lives with the instance: what is still waiting when it goes is tried
    once more, without waiting. */
class TvPluginStateHandler::SettingsWriter final : private juce::Thread
{
public:
    /** What this instance holds: a file that is gone or unreadable is made anew from it. */
    struct Held
    {
        juce::String location;
        int width = defaultWindowWidth, height = defaultWindowHeight;
    };

    enum class Outcome
    {
        written,
        failed,
        later
    };

    SettingsWriter() : juce::Thread ("Kesmar settings") {}

    ~SettingsWriter() override
    {
        stopThread (-1);
        flush (0);
    }

    /** Changes the size, the folder or both; any thread, one at a time. */
    Outcome write (std::optional<std::pair<int, int>> size, std::optional<juce::String> location, const Held& held)
    {
        {
            const std::scoped_lock lock (pendingLock);
            if (size.has_value())
                pending.size = size;
            if (location.has_value())
                pending.location = location;
            pending.held = held;

            // While the lock is busy, each step of a drag joins the waiting write at once.
            if (retrying)
                return Outcome::later;
        }

        const auto outcome = flush (waitOnCallerMs);
        if (outcome == Outcome::later)
        {
            const std::scoped_lock lock (pendingLock);
            retrying = true;
            if (! isThreadRunning())
                startThread();
            notify();
        }
        return outcome;
    }

private:
    struct Change
    {
        std::optional<std::pair<int, int>> size;
        std::optional<juce::String> location;
        Held held;

        bool isEmpty() const noexcept { return ! size.has_value() && ! location.has_value(); }
    };

    void run() override
    {
        while (! threadShouldExit())
        {
            bool idle = false;
            {
                const std::scoped_lock lock (pendingLock);
                idle = pending.isEmpty();
                if (idle)
                    retrying = false;
            }

            if (idle)
                wait (-1);
            else if (flush (0) == Outcome::later)
                wait (retryIntervalMs);
        }
    }

    bool hasPending()
    {
        const std::scoped_lock lock (pendingLock);
        return ! pending.isEmpty();
    }

    Outcome flush (int waitMs)
    {
        if (! hasPending())
            return Outcome::written;

        const SettingsFileLock fileLock (waitMs);
        if (fileLock.isBusy())
            return Outcome::later;

        Change change;
        {
            const std::scoped_lock lock (pendingLock);
            change = std::exchange (pending, Change {});
        }
        // Another thread of this instance may have written it in the meantime.
        if (change.isEmpty())
            return Outcome::written;

        return writeChange (change) ? Outcome::written : Outcome::failed;
    }

    static bool writeChange (const Change& change)
    {
        auto root = StateElement::readDocument (getSettingsFile(), StateElement::maxSettingsBytes);
        const bool replacesUnreadable = root == nullptr;
        if (replacesUnreadable)
        {
            root = std::make_unique<juce::XmlElement> (StateElement::tagName);
            root->setAttribute (presetLocationAttribute, change.held.location);
            root->setAttribute (windowWidthAttribute, change.held.width);
            root->setAttribute (windowHeightAttribute, change.held.height);
        }
        if (change.location.has_value())
            root->setAttribute (presetLocationAttribute, *change.location);
        if (change.size.has_value())
        {
            root->setAttribute (windowWidthAttribute, change.size->first);
            root->setAttribute (windowHeightAttribute, change.size->second);
        }
        return replaceSettingsFile (*root, replacesUnreadable);
    }

    std::mutex pendingLock;
    Change pending;
    // A write met the busy lock and this thread tries again until nothing waits.
    bool retrying = false;

    JUCE_DECLARE_NON_COPYABLE (SettingsWriter)
};

TvPluginStateHandler::TvPluginStateHandler()
    : presetNamePublisher (std::make_unique<PresetNamePublisher> (*this)),
      settingsWriter (std::make_unique<SettingsWriter>())
{
}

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

bool TvPluginStateHandler::replaceSettingsFile (const juce::XmlElement& root, bool replacesUnreadable)
{
    const auto file = getSettingsFile();
    std::optional<UnreadableFileKeeper> keeper;
    if (replacesUnreadable)
        keeper.emplace (file);

    getSettingsFolder().createDirectory();
    const bool written = StateElement::writeDocument (root, file).wasOk();
    if (keeper.has_value())
        keeper->finish (written);
    return written;
}

void TvPluginStateHandler::loadSettings()
{
    // Before the lock: the framework's lookup of the user's folders reads the desktop's list of
    // them. Nothing of the user's folders is looked at while the lock is held.
    const auto defaultLocation = getDefaultPresetFolder().getFullPathName();

    // A write replaces the file whole, so it reads whole without the lock; when the lock is
    // busy, the checked values reach the file with this instance's next write.
    const SettingsFileLock lock (waitOnCallerMs);
    auto root = StateElement::readDocument (getSettingsFile(), StateElement::maxSettingsBytes);
    const bool replacesUnreadable = root == nullptr;
    juce::String location = defaultLocation;

    if (root != nullptr)
    {
        location = storedPresetFolder (root->getStringAttribute (presetLocationAttribute)).value_or (defaultLocation);
        std::tie (windowWidth, windowHeight) = readWindowSize (*root);
    }
    else
    {
        // Missing, unreadable or not XML: a new file with the defaults.
        root = std::make_unique<juce::XmlElement> (StateElement::tagName);
    }

    presetLocation = location;
    storedWindowWidth = windowWidth;
    storedWindowHeight = windowHeight;

    if (lock.isBusy())
        return;

    // The checked values go back into the file, so that it reads as what the plug-in holds.
    root->setAttribute (presetLocationAttribute, location);
    root->setAttribute (windowWidthAttribute, windowWidth);
    root->setAttribute (windowHeightAttribute, windowHeight);
    replaceSettingsFile (*root, replacesUnreadable);
}

void TvPluginStateHandler::saveSettings()
{
    const auto outcome = settingsWriter->write (std::make_pair (windowWidth, windowHeight), std::nullopt,
                                                { getPresetLocation(), windowWidth, windowHeight });
    if (outcome == SettingsWriter::Outcome::written)
    {
        storedWindowWidth = windowWidth;
        storedWindowHeight = windowHeight;
    }
    else if (outcome == SettingsWriter::Outcome::failed)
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

    if (settingsWriter->write (std::nullopt, *folder, { *folder, windowWidth, windowHeight })
        == SettingsWriter::Outcome::failed)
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
