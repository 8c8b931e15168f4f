#pragma once

#include "TvParamBase.h"
#include "TvPluginStateHandler.h"

/** Moves the plug-in state between the state element and the parameter set and state handler:
    the host state and preset files both go through here. */
namespace StateTransfer
{
/** A new element "KESMAR" with the version text, the preset name and every parameter's
    normalised value from the parameter tree, in table order. */
std::unique_ptr<juce::XmlElement> createStateXml (const TvParamBase& parameters, const TvPluginStateHandler& handler);

/** How a restore reaches the host: silently (the host's own state), or as the user's edit, each
    changed parameter inside a change gesture (a preset loaded in the editor). */
enum class Change
{
    silent,
    userEdit
};

/** Applies a state element: the preset name, then every parameter in table order. A null
    element or one with another tag changes nothing and gives false. */
bool restoreStateFromXml (TvParamBase& parameters, TvPluginStateHandler& handler, const juce::XmlElement* element,
                          Change change = Change::silent);
} // namespace StateTransfer
