/*
 * Stores the filter settings, turning the depth knob into a signed square-law depth and the
 * low/high-pass mix into core output gains; other values pass through unchanged.
 */
#include "VcfModule.h"

#include <StepRules.h>

#include <algorithm>
#include <cmath>

VcfModule::VcfModule (float rate) : core (rate) {}

void VcfModule::setSampleRate (float newSampleRate) noexcept { core.setSampleRate (newSampleRate); }

void VcfModule::setCutoff (float value) noexcept { cutoff = value; }

void VcfModule::setModDepth (float value) noexcept
{
    // Signed square of the distance from 0.5, scaled by 1.05 above and 1.1 below: 0.75 gives
    // 0.525² ≈ 0.276; exactly 0.5 switches modulation off.
    if (value > 0.5f)
    {
        const float t = 1.05f * (2.0f * value - 1.0f);
        modDepth = t * t;
        modOn = true;
    }
    else if (value < 0.5f)
    {
        const float t = 1.1f * (1.0f - 2.0f * value);
        modDepth = -(t * t);
        modOn = true;
    }
    else
    {
        modDepth = 0.0f;
        modOn = false;
    }
}

void VcfModule::setLpHpMix (float value) noexcept
{
    // Equal-power-like crossfade through a level in dB, where -999 dB stands for silence.
    auto gainOf = [] (double amplitude)
    {
        // The square root raised to 1.3 is amplitude^0.65, so a mix of 0.5 gives both gains about
        // 0.637; zero maps to -999 dB, near silence.
        const double level = std::pow (std::sqrt (amplitude), 1.3);
        const double db = level > 0.0 ? 20.0 * std::log10 (level) : -999.0;
        return (float) std::pow (10.0, db / 20.0);
    };

    core.setOutputGains (gainOf (1.0 - (double) value), gainOf ((double) value));
}

void VcfModule::setModSource (float value) noexcept { modSource = StepRules::isOn (value) ? 1 : 0; }

void VcfModule::setBandpass (float value) noexcept { core.setBandpass (StepRules::isOn (value)); }

void VcfModule::setKeyTrack (float value) noexcept { keyTrack = value; }
