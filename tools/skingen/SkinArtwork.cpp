/*
 * Draws the skin from vector shapes, gradients and noise, and returns it as finished images: a
 * faceplate, two vertical filmstrips and round lettered switches. Each create method makes its own
 * image and hands a graphics context to the paint helpers, so these methods can be called in any
 * order; what they share is the pair of typefaces, which textOutline turns into fitted letter
 * shapes. The tables at the top fix where wells, value boxes and the light socket lie and must
 * agree with where the controls are placed. For the filmstrips, a frame number becomes a pointer
 * angle or a hue. The noise uses fixed seeds, so repeated runs give the same grain.
 */
#include "SkinArtwork.h"

namespace
{
    using juce::Colour;
    using juce::ColourGradient;
    using juce::Graphics;
    using juce::Path;
    using juce::Point;

    const Colour labelColour (205, 208, 206);
    const Colour makerColour (116, 120, 120);
    const Colour wellColour (61, 68, 65);
    const Colour wellOutlineColour (50, 56, 53);
    const Colour valueBoxColour (38, 41, 40);
    const Colour emblemRed (141, 36, 20);

    // The knobs' rotary-area centres and text boxes in the editor; the wells and boxes sit under them.
    const Point<float> knobCentres[] = { { 84.5f, 100.0f }, { 64.5f, 222.0f }, { 84.5f, 344.0f } };
    // Indexed by row from top to bottom, in the same order as knobCentres; paintLabels uses the
    // same index. Each box starts 50 pixels below the centre of its knob.
    const juce::Rectangle<int> valueBoxes[] = { { 63, 150, 42, 16 }, { 43, 272, 42, 16 }, { 63, 394, 42, 16 } };
    // The half pixels put the centre in the middle of a pixel, which suits a light frame with an
    // odd width of 25.
    const Point<float> lightCentre (128.5f, 222.5f);

    constexpr float wellRadius = 43.5f;

    Path circle (Point<float> centre, float radius)
    {
        Path p;
        p.addEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
        return p;
    }

    // JUCE takes the radius from the distance between the two points, so the second point may lie
    // in any direction; it is placed to the right here. Past that radius the outer colour
    // continues.
    ColourGradient radial (Colour inner, Point<float> centre, Colour outer, float radius)
    {
        return ColourGradient (inner, centre, outer, centre.translated (radius, 0.0f), true);
    }

    // Both points share the same x, so the colour changes with y alone. Above topY and below
    // bottomY the end colours carry on.
    ColourGradient vertical (Colour top, float topY, Colour bottom, float bottomY)
    {
        return ColourGradient (top, 0.0f, topY, bottom, 0.0f, bottomY, false);
    }

    // A shadow falling inside a closed shape, as if the shape were cut into the surface.
    void drawInnerShadow (Graphics& g, const Path& shape, const juce::DropShadow& shadow)
    {
        // Keeps the shadow inside the shape, and gives the caller its old clip region back when
        // the function returns.
        Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (shape);

        Path surround;
        // The rectangle reaches past the shape by the blur radius plus 4, so a radius of 6 gives a
        // 10-pixel margin. That keeps the soft outer edge of the rectangle's own shadow out of the
        // shape.
        surround.addRectangle (shape.getBounds().expanded ((float) shadow.radius + 4.0f));
        surround.addPath (shape);
        // With the even-odd rule the shape becomes a hole in the rectangle. The shadow is then
        // cast by the surroundings and spreads inwards over the hole's edge.
        surround.setUsingNonZeroWinding (false);
        shadow.drawForPath (g, surround);
    }

    // Degrees run clockwise from straight up: 0 is the top and 90 the right-hand side, the same
    // convention as the knob pointer's angle.
    Point<float> onCircle (Point<float> centre, float radius, float degrees)
    {
        return centre.getPointOnCircumference (radius, juce::degreesToRadians (degrees));
    }

    juce::uint8 clampToByte (float v)
    {
        // Limits before narrowing, because a byte would wrap round: noise that took a dark channel
        // to -2 would otherwise come out as 254, a bright speck.
        return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (v));
    }

    // Adds a signed amount to every colour channel of a pixel, leaving its alpha alone.
    template <typename PixelType>
    void shiftPixel (PixelType* pixel, float amount)
    {
        pixel->setARGB (pixel->getAlpha(),
                        clampToByte ((float) pixel->getRed() + amount),
                        clampToByte ((float) pixel->getGreen() + amount),
                        clampToByte ((float) pixel->getBlue() + amount));
    }
}

