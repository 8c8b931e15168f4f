#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <thread>
#include <vector>

/** Threads that spin on every core for as long as this lives: a machine under full load, on
    which the message thread and the framework's own threads run late. */
class BusyCores
{
public:
    BusyCores()
    {
        for (unsigned i = 0; i < juce::jmax (1u, std::thread::hardware_concurrency()); ++i)
            threads.emplace_back (
                [this]
                {
                    volatile unsigned long spins = 0;
                    while (! stop.load (std::memory_order_relaxed))
                        spins = spins + 1;
                });
    }

    ~BusyCores()
    {
        stop = true;
        for (auto& thread : threads)
            thread.join();
    }

private:
    std::atomic<bool> stop { false };
    std::vector<std::thread> threads;

    JUCE_DECLARE_NON_COPYABLE (BusyCores)
};
