/*
 * Opens the plug-in's editor on a fresh processor and checks both directions of the traffic
 * between them. Parameters are set first, then the panel is made, and each test compares what the
 * controls show, what the processor holds and, in several tests, how many reports a host listener
 * counted. Refreshes are driven by hand through the panel's tick, while running the message loop
 * delivers queued clicks and late notifications. The order of these steps matters, since several
 * tests look at the state between a change and its delivery. Case tables hold the inputs with the
 * expected results, and SCOPED_TRACE names the row that failed.
 */
#include "EditorPanel.h"
#include "EditorTestSupport.h"

#include <cmath>
#include <limits>

using namespace EditorPanel;

namespace
{
    // Processor values are set before the editor is made, then compared with
    // what the panel shows and what the processor holds afterwards.
    struct ConstructionCase
    {
        const char* name;
        // Raw values as a host could store them, so a row may lie outside a knob's range or
        // between its steps.
        float cut, preGain, ceiling, postGain, autoGain;
        double shownPreGain, shownCeiling, shownPostGain;
        bool shownAutoGain, shownCut;
    };

    // NaN compares unequal to every number, 1 included, so the row that uses it expects the switch
    // to show off.
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    // The knobs clamp and snap what they show: a pre gain of 30 shows as 24, a ceiling of -40 as
    // -24 and one of 3 as 0, while 0.123456 shows as 0.12. The auto gain switch shows on in the
    // rows that hold exactly 1; 0.5, NaN and 2 all show off.
    const ConstructionCase constructionCases[] =
    {
        // name                      cut   pre        ceil  post    auto    shown: pre   ceil  post   auto   cut
        { "defaults",                0.0f, 0.0f,      0.0f, -0.01f, 1.0f,          0.0,  0.0,  -0.01, true,  false },
        { "ceiling above its range", 0.0f, 0.0f,      3.0f, -0.01f, 1.0f,          0.0,  0.0,  -0.01, true,  false },
        { "gains outside the range", 0.0f, 30.0f,   -40.0f, -30.0f, 1.0f,          24.0, -24.0, -24.0, true, false },
        { "a value between steps",   0.0f, 0.123456f, 0.0f, -0.01f, 1.0f,          0.12, 0.0,  -0.01, true,  false },
        { "auto gain at 0.5",        0.0f, 0.0f,      0.0f, -0.01f, 0.5f,          0.0,  0.0,  -0.01, false, false },
        { "auto gain NaN",           0.0f, 0.0f,      0.0f, -0.01f, nan,           0.0,  0.0,  -0.01, false, false },
        { "auto gain at 2",          0.0f, 0.0f,      0.0f, -0.01f, 2.0f,          0.0,  0.0,  -0.01, false, false },
        { "cut on",                  1.0f, 0.0f,      0.0f, -0.01f, 0.0f,          0.0,  0.0,  -0.01, false, true },
    };

    void setParameters (ParduneAudioProcessor& p, const ConstructionCase& c)
    {
        p.setParameter (ParduneAudioProcessor::cutParam, c.cut);
        p.setParameter (ParduneAudioProcessor::preGainParam, c.preGain);
        p.setParameter (ParduneAudioProcessor::ceilingParam, c.ceiling);
        p.setParameter (ParduneAudioProcessor::postGainParam, c.postGain);
        p.setParameter (ParduneAudioProcessor::autoGainParam, c.autoGain);
    }

    // Called before a tick, after one and after the message loop has run, so one set of
    // expectations has to hold at all three moments.
    void expectShown (Panel& panel, const ConstructionCase& c)
    {
        EXPECT_NEAR (panel.slider (preGainKnob).getValue(), c.shownPreGain, 1e-9);
        EXPECT_NEAR (panel.slider (ceilingKnob).getValue(), c.shownCeiling, 1e-9);
        EXPECT_NEAR (panel.slider (postGainKnob).getValue(), c.shownPostGain, 1e-9);
        EXPECT_EQ (panel.button (autoGainSwitch).getToggleState(), c.shownAutoGain);
        EXPECT_EQ (panel.button (cutSwitch).getToggleState(), c.shownCut);
        // No samples have been processed in these cases, so the light has to be at rest.
        EXPECT_EQ (panel.slider (clipLight).getValue(), 0.0);
    }
}

