// Under the VST3 wrapper two kinds of write reach a parameter through the same
// test, which passes a write on only when it differs from getValue: the write-back
// of getValue clamped into 0..1 that follows every restore, which must leave the
// field alone, and a host's writes, which must all be stored. Whatever the field
// holds, what a VST3 host is given for it lies in 0..1. The host tests run the
// real wrapper; these rows reach the values it cannot restore or write.

#include <processor/ParduneAudioProcessor.h>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
    using P = ParduneAudioProcessor;

    std::unique_ptr<P> makeProcessorForTheVst3Wrapper()
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
        auto processor = std::make_unique<P>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        return processor;
    }

    // The wrapper's way with a normalised value for a parameter.
    void writeAsTheVst3WrapperDoes (juce::AudioProcessorParameter& parameter, double normalised)
    {
        const auto value = (float) juce::jlimit (0.0, 1.0, normalised);

        if (parameter.getValue() != value)
            parameter.setValueNotifyingHost (value);
    }

    bool sameBits (float a, float b)
    {
        return std::memcmp (&a, &b, sizeof (float)) == 0;
    }
}

TEST (Vst3ParameterValue, TheRestoreWriteBackKeepsTheFieldAndWritesOfTheBoundAreStored)
{
    struct Case { const char* name; float field; };

    const auto infinity = std::numeric_limits<float>::infinity();
    const auto notANumber = std::numeric_limits<float>::quiet_NaN();

    const Case cases[] = {
        { "below the range", -6.0f },   { "negative zero", -0.0f },       { "above the range", 7.5f },
        { "inside", 0.25f },            { "minus infinity", -infinity },  { "infinity", infinity },
        { "not a number", notANumber },
    };

    const auto processor = makeProcessorForTheVst3Wrapper();

    for (const auto& c : cases)
    {
        for (int index = 0; index < P::totalNumParams; ++index)
        {
            SCOPED_TRACE (std::string (c.name) + ", parameter " + std::to_string (index));
            auto& parameter = *processor->getParameters()[index];

            processor->setParameter (index, c.field);
            const auto presented = parameter.getValue();
            EXPECT_TRUE (presented >= 0.0f && presented <= 1.0f) << "presented " << presented;

            writeAsTheVst3WrapperDoes (parameter, presented);
            EXPECT_TRUE (sameBits (processor->getParameter (index), c.field));

            // What the host holds shows as the field's own text.
            EXPECT_EQ (parameter.getText (parameter.getValue(), 100), processor->getParameterText (index));

            for (auto bound : { 0.0f, 1.0f })
            {
                processor->setParameter (index, c.field);
                writeAsTheVst3WrapperDoes (parameter, bound);
                EXPECT_TRUE (sameBits (processor->getParameter (index), bound)) << "written " << bound;
            }
        }
    }
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
