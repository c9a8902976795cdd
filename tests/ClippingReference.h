#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

//==============================================================================
/**
    The clipping stage written out pair by pair, every gain converted anew for
    every pair, as the plainest statement of what the processor must produce.
    Tests compare the processor with it bit for bit; the benchmark times it.

    The parameters sit in relaxed atomics of their own, as in the processor, so
    they are loaded for each pair and nothing can be folded at compile time.
*/
struct ClippingReference
{
    std::atomic<float> cut { 0.0f };
    std::atomic<float> preGain { 0.0f };
    std::atomic<float> ceiling { 0.0f };
    std::atomic<float> postGain { -0.01f };
    std::atomic<float> autoGain { 1.0f };

    float clipAmount = 0.0f;

    void setParameters (float cutValue, float preGainDb, float ceilingDb, float postGainDb, float autoGainValue)
    {
        cut = cutValue;
        preGain = preGainDb;
        ceiling = ceilingDb;
        postGain = postGainDb;
        autoGain = autoGainValue;
    }

    void processPair (float& left, float& right)
    {
        constexpr auto relaxed = std::memory_order_relaxed;

        const auto preGainFactor = juce::Decibels::decibelsToGain (preGain.load (relaxed));
        const auto ceilingGain = juce::Decibels::decibelsToGain (ceiling.load (relaxed));
        const auto postGainFactor = juce::Decibels::decibelsToGain (postGain.load (relaxed));

        left *= preGainFactor;
        right *= preGainFactor;

        auto clip = [ceilingGain] (float& sample)
        {
            if (sample > ceilingGain)
            {
                const auto overshoot = sample - ceilingGain;
                sample = ceilingGain;
                return overshoot;
            }

            if (sample < -ceilingGain)
            {
                const auto overshoot = -(sample + ceilingGain);
                sample = -ceilingGain;
                return overshoot;
            }

            return 0.0f;
        };

        const auto leftOvershoot = clip (left);
        const auto rightOvershoot = clip (right);

        clipAmount = rightOvershoot > leftOvershoot ? rightOvershoot : leftOvershoot;

        auto makeUpGain = 1.0f;

        if (autoGain.load (relaxed) != 0.0f)
            makeUpGain = (float) juce::Decibels::decibelsToGain ((double) ceiling.load (relaxed) * -0.4);

        left = (left * makeUpGain) * postGainFactor;
        right = (right * makeUpGain) * postGainFactor;
    }

    /** Channels 0 and 1, pair by pair. Like the processor's block routine it
        counts subnormal values as zero, so the two stay comparable for them too.
    */
    void processBlock (float* left, float* right, int numSamples)
    {
        if (cut.load (std::memory_order_relaxed) != 0.0f)
            return;

        const juce::ScopedNoDenormals noDenormals;

        for (int i = 0; i < numSamples; ++i)
            processPair (left[i], right[i]);
    }
};
