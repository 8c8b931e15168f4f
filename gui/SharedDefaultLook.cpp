/*
 * Installs the shared look as the framework's default, and removes it on destruction.
 */
#include "SharedDefaultLook.h"

SharedDefaultLook::SharedDefaultLook()
{
    juce::Desktop::getInstance().setDefaultLookAndFeel (&look);
    look.applyEditorColours();
}

SharedDefaultLook::~SharedDefaultLook() { juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr); }
