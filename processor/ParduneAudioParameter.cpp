#include "ParduneAudioParameter.h"

#include "ScopedClassicLocale.h"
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

    // NaN fails every comparison, so it is tested for itself; it would otherwise reach the
    // host outside 0..1.
    if (value < 0.0f || (value == 0.0f && std::signbit (value)) || std::isnan (value))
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
    // VST 2.4 hosts get the short form that they list and store with their automation, 15 characters
    // at most, though the wrapper offers 32: the framework leaves the cut to the parameter.
    constexpr int vst2NameLength = 15;

    if (processor.wrapperType == juce::AudioProcessor::wrapperType_VST)
        maximumStringLength = juce::jmin (maximumStringLength, vst2NameLength);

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
    // The same reader as juce::String::getFloatValue, which gives 0 where no number starts. That
    // would store 0 for a null text, the VST 2.4 host's probe of whether the request is supported, and
    // for any word; the reader leaves its pointer where the white space ends when it reads no number,
    // so such a text gives back the current value and the wrappers change nothing. The white space
    // skipped is that of the classic locale, whatever the host's thread has set, as in a restore.
    const ScopedClassicLocale classicLocale;
    const auto start = text.getCharPointer().findEndOfWhitespace();
    auto end = start;
    const auto number = juce::CharacterFunctions::readDoubleValue (end);

    if (end == start)
        return getValue();

    return (float) number;
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
