#include "ParameterTable.h"

void ParameterTable::fill()
{
    ids.clear();
    names.clear();
    ranges.clearQuick();
    defaults.clearQuick();

    for (const auto& row : parameterRows)
    {
        ids.add (row.id);
        names.add (row.name);
        ranges.add (row.interval > 0.0f ? juce::NormalisableRange<float> (0.0f, row.end, row.interval)
                                        : juce::NormalisableRange<float> (0.0f, row.end));
        defaults.add (row.defaultValue);
    }
}
