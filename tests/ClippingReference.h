#pragma once

#include <processor/ParduneAudioProcessor.h>

//==============================================================================
/**
    The clipping stage run pair by pair through the processor's own per-pair
    routine, which converts every gain anew for every pair: the plainest form
    of what the block routine must produce. Tests compare the block routine
    with it bit for bit; the benchmark times it.
*/
struct ClippingReference
{
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

    void setParameters (float cutValue, float preGainDb, float ceilingDb, float postGainDb, float autoGainValue)
    {
        setParameter (ParduneAudioProcessor::cutParam, cutValue);
        setParameter (ParduneAudioProcessor::preGainParam, preGainDb);
        setParameter (ParduneAudioProcessor::ceilingParam, ceilingDb);
        setParameter (ParduneAudioProcessor::postGainParam, postGainDb);
        setParameter (ParduneAudioProcessor::autoGainParam, autoGainValue);
    }

    void setParameter (int index, float value)      { processor.setParameter (index, value); }
    void processPair (float& left, float& right)    { processor.processSamplePair (left, right); }
    float getClipAmount()                           { return processor.getClipAmount(); }

    /** Channels 0 and 1, pair by pair. Like the processor's block routine it
        counts subnormal values as zero, so the two stay comparable for them too.
    */
    void processBlock (float* left, float* right, int numSamples)
    {
        if (processor.getParameter (ParduneAudioProcessor::cutParam) != 0.0f)
            return;

        const juce::ScopedNoDenormals noDenormals;

        for (int i = 0; i < numSamples; ++i)
            processPair (left[i], right[i]);
    }

    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    ParduneAudioProcessor processor;
};