//==============================================================================
SkinArtwork::SkinArtwork (juce::Typeface::Ptr regularTypeface, juce::Typeface::Ptr boldTypeface)
    : regular (std::move (regularTypeface)),
      bold (std::move (boldTypeface))
{
}

// Frame 0 points to -139 degrees, frame 120 to 0 and frame 240 to 139. The divisor 120 is the
// number of steps to the middle, so it has to change with the frame count.
float SkinArtwork::knobPointerDegrees (int frame) noexcept
{
    // Equal steps that pass exactly through straight up at the middle frame, the knob's centre value.
    return -139.0f + (float) frame * (139.0f / 120.0f);
}

// Valid from frame 1, since frame 0 is the unlit lens. Half a degree per frame takes the hue from
// 120 (green) at frame 1 through 60 (yellow) at frame 121 to 0.5, almost pure red, at frame 240.
float SkinArtwork::lightHueDegrees (int frame) noexcept
{
    return 120.0f - (float) (frame - 1) * 0.5f;
}

//==============================================================================
juce::Path SkinArtwork::textOutline (const juce::String& text, bool useBold, float left, float right,
                                     float capTop, float baseline, float widthScale) const
{
    // The text is laid out at a nominal height of 100 and its outline scaled down afterwards, so
    // the final size follows from the shapes themselves and not from a font height.
    juce::Font font (useBold ? bold : regular);
    font.setHeight (100.0f);

    juce::GlyphArrangement capGlyphs;
    // An H has a flat top and bottom, so the height of its outline is the height of the capitals.
    // If it measured 80 units, capitals 8 pixels high would need a scale of 0.1.
    capGlyphs.addLineOfText (font, "H", 0.0f, 0.0f);
    Path capPath;
    capGlyphs.createPath (capPath);

    const auto scale = (baseline - capTop) / capPath.getBounds().getHeight();

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);

    Path whole;
    glyphs.createPath (whole);
    // Already includes widthScale, so the squeeze further down, which multiplies by targetWidth /
    // naturalWidth, lands exactly on the span. Text 20 pixels wide in a span of 17 is narrowed to
    // 0.85 of its width.
    const auto naturalWidth = whole.getBounds().getWidth() * scale * widthScale;
    const auto targetWidth = right - left;
    const auto numGlyphs = glyphs.getNumGlyphs();

    Path result;

    // Passing the same value for left and right asks for the natural width. paintNames uses this
    // to measure a word and to set one that it positions itself.
    if (targetWidth <= 0.0f)
    {
        whole.applyTransform (juce::AffineTransform::scale (scale * widthScale, scale));
        result = whole;
    }
    else if (naturalWidth >= targetWidth || numGlyphs < 2)
    {
        // Too wide: squeeze the line, as a condensed cut of the face would.
        whole.applyTransform (juce::AffineTransform::scale (scale * targetWidth / naturalWidth * widthScale, scale));
        // A single glyph comes this way too, even when it is narrower than the span: it has no gap
        // to open, and the spacing formula below would divide by zero.
        result = whole;
    }
    else
    {
        // Room to spare: keep the letters' shapes and open the spacing until the line fills its span.
        const auto extra = (targetWidth - naturalWidth) / (float) (numGlyphs - 1);

        // Glyph i moves right by i times the extra gap, so the first stays put and the last takes
        // up the whole difference. Three letters 13 pixels wide in a span of 17 get an extra of 2
        // and move by 0, 2 and 4.
        for (int i = 0; i < numGlyphs; ++i)
        {
            Path glyphPath;
            glyphs.getGlyph (i).createPath (glyphPath);
            glyphPath.applyTransform (juce::AffineTransform::scale (scale * widthScale, scale)
                                          .translated (extra * (float) i, 0.0f));
            result.addPath (glyphPath);
        }
    }

    // Moves the visible ink, not the font's own starting point, to the left edge, so the blank
    // margin before the first letter does not count. The glyphs were laid out on y = 0, which is
    // why the baseline can be added as it is.
    result.applyTransform (juce::AffineTransform::translation (left - result.getBounds().getX(), baseline));
    return result;
}

