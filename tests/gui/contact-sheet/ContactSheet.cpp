// Draws every look of the widget kit in each state that changes its drawing, at two sizes, into
// one PNG with the embedded typefaces:
//
//     kesmar_contact_sheet OUTPUT.png
//
// States that need the mouse (a knob under the pointer, an icon button held down) are drawn in
// a window of their own with a synthesised mouse event, so they need an X display
// (tests/support/xvfb.sh provides one); without one their cells are crossed out.

#include "KitLooks.h"
#include "WindowDisplay.h"

#include <functional>
#include <iostream>

using namespace juce;

namespace
{
// Rotary angles below are multiples of pi radians: 1.25 to 2.75 pi sweeps 1.5 pi, that is 270
// degrees.
constexpr float pi = MathConstants<float>::pi;

// Away paints the control directly; over and held go through paintUnderMouse, which needs a
// display.
enum class Mouse
{
    away,
    over,
    held
};

struct Cell
{
    // Owned by the cell; makeCell gives it its look only by pointer, so the looks must outlive the
    // cell.
    std::unique_ptr<Component> control;
    String caption;
    // Fills the control's area only; the caption strip below stays the sheet's grey.
    Colour background;
    Mouse mouse = Mouse::away;
    // paintCell applies it with Button::setState before drawing, only when the control is a Button
    // and the state is not buttonNormal.
    Button::ButtonState buttonState = Button::buttonNormal; // for looks that take the state as flags
};

struct Row
{
    String title;
    std::vector<Cell> cells;
};

/** A popup menu's background and items drawn as the menu window draws them, item by item in each
    item's own coordinates. */
class MenuSample : public Component
{
public:
    struct Item
    {
        String text;
        bool separator = false, active = true, highlighted = false, ticked = false, subMenu = false;
        String shortcut;
    };

    MenuSample (int itemHeightToUse, std::vector<Item> itemsToDraw)
        : itemHeight (itemHeightToUse), items (std::move (itemsToDraw))
    {
    }

