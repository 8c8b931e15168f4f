#pragma once

#include "FallbackTypeface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <mutex>

/** The editor's default look: its typeface mapping decides the face of every text in the
    process while it is installed, and it draws whatever has no look of its own (the About box,
    the controller-number combo boxes with their lists and labels, the read-out labels, the
    corner resizer). */
class CustomLookAndFeel_dial1 : public juce::LookAndFeel_V2
{
public:
    CustomLookAndFeel_dial1() = default;
    ~CustomLookAndFeel_dial1() override = default;

    /** The seven colours the editor gives this look right after constructing it. */
    void applyEditorColours();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    /** The alert box drawing without an icon, for a box that is a component of the editor rather
        than an alert window: its colours are the box's alert window colours. */
    static void drawBox (juce::Graphics&, const juce::Component& box, const juce::Rectangle<int>& textArea,
                         const juce::TextLayout&);
    int getAlertBoxWindowFlags() override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label& labelToPosition) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;

private:
    static void fillWedge (juce::Graphics&, int width, int height);
    void drawButtonShape (juce::Graphics&, const juce::Path& outline, juce::Colour baseColour, float height);

    // Shared by every face this look makes, so that the system's faces are searched once.
    const SystemFallbackFaces::Ptr fallbackFaces { new SystemFallbackFaces() };
    std::mutex wrappersLock;
    std::map<const char*, juce::Typeface::Ptr> wrappers; // by embedded file
};
