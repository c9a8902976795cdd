#include "ParduneAudioProcessorEditor.h"

#include "ParduneSkinData.h"
#include "SkinImageFile.h"

#include <cmath>
#include <limits>

namespace
{
    constexpr int numKnobFrames = 241;

    // What a knob is given for a gain parameter's value. The audio takes a NaN gain
    // in dB for no signal, as it takes minus infinity, so NaN shows where minus
    // infinity does: at the knob's minimum. The slider itself must never hold NaN:
    // NaN is unequal to every value, its own included, so the slider would take each
    // update of it for a change and post itself another, and the message loop would
    // never come back.
    double knobValueFor (float parameterValue) noexcept
    {
        if (std::isnan (parameterValue))
            return -std::numeric_limits<double>::infinity();

        return (double) parameterValue;
    }
}

//==============================================================================
ParduneAudioProcessorEditor::ParduneAudioProcessorEditor (ParduneAudioProcessor& p)
    : AudioProcessorEditor (p),
      processor (p)
{
    // Every control below takes its own handle on an image, so the skin files
    // must be in place before the first of them is set up.
    loadSkinImages();

    setUpKnob (preGainSlider,  ParduneAudioProcessor::preGainParam,  -24.0, 24.0,
               "Boost or lower input signal.",       0.0f,   preGainKnobImage);
    setUpKnob (ceilingSlider,  ParduneAudioProcessor::ceilingParam,  -24.0, 0.0,
               "Lower brickwall ceiling on signal.", 0.0f,   ceilingKnobImage);
    setUpKnob (postGainSlider, ParduneAudioProcessor::postGainParam, -24.0, 24.0,
               "Make-up gain compensation.",         -0.01f, postGainKnobImage);

    for (int i = 0; i < (int) knobValuesSeen.size(); ++i)
        knobValuesSeen[(size_t) i] = getKnob (i)->getValue();

    addAndMakeVisible (clipLight, -1);
    lookAndFeels[3] = std::make_unique<ParduneLookAndFeel>();
    clipLight.setLookAndFeel (lookAndFeels[3].get());
    clipLight.showArc = false;
    clipLight.setRange (0.0, 1.0, 0.01);
    clipLight.setSkewFactorFromMidPoint (0.02);
    clipLight.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    clipLight.setTextBoxStyle (juce::Slider::NoTextBox, false, 44, 14);
    clipLight.defaultValue = 0.0f;
    clipLight.setValue (0.0, juce::sendNotificationAsync);
    clipLight.filmstrip = clipLightImage;
    clipLight.numFrames = numKnobFrames;

    // The label lies over the light: it carries the light's tooltip and takes the
    // mouse, so the light can be neither dragged nor reset.
    addAndMakeVisible (clipLightLabel, -1);
    clipLightLabel.setText ({}, juce::dontSendNotification);
    clipLightLabel.setTooltip (juce::translate ("Indicates clipping activity."));
    clipLightLabel.setEditable (false, false, false);

    setUpSwitch (autoGainButton, ParduneAudioProcessor::autoGainParam, autoGainOffImage, autoGainOnImage);
    setUpSwitch (cutButton,      ParduneAudioProcessor::cutParam,      cutOffImage,      cutOnImage);

    addAndMakeVisible (productLink, -1);
    productLink.setURL (juce::URL (PARDUNE_PRODUCT_PAGE_URL));
    productLink.setTooltip (juce::translate (PARDUNE_PRODUCT_PAGE_URL));
    productLink.addListener (this);

    setSize (150, 525);

    processor.needsRefresh.store (true, std::memory_order_relaxed);
    startTimer (5);

    autoGainButton.setClickingTogglesState (true);
    cutButton.setClickingTogglesState (true);
}

ParduneAudioProcessorEditor::~ParduneAudioProcessorEditor() = default;

