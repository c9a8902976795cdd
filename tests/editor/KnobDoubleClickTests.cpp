/*
 * Pins down what a double click does to a knob: the value moves at once to defaultValue, held
 * within the range, while listeners hear of it only when the message loop next runs. A table
 * drives the parameterised test, which gives a slider a silent start value, attaches a log, calls
 * the mouse handler and checks the counts before and after running the loop. A second test changes
 * the value between click and delivery, and a last one checks the fields of a freshly built knob.
 */
#include "EditorTestSupport.h"
#include "KnobTestSliders.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;
using namespace KnobTestSliders;

namespace
{
    struct ListenerLog final  : public juce::Slider::Listener
    {
        void sliderValueChanged (juce::Slider* slider) override
        {
            ++changes;
            valueHeard = slider->getValue();
        }

        void sliderDragStarted (juce::Slider*) override   { ++dragStarts; }
        void sliderDragEnded (juce::Slider*) override     { ++dragEnds; }

        int changes = 0, dragStarts = 0, dragEnds = 0;
        double valueHeard = 0.0;
    };

    // Builds the event by hand, so no window or real mouse input is needed. Press and event share
    // one time and position, the click count is 2 and the mouse counts as not dragged.
    juce::MouseEvent doubleClickOn (juce::Component& component)
    {
        const auto centre = component.getLocalBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();

        return { juce::Desktop::getInstance().getMainMouseSource(), centre, juce::ModifierKeys(),
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &component, &component, now, centre, now, 2, false };
    }

    struct DoubleClickCase
    {
        const char* name;
        Control control;
        float defaultValue;     // the editor's own, or one put outside the range
        double startValue;
        bool enabled;
        double expectedValue;
        // True where the default, once held within the range, differs from startValue: 30 on a
        // range ending at 24 gives 24, a change from 0.
        bool notifies;
    };

    const DoubleClickCase doubleClickCases[] =
    {
        // name                                        control             default  start   enabled expected notifies
        { "pre gain already at its default",          Control::preGain,    0.0f,    0.0,   true,     0.0,   false },
        { "ceiling already at its default",           Control::ceiling,    0.0f,    0.0,   true,     0.0,   false },
        { "post gain already at its default",         Control::postGain,  -0.01f,  -0.01,  true,    -0.01,  false },
        { "post gain returns to its default",         Control::postGain,  -0.01f,   6.5,   true,    -0.01,  true },
        { "ceiling returns to the top of its range",  Control::ceiling,  0.0f,  -12.0,   true,     0.0,   true },
        { "default above the range",                  Control::preGain,   30.0f,    0.0,   true,    24.0,   true },
        { "default below the range",                  Control::preGain,  -30.0f,    0.0,   true,   -24.0,   true },
        { "a disabled knob resets too",               Control::postGain,  -0.01f,   6.5,   false,   -0.01,  true },
    };
}

//==============================================================================
class KnobDoubleClick : public ::testing::TestWithParam<DoubleClickCase> {};

TEST_P (KnobDoubleClick, SetsTheDefaultAndTellsListenersLater)
{
    const auto& c = GetParam();

    LookedSlider s;
    setUp (s, c.control);
    s.slider.defaultValue = c.defaultValue;
    s.slider.setValue (c.startValue, juce::dontSendNotification);
    s.slider.setEnabled (c.enabled);

    // The slider's own double-click return would land somewhere else entirely.
    s.slider.setDoubleClickReturnValue (true, -7.0);

    ListenerLog log;
    s.slider.addListener (&log);
    // Runs whatever the setup left pending before the click; a change heard here would already
    // break the zero count below.
    runMessageLoop (10);

    s.slider.mouseDoubleClick (doubleClickOn (s.slider));

    // The listener hears values as 32-bit floats, as the processor takes them.
    EXPECT_EQ ((float) s.slider.getValue(), (float) c.expectedValue);
    EXPECT_EQ (log.changes, 0) << "notified before the message loop ran";

    runMessageLoop (50);

    EXPECT_EQ (log.changes, c.notifies ? 1 : 0);

    if (c.notifies)
    {
        // -0.01f widened to double is not the double -0.01, so both sides are narrowed before
        // comparing.
        EXPECT_EQ ((float) log.valueHeard, (float) c.expectedValue);
    }

    EXPECT_EQ (log.dragStarts, 0);
    EXPECT_EQ (log.dragEnds, 0);

    // log was declared after s and is destroyed first, so it is taken off the slider before that.
    s.slider.removeListener (&log);
}

INSTANTIATE_TEST_SUITE_P (Cases, KnobDoubleClick, ::testing::ValuesIn (doubleClickCases),
                          [] (const auto& testInfo)
                          {
                              // GoogleTest accepts only letters, digits and underscores in these
                              // names, so a case name may hold no punctuation, and no two may
                              // match.
                              return juce::String (testInfo.param.name).replaceCharacter (' ', '_').toStdString();
                          });

TEST (KnobDoubleClickNotification, DeliversTheValueTheKnobHoldsWhenItArrives)
{
    // Something may set the knob between the click and the delivery; the
    // listener then reads what the knob shows, not what the click set.
    LookedSlider s;
    setUp (s, Control::postGain);
    s.slider.setValue (6.5, juce::dontSendNotification);

    ListenerLog log;
    s.slider.addListener (&log);

    s.slider.mouseDoubleClick (doubleClickOn (s.slider));
    // Silent, so the single change counted below is the click's own delivery, and it carries 3.0
    // rather than -0.01.
    s.slider.setValue (3.0, juce::dontSendNotification);
    runMessageLoop (50);

    EXPECT_EQ (log.changes, 1);
    EXPECT_EQ (log.valueHeard, 3.0);

    s.slider.removeListener (&log);
}

TEST (KnobConstruction, StartsWithOneFrameArcsOnNoStripAndDefaultZero)
{
    orvSlider knob;

    EXPECT_EQ (knob.defaultValue, 0.0f);
    EXPECT_EQ (knob.numFrames, 1);
    EXPECT_TRUE (knob.showArc);
    EXPECT_TRUE (knob.filmstrip.isNull());
}
