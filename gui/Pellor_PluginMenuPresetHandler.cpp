/*
 * Builds and shows the editor's popup menus and keeps the list of preset paths that the preset
 * menu's IDs index. createPresetMenu clears presetPaths and buildPresetMenu refills it from a
 * folder scan, so item ID k always names entry k - 1. showMenu shows every menu asynchronously,
 * counts the open ones and tags each callback with the current generation. dismissMenus raises the
 * generation so that the callbacks of closed menus are dropped, and a weak reference drops any
 * callback that arrives after the handler is gone. stepPreset rebuilds the list, finds the current
 * preset and moves stepIndex with wrap-round through nextPosition, while stepOn moves within the
 * list already built.
 */
#include "Pellor_PluginMenuPresetHandler.h"

#include <SizeFraction.h>

#include <LookHelpers.h>

namespace
{
juce::HyperlinkButton makeWebLink (const char* address)
{
    // Given at construction: assigning a URL later copies its empty form data through a null
    // pointer inside the framework.
    return juce::HyperlinkButton ({}, juce::URL (address));
}

/** At the button's area on screen, items 0.038 of the editor's height high. */
juce::PopupMenu::Options menuOptions (juce::Component& button, int minimumWidth, int maximumColumns, int editorHeight)
{
    return juce::PopupMenu::Options()
        .withTargetComponent (&button)
        .withMinimumWidth (minimumWidth)
        .withMaximumNumColumns (maximumColumns)
        .withStandardItemHeight (SizeFraction::truncated (editorHeight, 0.038f));
}
} // namespace

// The links are in the order home, manual, contact, which is the order getWebLink's numbers 1 to 3
// use.
Pellor_PluginMenuPresetHandler::Pellor_PluginMenuPresetHandler()
    : webLinks { makeWebLink ("https://www.travine.audio/"), makeWebLink ("https://www.travine.audio/kesmar/manual/"),
                 makeWebLink ("https://www.travine.audio/contact/") }
{
    // createPluginMenu and createPresetMenu both set menuLook on their menus, so these colours
    // reach every menu and sub-menu this handler shows.
    menuLook.setColour (juce::PopupMenu::backgroundColourId, Palette::Menu::background);
    menuLook.setColour (juce::PopupMenu::textColourId, Palette::Menu::text);
    menuLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, Palette::Menu::highlight);
    menuLook.setColour (juce::PopupMenu::highlightedTextColourId, Palette::Menu::highlightedText);
    menuLook.setColour (juce::PopupMenu::headerTextColourId, Palette::Menu::headerText);
    menuLook.setColour (juce::ComboBox::backgroundColourId, Palette::Menu::comboBoxBackground);
    menuLook.setColour (juce::ComboBox::arrowColourId, Palette::Menu::comboBoxArrow);
    menuLook.setColour (juce::ComboBox::textColourId, Palette::Menu::comboBoxText);
    menuLook.setColour (juce::ComboBox::buttonColourId, Palette::Menu::comboBoxButton);
}

Pellor_PluginMenuPresetHandler::~Pellor_PluginMenuPresetHandler()
{
    // An open menu draws with menuLook and would otherwise stay until its own timer notices.
    dismissMenus();
}

// All IDs here come from PluginMenuId and are above 100000000, so they cannot be mistaken for the
// preset menu's IDs 1 ... N. A new menu is built on each call.
juce::PopupMenu Pellor_PluginMenuPresetHandler::createPluginMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLook);
    menu.addItem (saveId, "Save");
    menu.addItem (saveAsId, "Save as...");
    menu.addSeparator();
    menu.addItem (initialiseId, "Initialize All Param Values");
    menu.addSeparator();
    menu.addItem (choosePresetFolderId, "Set Preset Folder Location");
    menu.addItem (openPresetFolderId, "Open Preset Folder");
    menu.addSeparator();
    menu.addItem (resetWindowSizeId, "Reset Window Size");
    menu.addSeparator();
    menu.addItem (homePageLinkId, "Visit Travine");
    menu.addItem (contactLinkId, "Bug Report");
    menu.addSeparator();
    menu.addItem (aboutId, "About");
    return menu;
}

