/*
 * Paints knobs and the clipping light into images and checks single pixels against the ring and
 * the filmstrip frame the look should have drawn. Each table row gives a control, value, strip and
 * mouse state; the parameterised test sets up the slider, paints it, works out where frame and
 * ring lie, then samples both. Frame pixels are read back as a frame, column and row, so a wrong
 * or shifted frame shows up as a wrong number. The last test paints without a strip and checks
 * which end of the range the value arc grows from.
 */
#include "EditorTestSupport.h"
#include "KnobTestSliders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

using namespace EditorTestSupport;
using namespace KnobTestSliders;

namespace
{
    enum class Strip
    {
        knob,       // 70 x 70 frames, like the knob artwork
        light,      // 25 x 25 frames, like the clipping light
        wide,       // 120 x 70 frames, wider than the knob's area
        tooShort,   // fewer rows than frames
        none        // a skin image that failed to load
    };

    juce::Image makeStrip (Strip strip)
    {
        switch (strip)
        {
            case Strip::knob:      return makeNumberedFilmstrip (70, 70, 241);
            case Strip::light:     return makeNumberedFilmstrip (25, 25, 241);
            case Strip::wide:      return makeNumberedFilmstrip (120, 70, 241);
            // Its 200 rows divided by the slider's 241 frames give a frame height of 0 in whole
            // numbers, so there is no frame to draw.
            case Strip::tooShort:  return makeNumberedFilmstrip (70, 1, 200);
            case Strip::none:      break;
        }

        return {};
    }

    // What the ring shows at a point: nothing, the outline arc, or the value
    // arc at rest or under the mouse. The colours are the editor's with the
    // look's own alphas (0.22, 0.35, 0.85 of 255).
    enum class Paint
    {
        nothing,
        outline,
        value,
        hoveredValue
    };

    // The alphas are fractions of 255, rounded: 0.22 gives 56, 0.35 gives 89 and 0.85 gives 217.
    // They replace the 0x22 (34) that the slider's colour ids carry rather than scale it.
    juce::Colour expectedColour (Paint paint)
    {
        switch (paint)
        {
            case Paint::outline:       return juce::Colour ((juce::uint8) 0, (juce::uint8) 0, (juce::uint8) 0, (juce::uint8) 56);
            case Paint::value:         return juce::Colour ((juce::uint8) 255, (juce::uint8) 255, (juce::uint8) 255, (juce::uint8) 89);
            case Paint::hoveredValue:  return juce::Colour ((juce::uint8) 255, (juce::uint8) 255, (juce::uint8) 255, (juce::uint8) 217);
            case Paint::nothing:       break;
        }

        return juce::Colours::transparentBlack;
    }

    const char* describe (Paint paint)
    {
        switch (paint)
        {
            case Paint::outline:       return "outline arc";
            case Paint::value:         return "value arc";
            case Paint::hoveredValue:  return "hovered value arc";
            case Paint::nothing:       break;
        }

        return "nothing";
    }

    // Allows each channel to be off by 2 for rounding, so an alpha of 87 to 91 passes for the
    // resting value arc at 89. An empty spot is judged by alpha alone, since a fully transparent
    // pixel has no meaningful colour.
    bool looksLike (juce::Colour actual, Paint paint)
    {
        if (paint == Paint::nothing)
            return actual.getAlpha() == 0;

        const auto expected = expectedColour (paint);
        const auto near = [] (int a, int b) { return std::abs (a - b) <= 2; };

        return near (actual.getAlpha(), expected.getAlpha())
            && near (actual.getRed(), expected.getRed())
            && near (actual.getGreen(), expected.getGreen())
            && near (actual.getBlue(), expected.getBlue());
    }

    struct LookCase
    {
        const char* name;
        Control control;
        double value;
        Strip strip;
        bool enabled;
        bool hovered;
        int frame;                  // -1 when no frame may be drawn
        // Top left of the centred frame, with halves dropped towards zero: (89 - 70) / 2 gives 9,
        // (100 - 70) / 2 gives 15, and the wide strip's (89 - 120) / 2 gives -15.
        juce::Point<int> frameOrigin;
        Paint beforeTwelve;         // the ring at 9 and half past 11 o'clock
        Paint afterTwelve;          // the ring at half past 12 and 3 o'clock
    };

