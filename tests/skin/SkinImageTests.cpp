/*
 * Checks the skin's PNG files against fixed sizes, angles, colours and positions, first on the raw
 * header bytes and then on decoded pixels. Each test loads its own images, so the tests share only
 * constants and can run in any order. Small helpers reduce pixels to a mean colour, a hue distance
 * or a run of dark pixels, and the tests compare those with tables of expected values. The two
 * filmstrips are vertical stacks of square frames, so row y of frame n is at n times the frame
 * size plus y. That size, 70 for the knob and 25 for the lamp, is written out in the tests and has
 * to change together with the images.
 */
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>

// The committed images are what the plug-in embeds, so these checks read them from the source tree.
namespace
{
    // The folder comes from a macro that the build must define as a string.
    const juce::File resources (PARDUNE_RESOURCES_DIR);

    // Frames run from 0 to 240, which puts the centre position exactly on frame 120.
    constexpr int numFrames = 241;

    // A file that is absent or cannot be decoded gives an invalid image rather than an error, so
    // callers assert isValid() before they read pixels.
    juce::Image load (const char* name)
    {
        return juce::ImageFileFormat::loadFrom (resources.getChildFile (name));
    }

    // Hue is a circle in degrees, so the shorter way round counts: 355 against 0 gives d = 355 and
    // a result of 5. Without this, a red slightly on the magenta side would look far from hue 0.
    float hueDistance (float a, float b)
    {
        const auto d = std::fmod (std::abs (a - b), 360.0f);
        return juce::jmin (d, 360.0f - d);
    }

    // Pixels are averaged over a 3 x 3 block, so the panel's grain does not decide a comparison.
    juce::Colour meanAround (const juce::Image& image, int x, int y)
    {
        int r = 0, g = 0, b = 0;

        for (int dy = -1; dy <= 1; ++dy)
        {
            for (int dx = -1; dx <= 1; ++dx)
            {
                const auto c = image.getPixelAt (x + dx, y + dy);
                r += c.getRed();
                g += c.getGreen();
                b += c.getBlue();
            }
        }

        // The division drops the fraction, so a mean can be up to one level low in each channel;
        // the tolerances of the callers absorb that. Alpha is not averaged, and the result is
        // opaque.
        return juce::Colour ((juce::uint8) (r / 9), (juce::uint8) (g / 9), (juce::uint8) (b / 9));
    }

    ::testing::AssertionResult isNear (juce::Colour actual, juce::Colour expected, int tolerance)
    {
        // The largest difference of the three channels decides, so a strong shift in one channel
        // cannot hide behind two good ones. The channels widen to int before the subtraction,
        // which lets a difference go negative before abs.
        const auto off = juce::jmax (std::abs (actual.getRed() - expected.getRed()),
                                     std::abs (actual.getGreen() - expected.getGreen()),
                                     std::abs (actual.getBlue() - expected.getBlue()));

        if (off <= tolerance)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "got " << actual.toDisplayString (false) << ", expected about "
                                             << expected.toDisplayString (false);
    }

    ::testing::AssertionResult isLighterInEveryChannel (juce::Colour lighter, juce::Colour darker, int byAtLeast)
    {
        // A difference of exactly byAtLeast passes. With 3, going from (98, 98, 101) to (101, 101,
        // 104) is enough, but one channel that rises by only 2 fails the whole comparison.
        if (lighter.getRed() >= darker.getRed() + byAtLeast && lighter.getGreen() >= darker.getGreen() + byAtLeast
            && lighter.getBlue() >= darker.getBlue() + byAtLeast)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << lighter.toDisplayString (false) << " is not " << byAtLeast
                                             << " levels lighter in every channel than " << darker.toDisplayString (false);
    }
}

