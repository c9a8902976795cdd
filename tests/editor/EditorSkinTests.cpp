#include "EditorPanel.h"
#include "EditorTestSupport.h"

#include "ParduneSkinData.h"

#include <functional>

using namespace EditorPanel;

namespace
{
    // Each skin file gets its own width, so the width of the image a control holds
    // says which file (or the embedded image) it came from.
    constexpr int embeddedKnobWidth = 70, embeddedSwitchWidth = 41, embeddedLightWidth = 25;

    void writeStrip (const juce::File& file, int width)
    {
        writePng (file, makePicture (width, 241, juce::Colours::red));
    }

    struct Widths
    {
        int preGain, ceiling, postGain, autoGainOn, autoGainOff, cutOn, cutOff, light;
    };

    Widths widthsShown (Panel& panel)
    {
        return { panel.slider (preGainKnob).filmstrip.getWidth(),
                 panel.slider (ceilingKnob).filmstrip.getWidth(),
                 panel.slider (postGainKnob).filmstrip.getWidth(),
                 panel.button (autoGainSwitch).getDownImage().getWidth(),
                 panel.button (autoGainSwitch).getNormalImage().getWidth(),
                 panel.button (cutSwitch).getDownImage().getWidth(),
                 panel.button (cutSwitch).getNormalImage().getWidth(),
                 panel.slider (clipLight).filmstrip.getWidth() };
    }

    enum class Faceplate { embedded, fromFile, none };

    Faceplate faceplateShown (Panel& panel)
    {
        juce::Image painted (juce::Image::ARGB, 150, 525, true);
        juce::Graphics g (painted);
        panel.editor->paint (g);

        const auto corner = painted.getPixelAt (60, 5);
        const auto embedded = juce::ImageCache::getFromMemory (ParduneSkinData::faceplate_png,
                                                               ParduneSkinData::faceplate_pngSize);

        if (corner == embedded.getPixelAt (60, 5))
            return Faceplate::embedded;

        if (corner == juce::Colours::blue)
            return Faceplate::fromFile;

        EXPECT_EQ (corner, juce::Colours::darkgrey) << "neither a faceplate nor the plain background";
        return Faceplate::none;
    }

    struct SkinCase
    {
        const char* name;
        std::function<void (const juce::File& skins)> makeFiles;
        Faceplate faceplate;
        Widths widths;
    };

    const auto E = embeddedKnobWidth;
    const auto S = embeddedSwitchWidth;

    const SkinCase skinCases[] =
    {
        { "no skins folder", [] (const juce::File&) {},
          Faceplate::embedded, { E, E, E, S, S, S, S, embeddedLightWidth } },

        { "only knob_ceiling.png", [] (const juce::File& skins) { writeStrip (skins.getChildFile ("knob_ceiling.png"), 12); },
          Faceplate::embedded, { E, 12, E, S, S, S, S, embeddedLightWidth } },

        { "knob.png and knob_pregain.png", [] (const juce::File& skins)
          {
              writeStrip (skins.getChildFile ("knob.png"), 10);
              writeStrip (skins.getChildFile ("knob_pregain.png"), 11);
          },
          Faceplate::embedded, { 11, 10, 10, S, S, S, S, embeddedLightWidth } },

        { "every file", [] (const juce::File& skins)
          {
              writePng (skins.getChildFile ("faceplate.png"), makePicture (150, 525, juce::Colours::blue));
              writePng (skins.getChildFile ("switch_agc_on.png"), makePicture (31, 31, juce::Colours::red));
              writePng (skins.getChildFile ("switch_agc_off.png"), makePicture (32, 32, juce::Colours::red));
              writePng (skins.getChildFile ("switch_cut_on.png"), makePicture (33, 33, juce::Colours::red));
              writePng (skins.getChildFile ("switch_cut_off.png"), makePicture (34, 34, juce::Colours::red));
              writeStrip (skins.getChildFile ("knob.png"), 10);
              writeStrip (skins.getChildFile ("knob_postgain.png"), 13);
              writeStrip (skins.getChildFile ("clipping_led.png"), 14);
          },
          Faceplate::fromFile, { 10, 10, 13, 31, 32, 33, 34, 14 } },

        { "a folder named faceplate.png", [] (const juce::File& skins) { skins.getChildFile ("faceplate.png").createDirectory(); },
          Faceplate::embedded, { E, E, E, S, S, S, S, embeddedLightWidth } },

        { "text in faceplate.png", [] (const juce::File& skins)
          {
              skins.createDirectory();
              skins.getChildFile ("faceplate.png").replaceWithText ("not a picture");
          },
          Faceplate::none, { E, E, E, S, S, S, S, embeddedLightWidth } },

        { "a JPEG named knob.png", [] (const juce::File& skins)
          {
              skins.createDirectory();
              juce::FileOutputStream out (skins.getChildFile ("knob.png"));
              juce::JPEGImageFormat().writeImageToStream (makePicture (15, 241, juce::Colours::red), out);
          },
          Faceplate::embedded, { 15, 15, 15, S, S, S, S, embeddedLightWidth } },

        { "the skins folder a symbolic link", [] (const juce::File& skins)
          {
              const auto real = skins.getParentDirectory().getChildFile ("RealSkins");
              writeStrip (real.getChildFile ("knob.png"), 16);
              ASSERT_TRUE (real.createSymbolicLink (skins, true));
          },
          Faceplate::embedded, { 16, 16, 16, S, S, S, S, embeddedLightWidth } },
    };
}

