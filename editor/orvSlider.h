#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The panel's rotary control: a slider that carries the filmstrip it is drawn
    from, and the value that a double click returns it to.

    It draws nothing itself; ParduneLookAndFeel reads the members below when it
    paints the slider. The owner writes them directly after construction.
*/
class orvSlider final  : public juce::Slider
{
public:
    //==============================================================================
    orvSlider();
    ~orvSlider() override;

    //==============================================================================
    /** Sets the slider to defaultValue, telling its listeners on a later turn
        of the message loop. The event itself is not looked at.
    */
    void mouseDoubleClick (const juce::MouseEvent&) override;

    //==============================================================================
    /** The value, in the slider's own units, that a double click sets. */
    float defaultValue;

    /** How many equal frames are stacked from top to bottom in filmstrip;
        at least 1 whenever the slider is painted.
    */
    int numFrames;

    /** Whether the two value arcs are drawn around the frame. */
    bool showArc;

    /** A vertical strip of numFrames frames, shared with the image's owner. */
    juce::Image filmstrip;

private:
    //==============================================================================
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (orvSlider)
};
