#pragma once

#include <ParameterTable.h>

/** What a control shows for a parameter value: what the plug-in does with that value. A host
    may write any value of a parameter's range, also between the steps that a control offers;
    the control then lights the step that sounds, not the nearest one. */
namespace ParameterDisplay
{
/** How the plug-in reads a value of a parameter with whole steps. */
enum class StepRule
{
    aboveZero,    // on, or the second of two choices, above 0 (switches and two-way sources)
    exactOrFirst, // a step only when the value is exactly that step, otherwise step 0
    exactOrLast,  // a step only when the value is exactly that step, otherwise the last step
    truncate,     // the whole number toward zero (source, target and controller numbers)
    nearest       // the nearest step, halves to even (the bend range, which the engine takes as it is)
};

StepRule stepRuleOf (Param::Index) noexcept;

/** The step (0 .. number of steps - 1) that sounds for a plain value of the parameter. */
int shownStep (Param::Index, float plainValue) noexcept;

/** Whether an on/off parameter is on for a plain value. */
inline bool shownOn (float plainValue) noexcept { return plainValue > 0.0f; }
} // namespace ParameterDisplay