//==============================================================================
void SkinArtwork::paintPanel (juce::Image& image) const
{
    const Colour top (71, 81, 76), middle (75, 83, 81), bottom (79, 84, 85);
    // A fixed seed repeats the same grain on every run, so regenerating the skin does not change
    // the faceplate by chance.
    juce::Random random (0x50617264);
    // The old contents are not read, and the loops set every pixel. That is what lets
    // createFaceplate pass in an image that has not been cleared.
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < image.getHeight(); ++y)
    {
        const auto position = (float) y / (float) (image.getHeight() - 1);
        // Two blends joined at the middle: a position of 0.25 lies halfway between top and middle,
        // and 0.75 halfway between middle and bottom.
        const auto base = position < 0.5f ? top.interpolatedWith (middle, position * 2.0f)
                                          : middle.interpolatedWith (bottom, position * 2.0f - 1.0f);
        // Starts again at zero on each row. Carrying it over would link the right end of one row
        // to the left end of the next.
        auto streak = 0.0f;

        for (int x = 0; x < image.getWidth(); ++x)
        {
            // Fine grain plus short horizontal streaks, like lightly brushed anodised metal.
            streak = streak * 0.7f + (random.nextFloat() - 0.5f) * 1.6f;
            // The two random numbers give grain within 3 levels either way, mostly near zero, and
            // the streak stays below 2.7. One amount goes to all three channels, so the brightness
            // varies but the hue hardly does.
            const auto grain = (random.nextFloat() + random.nextFloat() - 1.0f) * 3.0f + streak;
            pixels.setPixelColour (x, y, Colour (clampToByte ((float) base.getRed() + grain),
                                                 clampToByte ((float) base.getGreen() + grain),
                                                 clampToByte ((float) base.getBlue() + grain)));
        }
    }
}

void SkinArtwork::paintScrew (Graphics& g, Point<float> centre, float slotDegrees) const
{
    constexpr float radius = 11.0f;
    const auto head = circle (centre, radius);

    juce::DropShadow (Colour (0xaa000000), 4, { 1, 1 }).drawForPath (g, head);

    // The highlight sits up and to the left of the centre and does not turn with the slot, so both
    // screws appear lit from the same side.
    g.setGradientFill (radial (Colour (64, 68, 67), centre.translated (-3.5f, -4.0f), Colour (22, 24, 24), radius * 1.3f));
    g.fillPath (head);

    auto rim = vertical (Colour (0x30ffffff), centre.y - radius, Colour (0x50000000), centre.y + radius);
    g.setGradientFill (rim);
    g.strokePath (circle (centre, radius - 0.5f), juce::PathStrokeType (1.0f));

    // The cross is built around the origin so that it rotates about its own middle before being
    // moved to the screw's centre. It looks the same after a quarter turn, so the two angles used,
    // 17 and -28, are as different as they can be.
    Path slot;
    slot.addRoundedRectangle (-6.5f, -1.2f, 13.0f, 2.4f, 0.6f);
    slot.addRoundedRectangle (-1.2f, -6.5f, 2.4f, 13.0f, 0.6f);
    const auto placed = juce::AffineTransform::rotation (juce::degreesToRadians (slotDegrees))
                            .translated (centre.x, centre.y);

    // The slot's lower edge catches the light, which is what makes it read as cut in.
    g.setColour (Colour (0x26ffffff));
    g.fillPath (slot, placed.translated (0.5f, 0.7f));
    g.setColour (Colour (10, 11, 11));
    g.fillPath (slot, placed);
}