    // Items are stacked from y = 2; each spans the full width and takes the height
    // getIdealPopupMenuItemSize gives for it.
    void paint (Graphics& g) override
    {
        auto& look = getLookAndFeel();
        look.drawPopupMenuBackground (g, getWidth(), getHeight());
        int y = 2;
        for (auto& item : items)
        {
            int idealW = 0, h = 0;
            look.getIdealPopupMenuItemSize (item.text, item.separator, itemHeight, idealW, h);
            // The saved state restores origin and clip at the end of each iteration, so every item
            // starts again from the component's coordinates.
            Graphics::ScopedSaveState state (g);
            g.setOrigin (0, y);
            // Clipping to the item's height keeps an item that draws past its rectangle from
            // painting over the next one.
            g.reduceClipRegion (0, 0, getWidth(), h);
            look.drawPopupMenuItem (g, { 0, 0, getWidth(), h }, item.separator, item.active, item.highlighted,
                                    item.ticked, item.subMenu, item.text, item.shortcut, nullptr, nullptr);
            y += h;
        }
    }

private:
    int itemHeight;
    std::vector<Item> items;
};

/** The scroll arrows of a menu taller than the screen, above and below a strip of menu. */
class MenuScrollSample : public Component
{
public:
    void paint (Graphics& g) override
    {
        auto& look = getLookAndFeel();
        look.drawPopupMenuBackground (g, getWidth(), getHeight());
        // Each arrow takes a third of the height, leaving the middle third as plain menu
        // background.
        const auto arrowH = getHeight() / 3;
        look.drawPopupMenuUpDownArrow (g, getWidth(), arrowH, true);
        // Moving the origin puts the down arrow in the bottom third; nothing is drawn afterwards,
        // so the state is not saved.
        g.setOrigin (0, getHeight() - arrowH);
        look.drawPopupMenuUpDownArrow (g, getWidth(), arrowH, false);
    }
};

std::vector<MenuSample::Item> sampleMenuItems()
{
    // Eight items, with the separator at index 5 between the plain and disabled items and the
    // folder and shortcut ones.
    std::vector<MenuSample::Item> items (8);
    items[0].text = "Item";
    items[1].text = "Highlighted";
    items[1].highlighted = true;
    items[2].text = "Ticked";
    items[2].ticked = true;
    items[3].text = "Disabled";
    items[3].active = false;
    items[4].text = "Ticked, disabled";
    items[4].ticked = true;
    items[4].active = false;
    items[5].separator = true;
    items[6].text = "Folder";
    items[6].subMenu = true;
    items[7].text = "Shortcut";
    items[7].shortcut = "Ctrl+Z";
    return items;
}

// Sets look and size and leaves mouse away and buttonState normal; callers change those on the
// returned cell.
template <typename ComponentType>
Cell makeCell (std::unique_ptr<ComponentType> control, LookAndFeel& look, int w, int h, String caption,
               Colour background)
{
    control->setLookAndFeel (&look);
    control->setSize (w, h);
    return { std::move (control), std::move (caption), background };
}

Cell knobCell (LookAndFeel& look, float startAngle, float endAngle, const String& name, bool scaleTexts,
               double position, int w, int h, const String& state)
{
    auto slider = std::make_unique<Slider> (Slider::RotaryHorizontalVerticalDrag, Slider::NoTextBox);
    slider->setName (name);
    // The range 0 to 1 puts positions 0, 0.5 and 1 at the start, middle and end of the arc.
    slider->setRotaryParameters (startAngle, endAngle, true);
    slider->setRange (0.0, 1.0);
    slider->setValue (position, dontSendNotification);
    if (scaleTexts)
        slider->setTextValueSuffix ("circle2");
    // The suffix marks the scale-text variants, and the caption records it, e.g. "FILTER circle2
    // 0.5".
    auto caption = name + (scaleTexts ? " circle2 " : " ") + state;
    return makeCell (std::move (slider), look, w, h, caption, PanelColours::section);
}

/** Positions 0, 0.5 and 1 with and without the scale texts, disabled, under the mouse. */
Row knobRow (const String& title, LookAndFeel& look, float startAngle, float endAngle, const String& name,
             const String& scaleName, std::initializer_list<std::pair<int, int>> sizes)
{
    // Per size this adds eight cells: three positions plain, three with the suffix, one disabled
    // and one hovered at 0.3, so two sizes give sixteen.
    Row row { title, {} };
    for (auto [w, h] : sizes)
    {
        for (auto position : { 0.0, 0.5, 1.0 })
            row.cells.push_back (knobCell (look, startAngle, endAngle, name, false, position, w, h, String (position)));
        for (auto position : { 0.0, 0.5, 1.0 })
            row.cells.push_back (
                knobCell (look, startAngle, endAngle, scaleName, true, position, w, h, String (position)));
        // The disabled cell uses the scale name and suffix, the hover cell the plain name, so each
        // state appears in one variant only.
        auto disabled = knobCell (look, startAngle, endAngle, scaleName, true, 0.3, w, h, "disabled");
        disabled.control->setEnabled (false);
        row.cells.push_back (std::move (disabled));
        auto hover = knobCell (look, startAngle, endAngle, name, false, 0.3, w, h, "hover");
        hover.mouse = Mouse::over;
        row.cells.push_back (std::move (hover));
    }
    return row;
}

// The name stays empty unless given; the arrow cells and the Velo and Sub switches set it, while
// text is the label.
Cell textButtonCell (LookAndFeel& look, const String& text, int w, int h, bool on, Colour background,
                     const String& state, const String& name = {})
{
    auto button = std::make_unique<TextButton> (text);
    button->setName (name);
    button->setToggleState (on, dontSendNotification);
    return makeCell (std::move (button), look, w, h, state, background);
}

/** Off, on, disabled (on) and, when given, an arrow button, at each size. */
Row flatButtonRow (const String& title, LookAndFeel& look, const String& text, bool withArrows,
                   std::initializer_list<std::pair<int, int>> sizes)
{
    Row row { title, {} };
    // Per size: off, on and disabled-on, then, with withArrows, four empty-text buttons each named
    // and captioned like arrow_left.
    for (auto [w, h] : sizes)
    {
        row.cells.push_back (textButtonCell (look, text, w, h, false, PanelColours::section, "off"));
        row.cells.push_back (textButtonCell (look, text, w, h, true, PanelColours::section, "on"));
        auto disabled = textButtonCell (look, text, w, h, true, PanelColours::section, "on, disabled");
        disabled.control->setEnabled (false);
        row.cells.push_back (std::move (disabled));
        if (withArrows)
            for (auto name : { "arrow_left", "arrow_right", "arrow_up", "arrow_down" })
                row.cells.push_back (textButtonCell (look, {}, w, h, false, PanelColours::section, name, name));
    }
    return row;
}

std::vector<Row> buildRows (KitLooks& looks)
{
    std::vector<Row> rows;
    // Two knob sizes, 56 by 70 and 84 by 105, shared by the first five knob rows.
    const auto small = { std::pair { 56, 70 }, std::pair { 84, 105 } };
    rows.push_back (knobRow ("Kesmar_CLAF_Knob1", looks.knob, 1.25f * pi, 2.75f * pi, "Freq", "FILTER", small));
    rows.push_back (knobRow ("Kesmar_CLAF_Knob1 (names)", looks.knob, 1.25f * pi, 2.75f * pi, "LP", "Rate", small));
    // Bipolar and flat knobs sweep 1.3 to 2.7 pi, that is 1.4 pi or 252 degrees.
    rows.push_back (
        knobRow ("Kesmar_CLAF_Knob1_Bipolar", looks.bipolarKnob, 1.3f * pi, 2.7f * pi, "sPan", "Coarse", small));
    // These rows differ from the previous bipolar row and from each other only in the slider names
    // they give.
    rows.push_back (knobRow ("Kesmar_CLAF_Knob1_Bipolar (scale texts)", looks.bipolarKnob, 1.3f * pi, 2.7f * pi, "Fine",
                             "Vco1", small));
    rows.push_back (knobRow ("Kesmar_CLAF_Knob1_Bipolar (scale texts)", looks.bipolarKnob, 1.3f * pi, 2.7f * pi, "PW",
                             "Pan", small));
    rows.push_back (knobRow ("Kesmar_CLAF_FlatKnob", looks.flatKnob, 1.3f * pi, 2.7f * pi, "Glide", "panType",
                             { std::pair { 30, 40 }, std::pair { 48, 64 } }));

    {
        Row row { "Kesmar_CLAF_FlatComboBox", {} };
        for (auto [w, h] : { std::pair { 90, 20 }, std::pair { 140, 32 } })
            for (auto enabled : { true, false })
            {
                auto box = std::make_unique<ComboBox>();
                // Item IDs start at 1, so index 1 selects "+-12".
                box->addItemList ({ "+-2", "+-12", "+-24" }, 1);
                box->setSelectedItemIndex (1, dontSendNotification);
                box->setEnabled (enabled);
                row.cells.push_back (makeCell (std::move (box), looks.comboBox, w, h, enabled ? "enabled" : "disabled",
                                               PanelColours::section));
            }
        // Not a combo box but the scroll arrows of a tall menu, drawn in the combo box look on
        // white.
        row.cells.push_back (
            makeCell (std::make_unique<MenuScrollSample>(), looks.comboBox, 120, 60, "scroll arrows", Colours::white));
        rows.push_back (std::move (row));
    }
    {
        // Each menu is drawn in both looks at two item heights; the cell height, seven items plus
        // half an item plus 4 pixels, is 169 for items of 22 and 229 for items of 30.
        Row row { "Kesmar_CLAF_FlatComboBox menus (panel colours, preset-menu colours)", {} };
        for (auto* look : { &looks.comboBox, &looks.presetMenus })
            for (auto [w, itemH] : { std::pair { 150, 22 }, std::pair { 220, 30 } })
                row.cells.push_back (makeCell (std::make_unique<MenuSample> (itemH, sampleMenuItems()), *look, w,
                                               7 * itemH + itemH / 2 + 4, "items of " + String (itemH),
                                               Colours::white));
        rows.push_back (std::move (row));
    }

    rows.push_back (flatButtonRow ("KesmarCLAF_FlatButton", looks.flatButton, "LAST", true,
                                   { std::pair { 46, 22 }, std::pair { 100, 40 } }));
    rows.push_back (flatButtonRow ("Kesmar_CLAF_SynthPanelFlatButton", looks.panelButton, "SAW", true,
                                   { std::pair { 46, 22 }, std::pair { 100, 40 } }));
    rows.push_back (flatButtonRow ("Kesmar_CLAF_FlatOnOffButton (its own text: \"Mono\")", looks.onOffButton, "Mono",
                                   false, { std::pair { 46, 22 }, std::pair { 100, 40 } }));

    {
        Row row { "Kesmar_CLAF_FlatMenuButton", {} };
        for (auto [w, h] : { std::pair { 30, 20 }, std::pair { 60, 36 } })
        {
            row.cells.push_back (textButtonCell (looks.menuButton, "<", w, h, false, PanelColours::main, "\"<\""));
            auto over = textButtonCell (looks.menuButton, "<", w, h, false, PanelColours::main, "over");
            // Over and down come from buttonState, not from the mouse, so these cells need no
            // display.
            over.buttonState = Button::buttonOver;
            row.cells.push_back (std::move (over));
            auto down = textButtonCell (looks.menuButton, "<", w, h, false, PanelColours::main, "down");
            down.buttonState = Button::buttonDown;
            row.cells.push_back (std::move (down));
            row.cells.push_back (textButtonCell (looks.menuButton, "Q", w, h, false, PanelColours::main, "\"Q\""));
            row.cells.push_back (textButtonCell (looks.menuButton, "R", w, h, false, PanelColours::main, "\"R\""));
            // preset_select is three times as wide and is marked by its component ID as well as
            // its caption.
            auto select =
                textButtonCell (looks.menuButton, "Init", 3 * w, h, false, PanelColours::main, "preset_select");
            select.control->setComponentID ("preset_select");
            row.cells.push_back (std::move (select));
        }
        rows.push_back (std::move (row));
    }
    {
        Row row { "Kesmar_CLAF_OnOffSwitch", {} };
        for (auto [w, h] : { std::pair { 50, 20 }, std::pair { 100, 40 } })
        {
            row.cells.push_back (textButtonCell (looks.onOffSwitch, {}, w, h, false, PanelColours::section, "off"));
            row.cells.push_back (textButtonCell (looks.onOffSwitch, {}, w, h, true, PanelColours::section, "on"));
            auto over = textButtonCell (looks.onOffSwitch, {}, w, h, true, PanelColours::section, "on, over");
            // Over is set as a flag here too, so this switch cell needs no display either.
            over.buttonState = Button::buttonOver;
            row.cells.push_back (std::move (over));
            auto disabled = textButtonCell (looks.onOffSwitch, {}, w, h, false, PanelColours::section, "disabled");
            disabled.control->setEnabled (false);
            row.cells.push_back (std::move (disabled));
        }
        rows.push_back (std::move (row));
    }
    {
        Row row { "Kesmar_VeloOnOffSwitch", {} };
        for (auto [w, h] : { std::pair { 50, 36 }, std::pair { 90, 64 } })
            for (auto name : { "Velo", "Sub" })
                for (auto on : { false, true })
                    row.cells.push_back (textButtonCell (looks.veloSwitch, {}, w, h, on, PanelColours::section,
                                                         String (name) + (on ? " on" : " off"), name));
        // A last 12 by 12 cell shows the Velo switch at a very small size.
        row.cells.push_back (
            textButtonCell (looks.veloSwitch, {}, 12, 12, true, PanelColours::section, "12 x 12", "Velo"));
        rows.push_back (std::move (row));
    }
    {
        Row row { "TvCLAF_RndOptionButton", {} };
        for (auto [w, h] : { std::pair { 50, 16 }, std::pair { 90, 28 } })
            for (auto on : { false, true })
                row.cells.push_back (
                    textButtonCell (looks.randomOption, "OSC", w, h, on, PanelColours::main, on ? "on" : "off"));
        rows.push_back (std::move (row));
    }
    {
        Row row { "TvCLAF_TickButton (toggle button, then text button)", {} };
        for (auto [w, h] : { std::pair { 80, 20 }, std::pair { 140, 32 } })
        {
            for (auto [on, enabled] :
                 { std::pair { false, true }, std::pair { true, true }, std::pair { true, false } })
            {
                auto toggle = std::make_unique<ToggleButton> ("Tick");
                toggle->setToggleState (on, dontSendNotification);
                toggle->setEnabled (enabled);
                row.cells.push_back (makeCell (std::move (toggle), looks.tickButton, w, h,
                                               String (on ? "on" : "off") + (enabled ? "" : ", disabled"),
                                               PanelColours::section));
            }
            // After the three toggle states of each size, a TextButton in the same look shows how
            // it draws a text button.
            row.cells.push_back (
                textButtonCell (looks.tickButton, "Text", w, h, true, PanelColours::section, "text on"));
        }
        rows.push_back (std::move (row));
    }
    {
        Row row { "TvCLAF_RndRstButton (released, held; lock on and off)", {} };
        for (auto [w, h] : { std::pair { 40, 26 }, std::pair { 100, 50 } })
            for (auto held : { false, true })
                for (auto [text, on] :
                     { std::pair { "random", false }, std::pair { "reset", false }, std::pair { "undo", false },
                       std::pair { "redo", false }, std::pair { "lock", true }, std::pair { "lock", false } })
                {
                    // Captions read e.g. "lock on, held" or "undo"; only lock's caption shows its
                    // on state.
                    auto cell = textButtonCell (looks.iconButton, text, w, h, on, PanelColours::main,
                                                String (text) + (String (text) == "lock" ? (on ? " on" : " off") : "")
                                                    + (held ? ", held" : ""));
                    // Held cells go through paintUnderMouse; released ones are painted directly,
                    // so two sizes, two hold states and six icons give 24 cells.
                    cell.mouse = held ? Mouse::held : Mouse::away;
                    row.cells.push_back (std::move (cell));
                }
        rows.push_back (std::move (row));
    }
    return rows;
}

// Read by paintUnderMouse; main sets it from the display check before any cell is drawn.
bool haveDisplay = false; // set once by main

/** Paints the control with the mouse over it or held down on it: in a window of its own, with a
    synthesised mouse event at its centre. */
bool paintUnderMouse (Graphics& g, Component& control, Mouse mouse)
{
    if (! haveDisplay)
        return false;

    // The control becomes a temporary window at 40, 40 on screen, which gives it a peer to receive
    // the events.
    control.setTopLeftPosition (40, 40);
    control.addToDesktop (ComponentPeer::windowIsTemporary);
    control.setVisible (true);
    auto* peer = control.getPeer();
    // Without a peer no window was made, and the caller crosses the cell out.
    if (peer == nullptr)
        return false;

    const auto centre = control.getLocalBounds().getCentre().toFloat();
    const auto now = Time::currentTimeMillis();
    // Held sends a press with the left button at the centre; over sends a move there with no
    // button.
    const auto buttons = mouse == Mouse::held ? ModifierKeys (ModifierKeys::leftButtonModifier) : ModifierKeys();
    peer->handleMouseEvent (MouseInputSource::InputSourceType::mouse, centre, buttons,
                            MouseInputSource::defaultPressure, MouseInputSource::defaultOrientation, now);
    // Painting happens between the first event and the release, so the drawing shows the over or
    // held state.
    control.paintEntireComponent (g, false);
    // The release at the centre and a move to -100, -100 end the press and take the pointer off
    // the control, with rising timestamps, before the window is removed.
    peer->handleMouseEvent (MouseInputSource::InputSourceType::mouse, centre, ModifierKeys(),
                            MouseInputSource::defaultPressure, MouseInputSource::defaultOrientation, now + 1);
    peer->handleMouseEvent (MouseInputSource::InputSourceType::mouse, { -100.0f, -100.0f }, ModifierKeys(),
                            MouseInputSource::defaultPressure, MouseInputSource::defaultOrientation, now + 2);
    control.removeFromDesktop();
    return true;
}

void paintCell (Graphics& g, Cell& cell)
{
    auto& control = *cell.control;
    // The flag is set before either painting path, so over and down also show in cells painted
    // without the mouse.
    if (auto* button = dynamic_cast<Button*> (&control); button != nullptr && cell.buttonState != Button::buttonNormal)
        button->setState (cell.buttonState);

    if (cell.mouse == Mouse::away)
    {
        control.paintEntireComponent (g, false);
        return;
    }
    // When no window could be used, the area gets a red diagonal from top left to bottom right:
    // the crossed-out cell.
    if (! paintUnderMouse (g, control, cell.mouse))
    {
        g.setColour (Colours::red);
        g.drawLine (0.0f, 0.0f, (float) control.getWidth(), (float) control.getHeight());
    }
}

Image drawSheet (std::vector<Row>& rows)
{
    // Pixel sizes; maxWidth is the width past which a row wraps onto a new line.
    constexpr int margin = 8, gap = 10, titleH = 16, captionH = 24, maxWidth = 1600;
    const Font titleFont ("Robot Medium", "Bold", 13.0f);
    const Font captionFont ("Robot Regular", "Regular", 10.0f);

    // Rows wrap at the sheet's width.
    struct Placed
    {
        // Points into rows, so rows must not change size between layout and drawing.
        Cell* cell;
        Rectangle<int> box;
    };
    std::vector<std::pair<String, Point<int>>> titles;
    std::vector<Placed> placed;
    int y = margin;
    for (auto& row : rows)
    {
        titles.push_back ({ row.title, { margin, y } });
        y += titleH;
        int x = margin, lineH = 0;
        for (auto& cell : row.cells)
        {
            // Each box is at least 56 wide for its caption, plus 4 pixels of padding on each side,
            // and its height adds that padding and a 24-pixel caption strip: a 56 by 70 knob gives
            // a 64 by 102 box.
            const auto w = jmax (cell.control->getWidth(), 56) + 8;
            const auto h = cell.control->getHeight() + 8 + captionH;
            // A box that would pass maxWidth starts a new line below the tallest box of the
            // current one.
            if (x + w > maxWidth)
            {
                x = margin;
                y += lineH + gap;
                lineH = 0;
            }
            placed.push_back ({ &cell, { x, y, w, h } });
            x += w + gap;
            lineH = jmax (lineH, h);
        }
        // Closing the row's last line leaves y where the next row's title goes.
        y += lineH + gap;
    }

    // Width is maxWidth plus one margin and height the final y plus a margin; true clears the
    // pixels first.
    Image sheet (Image::ARGB, maxWidth + margin, y + margin, true);
    Graphics g (sheet);
    g.fillAll (Colour (0xfff7f7f7));
    g.setColour (Colours::black);
    g.setFont (titleFont);
    for (auto& [title, at] : titles)
        g.drawText (title, at.x, at.y, maxWidth, titleH, Justification::centredLeft);

    for (auto& [cell, box] : placed)
    {
        // The control area is the box without the caption strip; the caption fits into up to two
        // lines below it, squeezed to no less than 80 percent width.
        const auto controlArea = box.withHeight (cell->control->getHeight() + 8);
        g.setColour (cell->background);
        g.fillRect (controlArea);
        g.setColour (Colours::black);
        g.setFont (captionFont);
        g.drawFittedText (cell->caption, box.withTrimmedTop (controlArea.getHeight()), Justification::centredTop, 2,
                          0.8f);

        // The saved state undoes origin and clip after each cell; the control draws at 4, 4 inside
        // its area, clipped to its own bounds.
        Graphics::ScopedSaveState state (g);
        g.setOrigin (controlArea.getTopLeft() + Point<int> (4, 4));
        g.reduceClipRegion (cell->control->getLocalBounds());
        paintCell (g, *cell);
    }
    return sheet;
}
} // namespace