// For example, an editor 800 wide asks for a menu at least 200 wide, with up to 16 columns.
juce::PopupMenu::Options Pellor_PluginMenuPresetHandler::getPluginMenuOptions (int width, int height,
                                                                               juce::Component& button)
{
    return menuOptions (button, SizeFraction::truncated (width, 0.25f), 16, height);
}

// The same 800-wide editor gives the preset menu a minimum width of 144 and up to 8 columns, so a
// long list splits into more, narrower columns.
juce::PopupMenu::Options Pellor_PluginMenuPresetHandler::getPresetMenuOptions (int width, int height,
                                                                               juce::Component& button)
{
    return menuOptions (button, SizeFraction::truncated (width, 0.18f), 8, height);
}

void Pellor_PluginMenuPresetHandler::showPluginMenu (int width, int height, juce::Component& button,
                                                     std::function<void (int)> onChosen)
{
    showMenu (createPluginMenu(), getPluginMenuOptions (width, height, button), std::move (onChosen));
}

juce::PopupMenu Pellor_PluginMenuPresetHandler::createPresetMenu (const juce::String& presetFolder)
{
    // buildPresetMenu appends to presetPaths, so without this clear the new IDs would carry on
    // from the previous list. clearQuick keeps the storage for the next rebuild, which each arrow
    // step makes.
    presetPaths.clearQuick();
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLook);
    buildPresetMenu (menu, presetFolder);
    return menu;
}

void Pellor_PluginMenuPresetHandler::buildPresetMenu (juce::PopupMenu& menu, const juce::String& presetFolder)
{
    // The note is overwritten on every build, so it always describes the last folder scanned.
    const auto scan = scanFolder (PresetLibrary::fileFromPath (presetFolder));
    scanLimitNote = PresetLibrary::describeLimit (scan);
    presetPaths.ensureStorageAllocated (presetPaths.size() + scan.getNumPresets());

    const auto addPreset = [this] (juce::PopupMenu& target, const juce::File& preset)
    {
        // The ID is the list size before the add plus one: the first preset gets ID 1 at index 0
        // and the third gets ID 3 at index 2. The item must be added before the path, or every ID
        // would be one too high.
        target.addItem (presetPaths.size() + 1, LookHelpers::singleLine (PresetLibrary::presetTitle (preset)));
        presetPaths.add (preset.getFullPathName());
    };

    // Every sub-folder with presets at some depth at the top level, nested ones too; one with
    // presets only further down shows disabled.
    for (const auto& group : scan.subFolders)
    {
        juce::PopupMenu subMenu;
        for (const auto& preset : group.presets)
            addPreset (subMenu, preset);
        menu.addSubMenu (LookHelpers::singleLine (group.title), std::move (subMenu));
    }

    // Sub-folder presets are numbered before the top-level ones, so both the IDs and the arrow
    // stepping follow the order of the menu.
    for (const auto& preset : scan.topLevel)
        addPreset (menu, preset);

    // The note appears only under at least one preset. It is disabled, so its ID never reaches a
    // callback.
    if (scanLimitNote.isNotEmpty() && ! presetPaths.isEmpty())
    {
        menu.addSeparator();
        menu.addItem (scanLimitNoteId, "Not all listed: " + scanLimitNote, false);
    }
}