void SkinArtwork::paintEmblem (Graphics& g) const
{
    // A ring crossed by a red chevron, inside x 18 to 48 and y 23 to 57.
    const Point<float> ringCentre (33.0f, 37.0f);

    Path ring;
    ring.addEllipse (ringCentre.x - 14.0f, ringCentre.y - 14.0f, 28.0f, 28.0f);
    ring.addEllipse (ringCentre.x - 10.0f, ringCentre.y - 10.0f, 20.0f, 20.0f);
    // Under the even-odd rule the smaller circle is cut out of the larger one, leaving a band 4
    // pixels wide. The shadow drawn from this path then has the same hole.
    ring.setUsingNonZeroWinding (false);

    Path chevron;
    chevron.startNewSubPath (21.0f, 30.0f);
    chevron.lineTo (26.8f, 30.0f);
    chevron.lineTo (33.0f, 46.5f);
    chevron.lineTo (39.2f, 30.0f);
    chevron.lineTo (45.0f, 30.0f);
    chevron.lineTo (33.0f, 57.0f);
    chevron.closeSubPath();

    juce::DropShadow (Colour (0x70000000), 3, { 0, 1 }).drawForPath (g, ring);

    g.setGradientFill (vertical (Colour (156, 160, 158), 23.0f, Colour (112, 116, 114), 51.0f));
    g.fillPath (ring);

    // A panel-coloured gap around the chevron lets it sit over the ring like an inlay.
    g.setColour (Colour (72, 81, 77));
    // Half of this stroke, 1.2 pixels, falls outside the chevron and forms the gap. The inner half
    // is hidden when the chevron is filled, so the fill has to come afterwards.
    g.strokePath (chevron, juce::PathStrokeType (2.4f, juce::PathStrokeType::mitered));

    juce::DropShadow (Colour (0x60000000), 2, { 0, 1 }).drawForPath (g, chevron);
    g.setGradientFill (vertical (emblemRed.brighter (0.18f), 30.0f, emblemRed.darker (0.2f), 57.0f));
    g.fillPath (chevron);

    g.setColour (Colour (0x28ffffff));
    g.strokePath (chevron, juce::PathStrokeType (0.6f));
}

void SkinArtwork::paintKnobWell (Graphics& g, Point<float> centre) const
{
    // The panel's lip around the recess: shaded on top, catching light at the bottom.
    g.setGradientFill (vertical (Colour (0x2a000000), centre.y - wellRadius - 1.0f,
                                 Colour (0x16ffffff), centre.y + wellRadius + 1.0f));
    // The discs are stacked from large to small, each one pixel less in radius, so the lip and the
    // outline remain visible as one-pixel rings.
    g.fillPath (circle (centre, wellRadius + 1.0f));

    g.setColour (wellOutlineColour);
    g.fillPath (circle (centre, wellRadius));

    const auto floor = circle (centre, wellRadius - 1.0f);
    g.setColour (wellColour);
    g.fillPath (floor);

    // The shadow is moved down by two pixels, which makes it deeper under the upper edge, as light
    // from above would.
    drawInnerShadow (g, floor, juce::DropShadow (Colour (0x80000000), 6, { 0, 2 }));
}

void SkinArtwork::paintValueBox (Graphics& g, juce::Rectangle<int> box) const
{
    // Dark on the top and left, light on the bottom and right: a slot pressed into the panel.
    g.setColour (Colour (98, 106, 102));
    // For a 42 by 16 box this light rectangle is 44 by 18. The dark one drawn next is one pixel
    // smaller on the right and bottom, so the light colour survives on those two edges alone.
    g.fillRect (box.expanded (1));
    g.setColour (Colour (27, 30, 29));
    g.fillRect (box.expanded (1).withTrimmedRight (1).withTrimmedBottom (1));
    g.setColour (valueBoxColour);
    g.fillRect (box);

    g.setColour (Colour (31, 34, 33));
    g.fillRect (box.withHeight (1));
    g.fillRect (box.withWidth (1));
}

void SkinArtwork::paintLabels (Graphics& g) const
{
    struct Label
    {
        const char* text;
        // Horizontal span that textOutline makes the ink fill, by squeezing the letters or opening
        // their spacing.
        float left, right;
        // Index into valueBoxes, which sets the height of the label.
        int row;
    };

    const Label labels[] = { { "Pre Gain", 6.0f, 43.0f, 0 },  { "dB", 109.0f, 121.0f, 0 },
                             { "dB", 27.0f, 39.0f, 1 },       { "Ceiling", 113.0f, 143.0f, 1 },
                             { "Post Gain", 6.0f, 48.0f, 2 }, { "dB", 109.0f, 121.0f, 2 } };

    for (auto& label : labels)
    {
        // Centres 8-pixel capitals on the value box: the first box has its centre at y = 158, so
        // the capitals run from 154 down to a baseline at 162.
        const auto capTop = (float) valueBoxes[label.row].getCentreY() - 4.0f;
        const auto outline = textOutline (label.text, false, label.left, label.right, capTop, capTop + 8.0f, 1.0f);

        g.setColour (Colour (0x60000000));
        g.fillPath (outline, juce::AffineTransform::translation (0.0f, 1.0f));
        g.setColour (labelColour);
        g.fillPath (outline);
    }

    // Leader lines tie each value box to its name, and the Post Gain name down to the Auto Gain switch.
    g.setColour (labelColour.withAlpha (0.16f));
    // These coordinates are fitted by hand to the gaps between text and box. The first line covers
    // x 45 to 61, between a name ending at 43 and a box starting at 63, so moving either one means
    // changing them too.
    g.fillRect (45, valueBoxes[0].getCentreY(), 17, 1);
    g.fillRect (86, valueBoxes[1].getCentreY(), 25, 1);
    g.fillRect (50, valueBoxes[2].getCentreY(), 12, 1);
    // Runs down the middle of the switch that the composite places at x = 7, and far enough for
    // the switch to cover its lower end.
    g.fillRect (27, 409, 1, 31);
}

