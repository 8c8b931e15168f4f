// Preset names on Windows, where paths use '\' (cross-built and run under Wine by
// windows/build-and-check.sh): in a preset folder with a sub-folder, the titles the scan gives the
// preset menu, presets saved there, whose stored name is the file's name alone, and the name
// length NTFS counts. Prints each check and exits with 1 when one fails.
#include "KesmarAudioProcessor.h"
#include "PresetCommands.h"
#include "PresetLibrary.h"
#include "StateElement.h"

#include <iostream>

namespace
{
int failures = 0;

void expect (bool ok, const juce::String& what, const juce::String& got)
{
    failures += ok ? 0 : 1;
    std::cout << (ok ? "ok: " : "FAILED: ") << what << " (" << got << ")" << std::endl;
}

void expectEqual (const juce::String& got, const juce::String& expected, const juce::String& what)
{
    expect (got == expected, what + " is \"" + expected + "\"", got);
}

juce::String storedName (const juce::File& preset)
{
    const auto element = StateElement::readDocument (preset);
    return element != nullptr ? element->getStringAttribute ("presetName") : "not readable";
}
} // namespace

int main()
{
    // The processor's parameter tree and settings want the framework started.
    const juce::ScopedJuceInitialiser_GUI framework;

    const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("Kesmar names")
                          .getNonexistentSibling();
    const auto bass = root.getChildFile ("Bass");
    std::cout << "preset folder: " << root.getFullPathName() << std::endl;
    expect (root.getFullPathName().containsChar ('\\') && ! root.getFullPathName().containsChar ('/'),
            "paths use the Windows separator", root.getFullPathName());

    {
        KesmarAudioProcessor processor;
        PresetCommands commands (processor, processor);

        const auto deep = bass.getChildFile ("Deep.tvpreset");
        expect (commands.saveAs (deep).wasOk(), "Save As into a sub-folder", deep.getFullPathName());
        expectEqual (storedName (deep), "Deep", "the stored name of a preset saved in a sub-folder");
        expectEqual (processor.getPresetName(), "Deep", "the preset's name after Save As");

        processor.setPresetName ("edited");
        expect (commands.save (commands.getSaveTarget()).wasOk(), "Save", commands.getSaveTarget().getFullPathName());
        expectEqual (storedName (deep), "Deep", "the stored name after Save");

        const auto lead = root.getChildFile ("Lead.tvpreset");
        expect (commands.saveAs (lead).wasOk(), "Save As into the preset folder", lead.getFullPathName());
        expectEqual (storedName (lead), "Lead", "the stored name of a preset saved in the preset folder");

        // NTFS takes 255 UTF-16 units: 150 characters of two UTF-8 bytes and ".tvpreset" are 159
        // units (309 bytes); 247 letters and ".tvpreset" are 256.
        const auto tooLong =
            commands.saveAs (root.getChildFile (juce::String::repeatedString ("n", 247) + ".tvpreset"));
        expect (tooLong.failed() && tooLong.getErrorMessage().contains ("has 256"),
                "256 letters are refused as too long", tooLong.getErrorMessage());
        const juce::String o (juce::CharPointer_UTF8 ("\xc3\xb6"));
        const auto umlauts = root.getChildFile (juce::String::repeatedString (o, 150) + ".tvpreset");
        // Wine keeps the names in a Linux file system, which may refuse more than 255 bytes itself.
        const auto taken = commands.saveAs (umlauts);
        expect (! taken.getErrorMessage().startsWith ("The name is too long"),
                "159 UTF-16 units are not refused as too long", taken.getErrorMessage());
    }

    // The preset menu's titles: the sub-menu and the items are named by their own names alone.
    const auto scan = PresetLibrary::scan (root);
    expect (scan.subFolders.size() == 1, "one sub-folder listed", juce::String ((int) scan.subFolders.size()));
    if (scan.subFolders.size() == 1)
    {
        expectEqual (scan.subFolders[0].title, "Bass", "the sub-menu's title");
        expect (scan.subFolders[0].presets.size() == 1, "one preset in the sub-folder",
                juce::String ((int) scan.subFolders[0].presets.size()));
        if (! scan.subFolders[0].presets.empty())
            expectEqual (PresetLibrary::presetTitle (scan.subFolders[0].presets[0]), "Deep",
                         "the sub-folder's preset's title");
    }
    juce::StringArray topTitles;
    for (const auto& preset : scan.topLevel)
        topTitles.add (PresetLibrary::presetTitle (preset));
    expect (topTitles.contains ("Lead"), "the top-level preset's title is \"Lead\"", topTitles.joinIntoString (", "));
    expectEqual (PresetLibrary::folderTitle (bass), "Bass", "the sub-folder's own title");

    root.deleteRecursively();
    std::cout << (failures == 0 ? "preset names: all checks passed" : "preset names: a check failed") << std::endl;
    return failures == 0 ? 0 : 1;
}
