/*
    pardune_skingen: draws the plug-in's seven embedded skin images.

    From the repository root, after a build:

        build/tools/skingen/pardune_skingen_artefacts/Release/pardune_skingen resources/

    writes faceplate.png, knob.png, switch_agc_on.png, switch_agc_off.png, switch_cut_on.png,
    switch_cut_off.png and clipping_led.png into resources/. Adding

        --composite build/skin_composite.png

    also writes a picture of the whole panel with every control placed where the editor puts it,
    at the default settings and in a working state side by side, for judging the artwork by eye.

    Text comes from DejaVu Sans (Debian's fonts-dejavu-core), read straight from its files, so the
    output does not depend on which other fonts a machine has.
*/

#include "SkinArtwork.h"

namespace
{
    // The program looks here for its typefaces and nowhere else. If either file cannot be loaded,
    // main stops with exit code 1 before it touches the output folder.
    const juce::File fontFolder ("/usr/share/fonts/truetype/dejavu");

    // Returns null when the file is missing, unreadable or empty. Main checks both results before
    // it builds SkinArtwork, so the drawing code can rely on having its two typefaces.
    juce::Typeface::Ptr loadTypeface (const juce::String& fileName)
    {
        juce::MemoryBlock data;

        if (! fontFolder.getChildFile (fileName).loadFileAsData (data) || data.isEmpty())
            return nullptr;

        return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    }

    // Encodes the image in memory first, because an extra chunk has to go into the middle of the
    // finished PNG, and then writes the pieces in order. The result is false if any step fails,
    // and by then the previous file may already be gone.
    bool writePng (const juce::Image& image, const juce::File& file)
    {
        // FileOutputStream opens an existing file at its end, so without this the new picture
        // would be appended to the old one. deleteFile also succeeds when there is nothing to
        // delete, which covers the first run.
        if (! file.deleteFile())
            return false;

        juce::MemoryOutputStream encoded;
        juce::PNGImageFormat png;

        if (! png.writeImageToStream (image, encoded))
            return false;

        // JUCE's writer leaves the colour space unstated; the images are drawn in sRGB, so
        // the file says so with an sRGB chunk (perceptual intent) right after the header chunk.
        const auto* bytes = static_cast<const char*> (encoded.getData());
        // The split point is byte 33: the 8-byte signature, then the header chunk's length (4),
        // type (4), data (13) and checksum (4). Every PNG starts with these parts at these sizes,
        // so the offset does not depend on the image.
        const size_t signatureAndHeader = 8 + 4 + 4 + 13 + 4;
        const unsigned char srgbChunk[] = { 0, 0, 0, 1, 's', 'R', 'G', 'B', 0, 0xae, 0xce, 0x1c, 0xe9 };

        juce::FileOutputStream out (file);

        // The chain stops at the first failed step. Output is buffered, so a full disk may show up
        // only when the buffer is flushed; that is why the stream's status is read after flush.
        return out.openedOk()
            && out.write (bytes, signatureAndHeader)
            && out.write (srgbChunk, sizeof (srgbChunk))
            && out.write (bytes + signatureAndHeader, encoded.getDataSize() - signatureAndHeader)
            && (out.flush(), out.getStatus().wasOk());
    }

    //==============================================================================
    struct PanelImages
    {
        // Main fills this struct by position, so a change to the order here needs the same change
        // in its initialiser, or the images swap places without a compile error.
        juce::Image faceplate, knob, agcOn, agcOff, cutOn, cutOff, light;
    };

    struct PanelState
    {
        // Values in the units of the knob ranges that drawPanel passes. They must lie inside those
        // ranges (-24 to 24, and -24 to 0 for the ceiling), because the value picks a filmstrip
        // row and nothing clamps it.
        double preGain, ceiling, postGain;
        bool autoGainOn, cutOn;
        // Row of the light strip: 0 is the unlit lens, and from 1 upwards the colour runs from
        // green towards red.
        int lightFrame;
    };

    struct KnobPlacement
    {
        // Covers the whole control: a rotary area 100 pixels high with the 16-pixel value box
        // below it, hence the height of 116.
        juce::Rectangle<int> bounds;
        double minimum, maximum;
    };

