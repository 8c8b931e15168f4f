// Both built deliverables in a host whose heap functions count the calls made on the thread that
// calls process: after a few blocks of warm-up, not one may happen there, at any rate and block
// size, with notes, bends, controllers and automation, and the editor closed. (The editor open
// in a window: RealtimeWindowTests.cpp.)
#include "RealtimeHarness.h"
#include "TemporaryHomeForAllTests.h"

#include <gtest/gtest.h>

namespace realtime
{
[[maybe_unused]] auto* const temporaryHomeForAllTests =
    ::testing::AddGlobalTestEnvironment (new TemporaryHomeForAllTests);

TEST_P (RealtimeTest, ProcessingTouchesNoHeapWithTheEditorClosed)
{
    ASSERT_TRUE (AllocationCounter::seesHeapCalls());
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    playEverywhere (*plugin);
}
KESMAR_INSTANTIATE_FOR_BOTH_DELIVERABLES (RealtimeTest);

// The libraries that the host opens call its counting heap functions: every name, looked up from
// anywhere in the process, resolves to code in the host program itself.
TEST (HostHeapFunctions, AreTheOnesThatLoadedLibrariesCall)
{
    const auto* program = placeOf (reinterpret_cast<const void*> (&placeOf)).base;
    const char* names[] { "malloc",
                          "calloc",
                          "realloc",
                          "free",
                          "aligned_alloc",
                          "posix_memalign",
                          "_Znwm",
                          "_Znam",
                          "_ZnwmRKSt9nothrow_t",
                          "_ZnwmSt11align_val_t",
                          "_ZnamSt11align_val_tRKSt9nothrow_t",
                          "_ZdlPv",
                          "_ZdaPv",
                          "_ZdlPvm",
                          "_ZdaPvm",
                          "_ZdlPvSt11align_val_t",
                          "_ZdlPvmSt11align_val_t",
                          "_ZdaPvSt11align_val_tRKSt9nothrow_t" };
    for (const auto* name : names)
    {
        const auto place = placeOf (dlsym (RTLD_DEFAULT, name));
        EXPECT_EQ (place.base, program) << name << " is in " << place.file;
    }
}
} // namespace realtime

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
