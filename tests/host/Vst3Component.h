#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

namespace kesmar_host
{
/** The VST3 component of a loaded VST3 instance, to be called as a host calls it; null for an
    instance of another format. The instance holds it. */
inline Steinberg::Vst::IComponent* vst3ComponentOf (juce::AudioPluginInstance& plugin)
{
    struct Finder final : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } finder;
    plugin.getExtensions (finder);
    return finder.component;
}
} // namespace kesmar_host
