/*
 * Tests a stereo clipping stage that applies a pre gain, limits each sample to a ceiling, then
 * applies post and make-up gain, and also reports how far the last pair overshot. Fixed examples
 * pin down the levels and the gain floors, and further tests cover when a block is left alone and
 * when a refresh is asked for. Random blocks, salted with NaN, infinities and subnormals, go
 * through both the processor and a reference, and the results must agree bit for bit. Each
 * comparison needs the same settings applied to both sides first. Reading the clip amount raises
 * the refresh flag, so tests check or reset that flag before reading. A last test runs blocks
 * while two other threads write parameters and poll the clip amount.
 */
#include <processor/ParduneAudioProcessor.h>
#include <tests/ClippingReference.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <vector>

// The parameters are set and read by index through setParameter and getParameter, which JUCE marks
// as deprecated, so the warning is silenced down to the matching macro at the end.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
    using P = ParduneAudioProcessor;

    const auto notANumber = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    // The smallest subnormal float: above zero, yet lost as soon as the CPU flushes subnormals.
    const auto tiny = std::numeric_limits<float>::denorm_min();

    // The fields stand in the order of the processor's parameter indices, and one test indexes an
    // array built in this order, so a reordering here must be matched there. The three gain fields
    // and the ceiling are in decibels; cut and auto gain act as switches.
    struct Settings
    {
        float cut, preGain, ceiling, postGain, autoGain;
    };

    // The post gain of -0.01 dB is a factor of 10^(-0.01 / 20) = 0.998849, which is why a
    // full-scale clipped sample is expected as 0.998849 in several tests.
    const Settings defaults { 0.0f, 0.0f, 0.0f, -0.01f, 1.0f };

    void apply (P& processor, const Settings& s)
    {
        processor.setParameter (P::cutParam, s.cut);
        processor.setParameter (P::preGainParam, s.preGain);
        processor.setParameter (P::ceilingParam, s.ceiling);
        processor.setParameter (P::postGainParam, s.postGain);
        processor.setParameter (P::autoGainParam, s.autoGain);
    }

    void apply (ClippingReference& reference, const Settings& s)
    {
        reference.setParameters (s.cut, s.preGain, s.ceiling, s.postGain, s.autoGain);
    }

    // Compares what == on floats cannot: two NaNs with the same bits count as equal, and 0.0
    // differs from -0.0. Copying the bytes avoids the undefined behaviour of reading a float
    // through an integer pointer.
    std::uint32_t bitsOf (float value)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &value, sizeof (bits));
        return bits;
    }

    // Sends one pair through processBlock and writes the result back into the arguments, so
    // callers who need the input again must keep a copy. Both channels are set because a new
    // AudioBuffer does not zero its samples.
    void processPairAsBlock (P& processor, float& left, float& right)
    {
        juce::AudioBuffer<float> buffer (2, 1);
        buffer.setSample (0, 0, left);
        buffer.setSample (1, 0, right);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        left = buffer.getSample (0, 0);
        right = buffer.getSample (1, 0);
    }

    // Matches values given to six significant digits.
    ::testing::AssertionResult nearSixDigits (float actual, float expected)
    {
        // Rounding to six significant digits moves a value by at most 5e-6 of its size, so 6e-6
        // leaves a little room for float error. An expected zero demands an exact zero of either
        // sign, and a NaN fails because the comparison is false.
        if (std::abs (actual - expected) <= 6.0e-6f * std::abs (expected))
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << actual << " is not " << expected;
    }
}

