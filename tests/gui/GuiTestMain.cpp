#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// The GUI tests that open no window: they draw into images, with no X server (see NoXServer.cpp).
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI gui;
    return RUN_ALL_TESTS();
}
