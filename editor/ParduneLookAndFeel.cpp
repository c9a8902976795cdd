#include "ParduneLookAndFeel.h"

#include "orvSlider.h"

//==============================================================================
void ParduneLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                           float sliderPos, float rotaryStartAngle,
                                           float rotaryEndAngle, juce::Slider& slider)
{
    auto* knob = dynamic_cast<orvSlider*> (&slider);

    if (knob == nullptr)
    {
        // A plain slider has no filmstrip to show, so it gets the inherited knob.
        LookAndFeel_V3::drawRotarySlider (g, x, y, width, height, sliderPos,
                                          rotaryStartAngle, rotaryEndAngle, slider);
        return;
    }

    const auto radius = (float) (juce::jmin (width / 2, height / 2) - 1);
    const auto centreX = (float) x + (float) width * 0.5f;
    const auto centreY = (float) y + (float) height * 0.5f;
    const auto ringX = centreX - radius;
    const auto ringY = centreY - radius;
    const auto ringSide = radius * 2.0f;

    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    const auto highlighted = slider.isMouseOverOrDragging() && slider.isEnabled();
    const auto valueAlpha = highlighted ? 0.85f : 0.35f;

    // A range that ends at exactly 0 (the ceiling) fills from the top end down.
    const auto minimum = slider.getMinimum();
    const auto maximum = slider.getMaximum();
    const auto reversed = maximum == 0.0 && minimum < 0.0;

    if (knob->showArc)
    {
        constexpr float innerCircle = 0.65f;

        g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId, false).withAlpha (0.22f));

        juce::Path outlineArc;
        outlineArc.addPieSegment (ringX, ringY, ringSide, ringSide,
                                  reversed ? rotaryStartAngle : rotaryEndAngle, angle, innerCircle);
        g.fillPath (outlineArc, juce::AffineTransform());

        // A disabled knob keeps the outline colour, so its whole travel looks alike.
        if (slider.isEnabled())
            g.setColour (slider.findColour (juce::Slider::rotarySliderFillColourId, false).withAlpha (valueAlpha));

        juce::Path valueArc;
        valueArc.addPieSegment (ringX, ringY, ringSide, ringSide,
                                reversed ? rotaryEndAngle : rotaryStartAngle, angle, innerCircle);
        g.fillPath (valueArc, juce::AffineTransform());
    }

    // The frame is drawn in the image's own alpha, whatever the arcs left behind.
    g.setOpacity (1.0f);

    if (knob->numFrames < 1)
        return;

    const auto& strip = knob->filmstrip;
    const auto frameWidth = strip.getWidth();
    const auto frameHeight = strip.getHeight() / knob->numFrames;

    // The frame follows the value itself, not the skewed position, so a skewed
    // light still shows frames in proportion to the clip amount.
    const auto ratio = maximum > minimum ? (slider.getValue() - minimum) / (maximum - minimum) : 0.0;
    const auto frameIndex = (int) ((knob->numFrames - 1) * ratio);

    const auto left = x + (int) ((width - frameWidth) * 0.5);
    const auto top = y + (int) ((height - frameHeight) * 0.5);

    g.drawImage (strip, left, top, frameWidth, frameHeight,
                 0, frameIndex * frameHeight, frameWidth, frameHeight, false);
}
