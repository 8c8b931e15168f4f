#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The parameter set: the parameter tree with its undo manager. */
class TvParamBase : public juce::AudioProcessorValueTreeState::Listener
{
public:
    TvParamBase() = default;
    ~TvParamBase() override = default;

protected:
    // Declared before the tree so that it outlives the tree that points at it.
    juce::UndoManager undoManager;
    std::unique_ptr<juce::AudioProcessorValueTreeState> state;

    JUCE_DECLARE_NON_COPYABLE (TvParamBase)
};
