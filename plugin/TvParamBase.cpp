#include "TvParamBase.h"

#include <cmath>
#include <limits>

TvParamBase::TvParamBase() { random.setSeedRandomly(); }

TvParamBase::~TvParamBase()
{
    cancelPendingUpdate();
    state.reset();
}

void TvParamBase::createParameters()
{
    jassert (state != nullptr);

    for (int i = 0; i < Param::count; ++i)
    {
        const auto& row = parameterRows[(size_t) i];
        const auto index = (Param::Index) i;

        // No text function: hosts show the framework's number formatting.
        auto* created = state->createAndAddParameter (std::make_unique<Parameter> (
            juce::ParameterID { row.id, 1 }, row.name, ParameterTable::rangeOf (index), row.defaultValue,
            juce::AudioProcessorValueTreeStateParameterAttributes().withLabel (row.name).withValueFromStringFunction (
                readValueText)));
        parameters[(size_t) i] = static_cast<Parameter*> (created);

        listeners[(size_t) i].owner = this;
        listeners[(size_t) i].index = index;
        state->addParameterListener (row.id, &listeners[(size_t) i]);
        parameterChanged (index, row.defaultValue);
    }

    // The framework keeps the values in this tree and records their changes for undo.
    state->state = juce::ValueTree ("KES-MAR");
}

juce::RangedAudioParameter& TvParamBase::getRangedParameter (Param::Index index) const noexcept
{
    return *parameters[(size_t) index];
}

const juce::String& TvParamBase::getParameterId (Param::Index index)
{
    return ParameterTable::ids().getReference (index);
}

float TvParamBase::readValueText (const juce::String& text)
{
    // "inf" would otherwise be taken as the range's end; a value that is not a number is refused
    // where a host's value comes in.
    const float value = text.getFloatValue();
    return std::isfinite (value) ? value : std::numeric_limits<float>::quiet_NaN();
}

void TvParamBase::setParameterValue (int index, float normalisedValue)
{
    // A value that is not a number leaves the parameter as it was.
    if (! std::isfinite (normalisedValue))
        return;

    asHostParameter (index).setValue (normalisedValue);
}

void TvParamBase::getParameterValue (float& normalisedValue, int index) const
{
    normalisedValue = asHostParameter (index).getValue();
}

float TvParamBase::getParameterDefault (int index) const { return parameters[(size_t) index]->getDefaultValue(); }

void TvParamBase::setParameterValueAsUserEdit (int index, float normalisedValue)
{
    auto& parameter = *parameters[(size_t) index];

    if (parameter.convertFrom0to1 (normalisedValue) == parameter.get())
        return;

    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}

void TvParamBase::randomize()
{
    random.setSeedRandomly();
    constexpr int firstGroup = (int) RandomGroup::vco1, numGroups = (int) RandomGroup::delay - firstGroup + 1;

    // All switches are read before anything changes.
    std::array<bool, numGroups> groupOn {};
    for (int g = 0; g < numGroups; ++g)
    {
        float value = 0.0f;
        getParameterValue (value, randomizeSwitchOf ((RandomGroup) (firstGroup + g)));
        groupOn[(size_t) g] = value > 0.0f;
    }

    for (int g = 0; g < numGroups; ++g)
    {
        if (! groupOn[(size_t) g])
            continue;

        for (int i = 0; i < Param::count; ++i)
        {
            const auto& row = parameterRows[(size_t) i];
            if (row.randomGroup != (RandomGroup) (firstGroup + g))
                continue;

            const float draw = random.nextFloat();
            const bool twoState = row.twoStateThreshold > 0.0f;
            setParameterValueAsUserEdit (i, twoState ? (draw > row.twoStateThreshold ? 1.0f : 0.0f) : draw);
        }
    }
}

void TvParamBase::randomizeOrReset (bool reset)
{
    if (! reset)
    {
        randomize();
        return;
    }

    // The sound sections and the drive; the control settings, delay pan, limiter and the
    // randomize switches stay.
    for (int i = 0; i <= Param::masterVolume; ++i)
        setParameterValueAsUserEdit (i, getParameterDefault (i));

    setParameterValueAsUserEdit (Param::drive, getParameterDefault (Param::drive));
}

void TvParamBase::resetToDefaults()
{
    for (int i = 0; i <= Param::portamentoTime; ++i)
        setParameterValueAsUserEdit (i, getParameterDefault (i));
}

void TvParamBase::undo()
{
    recordPendingChanges();

    if (undoManager.canUndo())
        undoManager.undo();
}

void TvParamBase::redo()
{
    recordPendingChanges();

    if (undoManager.canRedo())
        undoManager.redo();
}

void TvParamBase::clearUndoHistoryAfterRestore()
{
    // The undo manager belongs to the message thread.
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void TvParamBase::recordPendingChanges()
{
    // The tree takes parameter changes on a timer; copying the state writes them in at once.
    if (state != nullptr)
        state->copyState();
}

void TvParamBase::handleAsyncUpdate()
{
    if (state == nullptr)
        return;

    // The pending values go into the tree now, so they cannot turn into an undoable step after
    // the history is cleared.
    recordPendingChanges();
    undoManager.clearUndoHistory();
}