//==============================================================================
TEST (EditorSkins, FilesInTheSkinsFolderReplaceTheirImages)
{
    for (const auto& c : skinCases)
    {
        SCOPED_TRACE (c.name);

        TemporaryHome home;
        c.makeFiles (home.getSkinsFolder());

        ParduneAudioProcessor processor;
        Panel panel (processor);

        const auto shown = widthsShown (panel);
        EXPECT_EQ (shown.preGain, c.widths.preGain);
        EXPECT_EQ (shown.ceiling, c.widths.ceiling);
        EXPECT_EQ (shown.postGain, c.widths.postGain);
        EXPECT_EQ (shown.autoGainOn, c.widths.autoGainOn);
        EXPECT_EQ (shown.autoGainOff, c.widths.autoGainOff);
        EXPECT_EQ (shown.cutOn, c.widths.cutOn);
        EXPECT_EQ (shown.cutOff, c.widths.cutOff);
        EXPECT_EQ (shown.light, c.widths.light);
        EXPECT_EQ (faceplateShown (panel), c.faceplate);

        EXPECT_EQ (panel.slider (preGainKnob).numFrames, 241);
        EXPECT_EQ (panel.slider (clipLight).numFrames, 241);
    }
}

TEST (EditorSkins, WithNoSkinsTheKnobsShareOneEmbeddedStrip)
{
    TemporaryHome home;
    ParduneAudioProcessor processor;
    Panel panel (processor);

    const auto& strip = panel.slider (preGainKnob).filmstrip;
    EXPECT_EQ (strip.getHeight(), 16870);
    EXPECT_TRUE (strip == panel.slider (ceilingKnob).filmstrip);
    EXPECT_TRUE (strip == panel.slider (postGainKnob).filmstrip);
}

TEST (EditorSkins, AnOddSizedSwitchImageIsScaledIntoTheSwitch)
{
    TemporaryHome home;
    writePng (home.getSkinsFolder().getChildFile ("switch_agc_on.png"), makePicture (60, 30, juce::Colours::red));

    ParduneAudioProcessor processor;
    Panel panel (processor);
    auto& button = panel.button (autoGainSwitch);
    ASSERT_TRUE (button.getToggleState());

    // 60 x 30 fitted into 41 x 41 with its proportions kept: 41 x 20.5, centred.
    const auto painted = EditorTestSupport::paintToImage (button);
    EXPECT_EQ (painted.getPixelAt (1, 20), juce::Colours::red);
    EXPECT_EQ (painted.getPixelAt (39, 20), juce::Colours::red);
    EXPECT_EQ (painted.getPixelAt (20, 5).getAlpha(), 0);
    EXPECT_EQ (painted.getPixelAt (20, 36).getAlpha(), 0);
}

