#include "WindowDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <iostream>

// The tests of real windows, menus and dialogs. Without an X display they fail, never skip.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    if (! testing::GTEST_FLAG (list_tests))
    {
        juce::String error;
        if (! kesmar_test::prepareDisplayForWindows (error))
        {
            std::cerr << "These tests open windows: " << error << "\n";
            return 1;
        }
    }
    juce::ScopedJuceInitialiser_GUI gui;
    return RUN_ALL_TESTS();
}
