#pragma once

// A settings file reached through a linked ~/.config, where the text of the path and the system
// lead to different files.
#include "TemporaryHome.h"

#include <juce_core/juce_core.h>

#include <unistd.h>

/** Inside a temporary HOME: ~/.config a link to store/config (two levels down), and
    Travine/Kesmar.settings in it a link to "../../dot/Kesmar.settings". The system follows
    ".config" first and reaches store/dot/Kesmar.settings; the text, with "x/.." removed, leads
    to ~/dot/Kesmar.settings. Both "dot" folders exist, so that a write led by the text would
    succeed there. */
struct LinkedSettingsFile
{
    explicit LinkedSettingsFile (const ScopedTemporaryHome& home)
        : realFile (home.getFolder().getChildFile ("store/dot/Kesmar.settings")),
          textTarget (home.getFolder().getChildFile ("dot/Kesmar.settings"))
    {
        const auto realConfig = home.getFolder().getChildFile ("store/config");
        home.getFolder().getChildFile (".config").deleteRecursively();
        made = realConfig.getChildFile ("Travine").createDirectory().wasOk()
               && realFile.getParentDirectory().createDirectory().wasOk()
               && textTarget.getParentDirectory().createDirectory().wasOk()
               && symlink (realConfig.getFullPathName().toRawUTF8(),
                           home.getFolder().getChildFile (".config").getFullPathName().toRawUTF8())
                      == 0
               && symlink ("../../dot/Kesmar.settings", home.getSettingsFile().getFullPathName().toRawUTF8()) == 0;
    }

    /** Nothing at all, hidden files too, where the text leads. */
    bool nothingWhereTheTextLeads() const
    {
        return textTarget.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0;
    }

    juce::File realFile, textTarget;
    bool made = false;
};
