#pragma once

#include "ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The parameter set: the framework parameter tree with its undo manager, built from the
    parameter table, and the operations that address parameters by table index with
    normalised values (0..1 over the parameter's range). Changes reach parameterChanged,
    which the processor implements, with plain values. */
class TvParamBase : public juce::AudioProcessorValueTreeState::Listener,
                    private juce::AsyncUpdater
{
public:
    TvParamBase();
    ~TvParamBase() override;

    /** Creates the parameters in table order; once, after state exists. Each parameter's
        default is passed to parameterChanged as it is created. */
    void createParameters();

    /** Sets a parameter without telling the host (for restoring state); the value snaps to
        the parameter's range and reaches parameterChanged when the plain value changes. */
    void setParameterValue (int index, float normalisedValue);
    void getParameterValue (float& normalisedValue, int index) const;
    float getParameterDefault (int index) const;

    /** The user's randomize (reset = false) or reset (reset = true) of the sound sections. */
    void randomizeOrReset (bool reset);
    /** The user's initialise: every parameter up to "porta_time" to its default. */
    void resetToDefaults();

    /** A user's edit: when the value changes, the host hears of it inside a change gesture. */
    void setParameterValueAsUserEdit (int index, float normalisedValue);

    void undo();
    void redo();

    /** Call when a host restore has set the parameters: its changes are written into the tree
        and the undo history is cleared, so that an undo cannot take the restored sound back.
        Any thread; from a thread other than the message thread it completes asynchronously. */
    void clearUndoHistoryAfterRestore();

    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return *state; }
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }

protected:
    // Declared before the tree so that it outlives the tree that points at it.
    juce::UndoManager undoManager;
    std::unique_ptr<juce::AudioProcessorValueTreeState> state;
    ParameterTable parameterTable;
    juce::Array<juce::String> parameterIds;
    juce::Random random;

private:
    using Parameter = juce::AudioProcessorValueTreeState::Parameter;

    void randomize();
    // The framework parameter class hides the value operations that the host uses.
    juce::AudioProcessorParameter& asHostParameter (int index) const { return *parameters[(size_t) index]; }
    void handleAsyncUpdate() override;

    std::array<Parameter*, Param::count> parameters {};

    JUCE_DECLARE_NON_COPYABLE (TvParamBase)
};
