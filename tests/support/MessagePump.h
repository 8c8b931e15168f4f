#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
// The framework's own message pump (its public loop with a time limit needs modal loops).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

/** Runs the message loop of the calling (message) thread until the condition holds or the time
    runs out, timers included; returns the condition. */
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 2000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

/** Runs the message loop of the calling (message) thread for a while, timers included. */
inline void pumpMessages (int milliseconds)
{
    pumpUntil ([] { return false; }, milliseconds);
}