//==============================================================================
void ParduneAudioProcessorEditor::setUpKnob (orvSlider& knob, int parameterIndex, double minimum, double maximum,
                                             const juce::String& tooltip, float defaultValue,
                                             const juce::Image& filmstrip)
{
    addAndMakeVisible (knob, -1);

    auto& look = lookAndFeels[(size_t) (parameterIndex - ParduneAudioProcessor::preGainParam)];
    look = std::make_unique<ParduneLookAndFeel>();
    knob.setLookAndFeel (look.get());

    knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0x22000000));
    knob.setColour (juce::Slider::rotarySliderFillColourId,    juce::Colour (0x22ffffff));
    knob.setColour (juce::Slider::textBoxBackgroundColourId,   juce::Colour (0xbb222222));
    knob.setColour (juce::Slider::textBoxTextColourId,         juce::Colour (0xbbffffff));
    knob.setColour (juce::Slider::textBoxHighlightColourId,    juce::Colour (0xbb777777));
    knob.setColour (juce::Slider::textBoxOutlineColourId,      juce::Colour (0xff555555));

    knob.setRange (minimum, maximum, 0.01);
    knob.setTooltip (juce::translate (tooltip));
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 42, 16);
    knob.addListener (this);

    knob.defaultValue = defaultValue;
    knob.filmstrip = filmstrip;
    knob.numFrames = numKnobFrames;

    knob.setValue (knobValueFor (processor.getParameter (parameterIndex)), juce::dontSendNotification);
}

void ParduneAudioProcessorEditor::setUpSwitch (juce::ImageButton& button, int parameterIndex,
                                               const juce::Image& offImage, const juce::Image& onImage)
{
    addAndMakeVisible (button, -1);
    button.addListener (this);

    // A switch shows nothing in a state whose skin image is null. Handed a null
    // image, ImageButton would fall back from the down image to the over and
    // normal ones and show the other state's picture instead.
    const juce::Image nothing (juce::Image::ARGB, 1, 1, true);
    const auto& shownOff = offImage.isValid() ? offImage : nothing;
    const auto& shownOn  = onImage.isValid()  ? onImage  : nothing;

    button.setImages (false, true, true,
                      shownOff, 1.0f, juce::Colour (0x00000000),
                      shownOff, 1.0f, juce::Colour (0x10ffffff),
                      shownOn,  1.0f, juce::Colour (0x00000000),
                      0.0f);
    button.setToggleState (processor.getParameter (parameterIndex) == 1.0f, juce::dontSendNotification);
}

orvSlider* ParduneAudioProcessorEditor::getKnob (int knobIndex) noexcept
{
    orvSlider* const knobs[] = { &preGainSlider, &ceilingSlider, &postGainSlider };
    return knobs[knobIndex];
}

//==============================================================================
void ParduneAudioProcessorEditor::loadSkinImages()
{
    using namespace ParduneSkinData;

    faceplateImage    = juce::ImageCache::getFromMemory (faceplate_png,        faceplate_pngSize);
    preGainKnobImage  = juce::ImageCache::getFromMemory (knob_png,             knob_pngSize);
    ceilingKnobImage  = juce::ImageCache::getFromMemory (knob_png,             knob_pngSize);
    postGainKnobImage = juce::ImageCache::getFromMemory (knob_png,             knob_pngSize);
    autoGainOnImage   = juce::ImageCache::getFromMemory (switch_agc_on_png,    switch_agc_on_pngSize);
    autoGainOffImage  = juce::ImageCache::getFromMemory (switch_agc_off_png,   switch_agc_off_pngSize);
    cutOnImage        = juce::ImageCache::getFromMemory (switch_cut_on_png,    switch_cut_on_pngSize);
    cutOffImage       = juce::ImageCache::getFromMemory (switch_cut_off_png,   switch_cut_off_pngSize);
    clipLightImage    = juce::ImageCache::getFromMemory (clipping_led_png,     clipping_led_pngSize);

    locateSkinFolder();

    // An empty path counts as a folder for juce::File, and its children would be
    // looked for at the root of the file system.
    if (skinFolder.getFullPathName().isEmpty() || ! skinFolder.isDirectory())
        return;

    struct Replacement
    {
        const char* fileName;
        std::array<juce::Image*, 3> images;
    };

    // The knobs' own files come after "knob.png", so each wins for its knob.
    const Replacement replacements[] =
    {
        { "faceplate.png",      { &faceplateImage } },
        { "switch_agc_on.png",  { &autoGainOnImage } },
        { "switch_agc_off.png", { &autoGainOffImage } },
        { "switch_cut_on.png",  { &cutOnImage } },
        { "switch_cut_off.png", { &cutOffImage } },
        { "knob.png",           { &preGainKnobImage, &ceilingKnobImage, &postGainKnobImage } },
        { "knob_pregain.png",   { &preGainKnobImage } },
        { "knob_ceiling.png",   { &ceilingKnobImage } },
        { "knob_postgain.png",  { &postGainKnobImage } },
        { "clipping_led.png",   { &clipLightImage } }
    };

    // One load for each file, whichever images it feeds: a file that gives no
    // image is not cached, and would otherwise be read again for every knob.
    for (auto& replacement : replacements)
    {
        if (skinFileExists (replacement.fileName))
        {
            const auto image = SkinImageFile (skinFolder.getChildFile (replacement.fileName)).load();

            for (auto* member : replacement.images)
                if (member != nullptr)
                    *member = image;
        }
    }
}