//==============================================================================
TEST (SkinFiles, HeadersGiveTheSizePixelFormatAndColourSpaceTheEditorExpects)
{
    struct Case
    {
        const char* file;
        juce::uint32 width, height;
        juce::uint8 colourType;
    };

    // The strip heights are 241 frames each: 241 x 70 = 16870 for the knob and 241 x 25 = 6025 for
    // the lamp. Colour type 2 is RGB without alpha, for the faceplate that lies behind the rest;
    // type 6 is RGB with alpha.
    const Case cases[] = { { "faceplate.png", 150, 525, 2 },      { "knob.png", 70, 16870, 6 },
                           { "switch_agc_on.png", 41, 41, 6 },    { "switch_agc_off.png", 41, 41, 6 },
                           { "switch_cut_on.png", 41, 41, 6 },    { "switch_cut_off.png", 41, 41, 6 },
                           { "clipping_led.png", 25, 6025, 6 } };

    // The eight signature bytes, then the length (13) and type of the IHDR chunk. Matching all 16
    // fixes the offsets of the header fields read below.
    const juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R' };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        juce::MemoryBlock bytes;
        ASSERT_TRUE (resources.getChildFile (c.file).loadFileAsData (bytes));
        // The last header field read is at offset 28, so 29 bytes must exist before any of them is
        // touched. ASSERT ends the test here, where EXPECT would go on to read past the block.
        ASSERT_GE (bytes.getSize(), 29u);

        const auto* data = static_cast<const juce::uint8*> (bytes.getData());
        EXPECT_EQ (memcmp (data, signature, sizeof (signature)), 0) << "not a PNG that starts with its header";
        // PNG stores integers with the most significant byte first, whatever the byte order of the
        // machine.
        EXPECT_EQ (juce::ByteOrder::bigEndianInt (data + 16), c.width);
        EXPECT_EQ (juce::ByteOrder::bigEndianInt (data + 20), c.height);
        EXPECT_EQ (data[24], 8) << "bit depth";
        EXPECT_EQ (data[25], c.colourType) << "colour type";
        EXPECT_EQ (data[28], 0) << "interlace method";

        // The colour space follows the header: an sRGB chunk before the image data.
        const juce::uint8 srgbChunk[] = { 0, 0, 0, 1, 's', 'R', 'G', 'B' };
        // The header chunk ends at 8 + 4 + 4 + 13 + 4 = 33: signature, length, type, data and
        // checksum. The next chunk's length and type take 8 bytes more, so 41 must be present. The
        // rendering intent stored in the chunk is not compared.
        ASSERT_GE (bytes.getSize(), 33u + sizeof (srgbChunk));
        EXPECT_EQ (memcmp (data + 33, srgbChunk, sizeof (srgbChunk)), 0) << "no sRGB chunk after the header";
    }
}

//==============================================================================
TEST (KnobFilmstrip, PointerTurnsFromLowerLeftThroughStraightUpToLowerRight)
{
    const auto strip = load ("knob.png");
    ASSERT_TRUE (strip.isValid());

    struct Case
    {
        const char* name;
        int frame;
        float degrees;
    };

    // Clockwise from straight up; the steps between the three fixed points are equal.
    const Case cases[] = { { "minimum", 0, -138.0f },     { "quarter", 60, -69.0f }, { "centre", 120, 0.0f },
                           { "three quarters", 180, 70.0f }, { "maximum", 240, 140.0f } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // The pointer is the only near-white ink on the cap; its centroid gives the angle.
        double sumX = 0.0, sumY = 0.0;
        int count = 0;

        for (int y = 0; y < 70; ++y)
        {
            for (int x = 0; x < 70; ++x)
            {
                // Offsets run from the frame's centre at (35, 35) to the middle of each pixel;
                // without the 0.5 the centroid would be shifted by half a pixel.
                const auto dx = x + 0.5 - 35.0, dy = y + 0.5 - 35.0;
                const auto distance = std::hypot (dx, dy);
                const auto pixel = strip.getPixelAt (x, c.frame * 70 + y);

                // The ring from 7 to 20 pixels limits the search to the cap. Taking the smallest
                // channel demands near-white, since a bright but coloured pixel has at least one
                // low channel.
                if (distance > 7.0 && distance < 20.0 && pixel.getAlpha() > 200
                    && juce::jmin (pixel.getRed(), pixel.getGreen(), pixel.getBlue()) > 200)
                {
                    sumX += dx;
                    sumY += dy;
                    ++count;
                }
            }
        }

        // Also keeps the divisions by count below from dividing by zero.
        ASSERT_GT (count, 10) << "no pointer found";
        // Passing x first and negated y second measures clockwise from straight up, as image y
        // grows downwards. A centroid at (-8.7, 9.7) gives atan2 (-8.7, -9.7), about -138 degrees,
        // the minimum position. The expected angles stay well inside plus or minus 180, so no
        // wrap-around is needed.
        const auto angle = (float) juce::radiansToDegrees (std::atan2 (sumX / count, -sumY / count));
        EXPECT_NEAR (angle, c.degrees, 3.0f);

        // White ink spread around the ring would average out near the centre and leave an angle
        // that means nothing; the radius check catches that.
        const auto radius = std::hypot (sumX / count, sumY / count);
        EXPECT_NEAR (radius, 13.0, 2.5) << "pointer distance from the centre";
    }
}