void SkinArtwork::paintLightSocket (Graphics& g, Point<float> centre) const
{
    g.setGradientFill (vertical (Colour (0x30000000), centre.y - 11.5f, Colour (0x20ffffff), centre.y + 11.5f));
    g.fillPath (circle (centre, 11.5f));

    g.setGradientFill (vertical (Colour (24, 26, 25), centre.y - 10.5f, Colour (44, 48, 46), centre.y + 10.5f));
    g.fillPath (circle (centre, 10.5f));

    // The hole is 1.5 pixels wider in radius than the light's lens, so a dark gap stays visible
    // around the lens.
    const auto hole = circle (centre, 7.0f);
    g.setColour (Colour (13, 14, 14));
    g.fillPath (hole);
    drawInnerShadow (g, hole, juce::DropShadow (Colour (0xc0000000), 3, { 0, 1 }));

    g.setGradientFill (vertical (Colour (0x00ffffff), centre.y, Colour (0x24ffffff), centre.y + 10.5f));
    // The gradient is fully transparent at the centre and above, so this stroke shows up as a
    // highlight on the lower half of the ring.
    g.strokePath (circle (centre, 10.0f), juce::PathStrokeType (1.0f));
}

void SkinArtwork::paintNames (Graphics& g) const
{
    g.setColour (makerColour);
    g.fillPath (textOutline ("ORLAVENT", true, 10.0f, 140.0f, 483.0f, 492.0f, 1.0f));

    // The lower line fills the space left of the screw; the upper one gets letters of the same
    // width, centred over it, rather than being spread apart.
    auto productBottom = textOutline ("DUNE", true, 17.0f, 48.0f, 510.0f, 519.0f, 0.82f);
    // The ratio of the fitted width to the natural width at the same height, for example 31 / 40 =
    // 0.775. Passed on as widthScale, it gives the upper line the proportions of the lower one.
    const auto bottomScale = productBottom.getBounds().getWidth()
                                 / textOutline ("DUNE", true, 0.0f, 0.0f, 510.0f, 519.0f, 1.0f).getBounds().getWidth();
    auto productTop = textOutline ("PAR", true, 0.0f, 0.0f, 498.0f, 507.0f, bottomScale);
    // 32.5 is the midpoint of the lower line's span from 17 to 48.
    productTop.applyTransform (juce::AffineTransform::translation (32.5f - productTop.getBounds().getCentreX(), 0.0f));

    for (auto* line : { &productTop, &productBottom })
    {
        g.setColour (Colour (0x70000000));
        g.fillPath (*line, juce::AffineTransform::translation (0.0f, 1.0f));
        g.setColour (labelColour);
        g.fillPath (*line);
    }
}

