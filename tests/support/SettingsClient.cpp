// A second process for the settings tests, as a host that runs each plug-in in its own process
// would start one. HOME comes from the test that starts it.
//
//   kesmar_settings_client start
//       creates an instance and prints its preset folder and settings file, one per line;
//   kesmar_settings_client folders <rounds> <folder>... | sizes <rounds>
//       waits for "go" in the settings folder, then chooses the folders in turn (or sets a new
//       editor size) each round, and checks a moment later that the file still holds it;
//       prints "lost N".
#include "KesmarAudioProcessor.h"
#include "Sanitizers.h"

#include <chrono>
#include <iostream>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace
{
/** A read without end fails here instead of taking the machine's memory; sanitizers reserve
    terabytes of address space and are left uncapped. */
void limitMemory()
{
#ifndef KESMAR_SANITIZED
    const rlim_t cap = (rlim_t) 2 << 30;
    const rlimit capped { cap, cap };
    setrlimit (RLIMIT_AS, &capped);
#endif
}

bool waitFor (const juce::File& file)
{
    for (int i = 0; i < 20000 && ! file.exists(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    return file.exists();
}

int race (const juce::StringArray& args)
{
    const bool folders = args[1] == "folders";
    const int rounds = args[2].getIntValue();
    TvPluginStateHandler handler;
    handler.loadSettings();

    const auto settingsFolder = TvPluginStateHandler::getSettingsFolder();
    settingsFolder.getChildFile ("ready-" + args[1]).create();
    if (! waitFor (settingsFolder.getChildFile ("go")))
        return 2;

    int lost = 0;
    for (int round = 0; round < rounds; ++round)
    {
        juce::String mine;
        if (folders)
        {
            mine = args[3 + round % (args.size() - 3)];
            if (! handler.setPresetLocation (mine))
                return 3;
        }
        else
        {
            handler.setWindowSize (500 + round % 1000, 400 + round % 1000);
            handler.saveSettings();
            mine = juce::String (handler.getWindowSize().first);
        }

        // Long enough for a write of the other process that read the file before this one.
        std::this_thread::sleep_for (std::chrono::milliseconds (3));
        const auto root = juce::parseXML (TvPluginStateHandler::getSettingsFile());
        if (root == nullptr || root->getStringAttribute (folders ? "presetLocation" : "window_width") != mine)
            ++lost;
    }

    std::cout << "lost " << lost << std::endl;
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    alarm (120);
    limitMemory();
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::StringArray args (argv, argc);

    if (args[1] == "start")
    {
        const KesmarAudioProcessor instance;
        std::cout << instance.getPresetLocation() << "\n"
                  << TvPluginStateHandler::getSettingsFile().getFullPathName() << std::endl;
        return 0;
    }

    if ((args[1] == "folders" && args.size() > 3) || (args[1] == "sizes" && args.size() == 3))
        return race (args);

    std::cerr << "usage: kesmar_settings_client start | folders <rounds> <folder>... | sizes <rounds>\n";
    return 1;
}
