#include "ClipGains.h"

#include <cmath>
#include <cstring>

namespace
{
    // Written so the compiler turns each step into one vector instruction with
    // the same IEEE result as the scalar form: (ceiling < x ? ceiling : x) is
    // minps and (-ceiling > x ? -ceiling : x) is maxps, both of which hand back
    // x when it is NaN, just as the two failed comparisons of the scalar form do.
    // The two products stay separate, so each is rounded as in the scalar form.
    forcedinline void clipRun (float* samples, int numSamples,
                               float preGainFactor, float ceilingGain,
                               float makeUpGain, float postGainFactor) noexcept
    {
        const auto floorGain = -ceilingGain;

        for (int i = 0; i < numSamples; ++i)
        {
            auto x = samples[i] * preGainFactor;
            x = x > ceilingGain ? ceilingGain : x;
            x = x < floorGain ? floorGain : x;
            samples[i] = (x * makeUpGain) * postGainFactor;
        }
    }

   #if (JUCE_GCC || JUCE_CLANG) && (JUCE_INTEL && JUCE_64BIT)
    // The same arithmetic on wider registers: multiplications, minimum and
    // maximum round identically at every width, and there is no addition that
    // could be fused, so this gives the same bits as the baseline build.
    __attribute__ ((target ("avx2"))) void clipRunAvx2 (float* samples, int numSamples,
                                                         float preGainFactor, float ceilingGain,
                                                         float makeUpGain, float postGainFactor) noexcept
    {
        clipRun (samples, numSamples, preGainFactor, ceilingGain, makeUpGain, postGainFactor);
    }

    bool cpuHasAvx2() noexcept
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx2");
    }

    const bool useAvx2 = cpuHasAvx2();
   #endif
}

//==============================================================================
// All parameter bits start at zero, so the gains start as the conversions of 0.
ClipGains::ClipGains()
    : preGainFactor (decibelsToGain (0.0f)),
      ceilingGain (decibelsToGain (0.0f)),
      makeUpGain (makeUpGainFor (0.0f, 0.0f)),
      postGainFactor (decibelsToGain (0.0f))
{
}

std::uint32_t ClipGains::bitsOf (float value) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

float ClipGains::decibelsToGain (float decibels) noexcept
{
    return juce::Decibels::decibelsToGain (decibels);
}

float ClipGains::makeUpGainFor (float ceilingDb, float autoGainSwitch) noexcept
{
    if (autoGainSwitch == 0.0f)
        return 1.0f;

    return (float) juce::Decibels::decibelsToGain ((double) ceilingDb * -0.4);
}

void ClipGains::update (float preGainDb, float ceilingDb, float postGainDb, float autoGainSwitch) noexcept
{
    const auto newPreGainBits = bitsOf (preGainDb);
    const auto newCeilingBits = bitsOf (ceilingDb);
    const auto newPostGainBits = bitsOf (postGainDb);
    const auto newAutoGainBits = bitsOf (autoGainSwitch);

    if (newPreGainBits != preGainBits)
        preGainFactor = decibelsToGain (preGainDb);

    if (newCeilingBits != ceilingBits)
        ceilingGain = decibelsToGain (ceilingDb);

    if (newPostGainBits != postGainBits)
        postGainFactor = decibelsToGain (postGainDb);

    if (newCeilingBits != ceilingBits || newAutoGainBits != autoGainBits)
        makeUpGain = makeUpGainFor (ceilingDb, autoGainSwitch);

    preGainBits = newPreGainBits;
    ceilingBits = newCeilingBits;
    postGainBits = newPostGainBits;
    autoGainBits = newAutoGainBits;
}

//==============================================================================
void ClipGains::apply (float* samples, int numSamples) const noexcept
{
   #if (JUCE_GCC || JUCE_CLANG) && (JUCE_INTEL && JUCE_64BIT)
    if (useAvx2)
    {
        clipRunAvx2 (samples, numSamples, preGainFactor, ceilingGain, makeUpGain, postGainFactor);
        return;
    }
   #endif

    clipRun (samples, numSamples, preGainFactor, ceilingGain, makeUpGain, postGainFactor);
}

float ClipGains::overshootOf (float sample) const noexcept
{
    const auto x = sample * preGainFactor;

    if (x > ceilingGain)
        return x - ceilingGain;

    if (x < -ceilingGain)
        return -(x + ceilingGain);

    return 0.0f;
}
