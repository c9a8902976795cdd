/*
 * Checks what a host sees of a newly made processor through its index-based calls: start values,
 * value texts, names, programs, channels and timing. The fixture's processor is built anew for
 * each test, so tests do not depend on one another, while inside a test its state carries over
 * from one loop pass to the next. The needsRefresh flag is set by construction and by storing a
 * value, so tests that watch it clear it first. The last test covers the factory function.
 */
#include <processor/ParduneAudioProcessor.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
    using P = ParduneAudioProcessor;

    struct Fresh : public ::testing::Test
    {
        ParduneAudioProcessor processor;
    };
}

TEST_F (Fresh, StartsWithTheDefaultsAndAskingForARefresh)
{
    // Entries follow the parameter indices: cut, pre gain, ceiling, post gain, auto gain. The loop
    // runs to totalNumParams, so a new parameter needs an entry in each array or the loop reads
    // past its end.
    const float values[] = { 0.0f, 0.0f, 0.0f, -0.01f, 1.0f };
    const char* texts[] = { "0", "0", "0", "-0.01", "1" };

    for (int i = 0; i < P::totalNumParams; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (processor.getParameter (i), values[i]);
        EXPECT_EQ (processor.getParameterText (i), texts[i]);
    }

    EXPECT_TRUE (processor.needsRefresh.load());
    EXPECT_EQ (processor.getClipAmount(), 0.0f);
}

