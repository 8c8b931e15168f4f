/*
 * Keeps the layer in force for the message thread, swaps it on request, and tests whether a
 * context reproduces kept-image pixels exactly.
 */
#include "KeptLayers.h"

#include <typeinfo>
#include <utility>

namespace KeptLayers
{
namespace
{
Layer layerInForce = Layer::whole;
}

Layer current() noexcept { return layerInForce; }

Layer set (Layer layer) noexcept
{
    JUCE_ASSERT_MESSAGE_THREAD
    return std::exchange (layerInForce, layer);
}

bool keepsExactPixels (juce::Graphics& g)
{
    auto& context = g.getInternalContext();
    // The exact dynamic type must match, so a subclass of the software renderer fails.
    return typeid (context) == typeid (juce::LowLevelGraphicsSoftwareRenderer)
           && context.getPhysicalPixelScaleFactor() == 1.0f;
}
} // namespace KeptLayers
