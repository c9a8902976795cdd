#pragma once

#include "ClipGains.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

//==============================================================================
/**
    The clipper: pre gain, a hard clip at the ceiling, a make-up gain that
    follows the ceiling, and post gain, over channels 0 and 1.

    Parameters are held and exchanged in their own units (dB for the gains,
    1 or 0 for the switches) through the index-based parameter interface;
    nothing here normalises, clamps or rounds them.
*/
class ParduneAudioProcessor final  : public juce::AudioProcessor
{
public:
    //==============================================================================
    enum Parameters
    {
        cutParam = 0,
        preGainParam,
        ceilingParam,
        postGainParam,
        autoGainParam,
        totalNumParams
    };

    //==============================================================================
    ParduneAudioProcessor();
    ~ParduneAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;

    void processBlock (juce::AudioSampleBuffer& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    /** Runs the clipping stage over one pair of samples, in place. */
    void processSamplePair (float& left, float& right);

    /** Returns the overshoot of the most recent sample pair beyond the ceiling,
        and asks the editor to read the parameters back.
    */
    float getClipAmount();

    //==============================================================================
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

    const juce::String getInputChannelName (int channelIndex) const override;
    const juce::String getOutputChannelName (int channelIndex) const override;
    bool isInputChannelStereoPair (int index) const override;
    bool isOutputChannelStereoPair (int index) const override;

    //==============================================================================
    int getNumParameters() override;
    const juce::String getParameterName (int index) override;
    float getParameter (int index) override;
    const juce::String getParameterText (int index) override;
    void setParameter (int index, float newValue) override;

    using juce::AudioProcessor::getParameterName;
    using juce::AudioProcessor::getParameterText;

    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    //==============================================================================
    bool silenceInProducesSilenceOut() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    //==============================================================================
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    //==============================================================================
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    //==============================================================================
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    /** Set whenever the editor should read the parameters back; only the
        editor's timer clears it.
    */
    std::atomic<bool> needsRefresh { true };

private:
    //==============================================================================
    // Shared with the audio thread and the host's threads without a lock: each is
    // read and written whole, with relaxed ordering. Kept in parameter order.
    std::atomic<float> cut { 0.0f };
    std::atomic<float> preGain { 0.0f };
    std::atomic<float> ceiling { 0.0f };
    std::atomic<float> postGain { -0.01f };
    std::atomic<float> autoGain { 1.0f };

    std::atomic<float> clipAmount { 0.0f };

    // Audio thread only: the gains converted from the parameter values last read.
    ClipGains clipGains;
    static constexpr int pairsPerRead = 64;

    std::atomic<float>* getParameterField (int index) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParduneAudioProcessor)
};
