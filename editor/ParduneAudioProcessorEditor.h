#pragma once

#include "../processor/ParduneAudioProcessor.h"
#include "ParduneLookAndFeel.h"
#include "ParduneTooltipWindow.h"
#include "orvSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

//==============================================================================
/**
    The plug-in's window: a fixed 150 x 525 panel drawn from skin images, with
    three filmstrip knobs, the clipping light, the Auto Gain and Cut switches
    and a link to the product page.

    Edits on the panel go straight into the processor through setParameter;
    a 5 ms timer reads the clip amount and the five parameters back. The host
    is never told of changes made here.
*/
class ParduneAudioProcessorEditor final  : public juce::AudioProcessorEditor,
                                           public juce::Timer,
                                           public juce::Slider::Listener,
                                           public juce::Button::Listener
{
public:
    //==============================================================================
    explicit ParduneAudioProcessorEditor (ParduneAudioProcessor&);
    ~ParduneAudioProcessorEditor() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void timerCallback() override;

private:
    //==============================================================================
    void loadSkinImages();
    void locateSkinFolder();
    bool skinFileExists (const juce::String& fileName) const;

    void setUpKnob (orvSlider&, int parameterIndex, double minimum, double maximum,
                    const juce::String& tooltip, float defaultValue, const juce::Image& filmstrip);
    void setUpSwitch (juce::ImageButton&, int parameterIndex,
                      const juce::Image& offImage, const juce::Image& onImage);

    orvSlider* getKnob (int knobIndex) noexcept;

    //==============================================================================
    juce::File skinFolder;

    // Declared before the sliders so that they are released after them: a slider
    // must never outlive the look it refers to.
    std::array<std::unique_ptr<ParduneLookAndFeel>, 4> lookAndFeels;

    orvSlider preGainSlider, ceilingSlider, postGainSlider, clipLight;
    juce::ImageButton autoGainButton, cutButton;
    juce::HyperlinkButton productLink;
    juce::Label clipLightLabel;
    juce::String versionText { JucePlugin_VersionString };

    // The base holds the same object as a plain juce::AudioProcessor; this one
    // reaches the clipper's own members, such as needsRefresh.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow-field")
    ParduneAudioProcessor& processor;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    juce::Image faceplateImage, preGainKnobImage, ceilingKnobImage, postGainKnobImage,
                autoGainOffImage, autoGainOnImage, cutOffImage, cutOnImage, clipLightImage;

    //==============================================================================
    // For each knob, the value it showed after the last time the editor set it or
    // heard of a change. A knob that shows anything else has been reset by a double
    // click whose notification is still queued; the refresh tick leaves such a knob
    // alone, so the queued notification writes the reset value and not the old one.
    std::array<double, 3> knobValuesSeen {};

    // One tooltip window for all the editors that are open, made with the first
    // and gone with the last. It lies on the desktop, so that no window but the
    // panel's own children lies over the faceplate.
    juce::SharedResourcePointer<ParduneTooltipWindow> tooltipWindow;

    //==============================================================================
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParduneAudioProcessorEditor)
};