    // Frames follow the plain share of the range, cut down to a whole number: pre gain at 12 is 36
    // / 48 of the way, times 240 is 180, and post gain at -0.01 comes to 119.95, hence 119. The
    // light's skew plays no part, so 0.01 gives 2.4 and frame 2. For the reversed ceiling the
    // value arc runs from the value to the end of the travel, while the frame still counts up from
    // the minimum. A disabled knob shows only the outline arc but keeps its frame.
    const LookCase lookCases[] =
    {
        // name                                    control             value   strip           enabled hovered frame origin        before twelve        after twelve
        { "pre gain at minus 24",                 Control::preGain,   -24.0,  Strip::knob,     true,  false,    0, { 9, 15 },    Paint::outline,      Paint::outline },
        { "pre gain at 0",                        Control::preGain,     0.0,  Strip::knob,     true,  false,  120, { 9, 15 },    Paint::value,        Paint::outline },
        { "pre gain at plus 24",                  Control::preGain,    24.0,  Strip::knob,     true,  false,  240, { 9, 15 },    Paint::value,        Paint::value },
        { "pre gain under the mouse",             Control::preGain,     0.0,  Strip::knob,     true,  true,   120, { 9, 15 },    Paint::hoveredValue, Paint::outline },
        { "disabled pre gain under the mouse",    Control::preGain,     0.0,  Strip::knob,     false, true,   120, { 9, 15 },    Paint::outline,      Paint::outline },
        { "disabled pre gain",                    Control::preGain,    12.0,  Strip::knob,     false, false,  180, { 9, 15 },    Paint::outline,      Paint::outline },
        { "reversed ceiling at minus 24",         Control::ceiling,   -24.0,  Strip::knob,     true,  false,    0, { 9, 15 },    Paint::value,        Paint::value },
        { "reversed ceiling at minus 12",         Control::ceiling,   -12.0,  Strip::knob,     true,  false,  120, { 9, 15 },    Paint::outline,      Paint::value },
        { "reversed ceiling at 0",                Control::ceiling,     0.0,  Strip::knob,     true,  false,  240, { 9, 15 },    Paint::outline,      Paint::outline },
        { "post gain at its default minus 0.01",  Control::postGain,   -0.01, Strip::knob,     true,  false,  119, { 9, 15 },    Paint::value,        Paint::outline },
        { "post gain at plus 0.01",               Control::postGain,    0.01, Strip::knob,     true,  false,  120, { 9, 15 },    Paint::value,        Paint::outline },
        { "clipping light at 0",                  Control::clipLight,   0.0,  Strip::light,    true,  false,    0, { 0, 0 },     Paint::nothing,      Paint::nothing },
        { "skewed clipping light at 0.01",        Control::clipLight,   0.01, Strip::light,    true,  false,    2, { 0, 0 },     Paint::nothing,      Paint::nothing },
        { "skewed clipping light at 0.5",         Control::clipLight,   0.5,  Strip::light,    true,  false,  120, { 0, 0 },     Paint::nothing,      Paint::nothing },
        { "clipping light at 1",                  Control::clipLight,   1.0,  Strip::light,    true,  false,  240, { 0, 0 },     Paint::nothing,      Paint::nothing },
        { "clipping light without a strip",       Control::clipLight,   0.5,  Strip::none,     true,  false,   -1, { 0, 0 },     Paint::nothing,      Paint::nothing },
        { "strip wider than the area",            Control::preGain,     0.0,  Strip::wide,     true,  false,  120, { -15, 15 },  Paint::value,        Paint::outline },
        { "pre gain without a strip",             Control::preGain,     0.0,  Strip::none,     true,  false,   -1, { 0, 0 },     Paint::value,        Paint::outline },
        { "strip with fewer rows than frames",    Control::preGain,    24.0,  Strip::tooShort, true,  false,   -1, { 0, 0 },     Paint::value,        Paint::value },
    };

    struct Ring
    {
        float centreX, centreY, radius;

