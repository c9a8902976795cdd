#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

//==============================================================================
/**
    One of the processor's five parameters as the format wrappers see it.

    It holds nothing itself: it reads and writes the processor's field of its
    index through the processor's own parameter operations, so values stay in
    their own units (dB, or 1 and 0 for the switches) in every format.

    The one exception is what the VST3 wrapper reads. A VST3 host can only hold
    values from 0 to 1, and when its controller is handed a saved state the
    wrapper writes getValue back into the processor clamped into that range;
    like every write it passes on, it is dropped when it equals getValue. So a
    field outside 0..1 is presented as a value just inside the range: the
    smallest normal float for one below 0 (negative zero too, which a write of
    0 must replace) or for NaN, the float just below 1 for one above 1. The
    write-back then changes nothing and the restored field stays, while a
    host's write of the bound, 0 or 1, differs from getValue and is stored.

    What is still dropped is a write of exactly the presented value, 1.17549e-38
    or 0.99999994, to a field outside 0..1 or NaN, by any path: values that a
    host's controls and automation hardly ever land on exactly. The write-back
    cannot be told apart by its thread instead: on Linux the wrapper's message
    thread is one of its own until a host's run loop is attached, and asking
    which thread it is takes a lock.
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
