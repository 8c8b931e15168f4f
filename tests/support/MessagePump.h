#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
// The framework's own message pump (its public loop with a time limit needs modal loops).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

/** How long a test waits for what must happen: seconds, since timers and other threads run late
    on a loaded machine (and far later under a sanitizer). Waiting ends as soon as it happens. */
constexpr int generousWaitMs = 10000;

/** Runs the message loop of the calling (message) thread until the condition holds or the time
    runs out, timers included; returns the condition. */
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = generousWaitMs)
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

/** Handles every message already posted to the calling (message) thread, and those they post in
    turn, until none is left: a turn of the loop that waits for no timer, however busy the
    machine. What a click or an async update posts is done when it returns. */
inline void dispatchPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** Runs the message loop of the calling (message) thread for a while, timers included. */
inline void pumpMessages (int milliseconds)
{
    pumpUntil ([] { return false; }, milliseconds);
}
