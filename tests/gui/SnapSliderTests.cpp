// The snapping sliders turn each value a mouse gesture produces into the value they allow.
#include <Kesmar_Gui_base.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// One attempted value for a named slider class and the value its snapping must turn it into.
struct SnapCase
{
    const char* slider;
    double attempted;
    double expected;
};

// Any name other than the three tested ones yields a SnapSlider_Transp, not only
// "SnapSlider_Transp".
std::unique_ptr<juce::Slider> makeSlider (const std::string& name)
{
    if (name == "SnapSlider")
        return std::make_unique<Kesmar_Gui_base::SnapSlider>();
    if (name == "SnapSlider2")
        return std::make_unique<Kesmar_Gui_base::SnapSlider2>();
    if (name == "SnapSlider3")
        return std::make_unique<Kesmar_Gui_base::SnapSlider3>();
    return std::make_unique<Kesmar_Gui_base::SnapSlider_Transp>();
}

// The thresholds are single-precision constants compared with doubles: 0.8, 2.4 and 3.2 lie
// below 0.8f, 2.4f and 3.2f, so they still give the lower step.
const SnapCase snapCases[] {
    { "SnapSlider", 0.0, 0.0 },         { "SnapSlider", 0.49, 0.49 },       { "SnapSlider", 0.4901, 0.5 },
    { "SnapSlider", 0.495, 0.5 },       { "SnapSlider", 0.505, 0.5 },       { "SnapSlider", 0.51, 0.51 },
    { "SnapSlider", 0.75, 0.75 },       { "SnapSlider2", 0.0, 0.0 },        { "SnapSlider2", 0.3, 0.0 },
    { "SnapSlider2", 0.5, 0.0 },        { "SnapSlider2", 0.5000001, 1.0 },  { "SnapSlider2", 0.9, 1.0 },
    { "SnapSlider3", 0.0, 0.0 },        { "SnapSlider3", 0.665, 0.0 },      { "SnapSlider3", 0.7, 1.0 },
    { "SnapSlider3", 1.332, 1.0 },      { "SnapSlider3", 1.4, 2.0 },        { "SnapSlider3", 2.0, 2.0 },
    { "SnapSlider_Transp", 0.0, 0.0 },  { "SnapSlider_Transp", 0.8, 0.0 },  { "SnapSlider_Transp", 0.81, 1.0 },
    { "SnapSlider_Transp", 1.6, 1.0 },  { "SnapSlider_Transp", 2.0, 2.0 },  { "SnapSlider_Transp", 2.4, 2.0 },
    { "SnapSlider_Transp", 2.41, 3.0 }, { "SnapSlider_Transp", 3.19, 3.0 }, { "SnapSlider_Transp", 3.2, 3.0 },
    { "SnapSlider_Transp", 3.21, 4.0 }, { "SnapSlider_Transp", 4.0, 4.0 },
};

TEST (SnapSliders, EachGestureValueSnapsByItsSlidersRule)
{
    for (const auto& c : snapCases)
    {
        // A fresh slider per case, so no state left by one snap can affect the next.
        auto slider = makeSlider (c.slider);
        // Results are compared exactly, so each expected value must be the very double snapValue
        // returns.
        EXPECT_EQ (slider->snapValue (c.attempted, juce::Slider::absoluteDrag), c.expected)
            << c.slider << " at " << c.attempted;
    }
}

TEST (SnapSliders, ValuesSetByTheProgramAreNotSnapped)
{
    Kesmar_Gui_base::SnapSlider3 slider;
    slider.setRange (0.0, 2.0);
    // Under SnapSlider3's rule 1.7 would become 2, so reading back 1.7 shows setValue does not go
    // through snapValue.
    slider.setValue (1.7, juce::dontSendNotification);
    EXPECT_EQ (slider.getValue(), 1.7);
}
} // namespace