// Covers each of the 241 frames, where the pointer test samples five. ASSERT stops at the first
// bad frame, so one misplaced strip does not report hundreds of failures. Pixels 11 to 58 cover
// 11.0 to 59.0, whose middle is 35, so the four edge points also prove the centring.
TEST (KnobFilmstrip, EveryFrameIsACentredOpaqueBezelOnATransparentGround)
{
    const auto strip = load ("knob.png");
    ASSERT_TRUE (strip.isValid());

    for (int frame = 0; frame < numFrames; ++frame)
    {
        SCOPED_TRACE (frame);
        const auto top = frame * 70;

        for (auto corner : { juce::Point<int> (0, 0), { 69, 0 }, { 0, 69 }, { 69, 69 } })
            ASSERT_EQ (strip.getPixelAt (corner.x, top + corner.y).getAlpha(), 0);

        // The bezel's outer edge: opaque just inside x and y 11 to 58 on the centre lines.
        for (auto edge : { juce::Point<int> (11, 35), { 58, 35 }, { 35, 11 }, { 35, 58 } })
            ASSERT_EQ (strip.getPixelAt (edge.x, top + edge.y).getAlpha(), 255);
    }
}

//==============================================================================
TEST (ClipLightFilmstrip, FrameZeroIsUnlitAndTheLitFramesRunFromGreenToRed)
{
    const auto strip = load ("clipping_led.png");
    ASSERT_TRUE (strip.isValid());

    // Below the lens centre, clear of the highlight in its upper part.
    const auto lens = [&strip] (int frame) { return strip.getPixelAt (12, frame * 25 + 14); };
    // Column 3 on the lens's centre row lies outside the lens, so its alpha measures the glow
    // alone.
    const auto glow = [&strip] (int frame) { return strip.getPixelAt (3, frame * 25 + 12).getFloatAlpha(); };

    const auto unlit = lens (0);
    EXPECT_LT (unlit.getBrightness(), 0.45f);
    EXPECT_LT (unlit.getSaturation(), 0.2f);
    EXPECT_LT (glow (0), 0.02f) << "an unlit lamp has no glow";

    struct Case
    {
        const char* name;
        int frame;
        float hue;
        float tolerance;
    };

    // The hues lie close to a straight line, falling about half a degree per frame: frame 170 is
    // 70 frames before red, hence 35. Frame 1 is the first lit one.
    const Case cases[] = { { "green", 1, 120.0f, 10.0f },
                           { "yellow", 120, 60.0f, 8.0f },
                           { "orange", 170, 35.0f, 8.0f },
                           { "red", 240, 0.0f, 8.0f } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto pixel = lens (c.frame);
        // getHue() runs from 0 to 1, so it is scaled to degrees. A red of 0.99 becomes 356.4,
        // which is 3.6 from hue 0 and passes.
        EXPECT_LT (hueDistance (pixel.getHue() * 360.0f, c.hue), c.tolerance) << pixel.toDisplayString (false);
        EXPECT_GT (pixel.getSaturation(), 0.6f);
        EXPECT_GT (pixel.getBrightness(), 0.7f);
        EXPECT_GT (glow (c.frame), 0.05f) << "a lit lamp glows around its lens";
    }

    EXPECT_GT (glow (240), glow (1)) << "the glow grows towards the red end";
}

