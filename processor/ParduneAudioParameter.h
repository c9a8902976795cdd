#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

//==============================================================================
/**
    One of the processor's five parameters as the format wrappers see it.

    It holds nothing itself: it reads and writes the processor's field of its
    index through the processor's own parameter operations, so values stay in
    their own units (dB, or 1 and 0 for the switches) in every format.

    The one exception is what the VST3 wrapper reads: a VST3 host can only hold
    values from 0 to 1, and when its controller is handed a saved state the
    wrapper writes each parameter's value back into the processor clamped into
    that range wherever it differs from its cache. Presenting a value outside
    0..1 as its clamp there (which is what the host's view holds anyway) means
    the wrapper sees no change and leaves the restored field as it is.
*/
class ParduneAudioParameter final  : public juce::AudioProcessorParameter
{
public:
    ParduneAudioParameter (juce::AudioProcessor& owner, int fieldIndex);

    //==============================================================================
    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;

    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    int getNumSteps() const override;
    bool isAutomatable() const override;

    /** The processor's value text for the field; for any other value, the text
        that value would have once stored, since values are stored as given.
    */
    juce::String getText (float value, int maximumStringLength) const override;
    juce::String getCurrentValueAsText() const override;

    /** The number that juce::String::getFloatValue reads from the start of the text; for a text
        that begins with no number, the current value as getValue gives it, so that storing the
        result changes nothing.
    */
    float getValueForText (const juce::String& text) const override;

private:
    //==============================================================================
    float getRawValue() const;

    juce::AudioProcessor& processor;
    const int index;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParduneAudioParameter)
};