juce::Image SkinArtwork::createFaceplate() const
{
    juce::Image image (juce::Image::RGB, faceplateWidth, faceplateHeight, false, juce::SoftwareImageType());
    paintPanel (image);

    {
        // The inner scope ends the graphics context before the pixels are opened for direct
        // access, so all drawing is complete when the last pass reads it.
        Graphics g (image);

        for (auto centre : knobCentres)
            paintKnobWell (g, centre);

        for (auto box : valueBoxes)
            paintValueBox (g, box);

        paintLightSocket (g, lightCentre);
        paintLabels (g);
        paintEmblem (g);
        paintNames (g);
        paintScrew (g, { 75.0f, 15.0f }, 17.0f);
        paintScrew (g, { 75.0f, 509.0f }, -28.0f);
    }

    // A last pass of grain over everything drawn, so no surface looks flat, then the one-pixel bevel.
    juce::Random random (0x4f726c76);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    const auto lastX = image.getWidth() - 1, lastY = image.getHeight() - 1;

    for (int y = 0; y <= lastY; ++y)
    {
        for (int x = 0; x <= lastX; ++x)
        {
            auto amount = (random.nextFloat() - 0.5f) * 2.0f;

            // The order of the tests settles the corners: the left column wins at both of its ends
            // and stays light, while the right-hand corners belong to the top and bottom rows and
            // get their darker shade.
            if (x == 0)
                amount += 20.0f;
            else if (y == 0 || y == lastY)
                amount -= 22.0f;
            else if (x == lastX)
                amount -= 10.0f;

            // The cast matches the RGB format the image was created with. Changing that format
            // means changing the pixel type here as well.
            shiftPixel ((juce::PixelRGB*) pixels.getPixelPointer (x, y), amount);
        }
    }

    return image;
}

//==============================================================================
void SkinArtwork::paintKnobFrame (Graphics& g, float pointerDegrees) const
{
    const Point<float> centre (35.0f, 35.0f);
    const auto angle = juce::degreesToRadians (pointerDegrees);
    // A unit vector towards the pointer. The sine and negated cosine suit a y axis that grows
    // downwards: 0 degrees gives (0, -1) and 90 degrees gives (1, 0). Turning it a quarter
    // clockwise yields the vector along the split.
    const Point<float> up (std::sin (angle), -std::cos (angle));
    const Point<float> across (-up.y, up.x);

    const auto bezel = circle (centre, 24.3f);
    // The bezel's radius, the blur and the downward offset add up to 24.3 + 7 + 2 = 33.3, which
    // stays within the 35 pixels from the centre to the frame's edge.
    juce::DropShadow (Colour (0xe0000000), 7, { 0, 2 }).drawForPath (g, bezel);

    g.setGradientFill (vertical (Colour (46, 47, 49), 11.0f, Colour (6, 6, 7), 59.0f));
    g.fillPath (bezel);

    // Grip ridges turn with the knob; the light on the outer edge does not.
    for (int i = 0; i < 48; ++i)
    {
        // 48 ridges at 7.5 degrees make a full circle, so they stay evenly spaced whatever angle
        // the pointer has.
        const auto ridgeDegrees = pointerDegrees + (float) i * 7.5f;
        Path ridge;
        ridge.startNewSubPath (onCircle (centre, 21.2f, ridgeDegrees));
        ridge.lineTo (onCircle (centre, 23.3f, ridgeDegrees));
        g.setColour (Colour (0x14ffffff));
        g.strokePath (ridge, juce::PathStrokeType (0.8f));
    }

    g.setGradientFill (vertical (Colour (0x38ffffff), 11.0f, Colour (0x00ffffff), 35.0f));
    g.strokePath (circle (centre, 23.5f), juce::PathStrokeType (1.0f));

    g.setColour (Colour (0xb0000000));
    // Slightly larger than the cap and a little lower, so a thin dark seam is left around the cap,
    // thicker at the bottom.
    g.fillPath (circle (centre.translated (0.0f, 0.6f), 20.9f));

    const auto cap = circle (centre, 20.0f);
    {
        Graphics::ScopedSaveState state (g);
        // The two halves are drawn as plain rectangles reaching 22 pixels from the centre, more
        // than the cap's radius of 20. This clip cuts them to the round edge.
        g.reduceClipRegion (cap);

        const auto far = centre + up * 20.0f;
        const auto near = centre - up * 20.0f;

        Path pointerHalf, otherHalf;
        pointerHalf.startNewSubPath (centre + across * 22.0f);
        pointerHalf.lineTo (centre + across * 22.0f + up * 22.0f);
        pointerHalf.lineTo (centre - across * 22.0f + up * 22.0f);
        pointerHalf.lineTo (centre - across * 22.0f);
        pointerHalf.closeSubPath();

        otherHalf = pointerHalf;
        // Half a turn about the centre maps the pointer's half onto the opposite one, so the two
        // meet exactly along the split.
        otherHalf.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::pi, centre.x, centre.y));

        g.setGradientFill (ColourGradient (Colour (84, 87, 90), far, Colour (100, 103, 106), centre, false));
        g.fillPath (pointerHalf);
        g.setGradientFill (ColourGradient (Colour (154, 157, 160), near, Colour (132, 135, 138), centre, false));
        g.fillPath (otherHalf);

        // A fine bevel along the split: light on the raised pale half, dark on the other.
        Path split;
        split.startNewSubPath (centre + across * 21.0f);
        split.lineTo (centre - across * 21.0f);
        g.setColour (Colour (0x50ffffff));
        g.strokePath (split, juce::PathStrokeType (0.7f), juce::AffineTransform::translation (-up * 0.5f));
        g.setColour (Colour (0x40000000));
        g.strokePath (split, juce::PathStrokeType (0.7f), juce::AffineTransform::translation (up * 0.5f));

        // Placed relative to the frame and not to the pointer, so the sheen stays at the upper
        // left while the cap turns beneath it.
        g.setGradientFill (radial (Colour (0x14ffffff), centre.translated (-6.0f, -8.0f), Colour (0x00ffffff), 18.0f));
        g.fillPath (cap);
    }

    g.setGradientFill (vertical (Colour (0x40ffffff), 15.0f, Colour (0x50000000), 55.0f));
    g.strokePath (circle (centre, 19.5f), juce::PathStrokeType (1.0f));

    Path pointer;
    pointer.addTriangle (centre + up * 17.5f, centre + up * 9.5f + across * 3.2f, centre + up * 9.5f - across * 3.2f);
    g.setColour (Colour (0x50000000));
    g.strokePath (pointer, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered));
    g.setColour (Colour (238, 238, 232));
    g.fillPath (pointer);
}

