#pragma once

#include "StateElement.h"
#include "TvParamBase.h"
#include "TvPluginStateHandler.h"

/** What the editor's preset commands do to the plug-in and to files, apart from the dialogs:
    saving, loading, initialising, where Save As starts and which file the arrows step from.
    Message thread only. */
class PresetCommands
{
public:
    PresetCommands (TvParamBase& parameters, TvPluginStateHandler& stateHandler);

    /** The file Save writes: the current preset file; an invalid file when there is none (Save
        then runs Save As). */
    juce::File getSaveTarget() const;
    /** Where Save As starts: the folder of the last Save As while it exists, otherwise the
        preset folder. */
    juce::File getSaveAsStartFolder() const;
    /** Makes the folder where Save As starts when it does not exist yet; on failure, the reason. */
    juce::Result makeSaveAsStartFolder() const;
    /** The name Save As offers: the current preset file's, without its extension; empty when
        there is none. */
    juce::String getSaveAsFileName() const;
    /** The file Save As writes for a chosen file: ".tvpreset" appended unless it already ends so
        in any case ("bass.txt" gives "bass.txt.tvpreset"). */
    static juce::File withPresetExtension (const juce::File& chosen);

    /** Writes the current state, named after the file, into the file: into a temporary file
        beside it that then replaces it, after creating missing parent folders. Only when that
        worked do the preset name and the current preset file change (and, for Save As, the
        last save folder). A name longer than a file system takes is refused before anything
        is written, and so is a target that is not a regular file or is write-protected (its
        kind in refusal, when given). On failure, the reason. */
    juce::Result save (const juce::File& target, SafeFiles::Refusal* refusal = nullptr);
    juce::Result saveAs (const juce::File& target, SafeFiles::Refusal* refusal = nullptr);

    enum class LoadResult
    {
        loaded,    // parameters and name from the file, which is now the current preset file
        missing,   // nothing changed but the current preset file, now none
        unreadable // nothing changed; the arrows step on from this file
    };

    /** Loads a preset file as the user's edit: the host hears every changed parameter inside a
        change gesture. When it is not loaded, whyNot (when given) receives the reason. */
    LoadResult load (const juce::File& preset, juce::String* whyNot = nullptr);
    /** Loads a preset file as load does when it can be read; otherwise changes nothing at all,
        so that the arrows can step over it. */
    bool loadIfReadable (const juce::File& preset);

    /** Every sound and control parameter to its default, as the user's edit; name "init*". */
    void initialise();

    /** The file the arrows step from: an unreadable preset the user last tried, otherwise the
        current preset file. */
    juce::String getStepOrigin() const;

    /** The command that opens a folder on Linux (xdg-open with the path as its one argument);
        empty unless the path is an existing folder: a file could be a program. */
    static juce::StringArray getFileManagerCommand (const juce::String& path);

    /** The message that tells the user a save failed. */
    static juce::String describeSaveFailure (const juce::File& target, const juce::Result& result);
    /** The question, after a save refused a write-protected file, whether to save under another name. */
    static juce::String describeWriteProtected (const juce::File& target, const juce::Result& result);
    /** The message that tells the user a preset chosen from the menu was not loaded. */
    static juce::String describeLoadFailure (const juce::File& preset, const juce::String& reason);
    /** Why Save As saved nothing: the folder of the name given does not exist (a '/' in the
        name starts a folder, and the chooser goes into it whether it exists or not). */
    static juce::String describeMissingSaveFolder (const juce::File& target);
    /** The message that tells the user the folder where Save As starts could not be made. */
    static juce::String describeFolderFailure (const juce::File& folder, const juce::Result& result);
    /** The folder chosen as preset folder that could not be kept. */
    static juce::String describePresetFolderFailure (const juce::File& folder);
    /** The message that tells the user where the preset folder is when no file manager opened it. */
    static juce::String describeOpenFolderFailure (const juce::String& folder, const juce::String& reason);
    /** The message that tells the user why the preset folder gave no preset to list or, with
        anyListed, none that could be loaded; scanLimit says why the scan stopped, if it did, to
        follow "it holds". */
    static juce::String describeNothingToLoad (const juce::String& folder, bool anyListed,
                                               const juce::String& scanLimit = {});
    /** The message that tells the user the arrows stopped searching the preset folder for a
        preset that can be loaded after trying `tried` of its `listed` presets. */
    static juce::String describeSearchStopped (const juce::String& folder, int tried, int listed);

private:
    juce::Result write (const juce::File& target, SafeFiles::Refusal* refusal);
    void loaded (const juce::File& preset);

    TvParamBase& parameters;
    TvPluginStateHandler& handler;
    juce::String unreadablePreset;
};

/** Opens a folder in the platform's file manager without a shell, and tells when none opened
    it: on Linux xdg-open is started and watched until it ends, for a few seconds at most.
    Message thread; its callback never outlives it. */
class FolderOpener : private juce::Timer
{
public:
    FolderOpener() = default;
    ~FolderOpener() override;

    /** Opens an existing folder; onFailure gets the reason when no file manager can be started
        or the one started reports a failure. A path that is not an existing folder does
        nothing. */
    void open (const juce::String& path, std::function<void (const juce::String& reason)> onFailure);

private:
    void timerCallback() override;
    void fail (const juce::String& reason);

    juce::ChildProcess launcher;
    std::function<void (const juce::String&)> onFailure;
    int pollsLeft = 0;

    JUCE_DECLARE_NON_COPYABLE (FolderOpener)
};
