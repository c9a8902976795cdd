#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

//==============================================================================
/**
    The gains of the clipping stage, converted from the parameters' decibel
    values, and the arithmetic that applies them to a run of samples.

    Each gain is kept next to the raw bits of the parameter values it came
    from, and is converted again only when those bits change. Because a
    conversion is a pure function of its inputs' bits, a kept gain is exactly
    the gain a fresh conversion would give: comparing bits (not values) keeps
    NaN, whose comparisons always fail, and -0, which equals +0 but is a
    different input, on the same footing as every other value.
*/
class ClipGains final
{
public:
    //==============================================================================
    ClipGains();

    /** Brings the gains up to date with these parameter values, converting only
        the ones whose inputs changed.
    */
    void update (float preGainDb, float ceilingDb, float postGainDb, float autoGainSwitch) noexcept;

    /** The single-precision conversion with its -100 dB floor. */
    static float decibelsToGain (float decibels) noexcept;

    /** The make-up gain for a Ceiling value in dB: 40 % of the ceiling's reduction,
        worked in double precision from the dB value itself, 1 when Auto Gain is off.
    */
    static float makeUpGainFor (float ceilingDb, float autoGainSwitch) noexcept;

    //==============================================================================
    /** Pre gain, clip, make-up and post gain over one channel's run of samples,
        in place, exactly as the per-pair stage does it for each sample.
    */
    void apply (float* samples, int numSamples) const noexcept;

    /** How far one sample, before any gain, goes beyond the ceiling once the pre
        gain is applied; 0 when it is not clipped.
    */
    float overshootOf (float sample) const noexcept;

    float getPreGainFactor() const noexcept     { return preGainFactor; }
    float getCeilingGain() const noexcept       { return ceilingGain; }
    float getMakeUpGain() const noexcept        { return makeUpGain; }
    float getPostGainFactor() const noexcept    { return postGainFactor; }

private:
    //==============================================================================
    static std::uint32_t bitsOf (float value) noexcept;

    std::uint32_t preGainBits = 0, ceilingBits = 0, postGainBits = 0, autoGainBits = 0;
    float preGainFactor, ceilingGain, makeUpGain, postGainFactor;

    JUCE_LEAK_DETECTOR (ClipGains)
};