//==============================================================================
TEST (ClippingStage, ExamplesAndFloors)
{
    // The clip amount is the larger overshoot of the two sides, measured after the pre gain and
    // before the make-up. With pre +6 and ceiling -6, -0.4 becomes -0.798105, the ceiling is
    // 0.501187, and the overshoot is 0.296918. The make-up of 2.4 dB then turns the clipped
    // -0.501187 into -0.660693.
    struct Case
    {
        const char* name;
        Settings settings;
        float inLeft, inRight, outLeft, outRight, clipAmount;
    };

    // Auto gain makes up for the ceiling with -0.4 times its decibels: a ceiling of -10 gives +4
    // dB, which a post gain of -4 cancels, so 0.25 comes out unchanged. A gain of -100 dB or less
    // becomes exactly zero. For the make-up that happens at a ceiling of 250, since -0.4 * 250 =
    // -100, while 249.99 gives -99.996 dB, a factor of about 1.00046e-5.
    const Case cases[] = {
        { "defaults",                    defaults,                              0.5f, -1.5f, 0.499425f, -0.998849f, 0.5f },
        { "pre +6, ceiling -6",          { 0.0f, 6.0f, -6.0f, 0.0f, 1.0f },     0.2f, -0.4f, 0.526054f, -0.660693f, 0.296918f },
        { "ceiling -12, auto off",       { 0.0f, 0.0f, -12.0f, 3.0f, 0.0f },    0.3f, 0.1f, 0.354813f, 0.141254f, 0.0488114f },
        { "ceiling -10, post -4",        { 0.0f, 0.0f, -10.0f, -4.0f, 1.0f },   0.9f, 0.25f, 0.316228f, 0.25f, 0.583772f },
        { "exactly at the ceiling",      { 0.0f, 0.0f, 0.0f, 0.0f, 1.0f },      1.0f, -1.0f, 1.0f, -1.0f, 0.0f },
        { "pre gain at its floor",       { 0.0f, -100.0f, 0.0f, 0.0f, 1.0f },   0.9f, -3.0f, 0.0f, 0.0f, 0.0f },
        { "pre gain above its floor",    { 0.0f, -99.99f, 0.0f, 0.0f, 1.0f },   1.0f, -0.5f, 1.00115e-5f, -5.00576e-6f, 0.0f },
        { "ceiling at its floor",        { 0.0f, 0.0f, -100.0f, 0.0f, 0.0f },   0.3f, -0.7f, 0.0f, 0.0f, 0.7f },
        { "ceiling below its floor",     { 0.0f, 0.0f, -150.0f, 0.0f, 1.0f },   0.3f, 0.2f, 0.0f, 0.0f, 0.3f },
        { "make-up at its floor",        { 0.0f, 0.0f, 250.0f, 0.0f, 1.0f },    0.5f, -1.5f, 0.0f, 0.0f, 0.0f },
        { "make-up above its floor",     { 0.0f, 0.0f, 249.99f, 0.0f, 1.0f },   1.0f, -0.5f, 1.00046e-5f, -5.0023e-6f, 0.0f },
        { "auto gain off, ceiling 250",  { 0.0f, 0.0f, 250.0f, 0.0f, 0.0f },    0.5f, -1.5f, 0.5f, -1.5f, 0.0f },
        { "auto gain off, ceiling -150", { 0.0f, 0.0f, -150.0f, 0.0f, -0.0f },  0.0f, -0.0f, 0.0f, 0.0f, 0.0f },
        { "auto gain NaN counts as on",  { 0.0f, 0.0f, -6.0f, 0.0f, notANumber },      0.25f, 0.0f, 0.329564f, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        for (const auto* route : { "processBlock", "processSamplePair" })
        {
            SCOPED_TRACE (route);
            // A new processor for each route keeps a clip amount left by the first from passing as
            // the second's result.
            P processor;
            apply (processor, c.settings);

            auto left = c.inLeft, right = c.inRight;

            // Character 7 is the first in which the two route names differ: 'B' in processBlock,
            // 'S' in processSamplePair.
            if (route[7] == 'B')
                processPairAsBlock (processor, left, right);
            else
                processor.processSamplePair (left, right);

            EXPECT_TRUE (nearSixDigits (left, c.outLeft));
            EXPECT_TRUE (nearSixDigits (right, c.outRight));
            EXPECT_TRUE (nearSixDigits (processor.getClipAmount(), c.clipAmount));
        }
    }
}

//==============================================================================
TEST (ClippingStage, BlocksThatAreLeftAlone)
{
    struct Case
    {
        const char* name;
        float cut;
        bool mono;
    };

    // Clipping runs only when cut compares equal to zero, so one half, a negative value and NaN
    // all switch it off. The mono case keeps cut at zero and changes the bus layout instead.
    const Case cases[] = {
        { "cut on",            1.0f, false },
        { "cut at one half",   0.5f, false },
        { "cut negative",      -1.0f, false },
        { "cut NaN",           notANumber, false },
        { "cut infinite",      inf, false },
        { "one input channel", 0.0f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        P processor;
        juce::MidiBuffer midi;

        // A first block leaves a clip amount that the later ones must keep.
        juce::AudioBuffer<float> first (2, 1);
        // The ceiling starts at 0 dB, a level of 1.0, so 1.25 overshoots by 0.25.
        first.setSample (0, 0, 1.25f);
        first.setSample (1, 0, 0.0f);
        processor.processBlock (first, midi);
        ASSERT_TRUE (nearSixDigits (processor.getClipAmount(), 0.25f));

        if (c.mono)
        {
            // The blocks below still have two channels, so it is the processor's layout, not the
            // buffer's width, that must stop the clipping.
            ASSERT_TRUE (processor.setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } }));
        }

        processor.setParameter (P::cutParam, c.cut);
        // Both the first block and the read of its clip amount raised the flag, so it must be
        // lowered here for the check at the end to mean anything.
        processor.needsRefresh = false;

        // JUCE drops a buffer's cleared mark as soon as write access is requested, so a mark that
        // survives shows that the processor did not even ask for it.
        juce::AudioBuffer<float> cleared (2, 8);
        cleared.clear();
        processor.processBlock (cleared, midi);
        EXPECT_TRUE (cleared.hasBeenCleared());

        // The levels run from -12 to 9 in steps of 3, so every sample but the zero at index 4
        // would change if it were clipped.
        juce::AudioBuffer<float> loud (2, 8);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 8; ++i)
                loud.setSample (ch, i, 3.0f * (float) (i - 4));

        const juce::AudioBuffer<float> before (loud);
        processor.processBlock (loud, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ (loud.getSample (ch, i), before.getSample (ch, i)) << "channel " << ch << " sample " << i;

        // This check has to come before getClipAmount, which raises the flag itself.
        EXPECT_FALSE (processor.needsRefresh.load());
        EXPECT_TRUE (nearSixDigits (processor.getClipAmount(), 0.25f));
    }
}

