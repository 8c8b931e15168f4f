#pragma once

// The shared temporary HOME (and its settings file) of the plug-in tests.
#include "TemporaryHome.h"

#include <juce_core/juce_core.h>

#include <vector>

#include <sys/stat.h>
#include <unistd.h>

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

/** A preset file that cannot be loaded, and a part of the reason the editor gives. */
struct UnloadablePreset
{
    const char* what;
    juce::File file;
    const char* reason;
};

/** Adds one preset file per way of being unloadable, named "c-..." so that they sort together, just before a
   "c.tvpreset": a dangling link, a FIFO, a file over the size limit (sparse), entity declarations, text that ends
   early, another element, and files that never were presets: empty, plain text and random bytes. Only the text that
   ends early is called cut. */
inline std::vector<UnloadablePreset> addUnloadablePresets (const PresetTestFolder& folder)
{
    const auto file = [&] (const char* name) { return folder.root.getChildFile (name); };
    std::vector<UnloadablePreset> presets {
        { "dangling link", file ("c-dangling.tvpreset"), "does not exist" },
        { "FIFO", file ("c-fifo.tvpreset"), "not a regular file" },
        { "3 GB file", file ("c-huge.tvpreset"), "larger than 1.0 MB" },
        { "self-referencing entity", file ("c-entity.tvpreset"), "document type" },
        { "cut text", file ("c-cut.tvpreset"), "ends before" },
        { "another element", file ("c-other.tvpreset"), "no Kesmar preset" },
        { "empty file", file ("c-empty.tvpreset"), "It is empty." },
        { "plain text", file ("c-text.tvpreset"), "It is not a Kesmar preset file." },
        { "random bytes", file ("c-bytes.tvpreset"), "It is not a Kesmar preset file." },
    };

    symlink ("missing.tvpreset", presets[0].file.getFullPathName().toRawUTF8());
    mkfifo (presets[1].file.getFullPathName().toRawUTF8(), 0600);
    presets[2].file.create();
    truncate (presets[2].file.getFullPathName().toRawUTF8(), 3LL << 30);
    presets[3].file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE KESMAR [<!ENTITY a "
                                     "\"&xa;\">]>\r\n<KESMAR pluginVersion=\"1.5.51\" presetName=\"&a;\"/>\r\n");
    presets[4].file.replaceWithText ("<KESMAR pluginVersion=\"1.5.51\" presetName=\"cut");
    presets[5].file.replaceWithText ("<OTHER pluginVersion=\"1.5.51\" presetName=\"x\"/>");
    presets[6].file.create();
    presets[7].file.replaceWithText ("Bass for the verse: cutoff low, resonance high.\n");
    // Seeded, and led by a byte that no text of markup starts with, a zero byte among them.
    juce::MemoryBlock bytes (4096);
    juce::Random (42).fillBitsRandomly (bytes.getData(), bytes.getSize());
    bytes[0] = (char) 0xd7;
    bytes[100] = 0;
    presets[8].file.replaceWithData (bytes.getData(), bytes.getSize());
    return presets;
}