//==============================================================================
TEST (Switches, FacesAreLighterTowardsTheBottomInTheirOwnColours)
{
    struct Case
    {
        const char* file;
        juce::Colour top, bottom;
    };

    // An off face is one grey that lightens a little downwards; a lit face runs between its two colours.
    const juce::Colour grey (100, 100, 103);
    const Case cases[] = { { "switch_agc_off.png", grey, grey },
                           { "switch_cut_off.png", grey, grey },
                           { "switch_agc_on.png", { 180, 109, 4 }, { 196, 123, 18 } },
                           { "switch_cut_on.png", { 181, 30, 4 }, { 196, 44, 18 } } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        const auto image = load (c.file);
        ASSERT_TRUE (image.isValid());

        // On the face's centre column, clear of the letters and their shadow across its middle (rows 17 to 24).
        const auto top = meanAround (image, 20, 9);
        const auto bottom = meanAround (image, 20, 31);

        EXPECT_TRUE (isNear (top, c.top, 6)) << "top of the face";
        EXPECT_TRUE (isNear (bottom, c.bottom, 6)) << "bottom of the face";

        // Needed most for the grey faces, whose top and bottom share one expected colour: a
        // completely flat face would pass both checks above.
        EXPECT_TRUE (isLighterInEveryChannel (bottom, top, 3)) << "bottom of the face against its top";
    }
}

//==============================================================================
namespace
{
    // The colours of the panel's parts where nothing else is drawn over them.
    const juce::Colour wellColour (61, 68, 65), boxColour (38, 41, 40);

    // The panel's vertical gradient as two straight blends that meet halfway, for rows 0 to 524.
    // Row 131 is at 0.25 and gives an even mix of top and middle; row 262 is at 0.5, takes the
    // second branch with proportion 0 and gives middle exactly.
    juce::Colour panelColour (int y)
    {
        const auto position = (float) y / 524.0f;
        const juce::Colour top (71, 81, 76), middle (75, 83, 81), bottom (79, 84, 85);
        return position < 0.5f ? top.interpolatedWith (middle, position * 2.0f)
                               : middle.interpolatedWith (bottom, position * 2.0f - 1.0f);
    }

    // Both ends are inclusive, hence the + 1 in each method. Pixels 41 to 127 have length 87 and
    // centre 84.5, the same as a rectangle at 41.0 with width 87, so the results compare directly
    // with juce::Rectangle.
    struct Span
    {
        int first, last;
        float centre() const { return (float) (first + last + 1) * 0.5f; }
        int length() const { return last - first + 1; }
    };

    // The run of pixels darker than the threshold (in green, the panel's strongest channel) that
    // contains the given point, along a row or a column. Each pixel is averaged with its two
    // neighbours across the run only, so the grain is smoothed but the run's ends stay sharp.
    Span darkSpan (const juce::Image& image, juce::Point<int> from, bool alongRow, int threshold)
    {
        const auto isDark = [&] (int offset)
        {
            const auto p = alongRow ? from.translated (offset, 0) : from.translated (0, offset);

            // Answering false at the border ends the two loops below when a dark area reaches it.
            // Row 0 and the last row are left out because the neighbours above and below are read
            // too.
            if (! juce::isPositiveAndBelow (p.x, image.getWidth()) || ! juce::isPositiveAndBelow (p.y, image.getHeight() - 1)
                || p.x == 0 || p.y == 0)
                return false;

            const auto side = alongRow ? juce::Point<int> (0, 1) : juce::Point<int> (1, 0);
            const auto green = image.getPixelAt ((p - side).x, (p - side).y).getGreen() + image.getPixelAt (p.x, p.y).getGreen()
                             + image.getPixelAt ((p + side).x, (p + side).y).getGreen();
            // Comparing the sum with three times the threshold avoids a rounded mean: with 76, a
            // sum of 227 is dark and 228 is not.
            return green < threshold * 3;
        };

        // The starting pixel is taken as dark without a test, so the span is never shorter than
        // one pixel and callers must start inside the area they measure.
        int before = 0, after = 0;

        while (isDark (before - 1))
            --before;

        while (isDark (after + 1))
            ++after;

        const auto start = alongRow ? from.x : from.y;
        return { start + before, start + after };
    }
}

