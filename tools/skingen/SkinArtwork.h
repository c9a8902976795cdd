#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    Draws the plug-in's embedded skin: the faceplate, the knob and clipping-light filmstrips
    and the two switches in their off and lit states.

    Everything is drawn from paths and gradients with the software renderer and a fixed noise
    seed, and text is turned into outlines from the given typefaces, so the same typefaces
    always give the same pixels.
*/
class SkinArtwork final
{
public:
    SkinArtwork (juce::Typeface::Ptr regularTypeface, juce::Typeface::Ptr boldTypeface);

    //==============================================================================
    static constexpr int faceplateWidth = 150;
    static constexpr int faceplateHeight = 525;
    static constexpr int filmstripFrames = 241;
    static constexpr int knobFrameSize = 70;
    static constexpr int switchSize = 41;
    static constexpr int lightFrameSize = 25;

    /** Pointer angle of a knob frame, in degrees clockwise from straight up. */
    static float knobPointerDegrees (int frame) noexcept;

    /** Hue of a lit clipping-light frame (1 to 240), in degrees. */
    static float lightHueDegrees (int frame) noexcept;

    //==============================================================================
    /** The opaque panel behind every control, in the window's own coordinates. */
    juce::Image createFaceplate() const;

    juce::Image createKnobFilmstrip() const;
    juce::Image createClipLightFilmstrip() const;

    /** A round push switch with a three-letter legend; litTop and litBottom colour its face when on. */
    juce::Image createSwitch (const juce::String& legend, juce::Colour litTop, juce::Colour litBottom, bool isOn) const;

private:
    //==============================================================================
    /** The outline of a line of text whose capitals span capTop to baseline and whose ink spans
        left to right: squeezed when the letters, narrowed by widthScale, are too wide for the
        span, else letter-spaced to fill it. With right at or left of left, the letters keep their
        natural width.
    */
    juce::Path textOutline (const juce::String& text, bool useBold, float left, float right,
                            float capTop, float baseline, float widthScale) const;

    void paintPanel (juce::Image& image) const;
    void paintScrew (juce::Graphics& g, juce::Point<float> centre, float slotDegrees) const;
    void paintEmblem (juce::Graphics& g) const;
    void paintKnobWell (juce::Graphics& g, juce::Point<float> centre) const;
    void paintValueBox (juce::Graphics& g, juce::Rectangle<int> box) const;
    void paintLabels (juce::Graphics& g) const;
    void paintLightSocket (juce::Graphics& g, juce::Point<float> centre) const;
    void paintNames (juce::Graphics& g) const;

    void paintKnobFrame (juce::Graphics& g, float pointerDegrees) const;
    void paintLightFrame (juce::Graphics& g, int frame) const;

    juce::Typeface::Ptr regular, bold;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinArtwork)
};
