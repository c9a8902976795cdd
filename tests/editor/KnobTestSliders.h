/*
 * Builds sliders ready for the tests. setUp attaches the look, then hands the slider to one of two
 * helpers that set range, style, text box, default, frame count and bounds; start value, enabled
 * state and filmstrip are left to the test.
 */
#pragma once

#include <editor/ParduneLookAndFeel.h>
#include <editor/orvSlider.h>

//==============================================================================
/*
    The panel's four rotary controls, each set up as the editor sets it up,
    with a look of its own that outlives it.
*/
namespace KnobTestSliders
{
    enum class Control
    {
        preGain,
        ceiling,
        postGain,
        clipLight
    };

    struct LookedSlider
    {
        // Declared first so it is destroyed after the slider that uses it.
        ParduneLookAndFeel look;
        orvSlider slider;
    };

    inline void setUpKnob (orvSlider& knob, double minimum, double maximum, float defaultValue)
    {
        knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0x22000000));
        knob.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0x22ffffff));
        knob.setRange (minimum, maximum, 0.01);
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 42, 16);
        knob.defaultValue = defaultValue;
        knob.numFrames = 241;
        // The 16 rows of the text box come off the height, leaving 89 x 100 for the knob.
        knob.setBounds (0, 0, 89, 116);
    }

    inline void setUpClipLight (orvSlider& light)
    {
        light.showArc = false;
        light.setRange (0.0, 1.0, 0.01);
        // Works from the range already set, so it must follow setRange. It puts 0.02 at the middle
        // of the travel, which gives the low values far more room.
        light.setSkewFactorFromMidPoint (0.02);
        light.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        light.setTextBoxStyle (juce::Slider::NoTextBox, false, 44, 14);
        light.defaultValue = 0.0f;
        light.numFrames = 241;
        light.setBounds (0, 0, 25, 25);
    }

    inline void setUp (LookedSlider& s, Control control)
    {
        s.slider.setLookAndFeel (&s.look);

        switch (control)
        {
            case Control::preGain:    setUpKnob (s.slider, -24.0, 24.0, 0.0f);   break;
            case Control::ceiling:    setUpKnob (s.slider, -24.0, 0.0, 0.0f);    break;
            // Unlike the other controls, the default isn't 0 but one 0.01 step below it.
            case Control::postGain:   setUpKnob (s.slider, -24.0, 24.0, -0.01f); break;
            case Control::clipLight:  setUpClipLight (s.slider);                 break;
        }
    }
}
