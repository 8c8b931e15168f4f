#pragma once

#include "KesmarLooks.h"
#include "PresetLibrary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/** The editor's two popup menus (the plug-in menu and the preset menu, with one sub-menu per
    preset sub-folder) and the list of preset files behind the preset menu, which the arrows
    step through. Choosing an item only yields its ID; the editor carries the command out.
    Modal loops are off, so the menus report back asynchronously; a callback never outlives
    the handler. Message thread only. */
class Pellor_PluginMenuPresetHandler
{
public:
    /** Plug-in menu item IDs; the preset menu's IDs 1 ... N never reach them. */
    enum PluginMenuId : int
    {
        saveId = 100000001,
        saveAsId = 100000002,
        initialiseId = 100000003,
        choosePresetFolderId = 100000006,
        openPresetFolderId = 100000007,
        homePageLinkId = 100000008,
        manualLinkId = 100000009, // no item carries it
        contactLinkId = 100000010,
        aboutId = 100000013,
        resetWindowSizeId = 100000014,
        scanLimitNoteId = 100000099 // the preset menu's disabled last line, never chosen
    };

    enum class StepDirection
    {
        backwards,
        forwards
    };

    Pellor_PluginMenuPresetHandler();
    virtual ~Pellor_PluginMenuPresetHandler();

    /** A new plug-in menu, drawn with the menus' look. */
    juce::PopupMenu createPluginMenu();
    /** Shows the plug-in menu at the button for an editor of the given size; onChosen gets the
        ID of a chosen item and is not called when nothing was chosen. */
    void showPluginMenu (int width, int height, juce::Component& button, std::function<void (int)> onChosen);

    /** A new preset menu of the folder; rebuilds presetPaths. */
    juce::PopupMenu createPresetMenu (const juce::String& presetFolder);
    void buildPresetMenu (juce::PopupMenu& menu, const juce::String& presetFolder);
    /** Shows the preset menu of the folder at the button. When an item is chosen, presetPaths is
        again the list this menu was built from, and onChosen gets the item's ID (1 ... N). An
        empty folder path or a folder without presets shows nothing and returns false. When the
        scan stopped at a limit, a disabled line at the end says so. */
    bool showPresetMenu (int width, int height, juce::Component& button, const juce::String& presetFolder,
                         std::function<void (int)> onChosen);

    /** The ID (1 ... N) of the preset before or after the one at currentPresetPath, wrapping
        round at the ends; 0 when either path is empty or the folder holds no presets. From a
        preset that is not in the list, the step starts at the position last stepped to, or at
        the ends when there is none. */
    int stepPreset (StepDirection direction, const juce::String& currentPresetPath, const juce::String& presetFolder);
    /** The ID one step on from the position last stepped to, in the list of the last step,
        without reading the folder again; 0 when that list is empty. */
    int stepOn (StepDirection direction);

    /** The menus' placement and sizes for an editor of width x height. */
    static juce::PopupMenu::Options getPluginMenuOptions (int width, int height, juce::Component& button);
    static juce::PopupMenu::Options getPresetMenuOptions (int width, int height, juce::Component& button);

    /** Closes the menus this handler has open; their callbacks do nothing. */
    void dismissMenus();

    /** Full paths of the presets of the last built list, in menu order: ID k is entry k - 1. */
    const juce::Array<juce::String>& getPresetPaths() const noexcept { return presetPaths; }
    /** Why the last built list may be incomplete, to follow "it holds" (the scan stopped at a
        limit); empty when it is whole. */
    const juce::String& getScanLimitNote() const noexcept { return scanLimitNote; }
    const juce::HyperlinkButton& getWebLink (int number) const { return webLinks[(size_t) number - 1]; }

protected:
    /** The next 0-based position from position `from` in a list of `count` entries. */
    static int nextPosition (int from, int count, StepDirection direction);
    /** Reads the preset folder for the list; tests stand in a slow one. */
    virtual PresetLibrary::Scan scanFolder (const juce::File& folder);

    juce::Array<juce::String> presetPaths;
    // 0-based position of the preset last stepped to; -1 before the first step.
    int stepIndex = -1;
    // Home page, manual page, contact page. Never shown: each only opens its address when clicked.
    std::array<juce::HyperlinkButton, 3> webLinks;
    Kesmar_CLAF_FlatComboBox menuLook;

private:
    void showMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options, std::function<void (int)> onResult);
    void fillPresetPaths (const juce::String& presetFolder);

    juce::String scanLimitNote;
    int numOpenMenus = 0;
    // Dismissed menus report back with an older generation, and are ignored.
    int menuGeneration = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Pellor_PluginMenuPresetHandler)
    JUCE_DECLARE_NON_COPYABLE (Pellor_PluginMenuPresetHandler)
};
