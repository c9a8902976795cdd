#include "ParduneAudioParameter.h"

#include "ValueText.h"

#include <cmath>
#include <limits>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

ParduneAudioParameter::ParduneAudioParameter (juce::AudioProcessor& owner, int fieldIndex)
    : processor (owner), index (fieldIndex)
{
}

//==============================================================================
float ParduneAudioParameter::getRawValue() const
{
    return processor.getParameter (index);
}

float ParduneAudioParameter::getValue() const
{
    const auto value = getRawValue();

    if (processor.wrapperType != juce::AudioProcessor::wrapperType_VST3)
        return value;

    // Normal floats, so that a flush-to-zero mode on the host's audio thread cannot
    // make them compare equal to 0.
    constexpr auto justAboveZero = std::numeric_limits<float>::min();
    constexpr auto justBelowOne = 1.0f - std::numeric_limits<float>::epsilon() / 2.0f;

    if (value < 0.0f || (value == 0.0f && std::signbit (value)))
        return justAboveZero;

    if (value > 1.0f)
        return justBelowOne;

    return value;
}

void ParduneAudioParameter::setValue (float newValue)
{
    processor.setParameter (index, newValue);
}

float ParduneAudioParameter::getDefaultValue() const    { return 0.0f; }

juce::String ParduneAudioParameter::getName (int maximumStringLength) const
{
    return processor.getParameterName (index).substring (0, maximumStringLength);
}

juce::String ParduneAudioParameter::getLabel() const    { return {}; }
int ParduneAudioParameter::getNumSteps() const          { return juce::AudioProcessor::getDefaultNumParameterSteps(); }
bool ParduneAudioParameter::isAutomatable() const       { return true; }

//==============================================================================
juce::String ParduneAudioParameter::getText (float value, int maximumStringLength) const
{
    // The value a host holds for the field may be the one getValue presents in its
    // place, but the text it shows is always that of the field itself.
    const auto text = value == getValue() ? processor.getParameterText (index)
                                          : ValueText::of (value);

    return text.substring (0, maximumStringLength);
}

juce::String ParduneAudioParameter::getCurrentValueAsText() const
{
    return processor.getParameterText (index);
}

float ParduneAudioParameter::getValueForText (const juce::String& text) const
{
    return text.getFloatValue();
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