//==============================================================================
TEST (EditorWindow, ShowsTheProcessorsValuesAndWritesNothingBack)
{
    for (const auto& c : constructionCases)
    {
        SCOPED_TRACE (c.name);

        ParduneAudioProcessor processor;
        setParameters (processor, c);
        // Cleared after the parameters are set, so the true flag checked below must come from
        // opening the panel and not from the setup.
        processor.needsRefresh = false;

        // Taken before the panel exists, so that a write made while the editor is being
        // constructed would show up as a difference too.
        const ParameterValues before (processor);
        HostListener host (processor);

        Panel panel (processor);

        EXPECT_TRUE (processor.needsRefresh.load());
        expectShown (panel, c);

        panel.tick();

        // The tick has used up the refresh request; the controls must look the same after it as
        // they did straight after construction.
        EXPECT_FALSE (processor.needsRefresh.load());
        expectShown (panel, c);

        // Real ticks too, and whatever else the message loop holds for the editor.
        EditorTestSupport::runMessageLoop (30);

        expectShown (panel, c);
        // This compares the stored values, not the shown ones: a pre gain of 30 must still be 30
        // although its knob shows 24.
        EXPECT_EQ (ParameterValues (processor), before);
        EXPECT_EQ (host.reports, 0);
    }
}

TEST (EditorWindow, ChildrenSitAtTheirBoundsFromBackToFront)
{
    struct Expected
    {
        const char* name;
        juce::Rectangle<int> bounds;
    };

    // Rows are in child order, because both the loop and the cutSwitch lookup below index this
    // table with the child numbers. A new child needs its row at the same position.
    const Expected layout[] =
    {
        { "pre gain knob",     { 40, 50, 89, 116 } },
        { "ceiling knob",      { 20, 172, 89, 116 } },
        { "post gain knob",    { 40, 294, 89, 116 } },
        { "clipping light",    { 116, 210, 25, 25 } },
        { "light's label",     { 114, 208, 29, 29 } },
        { "auto gain switch",  { 7, 426, 41, 41 } },
        { "cut switch",        { 102, 426, 41, 41 } },
        { "product link",      { 22, 27, 23, 26 } },
    };

    ParduneAudioProcessor processor;
    Panel panel (processor);

    EXPECT_EQ (panel.editor->getWidth(), 150);
    EXPECT_EQ (panel.editor->getHeight(), 525);

    // Nothing but these eight lies over the faceplate: no splash screen, no tooltip window.
    ASSERT_EQ (panel.editor->getNumChildComponents(), (int) numChildren);

    for (int i = 0; i < numChildren; ++i)
    {
        SCOPED_TRACE (layout[i].name);
        EXPECT_EQ (panel.child (i).getBounds(), layout[i].bounds);
        EXPECT_TRUE (panel.child (i).isVisible());
    }

    EXPECT_NE (dynamic_cast<orvSlider*> (&panel.child (clipLight)), nullptr);
    EXPECT_NE (dynamic_cast<juce::Label*> (&panel.child (clipLightLabel)), nullptr);
    EXPECT_NE (dynamic_cast<juce::HyperlinkButton*> (&panel.child (productLink)), nullptr);

    // getComponentAt finds nothing in an invisible component, so the editor must be made visible
    // before the mouse checks.
    panel.editor->setVisible (true);

    // The label over the light takes the mouse there, so the light can't be dragged or reset.
    EXPECT_EQ (panel.editor->getComponentAt (128, 222), &panel.child (clipLightLabel));
    // The label reaches 2 pixels past the light on each side: 116 - 2 = 114 and 25 + 4 = 29. This
    // point lies in that margin, whereas (128, 222) is the middle of the light.
    EXPECT_EQ (panel.editor->getComponentAt (115, 209), &panel.child (clipLightLabel));

    // A size forced on the editor leaves the layout alone.
    panel.editor->setSize (300, 600);
    EXPECT_EQ (panel.child (cutSwitch).getBounds(), layout[cutSwitch].bounds);
}

