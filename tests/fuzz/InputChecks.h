#pragma once

#include "KesmarAudioProcessor.h"

#include <cstddef>
#include <string>

/** Runs one piece of outside data (a host block, a preset file, a settings file) through the
    plug-in and checks what the plug-in made of it. Each check returns a description of what
    went wrong, or an empty text. The fuzz targets abort on a non-empty answer; the regression
    tests run the same checks on the inputs the fuzzing turned up.

    Every check needs the message thread (a juce::ScopedJuceInitialiser_GUI) and HOME in a
    temporary folder: the plug-in writes its settings file there. */
namespace InputChecks
{
/** A processor prepared for rendering, as the checks expect it: 44.1 kHz, blocks of 64. */
std::unique_ptr<KesmarAudioProcessor> makePreparedProcessor();

/** Gives the processor a host block. A block the state reader refuses leaves parameters and
    preset name exactly as they were; an accepted one sets every parameter to the value the
    element gives (snapped to its range) and the name to its own. Either way every value is
    finite and in 0..1, the state the plug-in then saves restores to itself exactly, and the
    plug-in renders a note finitely and, with the limiter on, within its ceiling. */
std::string hostBlock (KesmarAudioProcessor& processor, const void* data, size_t size);

/** The same for a preset file with the given content, written to scratchFile and loaded as
    the editor loads presets; the plug-in's own preset document of the result must load back
    to the same state. */
std::string presetFile (KesmarAudioProcessor& processor, const juce::File& scratchFile, const void* data, size_t size);

/** Puts the content into the per-user settings file and starts an instance on it. The editor
    size must be the default or inside its limits, the preset folder the default or an
    existing folder given as a full path, and the file must then read back as exactly those
    values; a later resize and folder choice must reach the file too. */
std::string settingsFile (const void* data, size_t size);
} // namespace InputChecks
