#include "ParduneAudioProcessor.h"

#include "../editor/ParduneAudioProcessorEditor.h"
#include "ParduneAudioParameter.h"
#include "ParduneStateBlock.h"
#include "ScopedClassicLocale.h"
#include "ValueText.h"

#include <cmath>

namespace
{
    constexpr auto relaxed = std::memory_order_relaxed;

    const char* const parameterNames[ParduneAudioProcessor::totalNumParams] = { "Cut (Bypass)",
                                                                                "Pre Gain",
                                                                                "Ceiling",
                                                                                "Post Gain",
                                                                                "Auto Gain Compensation" };
}

//==============================================================================
// Hosts name the buses, so they get the names a host shows next to its meters.
ParduneAudioProcessor::ParduneAudioProcessor()
    : AudioProcessor (BusesProperties().withInput ("Audio Input", juce::AudioChannelSet::stereo(), true)
                                       .withOutput ("Audio Output", juce::AudioChannelSet::stereo(), true))
{
    // Parameter objects of our own, so the wrappers present the raw fields the way
    // each format needs; they are added in index order, which is what hosts address.
    for (int i = 0; i < totalNumParams; ++i)
        addParameter (new ParduneAudioParameter (*this, i));
}

ParduneAudioProcessor::~ParduneAudioProcessor() = default;

//==============================================================================
const juce::String ParduneAudioProcessor::getName() const    { return JucePlugin_Name; }

void ParduneAudioProcessor::prepareToPlay (double, int)      {}
void ParduneAudioProcessor::releaseResources()               {}

//==============================================================================
void ParduneAudioProcessor::processBlock (juce::AudioSampleBuffer& buffer, juce::MidiBuffer&)
{
    if (getTotalNumInputChannels() < 2)
        return;

    const auto cutValue = cut.load (relaxed);

    if (cutValue != 0.0f)
        return;

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);
    const auto numSamples = buffer.getNumSamples();

    if (numSamples <= 0)
        return;

    // Flush-to-zero and denormals-are-zero for the block, so subnormal input costs
    // no more than any other. Only subnormal values change: they count as zero.
    const juce::ScopedNoDenormals noDenormals;

    // The overshoot is wanted for the last pair only, measured on its input.
    const auto lastLeft = left[numSamples - 1];
    const auto lastRight = right[numSamples - 1];

    // Every pair uses the parameter values read at the start of its run of
    // pairsPerRead pairs. With no synchronising operation inside the block, those
    // values are ones that a relaxed load at each pair of the run could have
    // returned, so the result is that of reading at every pair; the run length
    // bounds how long a change waits. The gains are converted again only when
    // the bits read differ from the ones they came from.
    for (int start = 0; start < numSamples; start += pairsPerRead)
    {
        clipGains.update (preGain.load (relaxed), ceiling.load (relaxed),
                          postGain.load (relaxed), autoGain.load (relaxed));

        const auto num = juce::jmin (pairsPerRead, numSamples - start);
        clipGains.apply (left + start, num);
        clipGains.apply (right + start, num);
    }

    const auto leftOvershoot = clipGains.overshootOf (lastLeft);
    const auto rightOvershoot = clipGains.overshootOf (lastRight);

    clipAmount.store (rightOvershoot > leftOvershoot ? rightOvershoot : leftOvershoot, relaxed);
    needsRefresh.store (true, relaxed);
}

void ParduneAudioProcessor::processSamplePair (float& left, float& right)
{
    const auto preGainFactor = juce::Decibels::decibelsToGain (preGain.load (relaxed));
    const auto ceilingGain = juce::Decibels::decibelsToGain (ceiling.load (relaxed));
    const auto postGainFactor = juce::Decibels::decibelsToGain (postGain.load (relaxed));

    left *= preGainFactor;
    right *= preGainFactor;

    auto clip = [ceilingGain] (float& sample)
    {
        if (sample > ceilingGain)
        {
            const auto overshoot = sample - ceilingGain;
            sample = ceilingGain;
            return overshoot;
        }

        if (sample < -ceilingGain)
        {
            const auto overshoot = -(sample + ceilingGain);
            sample = -ceilingGain;
            return overshoot;
        }

        return 0.0f;
    };

    const auto leftOvershoot = clip (left);
    const auto rightOvershoot = clip (right);

    clipAmount.store (rightOvershoot > leftOvershoot ? rightOvershoot : leftOvershoot, relaxed);
    needsRefresh.store (true, relaxed);

    auto makeUpGain = 1.0f;

    if (autoGain.load (relaxed) != 0.0f)
        makeUpGain = (float) juce::Decibels::decibelsToGain ((double) ceiling.load (relaxed) * -0.4);

    left = (left * makeUpGain) * postGainFactor;
    right = (right * makeUpGain) * postGainFactor;
}

float ParduneAudioProcessor::getClipAmount()
{
    needsRefresh.store (true, relaxed);
    return clipAmount.load (relaxed);
}

//==============================================================================
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
    // Channels are numbered from 1; the sum wraps like any 32-bit sum instead of overflowing.
    juce::String channelNumberText (int channelIndex)    { return juce::String ((int) ((juce::uint32) channelIndex + 1u)); }
}

