#pragma once

#include <juce_graphics/juce_graphics.h>

/** Every colour the editor draws with, named once by its role. Roles that share a tone by
    design name the tone, so that changing it changes all of them. */
namespace Palette
{
// Tones with several roles.
inline const juce::Colour ink { 0xFF121212 };
inline const juce::Colour pale { 0xFFCCCCCC };
inline const juce::Colour lightGrey { 0xFFDDDDDD };
inline const juce::Colour nearWhite { 0xFFEEEEEE };
inline const juce::Colour charcoal { 0xFF2E2E2E };
inline const juce::Colour clearCharcoal { 0x002E2E2E };
inline const juce::Colour frameGrey { 0xFF303030 };
inline const juce::Colour slate { 0xFF393939 };
inline const juce::Colour graphite { 0xFF363636 };
inline const juce::Colour dimGrey { 0xFF707070 };
inline const juce::Colour midGrey { 0xFF9F9F9F };
inline const juce::Colour faintBlack { 0x44000000 };
inline const juce::Colour shadowBlack { 0xFF000000 };

/** The panels' theme (Kesmar_Gui_base). */
namespace Panel
{
inline const juce::Colour background { 0xFF1A1A1A };
inline const juce::Colour surface { 0xFFE6E6E5 };
inline const juce::Colour fill { 0xFFE5E5E5 };
inline const juce::Colour shade { 0xCCB3B3B2 };
inline const juce::Colour switchText { 0xFF1A191A };
inline const juce::Colour outline = frameGrey;
inline const juce::Colour caption { 0xFF141414 };
} // namespace Panel

/** What the main panel paints and sets on its own controls. */
namespace Main
{
inline const juce::Colour columnDivider { 0xCC121212 };
inline const juce::Colour footerText = pale;
inline const juce::Colour heading { 0xFF0D0C0D };
inline const juce::Colour subCaption { 0xFF333432 };
inline const juce::Colour presetName = lightGrey;
inline const juce::Colour randomizerGroupText { 0xFFB9B9B9 };
// The controller-number boxes, drawn by the default look.
inline const juce::Colour ccBoxBackground = charcoal;
inline const juce::Colour ccBoxButton = clearCharcoal;
inline const juce::Colour ccBoxArrow { 0xFFADADAD };
inline const juce::Colour ccBoxOutline = charcoal;
inline const juce::Colour ccBoxText { 0xFFC9C9C9 };
} // namespace Main

/** The value read-outs' texts. */
namespace Readout
{
inline const juce::Colour semitones = nearWhite;
inline const juce::Colour delayTime { 0xFFF0F0F0 };
inline const juce::Colour lfoRate { 0xFFF5F5F5 };
} // namespace Readout

/** The colours each panel sets on its flat button looks. */
namespace FlatButton
{
inline const juce::Colour face = ink;
inline const juce::Colour faceOn { 0xFFDFDFDF };
inline const juce::Colour textOff { 0xFF999999 };
inline const juce::Colour textOn = ink;
} // namespace FlatButton

/** The colours each panel sets on its main knob look. */
namespace KnobSettings
{
inline const juce::Colour outline { 0xFF323232 };
inline const juce::Colour fill { 0xFF51A7F9 };
inline const juce::Colour textBoxText = ink;
inline const juce::Colour textBoxBackground { 0xFFAFAFAF };
inline const juce::Colour textBoxOutline = frameGrey;
inline const juce::Colour textBoxHighlight = nearWhite;
} // namespace KnobSettings

/** The colours each panel sets on its flat combo box look. */
namespace PanelComboBox
{
inline const juce::Colour background = ink;
inline const juce::Colour button = clearCharcoal;
inline const juce::Colour arrow { 0xFFDEDEDE };
inline const juce::Colour outline = charcoal;
inline const juce::Colour text = arrow;
inline const juce::Colour menuBackground { 0xFDF3F2F3 };
inline const juce::Colour menuText { 0xFF080808 };
inline const juce::Colour menuHighlight { 0xFF4D4D4C };
inline const juce::Colour menuHighlightedText { 0xFFF3F2F3 };
inline const juce::Colour menuHeaderText { 0xFF272527 };
} // namespace PanelComboBox

/** The preset and plug-in menus. */
namespace Menu
{
inline const juce::Colour background { 0xFEDDDDDD };
inline const juce::Colour text = slate;
inline const juce::Colour highlight { 0xFF2583C2 };
inline const juce::Colour highlightedText = nearWhite;
inline const juce::Colour headerText { 0xDD121212 };
inline const juce::Colour comboBoxBackground = midGrey;
inline const juce::Colour comboBoxArrow { 0xFF454545 };
inline const juce::Colour comboBoxText = graphite;
inline const juce::Colour comboBoxButton = pale;
} // namespace Menu

/** The default look: the boxes, the controller lists and the corner resizer. */
namespace DefaultLook
{
inline const juce::Colour alertBackground { 0xFF282828 };
inline const juce::Colour alertText { 0xCCCCCCCC };
inline const juce::Colour alertOutline = dimGrey;
inline const juce::Colour alertWedge { 0x0CFFFFFF };
inline const juce::Colour buttonOn = pale;
inline const juce::Colour button = ink;
inline const juce::Colour buttonTextOn = ink;
inline const juce::Colour buttonTextOff = midGrey;
inline const juce::Colour separatorUpper { 0x554E4B4E };
inline const juce::Colour separatorLower { 0x444E4B4E };
inline const juce::Colour resizerShade { 0xEEE9E2E9 };
inline const juce::Colour resizerLine { 0xFFE9E2E9 };
} // namespace DefaultLook

/** The button looks' own drawing. */
namespace Buttons
{
inline const juce::Colour flatBackground = ink;
inline const juce::Colour menuHover { 0x3F1077BC };
inline const juce::Colour menuDown { 0x33FFFFFF };
inline const juce::Colour menuFrame { 0xAFFFFFFF };
inline const juce::Colour menuText = lightGrey;
inline const juce::Colour switchHover = faintBlack;
inline const juce::Colour switchTrack { 0xFF222222 };
inline const juce::Colour switchKnob { 0xFFDCDCDC };
inline const juce::Colour switchKnobOutline { 0x66C4C4C4 };
inline const juce::Colour switchWord = nearWhite;
inline const juce::Colour veloTrack { 0xFF191919 };
inline const juce::Colour veloTrackOutline { 0x55FFFFFF };
inline const juce::Colour veloKnobShadow = shadowBlack;
inline const juce::Colour veloCaption = ink;
inline const juce::Colour randomizerOn = pale;
inline const juce::Colour randomizerFrameOff { 0xFF535353 };
inline const juce::Colour randomizerTextOff = dimGrey;
inline const juce::Colour tick = pale;
inline const juce::Colour iconPressed { 0x99FFFFFF };
inline const juce::Colour iconFrame = pale;
} // namespace Buttons

/** The knob looks' own drawing. */
namespace Knob
{
inline const juce::Colour hover { 0x18121212 };
inline const juce::Colour ring { 0xFF171717 };
inline const juce::Colour face { 0xFF070707 };
inline const juce::Colour rim { 0xFF3A3A3A };
inline const juce::Colour body { 0xFF2A2A2A };
inline const juce::Colour bodyShadow { 0x7F000000 };
inline const juce::Colour cap = body;
inline const juce::Colour capCentre { 0xFF1077BC };
inline const juce::Colour pointer { 0xE6FFFFFF };
inline const juce::Colour captionBand { 0xFFFAFAFA };
inline const juce::Colour scaleText = graphite;
inline const juce::Colour flatRing = ink;
inline const juce::Colour flatLegend = ink;
} // namespace Knob

/** The label and combo box looks' own drawing. */
namespace Labels
{
inline const juce::Colour panelTitleFill = slate;
inline const juce::Colour panelTitleText = lightGrey;
} // namespace Labels

namespace ComboBoxes
{
inline const juce::Colour separatorUpper { 0x33000000 };
inline const juce::Colour separatorLower = faintBlack;
} // namespace ComboBoxes
} // namespace Palette