        // The angle runs clockwise from 12 o'clock, so sine drives x and cosine is subtracted from
        // y, which grows downwards. floor picks the pixel that holds the point: on the knob ring,
        // 270 degrees at 37.84 gives x = 6.66, so column 6.
        juce::Point<int> pixelAt (float clockwiseDegreesFromTwelve, float distance) const
        {
            const auto angle = juce::degreesToRadians (clockwiseDegreesFromTwelve);
            return { (int) std::floor (centreX + distance * std::sin (angle)),
                     (int) std::floor (centreY - distance * std::cos (angle)) };
        }
    };

    // The rotary area as the framework hands it to the look (the knobs lose
    // their 16 text-box rows, the light has no text box) and its ring.
    struct Geometry
    {
        juce::Rectangle<int> area;
        Ring ring;
    };

    // The ring is centred in the area, and its radius is half the shorter side less 1.5: 44.5 -
    // 1.5 is 43 for the knobs, 12.5 - 1.5 is 11 for the light.
    Geometry geometryOf (Control control)
    {
        if (control == Control::clipLight)
            return { { 0, 0, 25, 25 }, { 12.5f, 12.5f, 11.0f } };

        return { { 0, 0, 89, 100 }, { 44.5f, 50.0f, 43.0f } };
    }
}

//==============================================================================
class KnobLook : public ::testing::TestWithParam<LookCase> {};

TEST_P (KnobLook, DrawsTheArcsAndTheFrameTheValueSelects)
{
    const auto& c = GetParam();

    LookedSlider s;
    setUp (s, c.control);
    s.slider.filmstrip = makeStrip (c.strip);
    s.slider.setValue (c.value, juce::dontSendNotification);
    s.slider.setEnabled (c.enabled);

    // Declared after s so that the window is destroyed before the slider it was given.
    std::unique_ptr<HeadlessWindow> window;

    if (c.hovered)
    {
        window = std::make_unique<HeadlessWindow> (s.slider);
        window->moveMouseTo (s.slider.getBounds().getCentre().toFloat());
        // Without this a missed hover would show up only as a wrong arc colour, and the disabled
        // case would pass without having tested the mouse at all.
        ASSERT_TRUE (s.slider.isMouseOverOrDragging());
    }

    const auto image = paintToImage (s.slider);
    const auto geometry = geometryOf (c.control);
    const auto& ring = geometry.ring;

    const auto& strip = s.slider.filmstrip;
    // Stays empty for frame -1, which sends the checks below to the scan for stray frame pixels.
    // Otherwise the height comes from the strip itself: 16870 rows / 241 frames is 70.
    const auto frameArea = c.frame < 0 ? juce::Rectangle<int>()
                                       : juce::Rectangle<int> (c.frameOrigin.x, c.frameOrigin.y,
                                                               strip.getWidth(), strip.getHeight() / s.slider.numFrames);

    // A failed ASSERT here leaves only this lambda, so the other sample points are still checked.
    // The origin is taken off to compare with the strip's own coordinates: with an origin of -15,
    // the slider's column 0 must show frame column 15.
    const auto expectFramePixel = [&] (juce::Point<int> p)
    {
        SCOPED_TRACE (juce::String ("pixel ") + p.toString());

        const auto read = readFramePixel (image, p.x, p.y);
        ASSERT_TRUE (read.has_value()) << "no opaque frame pixel";
        EXPECT_EQ (read->frame, c.frame);
        EXPECT_EQ (read->column, p.x - c.frameOrigin.x);
        EXPECT_EQ (read->row, p.y - c.frameOrigin.y);
    };

    // Where the frame lies over the ring, the frame is what must show.
    const auto expectRing = [&] (juce::Point<int> p, Paint arc)
    {
        // At 9 o'clock the 70 wide frame starts at column 9 and leaves the ring's column 6 bare,
        // but the 120 wide one covers it.
        if (frameArea.contains (p))
            return expectFramePixel (p);

        const auto actual = image.getPixelAt (p.x, p.y);
        EXPECT_TRUE (looksLike (actual, arc)) << "pixel " << p.toString() << ": expected " << describe (arc)
                                              << ", found 0x" << actual.toString();
    };

    // The frame: its corners (clipped to the slider) and just outside them.
    if (! frameArea.isEmpty())
    {
        const auto visible = frameArea.getIntersection (image.getBounds());
        ASSERT_FALSE (visible.isEmpty());

        for (auto corner : { visible.getTopLeft(), visible.getBottomRight() - juce::Point<int> (1, 1),
                             visible.getCentre() })
            expectFramePixel (corner);

        for (auto outside : { frameArea.getTopLeft() - juce::Point<int> (1, 0),
                              frameArea.getTopLeft() - juce::Point<int> (0, 1),
                              frameArea.getBottomRight() })
        {
            if (image.getBounds().contains (outside))
            {
                EXPECT_FALSE (readFramePixel (image, outside.x, outside.y).has_value())
                    << "frame reaches " << outside.toString();
            }
        }
    }
    else
    {
        // Where no frame may be drawn, the whole rotary area is scanned. ASSERT ends the test at
        // the first stray pixel instead of reporting thousands.
        for (int y = 0; y < geometry.area.getHeight(); ++y)
            for (int x = 0; x < geometry.area.getWidth(); ++x)
                ASSERT_FALSE (readFramePixel (image, x, y).has_value()) << "frame pixel at " << x << ", " << y;
    }

    // The ring between its inner circle (0.65 of the radius) and its edge.
    const auto onRing = ring.radius * 0.88f;

    // 0.88 of the radius keeps clear of both edges: 37.84 on the knobs, between 27.95 and 43. The
    // angles nearest 12 o'clock stay 15 degrees away, so a value arc ending there doesn't blur the
    // sample.
    expectRing (ring.pixelAt (270.0f, onRing), c.beforeTwelve);
    expectRing (ring.pixelAt (345.0f, onRing), c.beforeTwelve);
    expectRing (ring.pixelAt (15.0f, onRing), c.afterTwelve);
    expectRing (ring.pixelAt (90.0f, onRing), c.afterTwelve);

    // The travel stops short of 6 o'clock, the ring at its edge, and (seen
    // where no frame covers it) at its inner circle.
    expectRing (ring.pixelAt (180.0f, onRing), Paint::nothing);
    // 1.5 beyond the radius is still on the image: 44.5 from the knob's centre lands in column 0.
    expectRing (ring.pixelAt (270.0f, ring.radius + 1.5f), Paint::nothing);
    expectRing (ring.pixelAt (270.0f, ring.radius * 0.55f), Paint::nothing);
}