// Negative zero compares equal to zero, so cut counts as off: 2.0 is clipped to 1.0 and then
// scaled by the default post gain.
TEST (ClippingStage, CutAtNegativeZeroStillClips)
{
    P processor;
    processor.setParameter (P::cutParam, -0.0f);
    float left = 2.0f, right = 0.0f;
    processPairAsBlock (processor, left, right);
    EXPECT_TRUE (nearSixDigits (left, 0.998849f));
}

// With cut off, the processor takes write access even when there are no samples, which removes the
// cleared mark, but it neither asks for a refresh nor touches the clip amount. The flag is checked
// before the clip amount is read because reading raises it.
TEST (ClippingStage, EmptyBlockIsMarkedNotClearAndChangesNothingElse)
{
    P processor;
    juce::MidiBuffer midi;
    processor.needsRefresh = false;

    juce::AudioBuffer<float> empty (2, 0);
    empty.clear();
    ASSERT_TRUE (empty.hasBeenCleared());

    processor.processBlock (empty, midi);

    EXPECT_FALSE (empty.hasBeenCleared());
    EXPECT_FALSE (processor.needsRefresh.load());
    EXPECT_EQ (processor.getClipAmount(), 0.0f);
}

TEST (ClippingStage, OnlyChannelsZeroAndOneChangeAndMidiIsLeftAlone)
{
    P processor;
    juce::AudioBuffer<float> buffer (4, 3);

    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < 3; ++i)
            buffer.setSample (ch, i, 2.0f);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 1);

    processor.processBlock (buffer, midi);

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE (nearSixDigits (buffer.getSample (0, i), 0.998849f));
        EXPECT_TRUE (nearSixDigits (buffer.getSample (1, i), 0.998849f));
        EXPECT_EQ (buffer.getSample (2, i), 2.0f);
        EXPECT_EQ (buffer.getSample (3, i), 2.0f);
    }

    ASSERT_EQ (midi.getNumEvents(), 1);
    EXPECT_TRUE ((*midi.begin()).getMessage().isNoteOn());
}