juce::Image SkinArtwork::createKnobFilmstrip() const
{
    // Cleared to transparent, which leaves the area around each knob and its soft shadow free to
    // blend with the faceplate.
    juce::Image strip (juce::Image::ARGB, knobFrameSize, knobFrameSize * filmstripFrames, true, juce::SoftwareImageType());
    Graphics g (strip);

    for (int frame = 0; frame < filmstripFrames; ++frame)
    {
        // setOrigin adds to the current origin, so each frame has to start from the saved one.
        // Without this, 70-pixel frames 1 and 2 would begin at 70 and 210 instead of 70 and 140.
        Graphics::ScopedSaveState state (g);
        g.setOrigin ({ 0, frame * knobFrameSize });
        // Confines each frame to its own cell, so a shadow or glow cannot leak into the
        // neighbouring frame.
        g.reduceClipRegion (0, 0, knobFrameSize, knobFrameSize);
        paintKnobFrame (g, knobPointerDegrees (frame));
    }

    return strip;
}

//==============================================================================
void SkinArtwork::paintLightFrame (Graphics& g, int frame) const
{
    const Point<float> centre (12.5f, 12.5f);
    constexpr float lensRadius = 5.5f;
    const auto lens = circle (centre, lensRadius);

    if (frame == 0)
    {
        juce::DropShadow (Colour (0x90000000), 3, { 0, 1 }).drawForPath (g, lens);
        g.setGradientFill (radial (Colour (82, 86, 86), centre.translated (0.0f, -1.5f), Colour (26, 28, 28), lensRadius + 1.0f));
        g.fillPath (lens);
        g.setColour (Colour (0x50000000));
        g.strokePath (circle (centre, lensRadius - 0.3f), juce::PathStrokeType (0.6f));
        g.setColour (Colour (0x90ffffff));
    }
    else
    {
        // Runs from 0 at the first lit frame to 1 at the last and makes the glow stronger as the
        // hue nears red. The unlit frame is left out, hence the 2 taken from the frame count.
        const auto redness = (float) (frame - 1) / (float) (filmstripFrames - 2);
        // fromHSV expects the hue as a fraction of a full turn, so 120 degrees becomes a third.
        const auto hue = lightHueDegrees (frame) / 360.0f;
        const auto lit = Colour::fromHSV (hue, 1.0f, 1.0f, 1.0f);

        // Fades to nothing at 12 pixels from the centre, just inside the 12.5 available, so the
        // glow does not end in a visible square edge. Its strength at the centre rises from 0.6 to
        // 0.9.
        ColourGradient glow (lit.withAlpha (0.6f + 0.3f * redness), centre, lit.withAlpha (0.0f), centre.translated (12.0f, 0.0f), true);
        glow.addColour (0.45, lit.withAlpha (0.22f + 0.2f * redness));
        g.setGradientFill (glow);
        g.fillPath (circle (centre, 12.0f));

        g.setGradientFill (radial (Colour::fromHSV (hue, 0.5f, 1.0f, 1.0f), centre.translated (0.0f, -1.0f),
                                   Colour::fromHSV (hue, 1.0f, 0.82f, 1.0f), lensRadius + 0.5f));
        g.fillPath (lens);
        g.setColour (Colour::fromHSV (hue, 1.0f, 0.45f, 0.6f));
        g.strokePath (circle (centre, lensRadius - 0.3f), juce::PathStrokeType (0.6f));
        g.setColour (Colour (0xd8ffffff));
    }

    // Both branches leave the highlight's colour set as their last step, fainter for the unlit
    // lens, so a colour change added after that would alter this spot.
    g.fillEllipse (centre.x - 2.2f, centre.y - 4.3f, 4.4f, 2.6f);
}

