// A second process for the settings tests, as a host that runs each plug-in in its own process
// would start one. HOME comes from the test that starts it.
//
//   kesmar_settings_client start
//       creates an instance and prints its preset folder and settings file, one per line;
//   kesmar_settings_client folders <rounds> <folder>... | sizes <rounds>
//       waits for "go" in the settings folder, then chooses the folders in turn (or sets a new
//       editor size) each round, and checks that the file holds it once written and a moment later;
//       prints "lost N";
//   kesmar_settings_client hold <milliseconds> <attribute> <value>
//       holds the settings file's lock, as a host stopped in a write would, creates "held" in the
//       settings folder, and before letting go sets one attribute of the file, as that write would.
#include "KesmarAudioProcessor.h"
#include "Sanitizers.h"
#include "StateElement.h"

#include <chrono>
#include <iostream>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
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

        // A write that met the other process's lock is made a moment later; once it is through,
        // a write of the other process that read the file before it must not have put back the
        // older value.
        const auto holdsMine = [&]
        {
            const auto root = juce::parseXML (TvPluginStateHandler::getSettingsFile());
            return root != nullptr && root->getStringAttribute (folders ? "presetLocation" : "window_width") == mine;
        };
        int waited = 0;
        while (! holdsMine() && waited++ < 1000)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        std::this_thread::sleep_for (std::chrono::milliseconds (3));
        if (! holdsMine())
            ++lost;
    }

    std::cout << "lost " << lost << std::endl;
    return 0;
}
int hold (const juce::StringArray& args)
{
    const auto folder = TvPluginStateHandler::getSettingsFolder();
    if (! folder.createDirectory())
        return 2;
    const auto lockFile = folder.getChildFile ("Kesmar.settings.lock");
    const int descriptor = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0 || flock (descriptor, LOCK_EX) != 0 || ! folder.getChildFile ("held").create())
        return 3;

    std::this_thread::sleep_for (std::chrono::milliseconds (args[2].getIntValue()));
    const auto file = TvPluginStateHandler::getSettingsFile();
    auto root = StateElement::readDocument (file, StateElement::maxSettingsBytes);
    if (root == nullptr)
        return 4;
    root->setAttribute (args[3], args[4]);
    const auto written = StateElement::writeDocument (*root, file);
    ::close (descriptor);
    return written.wasOk() ? 0 : 5;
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

    if (args[1] == "hold" && args.size() == 5)
        return hold (args);

    if ((args[1] == "folders" && args.size() > 3) || (args[1] == "sizes" && args.size() == 3))
        return race (args);

    std::cerr << "usage: kesmar_settings_client start | folders <rounds> <folder>... | sizes <rounds>\n"
                 "       | hold <milliseconds> <attribute> <value>\n";
    return 1;
}