const juce::String ParduneAudioProcessor::getInputChannelName (int channelIndex) const    { return channelNumberText (channelIndex); }
const juce::String ParduneAudioProcessor::getOutputChannelName (int channelIndex) const   { return channelNumberText (channelIndex); }
bool ParduneAudioProcessor::isInputChannelStereoPair (int) const                          { return true; }
bool ParduneAudioProcessor::isOutputChannelStereoPair (int) const                         { return true; }

//==============================================================================
int ParduneAudioProcessor::getNumParameters()    { return totalNumParams; }

std::atomic<float>* ParduneAudioProcessor::getParameterField (int index) noexcept
{
    // One unsigned comparison rejects negative indices as well as those past the end.
    if ((unsigned int) index >= (unsigned int) totalNumParams)
        return nullptr;

    std::atomic<float>* const fields[] = { &cut, &preGain, &ceiling, &postGain, &autoGain };
    return fields[index];
}

const juce::String ParduneAudioProcessor::getParameterName (int index)
{
    if (getParameterField (index) == nullptr)
        return {};

    return parameterNames[index];
}

float ParduneAudioProcessor::getParameter (int index)
{
    if (auto* field = getParameterField (index))
        return field->load (relaxed);

    return 0.0f;
}

const juce::String ParduneAudioProcessor::getParameterText (int index)
{
    if (auto* field = getParameterField (index))
        return ValueText::of (field->load (relaxed));

    return {};
}

void ParduneAudioProcessor::setParameter (int index, float newValue)
{
    if (auto* field = getParameterField (index))
    {
        field->store (newValue, relaxed);
        needsRefresh.store (true, relaxed);
    }
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

//==============================================================================
bool ParduneAudioProcessor::silenceInProducesSilenceOut() const    { return true; }
double ParduneAudioProcessor::getTailLengthSeconds() const         { return 0.0; }
bool ParduneAudioProcessor::acceptsMidi() const                    { return false; }
bool ParduneAudioProcessor::producesMidi() const                   { return false; }

//==============================================================================
juce::AudioProcessorEditor* ParduneAudioProcessor::createEditor()    { return new ParduneAudioProcessorEditor (*this); }
bool ParduneAudioProcessor::hasEditor() const                        { return true; }

//==============================================================================
int ParduneAudioProcessor::getNumPrograms()                                        { return 1; }
int ParduneAudioProcessor::getCurrentProgram()                                     { return 0; }
void ParduneAudioProcessor::setCurrentProgram (int)                                {}
const juce::String ParduneAudioProcessor::getProgramName (int)                     { return "Pardune init"; }
void ParduneAudioProcessor::changeProgramName (int, const juce::String&)           {}

//==============================================================================
void ParduneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto switchText = [] (float value) { return value != 0.0f ? "1" : "0"; };

    const auto preGainValue = preGain.load (relaxed);
    const auto ceilingValue = ceiling.load (relaxed);
    const auto postGainValue = postGain.load (relaxed);
    const auto autoGainValue = autoGain.load (relaxed);
    const auto cutValue = cut.load (relaxed);

    juce::XmlElement root ("Root");
    root.createNewChildElement ("PreGain")->addTextElement (ValueText::of (preGainValue));
    root.createNewChildElement ("Ceiling")->addTextElement (ValueText::of (ceilingValue));
    root.createNewChildElement ("PostGain")->addTextElement (ValueText::of (postGainValue));
    root.createNewChildElement ("AutoGain")->addTextElement (switchText (autoGainValue));
    root.createNewChildElement ("Cut")->addTextElement (switchText (cutValue));

    ParduneStateBlock::write (root, destData);
}

void ParduneAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The parser's character classes, the tag comparison's case folding and the
    // number's leading white space all follow the thread's C locale, which a host
    // may have set: under a Turkish one, <CEILING> would not be Ceiling.
    const ScopedClassicLocale classicLocale;

    const auto document = ParduneStateBlock::read (data, sizeInBytes);

    if (document == nullptr)
        return;

    // A switch comes back on only for exactly 1, so a block always restores the
    // on/off state it was saved with.
    const auto switchValue = [] (float number) { return number == 1.0f ? 1.0f : 0.0f; };

    for (auto* child : document->getChildIterator())
    {
        std::atomic<float>* field = nullptr;
        auto isSwitch = false;

        if      (child->hasTagName ("PreGain"))    field = &preGain;
        else if (child->hasTagName ("Ceiling"))    field = &ceiling;
        else if (child->hasTagName ("PostGain"))   field = &postGain;
        else if (child->hasTagName ("AutoGain"))   { field = &autoGain; isSwitch = true; }
        else if (child->hasTagName ("Cut"))        { field = &cut; isSwitch = true; }

        if (field == nullptr)
            continue;

        // The number is worked out before the store, so the field only ever
        // holds its old value or its new one.
        const auto number = ParduneStateBlock::readNumber (child->getAllSubText());
        field->store (isSwitch ? switchValue (number) : number, relaxed);
        needsRefresh.store (true, relaxed);
    }

    needsRefresh.store (true, relaxed);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ParduneAudioProcessor();
}
