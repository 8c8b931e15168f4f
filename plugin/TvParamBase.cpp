#include "TvParamBase.h"

namespace
{
/** A section that randomize redraws, while its switch is on. */
struct RandomGroup
{
    Param::Index onOff, first, last;
};

constexpr RandomGroup randomGroups[] {
    { Param::rndOnOffVco1, Param::vco1Coarse, Param::vco1ModSource },
    { Param::rndOnOffVco2, Param::vco2Coarse, Param::vco2ModSource },
    { Param::rndOnOffVcf, Param::vcfCf, Param::vcfBpSwitch },
    { Param::rndOnOffEnv1, Param::env1Atk, Param::env1Sus },
    { Param::rndOnOffEnv2, Param::env2Atk, Param::env2Sus },
    { Param::rndOnOffLfo, Param::lfoRate, Param::lfoPhase },
    { Param::rndOnOffDelay, Param::delayTime, Param::delayModSource },
};

/** Members that randomize sets to 0 or 1: 1 when the draw is above the threshold. */
struct TwoStateMember
{
    Param::Index index;
    float threshold;
};

constexpr TwoStateMember twoStateMembers[] {
    { Param::vco1ModSource, 0.5f }, { Param::vco2ModSource, 0.5f }, { Param::vcfModSource, 0.5f },
    { Param::vcfBpSwitch, 0.7f },   { Param::delaySync, 0.6f },     { Param::delayModSource, 0.5f },
};

float randomValueFor (int index, float draw)
{
    for (const auto& member : twoStateMembers)
        if (member.index == index)
            return draw > member.threshold ? 1.0f : 0.0f;

    return draw;
}
} // namespace

TvParamBase::TvParamBase()
{
    random.setSeedRandomly();
    parameterTable.fill();
}

TvParamBase::~TvParamBase()
{
    cancelPendingUpdate();
    state.reset();
}

void TvParamBase::createParameters()
{
    jassert (state != nullptr);
    parameterIds.clearQuick();
    parameterIds.resize (ParameterTable::numParameters);

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto& id = parameterTable.ids[i];
        const auto& name = parameterTable.names[i];
        const float defaultValue = parameterTable.defaults[i];

        // No text functions: hosts show the framework's number formatting.
        auto* created = state->createAndAddParameter (std::make_unique<Parameter> (
            juce::ParameterID { id, 1 }, name, parameterTable.ranges[i], defaultValue,
            juce::AudioProcessorValueTreeStateParameterAttributes().withLabel (name)));
        parameters[(size_t) i] = static_cast<Parameter*> (created);

        state->addParameterListener (id, this);
        parameterIds.set (i, id);
        parameterChanged (id, defaultValue);
    }

    // The framework keeps the values in this tree and records their changes for undo.
    state->state = juce::ValueTree ("KES-MAR");
}

void TvParamBase::setParameterValue (int index, float normalisedValue)
{
    asHostParameter (index).setValue (normalisedValue);
}

void TvParamBase::getParameterValue (float& normalisedValue, int index) const
{
    normalisedValue = asHostParameter (index).getValue();
}

float TvParamBase::getParameterDefault (int index) const
{
    return parameters[(size_t) index]->getDefaultValue();
}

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

    // All switches are read before anything changes.
    std::array<bool, std::size (randomGroups)> groupOn {};
    for (size_t g = 0; g < groupOn.size(); ++g)
    {
        float value = 0.0f;
        getParameterValue (value, randomGroups[g].onOff);
        groupOn[g] = value > 0.0f;
    }

    for (size_t g = 0; g < groupOn.size(); ++g)
        if (groupOn[g])
            for (int i = randomGroups[g].first; i <= randomGroups[g].last; ++i)
                setParameterValueAsUserEdit (i, randomValueFor (i, random.nextFloat()));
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
    for (int i = 0; i <= Param::outVol; ++i)
        setParameterValueAsUserEdit (i, getParameterDefault (i));

    setParameterValueAsUserEdit (Param::outDrive, getParameterDefault (Param::outDrive));
}

void TvParamBase::resetToDefaults()
{
    for (int i = 0; i <= Param::portaTime; ++i)
        setParameterValueAsUserEdit (i, getParameterDefault (i));
}

void TvParamBase::undo()
{
    if (undoManager.canUndo())
        undoManager.undo();
}

void TvParamBase::redo()
{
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

void TvParamBase::handleAsyncUpdate()
{
    if (state == nullptr)
        return;

    // Copying the state writes the pending values into the tree now, so they cannot turn
    // into an undoable step after the history is cleared.
    state->copyState();
    undoManager.clearUndoHistory();
}
