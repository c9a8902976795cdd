#include "EditorPanel.h"
#include "EditorTestSupport.h"

#include "processor/ParduneStateBlock.h"

#include <cmath>
#include <limits>

using namespace EditorPanel;

namespace
{
    enum class NaNArrives
    {
        inARestoredState,   // before the editor opens
        fromTheHost         // while it is open
    };

    struct NaNCase
    {
        const char* name;
        int child, parameter;
        const char* stateTag;
        NaNArrives arrives;
        double laterHostValue;     // one the knob can show: Ceiling's range ends at 0
    };

    const NaNCase nanCases[] =
    {
        // name                          child         parameter                             tag         arrives                         later
        { "pre gain restored as nan",   preGainKnob,  ParduneAudioProcessor::preGainParam,  "PreGain",  NaNArrives::inARestoredState,  12.0 },
        { "ceiling restored as nan",    ceilingKnob,  ParduneAudioProcessor::ceilingParam,  "Ceiling",  NaNArrives::inARestoredState, -12.0 },
        { "post gain restored as nan",  postGainKnob, ParduneAudioProcessor::postGainParam, "PostGain", NaNArrives::inARestoredState,  12.0 },
        { "pre gain written as NaN",    preGainKnob,  ParduneAudioProcessor::preGainParam,  "PreGain",  NaNArrives::fromTheHost,       12.0 },
        { "ceiling written as NaN",     ceilingKnob,  ParduneAudioProcessor::ceilingParam,  "Ceiling",  NaNArrives::fromTheHost,      -12.0 },
        { "post gain written as NaN",   postGainKnob, ParduneAudioProcessor::postGainParam, "PostGain", NaNArrives::fromTheHost,       12.0 },
    };

    // All three knobs' ranges start here.
    constexpr double knobMinimum = -24.0;

    /** Restores a state block whose only element gives this tag the text "nan". */
    void restoreNaN (ParduneAudioProcessor& processor, const char* tag)
    {
        juce::XmlElement root ("Root");
        root.createNewChildElement (tag)->addTextElement ("nan");

        juce::MemoryBlock block;
        ParduneStateBlock::write (root, block);
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    /** Runs real refresh ticks until the knob shows the value, or a generous time has passed. */
    bool waitUntilShown (orvSlider& knob, double value)
    {
        for (int i = 0; i < 500 && std::abs (knob.getValue() - value) > 1e-9; ++i)
            EditorTestSupport::runMessageLoopThatMustReturn (10);

        return std::abs (knob.getValue() - value) <= 1e-9;
    }
}

//==============================================================================
// A slider handed NaN keeps posting itself updates and the host's message thread
// never gets control back; a NaN gain shows as the knob's minimum instead, and the
// knob follows the processor again once the host writes a number.
TEST (EditorNotANumber, ANaNGainShowsAsTheKnobsMinimumAndTheKnobFollowsLaterWrites)
{
    for (const auto& c : nanCases)
    {
        SCOPED_TRACE (c.name);

        ParduneAudioProcessor processor;
        HostListener host (processor);
        std::unique_ptr<Panel> panel;

        if (c.arrives == NaNArrives::inARestoredState)
        {
            restoreNaN (processor, c.stateTag);
            ASSERT_TRUE (std::isnan (processor.getParameter (c.parameter)));
            panel = std::make_unique<Panel> (processor);
        }
        else
        {
            panel = std::make_unique<Panel> (processor);
            processor.setParameter (c.parameter, -6.0f);
            ASSERT_TRUE (waitUntilShown (panel->slider (c.child), -6.0));
            processor.setParameter (c.parameter, std::numeric_limits<float>::quiet_NaN());
        }

        auto& knob = panel->slider (c.child);

        // Real ticks, and whatever the knob may have posted to itself.
        EditorTestSupport::runMessageLoopThatMustReturn (100);

        EXPECT_EQ (knob.getValue(), knobMinimum);
        EXPECT_TRUE (std::isnan (processor.getParameter (c.parameter))) << "the editor wrote the NaN over";
        EXPECT_EQ (host.reports, 0);

        processor.setParameter (c.parameter, (float) c.laterHostValue);
        EXPECT_TRUE (waitUntilShown (knob, c.laterHostValue)) << "the knob shows " << knob.getValue();
        EXPECT_EQ (processor.getParameter (c.parameter), (float) c.laterHostValue);
    }
}