INSTANTIATE_TEST_SUITE_P (Cases, KnobLook, ::testing::ValuesIn (lookCases),
                          [] (const auto& testInfo)
                          {
                              // The full stop in 0.01 isn't allowed in a GoogleTest name and is
                              // dropped, giving 001. Names must still differ once stripped.
                              juce::String name (testInfo.param.name);
                              return name.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ")
                                         .replaceCharacter (' ', '_')
                                         .toStdString();
                          });

// The value arc's direction hangs on the maximum being exactly 0: at -12, about half way in both
// cases, moving the end to 0.01 swaps which half of the ring is filled.
TEST (KnobLookReversal, NeedsARangeEndingAtExactlyZero)
{
    struct Case
    {
        const char* name;
        double maximum;
        Paint beforeTwelve, afterTwelve;
    };

    const Case cases[] =
    {
        { "ending at 0 grows from the end",       0.0,  Paint::outline, Paint::value },
        { "ending at 0.01 grows from the start",  0.01, Paint::value,   Paint::outline },
    };

    const auto ring = geometryOf (Control::ceiling).ring;
    const auto onRing = ring.radius * 0.88f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        LookedSlider s;
        setUp (s, Control::ceiling);
        s.slider.setRange (-24.0, c.maximum, 0.01);
        s.slider.setValue (-12.0, juce::dontSendNotification);

        const auto image = paintToImage (s.slider);

        for (auto [degrees, paint] : { std::pair (270.0f, c.beforeTwelve), std::pair (345.0f, c.beforeTwelve),
                                       std::pair (15.0f, c.afterTwelve), std::pair (90.0f, c.afterTwelve) })
        {
            const auto p = ring.pixelAt (degrees, onRing);
            const auto actual = image.getPixelAt (p.x, p.y);
            EXPECT_TRUE (looksLike (actual, paint)) << degrees << " degrees: expected " << describe (paint)
                                                    << ", found 0x" << actual.toString();
        }
    }
}
