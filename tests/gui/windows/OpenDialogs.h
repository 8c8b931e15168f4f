#pragma once

#include <EditorDialogs.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** Finds what an editor shows of its boxes and chooser, wherever it is drawn: in a window of its
    own or inside another. */
namespace OpenDialogs
{
template <typename Type>
Type* findShowing (juce::Component& root, const std::function<bool (Type&)>& matches = {})
{
    if (auto* found = dynamic_cast<Type*> (&root);
        found != nullptr && found->isShowing() && (! matches || matches (*found)))
        return found;
    for (auto* child : root.getChildren())
        if (auto* found = findShowing<Type> (*child, matches))
            return found;
    return nullptr;
}

/** Every showing component of the type inside root. */
template <typename Type>
std::vector<Type*> findAllShowing (juce::Component& root)
{
    std::vector<Type*> found;
    std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
    {
        if (auto* t = dynamic_cast<Type*> (&c); t != nullptr && t->isShowing())
            found.push_back (t);
        for (auto* child : c.getChildren())
            walk (*child);
    };
    walk (root);
    return found;
}

/** A showing component of the type in any window. */
template <typename Type>
Type* findAnywhere (const std::function<bool (Type&)>& matches = {})
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* found = findShowing<Type> (*desktop.getComponent (i), matches))
            return found;
    return nullptr;
}

/** The showing box whose text holds the part. */
inline EditorDialogs::Box* findBox (const juce::String& textPart)
{
    return findAnywhere<EditorDialogs::Box> ([&] (EditorDialogs::Box& box)
                                             { return box.getDescription().contains (textPart); });
}

/** The file browser of the showing chooser, Save As or folder. */
inline juce::FileBrowserComponent* findChooser()
{
    auto* dialog = findAnywhere<juce::FileChooserDialogBox>();
    return dialog != nullptr ? findShowing<juce::FileBrowserComponent> (*dialog) : nullptr;
}

/** Everything assistive technology reaches from the handler, as it walks the tree. */
inline std::vector<juce::AccessibilityHandler*> reachableFrom (juce::AccessibilityHandler& root)
{
    std::vector<juce::AccessibilityHandler*> reached;
    std::function<void (juce::AccessibilityHandler&)> walk = [&] (juce::AccessibilityHandler& handler)
    {
        for (auto* child : handler.getChildren())
        {
            reached.push_back (child);
            walk (*child);
        }
    };
    walk (root);
    return reached;
}

inline int countWindows() { return juce::Desktop::getInstance().getNumComponents(); }

inline int countModal() { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); }
} // namespace OpenDialogs