    // Draws a knob as the plug-in's knob look does: the two arcs over the travel, then the frame
    // that the value selects, centred in the rotary area above the value box.
    void drawKnob (juce::Graphics& g, const juce::Image& strip, KnobPlacement knob, double value, juce::Font font)
    {
        const auto area = knob.bounds.withHeight (100);
        // For the 89 by 100 area this is min (44, 50) - 1 = 43, which just fits inside the
        // faceplate's well of radius 43.5.
        const auto radius = (float) (juce::jmin (area.getWidth() / 2, area.getHeight() / 2) - 1);
        const auto centre = area.toFloat().getCentre();
        // JUCE measures these angles clockwise from straight up, so the travel runs from 216 to
        // 504 degrees, which is 144 degrees either side of the top.
        const auto start = juce::MathConstants<float>::pi * 1.2f, end = juce::MathConstants<float>::pi * 2.8f;
        // A value of 7.5 on a -24 to 24 knob gives 31.5 / 48 = 0.65625, and so an angle of 2.25
        // pi, 45 degrees to the right of the top. The range must not be empty, since its length is
        // the divisor.
        const auto proportion = (float) ((value - knob.minimum) / (knob.maximum - knob.minimum));
        const auto angle = start + proportion * (end - start);
        // True for a knob whose range ends at zero, such as the ceiling. Its bright arc grows from
        // the maximum end, so 0 shows no bright arc and -9 shows the stretch between -9 and 0.
        const auto reversed = knob.maximum == 0.0 && knob.minimum < 0.0;
        const juce::Rectangle<float> ring (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);

        juce::Path outline, filled;
        outline.addPieSegment (ring, reversed ? start : end, angle, 0.65f);
        filled.addPieSegment (ring, reversed ? end : start, angle, 0.65f);
        g.setColour (juce::Colours::black.withAlpha (0.22f));
        g.fillPath (outline);
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.fillPath (filled);

        const auto frameSize = SkinArtwork::knobFrameSize;
        // The cast rounds down to a whole frame. The minimum selects frame 0 and the maximum the
        // last one; if that is 240, a value of 7.5 on a -24 to 24 knob gives 157.5 and so frame
        // 157.
        const auto frame = (int) ((SkinArtwork::filmstripFrames - 1) * (value - knob.minimum) / (knob.maximum - knob.minimum));
        g.drawImage (strip, area.getX() + (area.getWidth() - frameSize) / 2, area.getY() + (area.getHeight() - frameSize) / 2,
                     frameSize, frameSize, 0, frame * frameSize, frameSize, frameSize);

        // Has to land on the slot painted into the faceplate: bounds starting at (40, 50) give
        // (63, 150), the first entry of valueBoxes in SkinArtwork.cpp.
        const juce::Rectangle<int> box (knob.bounds.getX() + 23, knob.bounds.getY() + 100, 42, 16);
        g.setColour (juce::Colour (0xbb222222));
        g.fillRect (box);
        g.setColour (juce::Colour (0xff555555));
        g.drawRect (box);
        g.setColour (juce::Colour (0xbbffffff));
        g.setFont (font);
        g.drawText (juce::String (value, 2), box, juce::Justification::centred, true);
    }

    void drawPanel (juce::Graphics& g, const PanelImages& images, const PanelState& state, juce::Font font)
    {
        // The opaque faceplate goes down first, since the controls drawn after it have transparent
        // surroundings that let it show through.
        g.drawImageAt (images.faceplate, 0, 0);

        drawKnob (g, images.knob, { { 40, 50, 89, 116 }, -24.0, 24.0 }, state.preGain, font);
        drawKnob (g, images.knob, { { 20, 172, 89, 116 }, -24.0, 0.0 }, state.ceiling, font);
        drawKnob (g, images.knob, { { 40, 294, 89, 116 }, -24.0, 24.0 }, state.postGain, font);

        const auto lightSize = SkinArtwork::lightFrameSize;
        // A 25-pixel frame placed at (116, 210) has its middle at (128.5, 222.5), the lightCentre
        // of the painted socket.
        g.drawImage (images.light, 116, 210, lightSize, lightSize, 0, state.lightFrame * lightSize, lightSize, lightSize);
        g.drawImageAt (state.autoGainOn ? images.agcOn : images.agcOff, 7, 426);
        g.drawImageAt (state.cutOn ? images.cutOn : images.cutOff, 102, 426);

        // The version text is not part of the faceplate image, so it is added here: a dark copy
        // one pixel down and to the right, then the light copy over it.
        g.setFont (font.withHeight (12.0f));
        g.setColour (juce::Colours::black.withAlpha (0.15f));
        g.drawText ("v1.2.0", 94, 503, 50, 12, juce::Justification::horizontallyCentred, true);
        g.setColour (juce::Colours::white.withAlpha (0.2f));
        g.drawText ("v1.2.0", 93, 502, 50, 12, juce::Justification::horizontallyCentred, true);
    }

