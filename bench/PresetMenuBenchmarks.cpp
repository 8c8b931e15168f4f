// kesmar_preset_bench: the cost of opening the preset menu (or clicking an arrow) on a large
// preset folder: 10,000 presets in 100 sub-folders, scanned and built into a menu each time,
// as every opening does. Wall time, since most of the cost is file-system calls.
#include "Pellor_PluginMenuPresetHandler.h"
#include "PresetLibrary.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int numFolders = 100, presetsPerFolder = 100;

/** A folder in the temporary folder, deleted with everything in it at exit. */
struct ScratchFolder
{
    juce::File file =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("kesmar-presets", {});
    ~ScratchFolder() { file.deleteRecursively(); }
};

/** The preset folder, made once per run. */
const juce::File& largePresetFolder()
{
    static const ScratchFolder folder;
    static const bool made = []
    {
        const auto& root = folder.file;
        for (int f = 0; f < numFolders; ++f)
        {
            const auto sub = root.getChildFile ("Folder " + juce::String (f));
            sub.createDirectory();
            for (int p = 0; p < presetsPerFolder; ++p)
                sub.getChildFile ("Preset " + juce::String (p) + ".tvpreset").create();
        }
        return true;
    }();
    juce::ignoreUnused (made);
    return folder.file;
}

void scanOnly (benchmark::State& state)
{
    const auto& root = largePresetFolder();
    for (auto _ : state)
        benchmark::DoNotOptimize (PresetLibrary::scan (root).getNumPresets());
}

void scanAndBuildMenu (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto path = largePresetFolder().getFullPathName();
    Pellor_PluginMenuPresetHandler handler;
    int numItems = 0;

    for (auto _ : state)
        numItems = handler.createPresetMenu (path).getNumItems() + handler.getPresetPaths().size();

    if (handler.getPresetPaths().size() != numFolders * presetsPerFolder)
        state.SkipWithError ("the preset list is incomplete");
    benchmark::DoNotOptimize (numItems);
}
} // namespace

BENCHMARK (scanOnly)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (scanAndBuildMenu)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