// The clip amount is neither a peak nor a sum over the block. In the first block the last pair is
// 0 and -1.5, giving 0.5 despite the 5.0 at sample 10; in the second the last pair is silent, so
// the result is exactly 0.
TEST (ClippingStage, ClipAmountIsThatOfTheLastPair)
{
    P processor;
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 100);
    buffer.clear();
    buffer.setSample (0, 10, 5.0f);     // a big overshoot early in the block
    buffer.setSample (1, 99, -1.5f);    // a smaller one on the last pair's right side

    processor.processBlock (buffer, midi);
    EXPECT_TRUE (nearSixDigits (processor.getClipAmount(), 0.5f));

    buffer.clear();
    buffer.setSample (0, 50, 5.0f);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.getClipAmount(), 0.0f);
}

// The getter has a side effect: it raises needsRefresh even when there is nothing to show.
TEST (ClippingStage, ClipAmountStartsAtZeroAndReadingItAsksForARefresh)
{
    P processor;
    processor.needsRefresh = false;
    EXPECT_EQ (processor.getClipAmount(), 0.0f);
    EXPECT_TRUE (processor.needsRefresh.load());
}

// A silent pair is enough to raise the flag; no sample has to be clipped. The clip amount is left
// unread, since reading it would raise the flag too.
TEST (ClippingStage, ProcessedBlockAsksForARefresh)
{
    P processor;
    processor.needsRefresh = false;
    float left = 0.0f, right = 0.0f;
    processPairAsBlock (processor, left, right);
    EXPECT_TRUE (processor.needsRefresh.load());
}

// Each turn compares a pair first and writes the parameter afterwards, so the second turn runs
// with 3.0 in place of the starting value. A gain held over from the first turn would show as
// differing bits.
TEST (ClippingStage, ParameterChangedBetweenPairsAppliesFromTheNextPair)
{
    // One pair per block, so every pair reads the parameters afresh.
    for (auto index : { (int) P::preGainParam, (int) P::ceilingParam, (int) P::postGainParam, (int) P::autoGainParam })
    {
        SCOPED_TRACE (index);
        P processor;
        ClippingReference reference;
        apply (processor, { 0.0f, 6.0f, -6.0f, 0.0f, 1.0f });
        apply (reference, { 0.0f, 6.0f, -6.0f, 0.0f, 1.0f });

        for (auto value : { 3.0f, 0.0f })
        {
            float left = 0.3f, right = -0.1f, refLeft = left, refRight = right;
            processPairAsBlock (processor, left, right);
            reference.processPair (refLeft, refRight);
            EXPECT_EQ (bitsOf (left), bitsOf (refLeft));
            EXPECT_EQ (bitsOf (right), bitsOf (refRight));

            processor.setParameter (index, value);
            reference.setParameter (index, value);
        }
    }
}

//==============================================================================
namespace
{
    // About one sample in ten is drawn from the special values and the rest lie between -2 and 2,
    // so odd values land among ordinary ones. The generator is passed by reference so that each
    // call continues the sequence rather than repeating it.
    std::vector<float> randomSamples (std::mt19937& random, int count)
    {
        const float specials[] = { 0.0f, -0.0f, notANumber, -notANumber, inf, -inf, tiny, -tiny,
                                   std::numeric_limits<float>::min(), -1.0e-39f, 1.0f, -1.0f,
                                   std::numeric_limits<float>::max(), 1.0e-30f };

        std::uniform_real_distribution<float> level (-2.0f, 2.0f);
        std::uniform_int_distribution<int> pick (0, 9);
        std::uniform_int_distribution<size_t> special (0, std::size (specials) - 1);

        std::vector<float> samples ((size_t) count);

        for (auto& s : samples)
            s = pick (random) == 0 ? specials[special (random)] : level (random);

        return samples;
    }