TEST_F (Fresh, IndicesOutsideTheFiveAreIgnored)
{
    processor.needsRefresh = false;

    // -1 and 5 sit directly beside the valid range 0 to 4; the extremes of int would expose a
    // check that does arithmetic on the index first.
    for (int index : { -1, 5, -2, 6, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
    {
        SCOPED_TRACE (index);
        processor.setParameter (index, 42.0f);
        EXPECT_EQ (processor.getParameter (index), 0.0f);
        EXPECT_EQ (processor.getParameterName (index), juce::String());
        EXPECT_EQ (processor.getParameterText (index), juce::String());
    }

    EXPECT_FALSE (processor.needsRefresh.load());

    // 42 is no parameter's start value, so finding it here would mean that an ignored index had
    // reached a real parameter.
    for (int i = 0; i < P::totalNumParams; ++i)
        EXPECT_NE (processor.getParameter (i), 42.0f);
}

TEST_F (Fresh, ValuesAreStoredRawAndFlagARefresh)
{
    struct Case { int index; float value; const char* text; };

    const Case cases[] = {
        { P::preGainParam, 30.0f, "30" },     // beyond the panel's +24
        { P::cutParam, 0.5f, "0.5" },         // a switch holding something other than 0 or 1
        { P::ceilingParam, -6.0f, "-6" },
        { P::postGainParam, -0.0f, "-0" },
        { P::autoGainParam, 1.0e6f, "1e+06" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // Cleared in each pass, as otherwise the flag from the row before would satisfy the check
        // below.
        processor.needsRefresh = false;
        processor.setParameter (c.index, c.value);

        EXPECT_EQ (processor.getParameter (c.index), c.value);
        // -0.0f equals 0.0f in the comparison above, so the sign is compared apart.
        EXPECT_EQ (std::signbit (processor.getParameter (c.index)), std::signbit (c.value));
        EXPECT_EQ (processor.getParameterText (c.index), c.text);
        EXPECT_TRUE (processor.needsRefresh.load());
    }
}

TEST_F (Fresh, NotANumberIsKept)
{
    processor.setParameter (P::ceilingParam, std::numeric_limits<float>::quiet_NaN());
    // NaN is unequal even to itself, so EXPECT_EQ could not be used.
    EXPECT_TRUE (std::isnan (processor.getParameter (P::ceilingParam)));

    processor.setParameter (P::preGainParam, std::numeric_limits<float>::infinity());
    EXPECT_EQ (processor.getParameter (P::preGainParam), std::numeric_limits<float>::infinity());
}

TEST_F (Fresh, ValueTextsUseSixSignificantDigits)
{
    struct Case { float value; const char* text; };

    // Plain form holds for decimal exponents from -4 to 5 after rounding, and trailing zeros are
    // dropped: 0.0001 stays plain but 0.00001 becomes "1e-05", and 100000 stays plain but 1000000
    // becomes "1e+06".
    const Case cases[] = {
        { 0.0f, "0" },          { -0.01f, "-0.01" },      { 1.0f, "1" },
        { -24.0f, "-24" },      { 23.99f, "23.99" },      { 12.345678f, "12.3457" },
        { 0.0001f, "0.0001" },  { 0.00001f, "1e-05" },    { 100000.0f, "100000" },
        { 123456.7f, "123457" }, { 1000000.0f, "1e+06" }, { 1234567.0f, "1.23457e+06" },
        { -0.0f, "-0" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        processor.setParameter (P::preGainParam, c.value);
        EXPECT_EQ (processor.getParameterText (P::preGainParam), c.text);
    }
}

TEST_F (Fresh, NamesAndTheirShortForms)
{
    const char* names[] = { "Cut (Bypass)", "Pre Gain", "Ceiling", "Post Gain", "Auto Gain Compensation" };
    const char* cut8[] = { "Cut (Byp", "Pre Gain", "Ceiling", "Post Gai", "Auto Gai" };

    for (int i = 0; i < P::totalNumParams; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (processor.getParameterName (i), names[i]);
        EXPECT_EQ (processor.getParameterName (i, 8), cut8[i]);
        EXPECT_EQ (processor.getParameterText (i, 1), processor.getParameterText (i).substring (0, 1));
    }

    EXPECT_EQ (processor.getNumParameters(), 5);
    EXPECT_EQ (processor.getName(), "Pardune");
}

TEST_F (Fresh, InheritedParameterDefaultsStandAsTheFrameworkGivesThem)
{
    for (int i = 0; i < P::totalNumParams; ++i)
    {
        SCOPED_TRACE (i);
        // This is the framework's 0 for each index, not the start value: post gain starts at -0.01
        // and auto gain at 1.
        EXPECT_EQ (processor.getParameterDefaultValue (i), 0.0f);
        EXPECT_EQ (processor.getParameterLabel (i), juce::String());
        EXPECT_EQ (processor.getParameterNumSteps (i), 0x7fffffff);
        EXPECT_TRUE (processor.isParameterAutomatable (i));
        EXPECT_FALSE (processor.isMetaParameter (i));
        EXPECT_FALSE (processor.isParameterOrientationInverted (i));
    }
}

TEST_F (Fresh, OneProgramThatNeverChanges)
{
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getProgramName (0), "Pardune init");
    EXPECT_EQ (processor.getProgramName (3), "Pardune init");

    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "Renamed");

    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Pardune init");
}

TEST_F (Fresh, ChannelsAndTiming)
{
    EXPECT_EQ (processor.getInputChannelName (0), "1");
    EXPECT_EQ (processor.getOutputChannelName (1), "2");
    EXPECT_EQ (processor.getInputChannelName (-3), "-2");
    // Channel names are the index plus one. For the largest int the sum has to wrap to the
    // smallest, which signed addition does not guarantee in C++.
    EXPECT_EQ (processor.getOutputChannelName (std::numeric_limits<int>::max()), juce::String (std::numeric_limits<int>::min()));
    EXPECT_TRUE (processor.isInputChannelStereoPair (7));
    EXPECT_TRUE (processor.isOutputChannelStereoPair (0));

    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_TRUE (processor.silenceInProducesSilenceOut());
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
}

TEST (ProcessorFactory, MakesANewProcessorEachCall)
{
    // The factory hands over a raw pointer that the caller must delete, so each goes into a
    // unique_ptr at once.
    std::unique_ptr<juce::AudioProcessor> a (createPluginFilter());
    std::unique_ptr<juce::AudioProcessor> b (createPluginFilter());

    ASSERT_NE (dynamic_cast<ParduneAudioProcessor*> (a.get()), nullptr);
    // Both objects are still alive here, so different addresses prove two processors.
    EXPECT_NE (a.get(), b.get());
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
