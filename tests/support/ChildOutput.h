#pragma once

#include "FreshProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sstream>

/** Sample rates no host should send: not a number, none, negative, and far above any real one. */
inline constexpr const char* unsoundSampleRates[] { "0", "nan", "-44100", "1e7" };

/** What a child run printed, to be read as words; null, with the failure added, when it was
    killed (a hang ends on its alarm) or failed. */
inline std::unique_ptr<std::istringstream> childOutput (const FreshProcess& child)
{
    if (! child.exited || child.code != 0)
    {
        ADD_FAILURE() << (child.exited ? "ended with " + std::to_string (child.code)
                                       : "killed by signal " + std::to_string (child.signal)
                                             + (child.signal == SIGALRM ? " (it hung)" : ""));
        return nullptr;
    }
    return std::make_unique<std::istringstream> (child.output);
}