    // The order matters: one test picks sets by position (0, 1, 3, 4 and 5), and another steps
    // from each set to the next one parameter at a time. The extreme sets reach the edges of
    // float: a pre gain of 800 dB is a factor of 10^40, beyond the largest float of about 3.4e38,
    // and so becomes infinite.
    const std::pair<const char*, Settings> parameterSets[] = {
        { "defaults",                   defaults },
        { "pre +6, ceiling -6",         { 0.0f, 6.0f, -6.0f, 0.0f, 1.0f } },
        { "ceiling -12, auto off",      { 0.0f, 0.0f, -12.0f, 3.0f, 0.0f } },
        { "editor maxima",              { 0.0f, 24.0f, 0.0f, 24.0f, 1.0f } },
        { "editor minima",              { 0.0f, -24.0f, -24.0f, -24.0f, 1.0f } },
        { "odd steps",                  { 0.0f, 7.37f, -13.21f, -0.77f, 1.0f } },
        { "beyond the editor",          { 0.0f, 30.0f, 5.0f, -40.0f, 1.0f } },
        { "pre gain at the floor",      { 0.0f, -100.0f, 0.0f, 0.0f, 1.0f } },
        { "pre gain above the floor",   { 0.0f, -99.99f, -99.99f, -99.99f, 1.0f } },
        { "ceiling -150",               { 0.0f, 0.0f, -150.0f, 0.0f, 1.0f } },
        { "ceiling 250",                { 0.0f, 0.0f, 250.0f, 0.0f, 1.0f } },
        { "ceiling 249.99",             { 0.0f, 0.0f, 249.99f, 0.0f, 1.0f } },
        { "infinite gains",             { 0.0f, 800.0f, -2000.0f, 0.0f, 1.0f } },
        { "NaN pre gain",               { 0.0f, notANumber, 0.0f, 0.0f, 1.0f } },
        { "NaN ceiling",                { 0.0f, 0.0f, notANumber, 0.0f, 1.0f } },
        { "NaN post gain",              { 0.0f, 0.0f, -3.0f, notANumber, 1.0f } },
        { "NaN auto gain",              { 0.0f, 0.0f, -3.0f, 0.0f, notANumber } },
        { "plus infinities",            { 0.0f, inf, inf, inf, inf } },
        { "minus infinities",           { 0.0f, -inf, -inf, -inf, -inf } },
        { "infinite ceiling, auto off", { 0.0f, 0.0f, -inf, 0.0f, 0.0f } },
        { "negative zeros",             { -0.0f, -0.0f, -0.0f, -0.0f, -0.0f } },
        { "subnormal values",           { 0.0f, tiny, -tiny, tiny, tiny } },
        { "auto gain one half",         { 0.0f, 1.0f, -1.0f, 1.0f, 0.5f } },
    };

    // Runs the same blocks through the processor and the reference and says
    // where their bits first differ.
    void expectSameBits (P& processor, ClippingReference& reference, std::mt19937& random, int numSamples)
    {
        // The inputs are kept apart from the reference's copies, which are overwritten in place,
        // so a failure message can still print the original sample.
        auto left = randomSamples (random, numSamples);
        auto right = randomSamples (random, numSamples);
        auto refLeft = left, refRight = right;

        juce::AudioBuffer<float> buffer (2, numSamples);
        buffer.copyFrom (0, 0, left.data(), numSamples);
        buffer.copyFrom (1, 0, right.data(), numSamples);

        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        reference.processBlock (refLeft.data(), refRight.data(), numSamples);

        for (int i = 0; i < numSamples; ++i)
        {
            // A failed ASSERT returns from this helper only; the calling test goes on with its
            // next block.
            ASSERT_EQ (bitsOf (buffer.getSample (0, i)), bitsOf (refLeft[(size_t) i]))
                << "left sample " << i << " of " << numSamples << ", input " << left[(size_t) i];
            ASSERT_EQ (bitsOf (buffer.getSample (1, i)), bitsOf (refRight[(size_t) i]))
                << "right sample " << i << " of " << numSamples << ", input " << right[(size_t) i];
        }

        if (numSamples > 0)
        {
            EXPECT_EQ (bitsOf (processor.getClipAmount()), bitsOf (reference.getClipAmount()));
        }
    }
}

