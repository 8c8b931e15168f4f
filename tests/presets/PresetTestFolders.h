#pragma once

// The shared temporary HOME (and its settings file) of the plug-in tests.
#include "TemporaryHome.h"

#include <juce_core/juce_core.h>

#include <vector>

/** A preset folder made by the test inside a temporary HOME: relative paths ending in '/' are
    folders, others files (with a small text). */
struct PresetTestFolder
{
    ScopedTemporaryHome home;
    juce::File root = home.getFolder().getChildFile ("Presets");

    explicit PresetTestFolder (std::vector<const char*> entries = {})
    {
        root.createDirectory();
        add (entries);
    }

    void add (std::vector<const char*> entries) const
    {
        for (const juce::String entry : entries)
        {
            const auto file = root.getChildFile (entry);
            if (entry.endsWithChar ('/'))
                file.createDirectory();
            else
                file.getParentDirectory().createDirectory(), file.replaceWithText ("<KESMAR/>");
        }
    }

    juce::String path (const char* relative = "") const { return root.getChildFile (relative).getFullPathName(); }
};