    juce::Image createComposite (const PanelImages& images, juce::Font font)
    {
        const PanelState states[] = { { 0.0, 0.0, -0.01, true, false, 0 },
                                      { 7.5, -9.0, 3.2, false, true, 170 } };
        constexpr int gap = 10, scale = 2;
        const auto width = SkinArtwork::faceplateWidth, height = SkinArtwork::faceplateHeight;

        // The three detail rows start at 2, 74 and 120, and the last is 25 pixels high, so they
        // end at 145 and fit in the 150 available before doubling.
        constexpr int detailScale = 2, detailHeight = 150;
        const auto compositeWidth = (width * 2 + gap) * scale;

        juce::Image composite (juce::Image::RGB, compositeWidth, height * scale + detailHeight * detailScale, true, juce::SoftwareImageType());
        juce::Graphics g (composite);
        g.fillAll (juce::Colour (0xff2b2b2b));
        // The low setting picks the nearest source pixel instead of blending neighbours, which
        // keeps the enlarged pixels sharp.
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

        // Below the panels, a few frames of each strip and the four switches enlarged on the panel colour.
        {
            juce::Image details (juce::Image::RGB, compositeWidth / detailScale, detailHeight, true, juce::SoftwareImageType());
            juce::Graphics dg (details);
            // Takes one pixel from a bare stretch of panel, so the transparent edges and shadows
            // of the strips are seen against nearly the colour they will have in use.
            dg.fillAll (images.faceplate.getPixelAt (5, 300));

            int x = 6;

            for (auto frame : { 0, 80, 160, 240 })
            {
                dg.drawImage (images.knob, x, 2, 70, 70, 0, frame * 70, 70, 70);
                x += 76;
            }

            x = 6;

            for (auto* image : { &images.agcOff, &images.agcOn, &images.cutOff, &images.cutOn })
            {
                dg.drawImageAt (*image, x, 74);
                x += 46;
            }

            x = 6;

            for (auto frame : { 0, 1, 40, 80, 120, 170, 200, 240 })
            {
                dg.drawImage (images.light, x, 120, 25, 25, 0, frame * 25, 25, 25);
                x += 28;
            }

            g.drawImage (details, 0, height * scale, details.getWidth() * detailScale, details.getHeight() * detailScale,
                         0, 0, details.getWidth(), details.getHeight());
        }

        for (int i = 0; i < 2; ++i)
        {
            // Each panel is drawn at its real size and then enlarged as a picture. Drawing it
            // through a doubling transform would render text and arcs at the higher resolution and
            // hide how they look in the plug-in.
            juce::Image panel (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
            {
                juce::Graphics pg (panel);
                drawPanel (pg, images, states[i], font);
            }

            // Doubled without smoothing, so each pixel of the artwork can be judged on its own.
            g.drawImage (panel, i * (width + gap) * scale, 0, width * scale, height * scale, 0, 0, width, height);
        }

        return composite;
    }
}

//==============================================================================
int main (int argc, char* argv[])
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    const auto compositeFlag = args.indexOf ("--composite");

    // The folder has to come first, so "--composite x.png resources" is refused, as is a trailing
    // "--composite" without a file name. Wrong usage exits with 2, later failures with 1.
    if (args.isEmpty() || args[0].startsWith ("--") || (compositeFlag >= 0 && compositeFlag + 1 >= args.size()))
    {
        std::cerr << "usage: pardune_skingen <resources folder> [--composite <png file>]" << std::endl;
        return 2;
    }

    auto regular = loadTypeface ("DejaVuSans.ttf");
    auto bold = loadTypeface ("DejaVuSans-Bold.ttf");

    if (regular == nullptr || bold == nullptr)
    {
        std::cerr << "pardune_skingen: DejaVu Sans not found in " << fontFolder.getFullPathName()
                  << " (install fonts-dejavu-core)" << std::endl;
        return 1;
    }

    // A relative path is taken from the working directory, while an absolute one is used as it
    // stands.
    const auto outputFolder = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);

    if (! outputFolder.createDirectory())
    {
        std::cerr << "pardune_skingen: cannot create " << outputFolder.getFullPathName() << std::endl;
        return 1;
    }

    SkinArtwork artwork (regular, bold);
    const juce::Colour amberTop (180, 109, 4), amberBottom (196, 123, 18);
    const juce::Colour redTop (181, 30, 4), redBottom (196, 44, 18);

    PanelImages images { artwork.createFaceplate(),
                         artwork.createKnobFilmstrip(),
                         artwork.createSwitch ("AGC", amberTop, amberBottom, true),
                         artwork.createSwitch ("AGC", amberTop, amberBottom, false),
                         artwork.createSwitch ("CUT", redTop, redBottom, true),
                         artwork.createSwitch ("CUT", redTop, redBottom, false),
                         artwork.createClipLightFilmstrip() };

    const std::pair<const char*, const juce::Image*> outputs[] = { { "faceplate.png", &images.faceplate },
                                                                   { "knob.png", &images.knob },
                                                                   { "switch_agc_on.png", &images.agcOn },
                                                                   { "switch_agc_off.png", &images.agcOff },
                                                                   { "switch_cut_on.png", &images.cutOn },
                                                                   { "switch_cut_off.png", &images.cutOff },
                                                                   { "clipping_led.png", &images.light } };

    // Writing starts after all the images have been drawn. It stops at the first failure, and
    // files written before that stay in place.
    for (auto& [name, image] : outputs)
    {
        if (! writePng (*image, outputFolder.getChildFile (name)))
        {
            std::cerr << "pardune_skingen: cannot write " << outputFolder.getChildFile (name).getFullPathName() << std::endl;
            return 1;
        }
    }

    if (compositeFlag >= 0)
    {
        // Resolved against the working directory, not the output folder. The skin images are
        // already on disk by now, so a failure here does not undo them.
        const auto compositeFile = juce::File::getCurrentWorkingDirectory().getChildFile (args[compositeFlag + 1]);

        if (! writePng (createComposite (images, juce::Font (regular).withHeight (13.0f)), compositeFile))
        {
            std::cerr << "pardune_skingen: cannot write " << compositeFile.getFullPathName() << std::endl;
            return 1;
        }
    }

    return 0;
}