TEST (Faceplate, WellsAndValueBoxesAreCentredUnderTheControls)
{
    const auto faceplate = load ("faceplate.png");
    ASSERT_TRUE (faceplate.isValid());

    struct Case
    {
        const char* name;
        juce::Rectangle<float> expected;
        int threshold;
        float tolerance;
    };

    // Wells: the knobs' rotary-area centres with a diameter of about 87. Boxes: the knobs' text boxes.
    const Case cases[] = {
        { "pre gain well", { 41.0f, 56.5f, 87.0f, 87.0f }, 76, 1.5f },
        { "ceiling well", { 21.0f, 178.5f, 87.0f, 87.0f }, 76, 1.5f },
        { "post gain well", { 41.0f, 300.5f, 87.0f, 87.0f }, 76, 1.5f },
        { "pre gain box", { 63.0f, 150.0f, 42.0f, 16.0f }, 62, 1.0f },
        { "ceiling box", { 43.0f, 272.0f, 42.0f, 16.0f }, 62, 1.0f },
        { "post gain box", { 63.0f, 394.0f, 42.0f, 16.0f }, 62, 1.0f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Dropping the fraction is harmless, because a scan from any point along the same line of
        // the dark area finds the same ends.
        const auto centre = c.expected.getCentre().toInt();
        const auto across = darkSpan (faceplate, centre, true, c.threshold);
        const auto down = darkSpan (faceplate, centre, false, c.threshold);

        EXPECT_NEAR (across.centre(), c.expected.getCentreX(), c.tolerance);
        EXPECT_NEAR (down.centre(), c.expected.getCentreY(), c.tolerance);
        EXPECT_NEAR (across.length(), c.expected.getWidth(), 3.0f);
        EXPECT_NEAR (down.length(), c.expected.getHeight(), 3.0f);
    }
}

TEST (Faceplate, SurfacesHaveTheirShades)
{
    const auto faceplate = load ("faceplate.png");
    ASSERT_TRUE (faceplate.isValid());

    struct Sample
    {
        const char* name;
        int x, y;
        juce::Colour expected;
    };

    const Sample samples[] = {
        { "panel near the top", 120, 40, panelColour (40) },
        { "panel in the middle", 140, 262, panelColour (262) },
        { "panel near the bottom", 140, 472, panelColour (472) },
        { "plain panel under the version text", 118, 508, panelColour (508) },
        { "plain panel between the switches", 75, 446, panelColour (446) },
        { "pre gain well", 84, 100, wellColour },
        { "ceiling well", 64, 222, wellColour },
        { "post gain well", 84, 344, wellColour },
        { "pre gain box", 84, 159, boxColour },
        { "ceiling box", 64, 281, boxColour },
        { "post gain box", 84, 403, boxColour },
    };

    // The tolerance of 5 is smaller than the steps between surfaces, for instance 68 to 41 in
    // green from well to box, so one surface cannot pass for another. EXPECT lets the remaining
    // samples report as well.
    for (auto& s : samples)
        EXPECT_TRUE (isNear (meanAround (faceplate, s.x, s.y), s.expected, 5)) << s.name;
}