void ParduneAudioProcessorEditor::locateSkinFolder()
{
    if (juce::SystemStats::getOperatingSystemName().startsWith ("Mac"))
        skinFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName()
                        + "/Library/Application Support/Orlavent/Pardune/Skins";
    else if (juce::SystemStats::getOperatingSystemName().startsWith ("Win"))
        skinFolder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getFullPathName()
                        + "\\Orlavent\\Pardune\\Skins\\";
    else if (juce::SystemStats::getOperatingSystemName().startsWith ("Linux"))
        skinFolder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getFullPathName()
                        + "/Orlavent/Pardune/Skins";
}

bool ParduneAudioProcessorEditor::skinFileExists (const juce::String& fileName) const
{
    return skinFolder.getChildFile (fileName).existsAsFile();
}

//==============================================================================
void ParduneAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::darkgrey);

    g.drawImageWithin (faceplateImage, 0, 0, 150, 525,
                       juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                       false);

    g.setFont (12.0f);

    // The colour goes first each time: setting a colour resets the opacity.
    const auto text = "v" + versionText;

    g.setColour (juce::Colours::black);
    g.setOpacity (0.15f);
    g.drawText (text, 94, 503, 50, 12, juce::Justification::horizontallyCentred, true);

    g.setColour (juce::Colours::white);
    g.setOpacity (0.2f);
    g.drawText (text, 93, 502, 50, 12, juce::Justification::horizontallyCentred, true);
}

void ParduneAudioProcessorEditor::resized()
{
    preGainSlider.setBounds  (40, 50, 89, 116);
    ceilingSlider.setBounds  (20, 172, 89, 116);
    postGainSlider.setBounds (40, 294, 89, 116);
    clipLight.setBounds      (116, 210, 25, 25);
    clipLightLabel.setBounds (114, 208, 29, 29);
    autoGainButton.setBounds (7, 426, 41, 41);
    cutButton.setBounds      (102, 426, 41, 41);
    productLink.setBounds    (22, 27, 23, 26);
}

//==============================================================================
void ParduneAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    int index;

    if (button == &autoGainButton)
        index = ParduneAudioProcessor::autoGainParam;
    else if (button == &cutButton)
        index = ParduneAudioProcessor::cutParam;
    else
        return;

    processor.setParameter (index, button->getToggleState() ? 1.0f : 0.0f);
}

void ParduneAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    for (int i = 0; i < (int) knobValuesSeen.size(); ++i)
    {
        if (slider == getKnob (i))
        {
            knobValuesSeen[(size_t) i] = slider->getValue();
            processor.setParameter (ParduneAudioProcessor::preGainParam + i, (float) slider->getValue());
            return;
        }
    }
}

void ParduneAudioProcessorEditor::timerCallback()
{
    clipLight.setValue ((double) processor.getClipAmount(), juce::dontSendNotification);

    if (! processor.needsRefresh.load (std::memory_order_relaxed))
        return;

    for (int i = 0; i < (int) knobValuesSeen.size(); ++i)
    {
        auto& knob = *getKnob (i);
        auto& seen = knobValuesSeen[(size_t) i];
        const auto value = knobValueFor (processor.getParameter (ParduneAudioProcessor::preGainParam + i));

        if (knob.getValue() == seen)
        {
            knob.setValue (value, juce::dontSendNotification);
            seen = knob.getValue();
        }
    }

    autoGainButton.setToggleState (processor.getParameter (ParduneAudioProcessor::autoGainParam) == 1.0f,
                                   juce::dontSendNotification);
    cutButton.setToggleState (processor.getParameter (ParduneAudioProcessor::cutParam) == 1.0f,
                              juce::dontSendNotification);

    processor.needsRefresh.store (false, std::memory_order_relaxed);
}
