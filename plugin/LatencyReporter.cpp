/*
 * Runs a 50 ms message-thread timer that passes the latest published latency to the processor,
 * calling setLatencySamples only when the figure has changed.
 */
#include "LatencyReporter.h"

namespace
{
constexpr int pollIntervalMs = 50;
}

LatencyReporter::LatencyReporter (juce::AudioProcessor& processorToReportFor) : processor (processorToReportFor)
{
    startTimer (pollIntervalMs);
}

LatencyReporter::~LatencyReporter() { stopTimer(); }

void LatencyReporter::reportNow()
{
    const int latency = latest.load (std::memory_order_relaxed);

    if (latency != processor.getLatencySamples())
        processor.setLatencySamples (latency);
}
