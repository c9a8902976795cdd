#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

namespace juce
{
    // The shared code is built without modal loops, so MessageManager has no
    // runDispatchLoopUntil; this is the framework's own step that it would
    // call (defined by the message loop of each desktop platform).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

//==============================================================================
/*
    Helpers shared by the editor's tests.

    A numbered filmstrip makes every drawn pixel say where it came from: each
    pixel is opaque, its red is the frame's number, its green the column and
    its blue the row within the frame. Reading one pixel of a painted control
    then tells which frame was chosen, where its top-left corner landed and
    that it was copied unscaled and at full opacity. Rows left over below the
    last whole frame are marked with red 255, which no frame number uses.
*/
namespace EditorTestSupport
{
    constexpr juce::uint8 leftoverRowRed = 255;

    inline juce::Image makeNumberedFilmstrip (int frameWidth, int frameHeight, int numFrames, int leftoverRows = 0)
    {
        jassert (numFrames <= 255 && frameWidth <= 256 && frameHeight <= 256);

        juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * numFrames + leftoverRows, true);
        juce::Image::BitmapData pixels (strip, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < strip.getHeight(); ++y)
        {
            const auto frame = y / frameHeight;
            const auto red = frame < numFrames ? (juce::uint8) frame : leftoverRowRed;

            for (int x = 0; x < frameWidth; ++x)
                pixels.setPixelColour (x, y, juce::Colour (red, (juce::uint8) x, (juce::uint8) (y % frameHeight), (juce::uint8) 255));
        }

        return strip;
    }

    struct FramePixel
    {
        int frame, column, row;
    };

    /** What a numbered filmstrip put at this pixel, or nothing if the pixel is
        not an opaque copy of one (empty, an arc, or blended).
    */
    inline std::optional<FramePixel> readFramePixel (const juce::Image& image, int x, int y)
    {
        const auto colour = image.getPixelAt (x, y);

        if (colour.getAlpha() != 255)
            return {};

        return FramePixel { colour.getRed(), colour.getGreen(), colour.getBlue() };
    }

    /** Paints the component and its children into a new image of its size. */
    inline juce::Image paintToImage (juce::Component& component)
    {
        return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    }

    /** Lets queued messages, such as asynchronous slider notifications, be delivered. */
    inline void runMessageLoop (int milliseconds)
    {
        jassert (juce::MessageManager::getInstance()->isThisTheMessageThread());

        const auto endTime = juce::Time::currentTimeMillis() + milliseconds;

        while (juce::Time::currentTimeMillis() < endTime)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    /** Calls the function, and ends the whole test run with a failure if it has
        not come back long after it should have: a call that never returns would
        leave no assertion after it to fail.
    */
    inline void callThatMustReturn (const char* what, const std::function<void()>& function, int expectedMilliseconds = 0)
    {
        constexpr int deadlineMilliseconds = 30000;
        juce::WaitableEvent returned;

        std::thread watchdog ([&returned, what, expectedMilliseconds]
        {
            if (! returned.wait (expectedMilliseconds + deadlineMilliseconds))
            {
                std::fprintf (stderr, "FAILED: %s had not returned %d ms after it should have\n", what, deadlineMilliseconds);
                std::fflush (stderr);
                std::_Exit (EXIT_FAILURE);
            }
        });

        function();
        returned.signal();
        watchdog.join();
    }

    /** Runs the message loop as runMessageLoop does, failing the run if it does
        not come back. A component that keeps posting messages to itself keeps
        the framework dispatching them within one turn of the loop.
    */
    inline void runMessageLoopThatMustReturn (int milliseconds)
    {
        callThatMustReturn ("the message loop", [milliseconds] { runMessageLoop (milliseconds); }, milliseconds);
    }

    //==============================================================================
    /** A window peer that stands in for a native one, so tests can send mouse
        events into components as a window would, without an X server's
        window manager (bare Xvfb lacks the atoms that real windows need).
    */
    class HeadlessPeer final  : public juce::ComponentPeer
    {
    public:
        explicit HeadlessPeer (juce::Component& owner)
            : ComponentPeer (owner, 0),
              bounds (owner.getBounds())
        {
        }

        void* getNativeHandle() const override                                   { return nullptr; }
        void setVisible (bool) override                                          {}
        void setTitle (const juce::String&) override                             {}
        void setBounds (const juce::Rectangle<int>& newBounds, bool) override    { bounds = newBounds; }
        juce::Rectangle<int> getBounds() const override                          { return bounds; }
        juce::Point<float> localToGlobal (juce::Point<float> p) override         { return p + bounds.getPosition().toFloat(); }
        juce::Point<float> globalToLocal (juce::Point<float> p) override         { return p - bounds.getPosition().toFloat(); }
        using juce::ComponentPeer::localToGlobal;
        using juce::ComponentPeer::globalToLocal;
        void setMinimised (bool) override                                        {}
        bool isMinimised() const override                                        { return false; }
        void setFullScreen (bool) override                                       {}
        bool isFullScreen() const override                                       { return false; }
        void setIcon (const juce::Image&) override                               {}
        bool contains (juce::Point<int> p, bool) const override                  { return bounds.withZeroOrigin().contains (p); }
        OptionalBorderSize getFrameSizeIfPresent() const override                { return {}; }
        juce::BorderSize<int> getFrameSize() const override                      { return {}; }
        bool setAlwaysOnTop (bool) override                                      { return false; }
        void toFront (bool) override                                             {}
        void toBehind (juce::ComponentPeer*) override                            {}
        bool isFocused() const override                                          { return false; }
        void grabFocus() override                                                {}
        void repaint (const juce::Rectangle<int>&) override                      {}
        void performAnyPendingRepaintsNow() override                             {}
        void setAlpha (float) override                                           {}
        juce::StringArray getAvailableRenderingEngines() override                { return {}; }
        void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

    private:
        juce::Rectangle<int> bounds;
    };

    /** A top-level component on a HeadlessPeer, at the top left of the screen. */
    class HeadlessWindow final  : public juce::Component
    {
    public:
        /** Puts the content in the window at its own bounds and shows both. */
        explicit HeadlessWindow (juce::Component& content)
        {
            setBounds (content.getBounds().withPosition (0, 0).getUnion (content.getBounds()));
            addAndMakeVisible (content);
            setVisible (true);
            addToDesktop (0);
        }

        ~HeadlessWindow() override
        {
            removeFromDesktop();
            removeAllChildren();
        }

        /** Moves the mouse, buttons up, to a point in the window. */
        void moveMouseTo (juce::Point<float> position)
        {
            getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, juce::ModifierKeys(),
                                         juce::MouseInputSource::defaultPressure,
                                         juce::MouseInputSource::defaultOrientation,
                                         juce::Time::currentTimeMillis());
        }

        juce::ComponentPeer* createNewPeer (int, void*) override    { return new HeadlessPeer (*this); }
    };
}