int main (int argc, char** argv)
{
    // Returns 2 for a wrong argument count, 1 when the PNG can't be written and 0 on success.
    if (argc != 2)
    {
        std::cerr << "usage: kesmar_contact_sheet OUTPUT.png\n";
        return 2;
    }

    String displayError;
    // Without a display the sheet is still drawn; only the cells under the mouse are crossed out.
    haveDisplay = kesmar_test::prepareDisplayForWindows (displayError);
    if (! haveDisplay)
        std::cerr << "kesmar_contact_sheet: " << displayError << "; the cells under the mouse are crossed out\n";
    ScopedJuceInitialiser_GUI gui;
    CustomLookAndFeel_dial1 defaultLook; // resolves the typefaces, as in the editor
    // Set before any drawing, so the title and caption fonts named "Robot Medium" and "Robot
    // Regular" resolve through it.
    Desktop::getInstance().setDefaultLookAndFeel (&defaultLook);

    int status = 1;
    {
        // looks is declared before rows, so rows and their controls are destroyed first and no
        // control outlives its look.
        KitLooks looks;
        auto rows = buildRows (looks);
        const auto sheet = drawSheet (rows);

        const File file (File::getCurrentWorkingDirectory().getChildFile (argv[1]));
        // JUCE's FileOutputStream writes at the end of an existing file, so the old file is
        // deleted first rather than appended to.
        file.deleteFile();
        FileOutputStream out (file);
        if (out.openedOk() && PNGImageFormat().writeImageToStream (sheet, out))
        {
            std::cout << "wrote " << file.getFullPathName() << " (" << sheet.getWidth() << " x " << sheet.getHeight()
                      << ")\n";
            status = 0;
        }
        else
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
        }
    }
    // Cleared before defaultLook is destroyed at the end of main, so the desktop keeps no pointer
    // to it.
    Desktop::getInstance().setDefaultLookAndFeel (nullptr);
    return status;
}