// One processor serves all sizes of a parameter set, so anything carried wrongly from one block to
// the next would also show. Sizes 63, 64 and 65 straddle a power of two, and 1031 is 16 * 64 + 7,
// a long block with an uneven tail.
TEST (ClippingStage, BlocksMatchThePairByPairFormBitForBit)
{
    std::mt19937 random (20240611);

    for (const auto& [name, settings] : parameterSets)
    {
        SCOPED_TRACE (name);
        P processor;
        ClippingReference reference;
        apply (processor, settings);
        apply (reference, settings);

        // Sizes around the lengths the processor works in, and a typical host block.
        for (int numSamples : { 1, 2, 7, 33, 63, 64, 65, 100, 512, 1031 })
        {
            SCOPED_TRACE (numSamples);
            expectSameBits (processor, reference, random, numSamples);
        }
    }
}

// The editor hands the clip amount to the light's slider as it is, and a slider
// given NaN never settles; so no sample, however odd, may give NaN under any gains.
TEST (ClippingStage, TheClipAmountIsNeverNaN)
{
    // These values invite the operations that produce NaN, such as infinity minus infinity for an
    // infinite sample over an infinite ceiling, or zero times infinity for a silent sample under
    // an infinite gain. Every value is paired with every other on both sides.
    const float samples[] = { notANumber, -notANumber, inf, -inf, 0.0f, -0.0f, 1.0f, -1.0f, 2.0f, -2.0f,
                              std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), tiny };

    for (const auto& [name, settings] : parameterSets)
    {
        SCOPED_TRACE (name);
        P processor;
        apply (processor, settings);

        for (auto left : samples)
        {
            for (auto right : samples)
            {
                // std::to_string prints six decimals, so the subnormal sample appears as 0.000000,
                // just like zero.
                SCOPED_TRACE (std::to_string (left) + ", " + std::to_string (right));

                // Both routes overwrite their arguments, so each gets its own copy of the pair.
                auto pairLeft = left, pairRight = right;
                processor.processSamplePair (pairLeft, pairRight);
                EXPECT_FALSE (std::isnan (processor.getClipAmount())) << "pair by pair";

                auto blockLeft = left, blockRight = right;
                processPairAsBlock (processor, blockLeft, blockRight);
                EXPECT_FALSE (std::isnan (processor.getClipAmount())) << "as a block";
            }
        }
    }
}

// The processor receives a single new value per block, while the reference is given all five
// again, so only the processor can be caught using an outdated gain.
TEST (ClippingStage, EachChangedParameterIsConvertedAgain)
{
    // Walks through the parameter sets, one parameter changing per block, so a
    // gain kept from before a change would show.
    std::mt19937 random (7);
    P processor;
    ClippingReference reference;

    for (const auto& [name, settings] : parameterSets)
    {
        for (int index = P::preGainParam; index <= P::autoGainParam; ++index)
        {
            SCOPED_TRACE (std::string (name) + ", parameter " + std::to_string (index));
            const float values[] = { settings.cut, settings.preGain, settings.ceiling, settings.postGain, settings.autoGain };
            processor.setParameter (index, values[index]);
            // The values are read back from the processor because, partway through a set, the
            // parameters are a mix of the new set and the one before it.
            apply (reference, { processor.getParameter (0), processor.getParameter (1), processor.getParameter (2),
                                processor.getParameter (3), processor.getParameter (4) });
            // Seventy samples go a little past 64, so the new gain is checked in more than the
            // first stretch of a block.
            expectSameBits (processor, reference, random, 70);
        }
    }
}