//==============================================================================
TEST (EditorWindow, SwitchClicksWriteExactlyOneAndZero)
{
    struct SwitchCase
    {
        const char* name;
        int child, parameter;
        float start, afterFirstClick, afterSecondClick;
    };

    // A start of 0.5 shows as off, so its first click turns the switch on and writes 1, and the
    // second writes 0.
    const SwitchCase cases[] =
    {
        { "auto gain from on",  autoGainSwitch, ParduneAudioProcessor::autoGainParam, 1.0f, 0.0f, 1.0f },
        { "auto gain from 0.5", autoGainSwitch, ParduneAudioProcessor::autoGainParam, 0.5f, 1.0f, 0.0f },
        { "cut from off",       cutSwitch,      ParduneAudioProcessor::cutParam,      0.0f, 1.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        ParduneAudioProcessor processor;
        processor.setParameter (c.parameter, c.start);
        HostListener host (processor);
        Panel panel (processor);

        auto& button = panel.button (c.child);

        // triggerClick only posts a message; nothing changes until the message loop runs.
        button.triggerClick();
        EditorTestSupport::runMessageLoop (30);
        // An exact comparison, as the switch must write 0 or 1 and nothing near them.
        EXPECT_EQ (processor.getParameter (c.parameter), c.afterFirstClick);
        EXPECT_EQ (button.getToggleState(), c.afterFirstClick == 1.0f);

        button.triggerClick();
        EditorTestSupport::runMessageLoop (30);
        EXPECT_EQ (processor.getParameter (c.parameter), c.afterSecondClick);
        EXPECT_EQ (button.getToggleState(), c.afterSecondClick == 1.0f);

        EXPECT_EQ (host.reports, 0);
    }
}

TEST (EditorWindow, TheLinkPointsAtTheProductPageAndWritesNothing)
{
    ParduneAudioProcessor processor;
    // A value between the knob's steps: if the shown 0.12 were written back, the comparison at the
    // end would notice.
    processor.setParameter (ParduneAudioProcessor::preGainParam, 0.123456f);
    Panel panel (processor);

    auto& link = panel.link();
    EXPECT_EQ (link.getURL().toString (false), PARDUNE_PRODUCT_PAGE_URL);
    EXPECT_EQ (link.getTooltip(), PARDUNE_PRODUCT_PAGE_URL);
    EXPECT_TRUE (link.getButtonText().isEmpty());

    const ParameterValues before (processor);

    // With no address the link opens no browser, but its listeners still hear the click.
    link.setURL ({});
    link.triggerClick();
    EditorTestSupport::runMessageLoop (30);

    EXPECT_EQ (ParameterValues (processor), before);
}

// The knob rounds what it shows, but the processor must keep the host's exact value. Running the
// message loop gives a late notification from the knob the chance to arrive before that is
// checked.
TEST (EditorWindow, AHostWriteShowsSnappedAndIsNotWrittenBack)
{
    ParduneAudioProcessor processor;
    HostListener host (processor);
    Panel panel (processor);

    processor.setParameter (ParduneAudioProcessor::preGainParam, 0.123456f);
    panel.tick();

    EXPECT_NEAR (panel.slider (preGainKnob).getValue(), 0.12, 1e-9);

    EditorTestSupport::runMessageLoop (30);

    EXPECT_EQ (processor.getParameter (ParduneAudioProcessor::preGainParam), 0.123456f);
    EXPECT_EQ (host.reports, 0);
}

TEST (EditorWindow, TheLightShowsTheClipAmountRoundedToHundredths)
{
    struct LightCase
    {
        const char* name;
        float overshoot;
        int frame;
    };

    // The strip's 241 frames are numbered 0 to 240, so an amount v belongs at v * 240. An
    // overshoot of 0.012 rounds to 0.01, which gives 2.4 and frame 2; 0.25 gives 60, and 1.7 stops
    // at the last frame.
    const LightCase cases[] =
    {
        { "below half a hundredth", 0.004f, 0 },
        { "just over a hundredth",  0.012f, 2 },
        { "a quarter",              0.25f,  60 },
        { "a half",                 0.5f,   120 },
        { "past the top",           1.7f,   240 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        ParduneAudioProcessor processor;
        Panel panel (processor);

        auto& light = panel.slider (clipLight);
        // The frames have the light's own size of 25 by 25, so each is drawn unscaled and the red
        // of a painted pixel is the frame number.
        light.filmstrip = EditorTestSupport::makeNumberedFilmstrip (25, 25, 241);

        // A ceiling of 0 dB clips at 1, so a sample of 1 + x overshoots by x.
        auto left = 1.0f + c.overshoot, right = 0.0f;
        processor.processSamplePair (left, right);
        panel.tick();

        const auto pixel = EditorTestSupport::readFramePixel (EditorTestSupport::paintToImage (light), 12, 12);
        // Reading the frame below needs a value, and there is none if the pixel is not opaque.
        ASSERT_TRUE (pixel.has_value());
        EXPECT_EQ (pixel->frame, c.frame);
    }
}

//==============================================================================
// A double click on a knob resets it at once and tells the editor on a later turn
// of the message loop; a refresh tick that runs in between must not undo it.
TEST (EditorWindow, ADoubleClickResetSurvivesATickBeforeItsNotification)
{
    struct ResetCase
    {
        const char* name;
        int child, parameter;
        float start, reset;
    };

    const ResetCase cases[] =
    {
        { "pre gain",  preGainKnob,  ParduneAudioProcessor::preGainParam,  7.5f,  0.0f },
        { "ceiling",   ceilingKnob,  ParduneAudioProcessor::ceilingParam, -6.0f,  0.0f },
        { "post gain", postGainKnob, ParduneAudioProcessor::postGainParam, 5.0f, -0.01f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        ParduneAudioProcessor processor;
        processor.setParameter (c.parameter, c.start);
        Panel panel (processor);
        auto& knob = panel.slider (c.child);

        const auto centre = knob.getLocalBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        // The event goes straight to the knob's handler, so no window or real pointer is needed.
        // It is a second click at the knob's centre, without a drag.
        knob.mouseDoubleClick ({ juce::Desktop::getInstance().getMainMouseSource(), centre, juce::ModifierKeys(),
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &knob, &knob, now, centre, now, 2, false });

        // The processor still holds the starting value here, such as 7.5 for pre gain, so a tick
        // that simply copied it would undo the reset. Running the message loop first would hide
        // that.
        panel.tick();
        // The expected value is a float widened to double: -0.01f lies about 2e-10 from the double
        // -0.01, hence the tolerance.
        EXPECT_NEAR (knob.getValue(), (double) c.reset, 1e-6) << "the tick put the old value back";

        EditorTestSupport::runMessageLoop (30);
        EXPECT_EQ (processor.getParameter (c.parameter), c.reset);
        EXPECT_NEAR (knob.getValue(), (double) c.reset, 1e-6);

        // Once the reset has arrived the knob follows the processor again.
        processor.setParameter (c.parameter, -3.0f);
        panel.tick();
        EXPECT_NEAR (knob.getValue(), -3.0, 1e-9);
    }
}

TEST (EditorWindow, KnobEditsReachTheProcessorAndStayPut)
{
    ParduneAudioProcessor processor;
    HostListener host (processor);
    Panel panel (processor);
    auto& ceiling = panel.slider (ceilingKnob);

    // What a drag or the text box does: a synchronous notification.
    ceiling.setValue (-3.27, juce::sendNotificationSync);
    EXPECT_EQ (processor.getParameter (ParduneAudioProcessor::ceilingParam), (float) -3.27);

    panel.tick();
    // The float that the processor stores lies about 2e-8 from -3.27, more than this tolerance
    // allows. The check therefore passes only if the tick leaves the knob alone or the value is
    // snapped to its step again.
    EXPECT_NEAR (ceiling.getValue(), -3.27, 1e-9);
    EXPECT_EQ (host.reports, 0);
}

//==============================================================================
// Leaks show up in JUCE's leak detector (debug builds) and in LeakSanitizer
// (a -DPARDUNE_SANITIZE=address build) when the executable ends.
TEST (EditorWindow, OpeningAndClosingManyTimesLeavesNothingBehind)
{
    ParduneAudioProcessor processor;
    const auto desktopComponents = juce::Desktop::getInstance().getNumComponents();

    for (int i = 0; i < 40; ++i)
    {
        {
            // The caller owns the editor that is returned. It is deleted at the end of this inner
            // scope, after the processor has been told, and so before the active editor is
            // checked.
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
            ASSERT_NE (dynamic_cast<ParduneAudioProcessorEditor*> (editor.get()), nullptr);

            EditorTestSupport::runMessageLoop (2);

            // As a host's wrapper does before it deletes the window.
            processor.editorBeingDeleted (editor.get());
        }

        // createEditorIfNeeded hands back an editor that is still active, so a stale one would be
        // used again in the next round; the assertion stops the test before that.
        ASSERT_EQ (processor.getActiveEditor(), nullptr);
    }

    EXPECT_TRUE (processor.hasEditor());
    // Anything an editor had put on the desktop and left there would raise the count taken before
    // the first one opened.
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopComponents);
}