juce::Image SkinArtwork::createClipLightFilmstrip() const
{
    juce::Image strip (juce::Image::ARGB, lightFrameSize, lightFrameSize * filmstripFrames, true, juce::SoftwareImageType());
    Graphics g (strip);

    for (int frame = 0; frame < filmstripFrames; ++frame)
    {
        Graphics::ScopedSaveState state (g);
        g.setOrigin ({ 0, frame * lightFrameSize });
        g.reduceClipRegion (0, 0, lightFrameSize, lightFrameSize);
        paintLightFrame (g, frame);
    }

    return strip;
}

//==============================================================================
juce::Image SkinArtwork::createSwitch (const juce::String& legend, Colour litTop, Colour litBottom, bool isOn) const
{
    juce::Image image (juce::Image::ARGB, switchSize, switchSize, true, juce::SoftwareImageType());
    Graphics g (image);

    const Point<float> centre (20.5f, 20.5f);
    // Three discs share the centre, with radii of 15.5, 13.7 and 13. What stays visible is a metal
    // rim 1.8 pixels wide and a dark groove of 0.7 around the face.
    const auto button = circle (centre, 15.5f);
    const auto face = circle (centre, 13.0f);

    if (isOn)
    {
        // The halo fades out exactly at the image's edge, 20.5 pixels from the centre. The lit
        // button also gets a weaker shadow than the unlit one, as its own light would soften it.
        g.setGradientFill (radial (litBottom.withAlpha (0.7f), centre, litBottom.withAlpha (0.0f), 20.5f));
        g.fillPath (circle (centre, 20.5f));
        juce::DropShadow (Colour (0x90000000), 4, { 1, 2 }).drawForPath (g, button);
    }
    else
    {
        juce::DropShadow (Colour (0xd0000000), 5, { 1, 2 }).drawForPath (g, button);
    }

    g.setGradientFill (ColourGradient (Colour (180, 182, 185), 9.0f, 7.0f, Colour (100, 102, 105), 32.0f, 34.0f, false));
    g.fillPath (button);

    g.setColour (Colour (38, 39, 41));
    g.fillPath (circle (centre, 13.7f));

    // The face is dished inside the raised rim, so under the same light from above it is lighter
    // towards the bottom; a gloss over its top half would make it read as domed instead.
    if (isOn)
        g.setGradientFill (vertical (litTop, 7.5f, litBottom, 33.5f));
    else
        g.setGradientFill (vertical (Colour (96, 96, 99), 7.5f, Colour (106, 106, 110), 33.5f));

    g.fillPath (face);

    if (isOn)
    {
        // A second, brighter glow over the middle of the lit face. It has to come before the
        // letters, or it would tint them.
        g.setGradientFill (radial (litBottom.brighter (0.5f).withAlpha (0.35f), centre, litBottom.withAlpha (0.0f), 12.0f));
        g.fillPath (face);
    }

    // The span from 12 to 29 and the height from 17 to 24 are both centred on 20.5, the middle of
    // the button. A legend of any length is squeezed or spread to these 17 pixels.
    const auto letters = textOutline (legend, true, 12.0f, 29.0f, 17.0f, 24.0f, 1.0f);
    g.setColour (Colour (isOn ? 0x40000000 : 0x60000000));
    g.fillPath (letters, juce::AffineTransform::translation (0.0f, 0.8f));
    g.setColour (isOn ? Colour (212, 212, 208) : Colour (165, 165, 165));
    g.fillPath (letters);

    return image;
}
