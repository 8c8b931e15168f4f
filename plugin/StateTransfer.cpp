/*
 * Builds the state element from the parameter values and preset name, and applies one back; a
 * restore reads and checks the whole element against the table IDs and defaults first, so an
 * element it refuses changes neither the name nor any parameter.
 */
#include "StateTransfer.h"

#include "StateElement.h"

namespace StateTransfer
{
std::unique_ptr<juce::XmlElement> createStateXml (const TvParamBase& parameters, const TvPluginStateHandler& handler)
{
    // One value per table index, so that position i matches the ID at i in ParameterTable::ids().
    StateElement::Contents contents { handler.getPresetName(), std::vector<float> ((size_t) Param::count) };

    for (int i = 0; i < Param::count; ++i)
        parameters.getParameterValue (contents.values[(size_t) i], i);

    return StateElement::create (handler.getPluginVersion(), contents, ParameterTable::ids());
}

bool restoreStateFromXml (TvParamBase& parameters, TvPluginStateHandler& handler, const juce::XmlElement* element,
                          Change change)
{
    std::vector<float> defaults ((size_t) Param::count);
    for (int i = 0; i < Param::count; ++i)
        defaults[(size_t) i] = parameters.getParameterDefault (i);

    // The element is read in full before anything changes.
    const auto contents = StateElement::read (element, ParameterTable::ids(), defaults);
    if (! contents.has_value())
        return false;

    handler.setPresetName (contents->presetName);

    for (int i = 0; i < Param::count; ++i)
    {
        // A user edit skips parameters whose value would not change and wraps each other one in a
        // change gesture; the silent path ignores a non-finite value.
        if (change == Change::userEdit)
            parameters.setParameterValueAsUserEdit (i, contents->values[(size_t) i]);
        else
            parameters.setParameterValue (i, contents->values[(size_t) i]);
    }

    return true;
}
} // namespace StateTransfer
