/*
 * Paints the editor into an image without its child components and checks the pixels: the embedded
 * faceplate, a faceplate taken from a skins folder, and the version text. Each test makes its
 * TemporaryHome first, so HOME already points at a fresh folder when the editor is constructed and
 * is put back only after the panel and processor are gone. Tests that need a skin write
 * faceplate.png before they construct the Panel.
 */
#include "EditorPanel.h"

#include "ParduneSkinData.h"

using namespace EditorPanel;

namespace
{
    // Calls paint directly, so no knob or button covers the background. The image starts out
    // transparent, so a pixel that paint leaves alone matches neither an opaque picture nor the
    // grey around it.
    juce::Image paintEditorOnly (ParduneAudioProcessorEditor& editor)
    {
        juce::Image painted (juce::Image::ARGB, 150, 525, true);
        juce::Graphics g (painted);
        editor.paint (g);
        return painted;
    }

    // Holds the 50 x 12 text box at (93, 502) plus the shadow's extra pixel right and down, with
    // one column to spare.
    const juce::Rectangle<int> versionArea { 93, 502, 52, 13 };
}

//==============================================================================
TEST (EditorPaint, TheEmbeddedFaceplateCoversTheWindowPixelForPixel)
{
    TemporaryHome home;
    ParduneAudioProcessor processor;
    Panel panel (processor);

    const auto painted = paintEditorOnly (*panel.editor);
    const auto faceplate = juce::ImageCache::getFromMemory (ParduneSkinData::faceplate_png,
                                                            ParduneSkinData::faceplate_pngSize);
    ASSERT_EQ (faceplate.getBounds(), painted.getBounds());

    // Counted rather than expected pixel by pixel, so a wrong picture gives one failure and not
    // tens of thousands.
    int differing = 0;

    for (int y = 0; y < 525; ++y)
        for (int x = 0; x < 150; ++x)
            if (! versionArea.contains (x, y) && painted.getPixelAt (x, y) != faceplate.getPixelAt (x, y))
                ++differing;

    EXPECT_EQ (differing, 0);
}

TEST (EditorPaint, ASkinFaceplateIsFittedWithoutEnlarging)
{
    struct FaceplateCase
    {
        const char* name;
        int width, height;
        juce::Rectangle<int> drawn;
    };

    // For 300 x 1250 the smaller ratio is 525 / 1250 = 0.42, giving 126 x 525 and (150 - 126) / 2
    // = 12 pixels at each side. For 100 x 325 the ratio would be 1.5, which is held at 1.
    const FaceplateCase cases[] =
    {
        { "twice as large: scaled to 126 x 525", 300, 1250, { 12, 0, 126, 525 } },
        { "smaller: drawn as it is, centred",    100, 325,  { 25, 100, 100, 325 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        TemporaryHome home;
        writePng (home.getSkinsFolder().getChildFile ("faceplate.png"), makePicture (c.width, c.height, juce::Colours::blue));

        ParduneAudioProcessor processor;
        Panel panel (processor);
        const auto painted = paintEditorOnly (*panel.editor);

        // One pixel in from each edge of the drawn area, and one pixel out, where the
        // resampled edges can't blur the answer.
        const auto inside = c.drawn.reduced (1);
        const auto centreY = c.drawn.getCentreY(), centreX = c.drawn.getCentreX();

        EXPECT_EQ (painted.getPixelAt (inside.getX(), centreY), juce::Colours::blue);
        EXPECT_EQ (painted.getPixelAt (inside.getRight() - 1, centreY), juce::Colours::blue);
        EXPECT_EQ (painted.getPixelAt (centreX, inside.getY()), juce::Colours::blue);
        EXPECT_EQ (painted.getPixelAt (centreX, inside.getBottom() - 1), juce::Colours::blue);

        // The first case fills the full height, so it has margins only at the sides; the second
        // has them all round.
        if (c.drawn.getX() > 1)
        {
            EXPECT_EQ (painted.getPixelAt (c.drawn.getX() - 2, centreY), juce::Colours::darkgrey);
            EXPECT_EQ (painted.getPixelAt (c.drawn.getRight() + 1, centreY), juce::Colours::darkgrey);
        }

        if (c.drawn.getY() > 1)
        {
            EXPECT_EQ (painted.getPixelAt (centreX, c.drawn.getY() - 2), juce::Colours::darkgrey);
            EXPECT_EQ (painted.getPixelAt (centreX, c.drawn.getBottom() + 1), juce::Colours::darkgrey);
        }
    }
}

TEST (EditorPaint, TheVersionTextIsCentredInItsBox)
{
    // A plain faceplate makes every pixel of the text stand out.
    TemporaryHome home;
    writePng (home.getSkinsFolder().getChildFile ("faceplate.png"), makePicture (150, 525, juce::Colours::blue));

    ParduneAudioProcessor processor;
    Panel panel (processor);
    const auto painted = paintEditorOnly (*panel.editor);

    juce::Rectangle<int> inked;

    for (int y = 0; y < 525; ++y)
        for (int x = 0; x < 150; ++x)
            if (painted.getPixelAt (x, y) != juce::Colours::blue)
                inked = inked.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : inked.getUnion ({ x, y, 1, 1 });

    ASSERT_FALSE (inked.isEmpty());
    EXPECT_TRUE (versionArea.contains (inked)) << inked.toString();

    // White text in (93, 502, 50, 12) over its shadow one pixel right and down: the
    // ink is centred on x 93.5 + 25 and spans "v1.2.0" plus the shadow's pixel.
    EXPECT_NEAR (inked.getX() + inked.getWidth() * 0.5, 93.0 + 25.5, 1.0);
    // The font's measure is of advances, not inked pixels, hence the wider tolerance.
    EXPECT_NEAR (inked.getWidth(), juce::Font (12.0f).getStringWidthFloat ("v1.2.0") + 1.0, 2.5);
}
