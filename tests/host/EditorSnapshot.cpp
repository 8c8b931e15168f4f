/*
 * Shows a loaded plug-in's editor in a desktop window that keeps to the editor's size, and reads
 * that window's pixels back from the X root window. OpenEditor owns both the editor and the
 * window, and it must drop the window first so that the window lets go of the editor before the
 * editor is deleted. snapshotEditor opens the editor, pumps messages so it can draw, grabs the
 * screen area, closes the editor and then writes a PNG. useScratchSettings must run before the
 * plug-in loads, because it redirects HOME.
 */
#include "EditorSnapshot.h"
#include "MessagePump.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <iostream>

namespace kesmar_host
{
namespace
{
/** A top-level window that follows the size of the editor it shows. */
class EditorWindow final : public juce::Component,
                           private juce::ComponentListener
{
public:
    // The window starts at the editor's size and listens to the editor so that later resizes carry
    // over to it.
    explicit EditorWindow (juce::AudioProcessorEditor& shown) : editor (shown)
    {
        setOpaque (true);
        addAndMakeVisible (editor);
        editor.setTopLeftPosition (0, 0);
        setSize (editor.getWidth(), editor.getHeight());
        editor.addComponentListener (this);
    }

    // The editor is only removed as a child, not deleted, because OpenEditor owns it.
    ~EditorWindow() override
    {
        editor.removeComponentListener (this);
        removeChildComponent (&editor);
    }

    // Anywhere the editor does not cover shows as magenta, so an undrawn window is a single flat
    // colour.
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::magenta); }

private:
    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        // Only size changes matter; a move of the editor inside the window is ignored.
        if (wasResized)
            setSize (editor.getWidth(), editor.getHeight());
    }

    juce::AudioProcessorEditor& editor;
};

// Opens its own display connection and closes it on every path; on failure it returns an invalid
// image with error set.
juce::Image grabScreen (juce::Rectangle<int> area, juce::String& error)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        error = "no X display";
        return {};
    }

    juce::Image picture;
    auto* shot = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(), (unsigned) area.getWidth(),
                            (unsigned) area.getHeight(), AllPlanes, ZPixmap);
    if (shot == nullptr)
        error = "the screen could not be read";
    else
    {
        picture = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
        juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
        // Shifts out the mask's trailing zero bits, then scales the field to 0..255. For example,
        // mask 0xF800 gives shift 11 and mask 0x1F, so a field of 16 becomes 16*255/31 = 131. A
        // zero mask divides by 1 and yields 0.
        const auto channel = [] (unsigned long pixel, unsigned long mask)
        {
            int shift = 0;
            while (mask != 0 && (mask & 1) == 0)
            {
                mask >>= 1;
                ++shift;
            }
            return (juce::uint8) (((pixel >> shift) & mask) * 255 / (mask == 0 ? 1 : mask));
        };
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto pixel = XGetPixel (shot, x, y);
                pixels.setPixelColour (x, y,
                                       juce::Colour (channel (pixel, shot->red_mask), channel (pixel, shot->green_mask),
                                                     channel (pixel, shot->blue_mask)));
            }
        XDestroyImage (shot);
    }

    XCloseDisplay (display);
    return picture;
}
} // namespace

// getNonexistentChildFile gives a new folder on each call. A size is written only when both
// numbers are positive; otherwise the plug-in starts from its own defaults.
juce::File useScratchSettings (std::pair<int, int> editorSize)
{
    // JUCE finds the per-user folders through HOME on Linux.
    auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getNonexistentChildFile ("kesmar-host-home", {}, false);
    const auto settingsFolder = home.getChildFile (".config").getChildFile ("Travine");
    settingsFolder.createDirectory();
    if (editorSize.first > 0 && editorSize.second > 0)
    {
        juce::XmlElement settings ("KESMAR");
        settings.setAttribute ("window_width", editorSize.first);
        settings.setAttribute ("window_height", editorSize.second);
        settings.writeTo (settingsFolder.getChildFile ("Kesmar.settings"));
    }
    // Overwrites HOME for the whole process, so every later per-user lookup lands in the scratch
    // home.
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    return home;
}

OpenEditor::OpenEditor (juce::AudioPluginInstance& plugin) : editor (plugin.createEditorIfNeeded())
{
    // With no editor there is no window, so isShowing stays false and grab reports an error.
    if (editor == nullptr)
        return;

    window = std::make_unique<EditorWindow> (*editor);
    window->addToDesktop (0);
    window->setTopLeftPosition (0, 0);
    window->setVisible (true);
    window->toFront (false);
}

// The window lets the editor go before the editor is deleted.
OpenEditor::~OpenEditor() { window.reset(); }

bool OpenEditor::isShowing() const { return window != nullptr && window->isShowing(); }

juce::Rectangle<int> OpenEditor::getScreenBounds() const
{
    return window != nullptr ? window->getScreenBounds() : juce::Rectangle<int>();
}

juce::Image OpenEditor::grab (juce::String& error) const
{
    if (! isShowing())
    {
        error = "the plug-in's editor is not on the screen";
        return {};
    }
    return grabScreen (window->getScreenBounds(), error);
}

juce::Image OpenEditor::grabDrawn (juce::String& error) const
{
    const auto picture = grab (error);
    // Counts as drawn once two distant points differ; a window still showing only its magenta fill
    // gives equal pixels there.
    if (picture.isValid() && picture.getPixelAt (100, 100) != picture.getPixelAt (700, 500))
        return picture;
    return {};
}

bool middleDiffers (const juce::Image& before, const juce::Image& now)
{
    // A 120 x 40 area centred in the first picture, compared at the same coordinates in the
    // second.
    const auto middle = before.getBounds().withSizeKeepingCentre (120, 40);
    for (int y = middle.getY(); y < middle.getBottom(); ++y)
        for (int x = middle.getX(); x < middle.getRight(); ++x)
            if (now.getPixelAt (x, y) != before.getPixelAt (x, y))
                return true;
    return false;
}

bool snapshotEditor (juce::AudioPluginInstance& plugin, const juce::File& png, int settleMilliseconds,
                     juce::String& error)
{
    juce::Image picture;
    {
        // The scope closes the editor and its window before the PNG is written.
        OpenEditor open (plugin);
        if (! open.isShowing())
        {
            error = "the plug-in has no editor";
            return false;
        }
        pumpMessages (settleMilliseconds);
        picture = open.grab (error);
    }

    if (! picture.isValid())
        return false;

    // The file is deleted first because JUCE's FileOutputStream appends to a file that already
    // exists.
    png.deleteFile();
    juce::FileOutputStream out (png);
    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (picture, out))
    {
        error = "cannot write " + png.getFullPathName();
        return false;
    }
    std::cout << "editor: " << picture.getWidth() << " x " << picture.getHeight() << " -> " << png.getFullPathName()
              << "\n";
    return true;
}
} // namespace kesmar_host
