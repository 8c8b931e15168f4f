/*
 * Provides the parameter type for tests that run on both built formats, a fixture that loads the
 * current parameter's plug-in file through the project's host, and a macro that runs a suite once
 * per format.
 */
#pragma once

#include "PluginHost.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

/** One built deliverable, the parameter of the tests that run on both. */
struct Deliverable
{
    const char* label;
    const char* path;
};

/* Googletest shows the parameter by its label in test names and failure messages. */
inline void PrintTo (const Deliverable& deliverable, std::ostream* os) { *os << deliverable.label; }

/** Loads the deliverable under test through the project's host. */
class DeliverableFixture : public ::testing::TestWithParam<Deliverable>
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> load (double rate = 44100.0, int block = 512)
    {
        juce::String error;
        auto plugin = kesmar_host::loadPlugin (juce::File (GetParam().path), rate, block, error);
        /* A failed load records a non-fatal failure with the host's error but still returns null,
           so callers must check it themselves. */
        EXPECT_NE (plugin, nullptr) << error;
        return plugin;
    }
};

/* Each instance is named after its label, so labels must stay valid test-name characters. */
#define KESMAR_INSTANTIATE_FOR_BOTH_DELIVERABLES(suite)                                                                \
 INSTANTIATE_TEST_SUITE_P (                                                                                            \
     Formats, suite,                                                                                                   \
     ::testing::Values (Deliverable { "VST3", KESMAR_VST3_PATH }, Deliverable { "VST2", KESMAR_VST2_PATH }),           \
     [] (const auto& info) { return std::string (info.param.label); })
