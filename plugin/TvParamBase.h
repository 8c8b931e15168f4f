#pragma once

#include "ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The parameter set: the framework parameter tree with its undo manager, built from the
    parameter table, and the operations that address parameters by table index with
    normalised values (0..1 over the parameter's range). Changes reach parameterChanged,
    which the processor implements, with the parameter's index and plain value. */
class TvParamBase : private juce::AsyncUpdater
{
public:
    TvParamBase();
    ~TvParamBase() override;

    /** Called on the changing thread for every change of a parameter's plain value. */
    virtual void parameterChanged (Param::Index index, float plainValue) = 0;

    /** Creates the parameters in table order; once, after state exists. Each parameter's
        default is passed to parameterChanged as it is created. */
    void createParameters();

    /** The parameter at a table index and its ID, e.g. for binding a control to it. */
    juce::RangedAudioParameter& getRangedParameter (Param::Index index) const noexcept;
    static const juce::String& getParameterId (Param::Index index);

    /** Sets a parameter without telling the host (for restoring state); the value snaps to
        the parameter's range and reaches parameterChanged when the plain value changes. A value
        that is not a finite number is ignored. */
    void setParameterValue (int index, float normalisedValue);
    void getParameterValue (float& normalisedValue, int index) const;
    float getParameterDefault (int index) const;

    /** The user's randomize (reset = false) or reset (reset = true) of the sound sections. */
    void randomizeOrReset (bool reset);
    /** The user's initialise: every parameter up to "porta_time" to its default. */
    void resetToDefaults();

    /** A user's edit: when the value changes, the host hears of it inside a change gesture. */
    void setParameterValueAsUserEdit (int index, float normalisedValue);

    /** Undo and redo of the user's edits; an edit not yet recorded counts as the latest step. */
    void undo();
    void redo();

    /** Call when a host restore has set the parameters: its changes are written into the tree
        and the undo history is cleared, so that an undo cannot take the restored sound back.
        Any thread; from a thread other than the message thread it completes asynchronously. */
    void clearUndoHistoryAfterRestore();

    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return *state; }
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }

private:
    /** Tells the parameter set of one parameter's changes, with its index. */
    struct IndexedListener final : juce::AudioProcessorValueTreeState::Listener
    {
        TvParamBase* owner = nullptr;
        Param::Index index {};
        void parameterChanged (const juce::String&, float plainValue) override
        {
            owner->parameterChanged (index, plainValue);
        }
    };

protected:
    // Declared before the tree so that they outlive the tree that points at them.
    std::array<IndexedListener, Param::count> listeners;
    juce::UndoManager undoManager;
    std::unique_ptr<juce::AudioProcessorValueTreeState> state;
    juce::Random random;

private:
    using Parameter = juce::AudioProcessorValueTreeState::Parameter;

    /** A host's text for a value: the number, or NaN for text that names no finite number. */
    static float readValueText (const juce::String& text);
    void randomize();
    // The framework parameter class hides the value operations that the host uses.
    juce::AudioProcessorParameter& asHostParameter (int index) const { return *parameters[(size_t) index]; }
    /** Writes the changes that the tree has not yet recorded for undo into it now. */
    void recordPendingChanges();
    void handleAsyncUpdate() override;

    std::array<Parameter*, Param::count> parameters {};

    JUCE_DECLARE_NON_COPYABLE (TvParamBase)
};
