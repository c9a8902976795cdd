#include "orvSlider.h"

//==============================================================================
orvSlider::orvSlider()
    : defaultValue (0.0f),
      numFrames (1),
      showArc (true)
{
}

orvSlider::~orvSlider()
{
}

//==============================================================================
void orvSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    // The base's double-click return is left out on purpose: it would also
    // send drag start and end notifications and skip disabled sliders.
    setValue ((double) defaultValue, juce::sendNotificationAsync);
}
