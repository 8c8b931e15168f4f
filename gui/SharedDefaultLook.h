#pragma once

#include <KesmarLooks.h>

/** The plug-in's default look, one for every open editor of the plug-in: installed as the
    framework's default when the first holder appears and removed when the last one goes, so
    that closing one of two editors leaves the other drawn as before. Hold it through
    juce::SharedResourcePointer, before any component that it draws exists. Message thread. */
class SharedDefaultLook
{
public:
    SharedDefaultLook();
    ~SharedDefaultLook();

    CustomLookAndFeel_dial1& get() noexcept { return look; }

private:
    CustomLookAndFeel_dial1 look;

    JUCE_DECLARE_NON_COPYABLE (SharedDefaultLook)
};
