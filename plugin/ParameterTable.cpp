/*
 * Builds views of parameterRows: an ID list made on the first call and then reused, lookup by ID
 * through that list, and each parameter's range.
 */
#include "ParameterTable.h"

namespace ParameterTable
{
const juce::StringArray& ids()
{
    static const juce::StringArray list = []
    {
        juce::StringArray result;
        for (const auto& row : parameterRows)
            result.add (row.id);
        return result;
    }();
    return list;
}

int indexOf (const juce::String& id) { return ids().indexOf (id); }

juce::NormalisableRange<float> rangeOf (Param::Index index)
{
    const auto& row = parameterRows[(size_t) index];
    // Every range runs from 0 to its end. An interval of 0 gives a continuous range with no step.
    return row.interval > 0.0f ? juce::NormalisableRange<float> (0.0f, row.end, row.interval)
                               : juce::NormalisableRange<float> (0.0f, row.end);
}
} // namespace ParameterTable
