// A libFuzzer target for one kind of outside data, chosen at compile time by KESMAR_FUZZ_INPUT:
// 1 the host block, 2 a preset file, 3 the settings file. Any failed check aborts, which the
// fuzzer reports as a crash together with the input that caused it.
#include "InputChecks.h"
#include "TemporaryHome.h"

#include <cstdio>
#include <cstdlib>

namespace
{
struct Harness
{
    ScopedTemporaryHome home; // the settings file and presets never touch the user's own
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<KesmarAudioProcessor> processor = InputChecks::makePreparedProcessor();
    juce::File scratchFile = home.getFolder().getChildFile ("input.tvpreset");
};

std::unique_ptr<Harness> harness;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    harness = std::make_unique<Harness>();
    // Registered after the framework's own statics exist, so this runs before they go.
    std::atexit ([] { harness.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
#if KESMAR_FUZZ_INPUT == 1
    const auto failure = InputChecks::hostBlock (*harness->processor, data, size);
#elif KESMAR_FUZZ_INPUT == 2
    const auto failure = InputChecks::presetFile (*harness->processor, harness->scratchFile, data, size);
#else
    const auto failure = InputChecks::settingsFile (data, size);
#endif

    if (! failure.empty())
    {
        std::fprintf (stderr, "kesmar: check failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