// The reference is called pair by pair through processPair here, not through its processBlock as
// in expectSameBits.
TEST (ClippingStage, NormalValuesNeedNoFlushing)
{
    // For samples and gains that keep every step clear of subnormal values the
    // processor's block equals the pair-by-pair form run with no change of the
    // CPU's floating-point mode.
    std::mt19937 random (99);
    std::uniform_real_distribution<float> level (-4.0f, 4.0f);

    for (const auto& [name, settings] : { parameterSets[0], parameterSets[1], parameterSets[3], parameterSets[4], parameterSets[5] })
    {
        SCOPED_TRACE (name);
        P processor;
        ClippingReference reference;
        apply (processor, settings);
        apply (reference, settings);

        juce::AudioBuffer<float> buffer (2, 300);
        std::vector<float> refLeft (300), refRight (300);

        for (int i = 0; i < 300; ++i)
        {
            refLeft[(size_t) i] = level (random);
            // Every third right sample is an exact zero, which is not subnormal and so must also
            // match without flushing.
            refRight[(size_t) i] = i % 3 == 0 ? 0.0f : level (random);
            buffer.setSample (0, i, refLeft[(size_t) i]);
            buffer.setSample (1, i, refRight[(size_t) i]);
        }

        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        for (int i = 0; i < 300; ++i)
        {
            reference.processPair (refLeft[(size_t) i], refRight[(size_t) i]);
            ASSERT_EQ (bitsOf (buffer.getSample (0, i)), bitsOf (refLeft[(size_t) i])) << i;
            ASSERT_EQ (bitsOf (buffer.getSample (1, i)), bitsOf (refRight[(size_t) i])) << i;
        }
    }
}

// The ceiling of -120 dB lies below the floor and is therefore zero, so any sample that is not
// zero would count as an overshoot. A clip amount of exactly 0 thus shows that both inputs were
// taken as zero. The bit comparison also checks that the negative input keeps its sign and comes
// out as -0.0.
TEST (ClippingStage, SubnormalSamplesCountAsZero)
{
    P processor;
    apply (processor, { 0.0f, 0.0f, -120.0f, 0.0f, 0.0f });

    float left = tiny, right = -1.0e-39f;
    processPairAsBlock (processor, left, right);

    EXPECT_EQ (bitsOf (left), bitsOf (0.0f));
    EXPECT_EQ (bitsOf (right), bitsOf (-0.0f));
    EXPECT_EQ (processor.getClipAmount(), 0.0f);
}

//==============================================================================
TEST (ClippingStage, ParametersWrittenWhileBlocksRun)
{
    P processor;
    std::atomic<bool> running { true };

    // Moves the gains across the -100 dB floor in both directions and sets cut about one time in
    // sixteen, so that some blocks may be left alone. The random generator is local because
    // std::mt19937 must not be shared between threads without a lock.
    std::thread writer ([&]
    {
        std::mt19937 random (3);
        std::uniform_real_distribution<float> db (-120.0f, 30.0f);
        std::uniform_int_distribution<int> which (P::preGainParam, P::autoGainParam);

        while (running.load())
        {
            const auto index = which (random);
            processor.setParameter (index, index == P::autoGainParam ? (float) (random() & 1) : db (random));
            processor.setParameter (P::cutParam, (random() % 16) == 0 ? 1.0f : 0.0f);
        }
    });

    // Plays the part of a display that polls the clip amount and then lowers the refresh flag.
    // Zero is allowed, as that is the value before the first block, but NaN would fail because
    // every comparison with it is false.
    std::thread editor ([&]
    {
        while (running.load())
        {
            EXPECT_GE (processor.getClipAmount(), 0.0f);
            processor.needsRefresh = false;
            std::this_thread::yield();
        }
    });

    std::mt19937 random (4);
    std::uniform_real_distribution<float> level (-3.0f, 3.0f);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    // Only EXPECT is used in this loop: an ASSERT would return before the joins, and destroying a
    // std::thread that is still joinable ends the program.
    for (int block = 0; block < 2000; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                buffer.setSample (ch, i, level (random));

        processor.processBlock (buffer, midi);

        // Whatever mix of parameter values a block saw, an overshoot is never negative.
        EXPECT_GE (processor.getClipAmount(), 0.0f);
    }

    // The flag must fall before the joins, or both loops would run forever. The joins in turn must
    // come before the end of the test, because the threads hold references to its local variables.
    running = false;
    writer.join();
    editor.join();
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
