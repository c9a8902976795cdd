#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The look of the panel's knobs and clipping light: an optional ring of two
    value arcs, then the filmstrip frame that the slider's value selects.

    It is meant for orvSlider objects only; everything but the rotary drawing
    is LookAndFeel_V3's.
*/
class ParduneLookAndFeel final  : public juce::LookAndFeel_V3
{
public:
    //==============================================================================
    ParduneLookAndFeel() = default;
    ~ParduneLookAndFeel() override = default;

    //==============================================================================
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

private:
    //==============================================================================
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParduneLookAndFeel)
};
