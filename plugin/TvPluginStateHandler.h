#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <utility>

/** Everything of the plug-in's state that is not a parameter: the preset name and preset folder
    as observable values for the editor, the current preset file, the editor size, the working
    sample rate and tempo, the version text and the process callback's MIDI read state. It also
    keeps the per-user settings file "Travine/Kesmar.settings" in the application-data folder,
    where the preset folder and the editor size survive from one run of the host to the next;
    every instance of either plug-in shares that file, and each write changes only its own
    values, under a lock across processes, in the file as it is at that moment. */
class TvPluginStateHandler
{
public:
    static constexpr int defaultWindowWidth = 810, defaultWindowHeight = 630;
    // The editor's size limits: 0.4 and 5 times the default size.
    static constexpr int minWindowWidth = 324, minWindowHeight = 252;
    static constexpr int maxWindowWidth = 4050, maxWindowHeight = 3150;

    TvPluginStateHandler();
    virtual ~TvPluginStateHandler();

    float getWorkingSampleRate() const noexcept { return sampleRate; }
    float getBpm() const noexcept { return bpm; }
    const juce::String& getPluginVersion() const noexcept { return pluginVersion; }

    /** Sets the preset name; any thread. On the message thread the editor's value follows at
        once; from another thread (a host's state restore) it follows asynchronously on the
        message thread, so that the value the editor reads is only ever written there. */
    void setPresetName (const juce::String& name);
    /** The preset name last set; any thread. */
    juce::String getPresetName() const;
    /** The value the editor's preset label refers to. Message thread only; set the name through
        setPresetName. */
    juce::Value& getPresetNameValue() noexcept { return presetName; }

    /** Full path of the preset file last saved or loaded; message thread. */
    void setCurrentPresetFile (const juce::String& path) { currentPresetFile = path; }
    const juce::String& getCurrentPresetFile() const noexcept { return currentPresetFile; }
    /** Folder of the last Save As, start folder of the next one; message thread. */
    void setLastSaveFolder (const juce::String& path) { lastSaveFolder = path; }
    const juce::String& getLastSaveFolder() const noexcept { return lastSaveFolder; }

    /** Full path of the preset folder, as a value the editor can refer to; message thread. */
    juce::Value& getPresetLocationValue() noexcept { return presetLocation; }
    juce::String getPresetLocation() const { return presetLocation.toString(); }

    /** Reads the settings file, checks its values and writes them back; creates the file with
        the defaults when it is missing or cannot be read, keeping an unreadable one beside it as
        "Kesmar.settings.unreadable". The stored preset folder is taken as any full path and not
        looked at (a share that does not answer must not hold up a new instance): the editor
        finds out what is there when it is used. When another instance holds the file's lock,
        the values are read and the write-back waits for this instance's next write. Called
        once, at construction. */
    void loadSettings();
    /** Writes the current editor size into the settings file. A file that has disappeared is
        re-created with the current preset folder and size. When the write fails, the size
        falls back to the one last stored, so that memory and file agree. When another instance
        holds the file's lock, the write is made by this instance's own thread once it is free
        (the caller waits 10 ms at most). */
    void saveSettings();
    /** Stores a new preset folder (an existing folder, full path) in the settings file and in
        the preset location value, the file's lock as with saveSettings. False, with nothing
        changed, when the path is not an existing folder or the file cannot be written. */
    bool setPresetLocation (const juce::String& path);
    /** Where the folder chooser starts: the parent of the current preset folder. */
    juce::File getPresetFolderChooserStart() const;

    std::pair<int, int> getDefaultWindowSize() const noexcept { return { defaultWindowWidth, defaultWindowHeight }; }
    std::pair<int, int> getWindowSize() const noexcept { return { windowWidth, windowHeight }; }
    /** Records the editor's current size; saveSettings writes it into the file. */
    void setWindowSize (int width, int height) noexcept;

    /** "Travine" in the user's application-data folder, and the settings file in it. */
    static juce::File getSettingsFolder();
    static juce::File getSettingsFile();
    /** "Travine/KESMAR" in the user's documents folder. The documents and application-data
        folders come from the desktop's list of user folders only when it is a regular file of
        a sane size; otherwise they are ~/Documents and ~/.config. */
    static juce::File getDefaultPresetFolder();

protected:
    float sampleRate = 44100.0f;
    float bpm = 120.0f;
    juce::String pluginVersion;

    // MIDI read state of the current block: the pending event and the one being applied.
    // Events are referenced in place in the host's buffer, so reading them never allocates.
    int midiEventSamplePos = 0;
    bool hasMidiEvent = false;
    juce::MidiMessageMetadata currentMidiMessage, lastMidiMessage;
    int lastBlockSize = 0;

private:
    class PresetNamePublisher;

    class SettingsWriter;

    /** Writes the settings file; one that could not be read is kept beside it first. Under the
        lock. */
    static bool replaceSettingsFile (const juce::XmlElement& root, bool replacesUnreadable);

    juce::String currentPresetFile, lastSaveFolder;
    juce::Value presetName { juce::var ("Preset") };
    juce::Value presetLocation;
    int windowWidth = defaultWindowWidth, windowHeight = defaultWindowHeight;
    // The size the settings file holds (or reads as): where a failed write leaves memory.
    int storedWindowWidth = defaultWindowWidth, storedWindowHeight = defaultWindowHeight;

    // The preset name for threads other than the message thread.
    juce::String presetNameText { "Preset" };
    mutable juce::CriticalSection presetNameLock;
    std::unique_ptr<PresetNamePublisher> presetNamePublisher;
    std::unique_ptr<SettingsWriter> settingsWriter;

    JUCE_DECLARE_NON_COPYABLE (TvPluginStateHandler)
};
