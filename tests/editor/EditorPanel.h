#pragma once

#include "editor/ParduneAudioProcessorEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

//==============================================================================
/*
    Helpers for the editor's tests: the editor's children reached by their place
    in the z-order (which is itself part of the layout), a processor whose values
    can be compared bit for bit, and a home folder of the test's own.
*/
namespace EditorPanel
{
    enum Child
    {
        preGainKnob = 0,
        ceilingKnob,
        postGainKnob,
        clipLight,
        clipLightLabel,
        autoGainSwitch,
        cutSwitch,
        productLink,
        numChildren
    };

    struct Panel
    {
        explicit Panel (ParduneAudioProcessor& p)
            : editor (std::make_unique<ParduneAudioProcessorEditor> (p))
        {
        }

        juce::Component& child (int index)         { return *editor->getChildComponent (index); }
        orvSlider& slider (int index)              { return dynamic_cast<orvSlider&> (child (index)); }
        juce::ImageButton& button (int index)      { return dynamic_cast<juce::ImageButton&> (child (index)); }
        juce::HyperlinkButton& link()              { return dynamic_cast<juce::HyperlinkButton&> (child (productLink)); }
        juce::Label& label()                       { return dynamic_cast<juce::Label&> (child (clipLightLabel)); }

        /** One refresh tick, as the editor's timer would run it. */
        void tick()                                { editor->timerCallback(); }

        std::unique_ptr<ParduneAudioProcessorEditor> editor;
    };

    //==============================================================================
    /** The five parameter values, compared by their bits so that NaN compares too. */
    struct ParameterValues
    {
        explicit ParameterValues (ParduneAudioProcessor& p)
        {
            for (int i = 0; i < ParduneAudioProcessor::totalNumParams; ++i)
                values[i] = p.getParameter (i);
        }

        bool operator== (const ParameterValues& other) const   { return std::memcmp (values, other.values, sizeof (values)) == 0; }

        float values[ParduneAudioProcessor::totalNumParams];
    };

    inline std::ostream& operator<< (std::ostream& os, const ParameterValues& v)
    {
        for (auto value : v.values)
            os << value << ' ';

        return os;
    }

    /** Counts every change report and gesture that the processor sends its host. */
    struct HostListener final  : public juce::AudioProcessorListener
    {
        explicit HostListener (juce::AudioProcessor& p) : processor (p)   { processor.addListener (this); }
        ~HostListener() override                                          { processor.removeListener (this); }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override      { ++reports; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override     {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override  { ++reports; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override    { ++reports; }

        juce::AudioProcessor& processor;
        int reports = 0;
    };

    //==============================================================================
    /** Points HOME at a fresh temporary folder while it lives, so the editor looks
        for its skins in <temp>/.config/Orlavent/Pardune/Skins.
    */
    class TemporaryHome
    {
    public:
        TemporaryHome()
        {
            if (const char* home = std::getenv ("HOME"))
                previousHome = home;

            root.createDirectory();
            setenv ("HOME", root.getFullPathName().toRawUTF8(), 1);
        }

        ~TemporaryHome()
        {
            if (previousHome.isNotEmpty())
                setenv ("HOME", previousHome.toRawUTF8(), 1);
            else
                unsetenv ("HOME");

            root.deleteRecursively();
        }

        juce::File getSkinsFolder() const    { return root.getChildFile (".config/Orlavent/Pardune/Skins"); }
        juce::File getRoot() const           { return root; }

    private:
        // A name never used before: the image cache hands back what it holds for a path it has seen.
        juce::File root { juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("pardune-home-" + juce::Uuid().toString()) };
        juce::String previousHome;
    };

    /** A picture filled with one colour, for telling skin files apart by size and colour. */
    inline juce::Image makePicture (int width, int height, juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        image.clear (image.getBounds(), colour);
        return image;
    }

    inline void writePng (const juce::File& file, const juce::Image& image)
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
}
