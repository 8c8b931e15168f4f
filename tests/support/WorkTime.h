#pragma once

#include "Sanitizers.h"

#include <chrono>
#include <ctime>

/** How many times longer work takes in this build than in a plain one: sanitizers slow it down
    about tenfold. For limits that tell bounded work from unbounded work. */
#ifdef KESMAR_SANITIZED
inline constexpr int sanitizerSlowdown = 10;
#else
inline constexpr int sanitizerSlowdown = 1;
#endif

/** What a piece of work takes, from the moment this is made. */
class WorkTime
{
public:
    /** The processor time of the calling thread: what the work costs, however many other
        programs share the machine. */
    std::chrono::nanoseconds cpu() const { return threadCpu() - cpuStart; }

    /** Wall-clock time, waiting included: what shows a read that blocks. A loaded machine
        stretches it, so only a limit of seconds means anything. */
    std::chrono::steady_clock::duration wall() const { return std::chrono::steady_clock::now() - wallStart; }

private:
    static std::chrono::nanoseconds threadCpu()
    {
        timespec now {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return std::chrono::seconds (now.tv_sec) + std::chrono::nanoseconds (now.tv_nsec);
    }

    std::chrono::nanoseconds cpuStart = threadCpu();
    std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
};