bool Pellor_PluginMenuPresetHandler::showPresetMenu (int width, int height, juce::Component& button,
                                                     const juce::String& presetFolder,
                                                     std::function<void (int)> onChosen)
{
    // An empty path returns before presetPaths is touched. A folder with no presets leaves
    // presetPaths empty.
    if (presetFolder.isEmpty())
        return false;

    auto menu = createPresetMenu (presetFolder);
    if (presetPaths.isEmpty())
        return false;

    // An arrow click may rebuild the list while the menu is open: the chosen ID belongs to this one.
    showMenu (std::move (menu), getPresetMenuOptions (width, height, button),
              [this, paths = presetPaths, onChosen = std::move (onChosen)] (int id)
              {
                  // The snapshot is restored before onChosen runs, so onChosen can look the ID up
                  // through getPresetPaths even if stepping rebuilt the list while the menu was
                  // open.
                  presetPaths = paths;
                  if (onChosen)
                      onChosen (id);
              });
    return true;
}

void Pellor_PluginMenuPresetHandler::showMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                                               std::function<void (int)> onResult)
{
    // An empty menu neither shows nor calls back; without a display a menu has nowhere to go.
    if (menu.getNumItems() == 0 || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return;

    // The count covers menus whose callback has not yet run. dismissMenus reads it so that it does
    // not close other editors' menus when this handler has none open.
    ++numOpenMenus;
    menu.showMenuAsync (options,
                        [self = juce::WeakReference<Pellor_PluginMenuPresetHandler> (this), generation = menuGeneration,
                         onResult = std::move (onResult)] (int result)
                        {
                            // A null handler means it was destroyed. An older generation means
                            // dismissMenus has already zeroed the count, and decrementing it here
                            // would count this menu twice.
                            auto* handler = self.get();
                            if (handler == nullptr || handler->menuGeneration != generation)
                                return;

                            --handler->numOpenMenus;
                            // A result of 0 means the menu closed with nothing chosen, so only
                            // positive IDs are passed on.
                            if (result > 0 && onResult)
                                onResult (result);
                        });
}

void Pellor_PluginMenuPresetHandler::dismissMenus()
{
    if (numOpenMenus == 0)
        return;

    // The framework can close all menus or none: a menu of another editor in this process
    // closes too, as it would when this window took the focus.
    ++menuGeneration;
    // The count is zeroed here because the callbacks of these menus will stop at the generation
    // check and never decrement it.
    numOpenMenus = 0;
    juce::PopupMenu::dismissAllActiveMenus();
}

PresetLibrary::Scan Pellor_PluginMenuPresetHandler::scanFolder (const juce::File& folder)
{
    // Virtual, so a subclass can supply its own scan.
    return PresetLibrary::scan (folder);
}

// With count 5 going forwards, positions -1 and 4 give 0, and 2 gives 3. Going backwards,
// positions 0 and -1 give 4, 3 gives 2, and a stale 7 from a longer list gives jmin (6, 4) = 4.
int Pellor_PluginMenuPresetHandler::nextPosition (int from, int count, StepDirection direction)
{
    jassert (count > 0);

    if (direction == StepDirection::forwards)
        return from < 0 || from >= count - 1 ? 0 : from + 1;

    return from <= 0 ? count - 1 : juce::jmin (from - 1, count - 1);
}

int Pellor_PluginMenuPresetHandler::stepPreset (StepDirection direction, const juce::String& currentPresetPath,
                                                const juce::String& presetFolder)
{
    if (currentPresetPath.isEmpty() || presetFolder.isEmpty())
        return 0;

    // The menu itself is thrown away; only the rebuilt presetPaths is used.
    createPresetMenu (presetFolder);
    const int count = presetPaths.size();
    if (count == 0)
        return 0;

    // When the path is not found, stepIndex keeps the last position, or -1 before any step, so the
    // first step forwards gives ID 1 and the first step backwards gives ID N.
    const int found = presetPaths.indexOf (currentPresetPath);
    if (found >= 0)
        stepIndex = found;
    return stepOn (direction);
}

int Pellor_PluginMenuPresetHandler::stepOn (StepDirection direction)
{
    if (presetPaths.isEmpty())
        return 0;

    stepIndex = nextPosition (stepIndex, presetPaths.size(), direction);
    // The 0-based position plus one is the preset's menu ID.
    return stepIndex + 1;
}