TEST (EditorSkins, AFileAddedWhileAnEditorIsOpenIsUsedByTheNextEditor)
{
    TemporaryHome home;
    home.getSkinsFolder().createDirectory();

    ParduneAudioProcessor processor;
    Panel open (processor);

    writeStrip (home.getSkinsFolder().getChildFile ("knob.png"), 10);
    open.editor->repaint();
    EditorTestSupport::runMessageLoop (20);

    EXPECT_EQ (open.slider (preGainKnob).filmstrip.getWidth(), embeddedKnobWidth);

    Panel next (processor);
    EXPECT_EQ (next.slider (preGainKnob).filmstrip.getWidth(), 10);
}

//==============================================================================
namespace
{
    bool showsFaceplateIn (Panel& panel, juce::Rectangle<int> area)
    {
        const auto painted = EditorTestSupport::paintToImage (*panel.editor);
        const auto faceplate = juce::ImageCache::getFromMemory (ParduneSkinData::faceplate_png,
                                                                ParduneSkinData::faceplate_pngSize);

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (painted.getPixelAt (x, y) != faceplate.getPixelAt (x, y))
                    return false;

        return true;
    }

    void clickAt (juce::Component& window, juce::Point<float> position)
    {
        for (const auto buttons : { juce::ModifierKeys::leftButtonModifier, juce::ModifierKeys::noModifiers })
            window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position,
                                                juce::ModifierKeys (buttons),
                                                juce::MouseInputSource::defaultPressure,
                                                juce::MouseInputSource::defaultOrientation,
                                                juce::Time::currentTimeMillis());

        EditorTestSupport::runMessageLoop (30);
    }
}

TEST (EditorSkins, ASwitchShowsNothingInAStateWhoseImageIsNullAndStillToggles)
{
    struct NullImageCase
    {
        const char* name;
        const char* unreadableFile;
        int child, parameter;
        float value;
    };

    const NullImageCase cases[] =
    {
        { "auto gain on, its on image null",   "switch_agc_on.png",  autoGainSwitch, ParduneAudioProcessor::autoGainParam, 1.0f },
        { "auto gain off, its off image null", "switch_agc_off.png", autoGainSwitch, ParduneAudioProcessor::autoGainParam, 0.0f },
        { "cut on, its on image null",         "switch_cut_on.png",  cutSwitch,      ParduneAudioProcessor::cutParam,      1.0f },
        { "cut off, its off image null",       "switch_cut_off.png", cutSwitch,      ParduneAudioProcessor::cutParam,      0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        TemporaryHome home;
        home.getSkinsFolder().createDirectory();
        home.getSkinsFolder().getChildFile (c.unreadableFile).replaceWithText ("not a picture");

        ParduneAudioProcessor processor;
        processor.setParameter (c.parameter, c.value);
        Panel panel (processor);
        EditorTestSupport::HeadlessWindow window (*panel.editor);

        auto& button = panel.button (c.child);
        const auto area = button.getBounds();
        ASSERT_EQ (button.getToggleState(), c.value == 1.0f);
        EXPECT_TRUE (showsFaceplateIn (panel, area));

        // A corner, where even the embedded images are transparent, takes the click.
        const auto corner = area.getTopLeft().toFloat() + juce::Point<float> (1.0f, 1.0f);

        clickAt (window, corner);
        EXPECT_EQ (processor.getParameter (c.parameter), 1.0f - c.value);
        EXPECT_FALSE (showsFaceplateIn (panel, area)) << "the other state's image is shown";

        clickAt (window, corner);
        EXPECT_EQ (processor.getParameter (c.parameter), c.value);
        EXPECT_TRUE (showsFaceplateIn (panel, area));
    }
}
