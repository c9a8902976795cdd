#include "EditorPanel.h"
#include "EditorTestSupport.h"

#include <dlfcn.h>

using namespace EditorPanel;

namespace
{
    //==============================================================================
    /*  A second connection to the X server, of the test's own, through the same X
        library that the framework loads. It serves two ends:

        - On a server that no window manager has touched, atoms such as
          WM_PROTOCOLS and WM_STATE do not exist yet. The framework looks them up
          without creating them, then sets and reads window properties under atom
          None, which the server refuses with BadAtom, and the process dies. A
          window manager creates them as it starts; with none running, this does so
          before the framework first talks to the server. The connection stays open
          while the process lives: a server that loses its last client resets
          itself, and its atoms go with it.

        - It moves the pointer as another client would (a mouse, xdotool). Moved
          through the framework's own connection, the request waits unsent until
          the framework's next round trip to the server, and the motion events
          that answer it arrive during that round trip, into the X library's queue,
          where the framework does not look until more data comes. Sent from here,
          they arrive on their own and are handled at once.
    */
    class XSession
    {
    public:
        XSession()
        {
            x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);

            if (x11 == nullptr)
                return;

            const auto openDisplay = reinterpret_cast<void* (*) (const char*)> (dlsym (x11, "XOpenDisplay"));
            const auto internAtom = reinterpret_cast<unsigned long (*) (void*, const char*, int)> (dlsym (x11, "XInternAtom"));
            warpPointer = reinterpret_cast<WarpPointer> (dlsym (x11, "XWarpPointer"));
            flush = reinterpret_cast<int (*) (void*)> (dlsym (x11, "XFlush"));
            const auto defaultRootWindow = reinterpret_cast<unsigned long (*) (void*)> (dlsym (x11, "XDefaultRootWindow"));

            if (openDisplay == nullptr || internAtom == nullptr || warpPointer == nullptr || flush == nullptr
                || defaultRootWindow == nullptr)
                return;

            display = openDisplay (nullptr);

            if (display == nullptr)
                return;

            rootWindow = defaultRootWindow (display);

            for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                                "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
                internAtom (display, name, 0);

            flush (display);
        }

        bool isOpen() const noexcept    { return display != nullptr; }

        /** Moves the pointer to a point of the screen, relative to where it is. */
        void movePointerTo (juce::Point<int> screenPosition) const
        {
            if (display == nullptr)
                return;

            warpPointer (display, 0, rootWindow, 0, 0, 0, 0, screenPosition.x, screenPosition.y);
            flush (display);
        }

    private:
        using WarpPointer = int (*) (void*, unsigned long, unsigned long, int, int, unsigned int, unsigned int, int, int);

        void* x11 = nullptr;
        void* display = nullptr;
        unsigned long rootWindow = 0;
        WarpPointer warpPointer = nullptr;
        int (*flush) (void*) = nullptr;
    };

    // Made before main, so before any test makes the framework open its display.
    const XSession xSession;

    //==============================================================================
    /*  The editor in a real window on the X display, with the real pointer moved
        over it. A tooltip window asks the framework where the pointer is and
        whether this process is in the foreground (on Linux: whether one of its
        windows has had the input focus), so only a real, focused window lets one
        appear.
    */
    class RealWindow final  : public juce::Component
    {
    public:
        explicit RealWindow (juce::Component& content)
        {
            setBounds (content.getBounds().withPosition (20, 20));
            addAndMakeVisible (content);
            content.setTopLeftPosition (0, 0);
            setWantsKeyboardFocus (true);
            addToDesktop (0);
            setVisible (true);
        }

        ~RealWindow() override
        {
            removeFromDesktop();
            removeAllChildren();
        }

        /** Waits, up to a bound, until the window is on screen and has the focus. */
        bool waitUntilFocused()
        {
            for (int i = 0; i < 500 && ! juce::Process::isForegroundProcess(); ++i)
            {
                if (auto* peer = getPeer())
                    peer->grabFocus();

                EditorTestSupport::runMessageLoop (10);
            }

            return juce::Process::isForegroundProcess();
        }
    };

    /*  Rests the pointer at a point for a moment, trembling by a pixel as a hand
        does. An event that reaches the framework's connection while it waits for
        a reply of the server (its tooltip asks where the pointer is every few
        milliseconds) waits in the X library's queue until the next one comes;
        the trembling sends that next one.
    */
    void hoverAt (juce::Point<int> screenPosition, int step)
    {
        xSession.movePointerTo (screenPosition + juce::Point<int> (step % 2, 0));
        EditorTestSupport::runMessageLoop (10);
    }

    juce::TooltipWindow* findShownTooltip()
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* tip = dynamic_cast<juce::TooltipWindow*> (desktop.getComponent (i)))
                if (tip->isVisible())
                    return tip;

        return nullptr;
    }

    /** Whether the tooltip window shows this text: its size and every pixel are
        those that its look-and-feel draws for it.
    */
    testing::AssertionResult showsText (juce::TooltipWindow& tip, const juce::String& text)
    {
        auto& look = tip.getLookAndFeel();
        const auto expectedBounds = look.getTooltipBounds (text, tip.getScreenPosition(), { 0, 0, 10000, 10000 });

        if (expectedBounds.getWidth() != tip.getWidth() || expectedBounds.getHeight() != tip.getHeight())
            return testing::AssertionFailure() << "the tip is " << tip.getWidth() << " x " << tip.getHeight()
                                               << ", a tip of '" << text << "' would be "
                                               << expectedBounds.getWidth() << " x " << expectedBounds.getHeight();

        const auto shown = tip.createComponentSnapshot (tip.getLocalBounds(), false, 1.0f);

        juce::Image expected (shown.getFormat(), shown.getWidth(), shown.getHeight(), true);

        {
            juce::Graphics g (expected);
            look.drawTooltip (g, text, expected.getWidth(), expected.getHeight());
        }

        for (int y = 0; y < shown.getHeight(); ++y)
            for (int x = 0; x < shown.getWidth(); ++x)
                if (shown.getPixelAt (x, y) != expected.getPixelAt (x, y))
                    return testing::AssertionFailure() << "the tip differs from one of '" << text
                                                       << "' at (" << x << ", " << y << ")";

        return testing::AssertionSuccess();
    }
}

//==============================================================================
TEST (EditorTooltips, HoveringAControlShowsItsTooltip)
{
    struct TooltipCase
    {
        const char* name;
        int child;
        const char* text;
    };

    const TooltipCase cases[] =
    {
        { "pre gain knob",  preGainKnob,    "Boost or lower input signal." },
        { "ceiling knob",   ceilingKnob,    "Lower brickwall ceiling on signal." },
        { "post gain knob", postGainKnob,   "Make-up gain compensation." },
        { "clipping light", clipLightLabel, "Indicates clipping activity." },
        { "product link",   productLink,    PARDUNE_PRODUCT_PAGE_URL },
    };

    ParduneAudioProcessor processor;
    Panel panel (processor);
    ASSERT_TRUE (xSession.isOpen());
    RealWindow window (*panel.editor);

    ASSERT_TRUE (window.waitUntilFocused());

    // A spot on the faceplate that no control covers, where no tip shows.
    const auto offTheControls = window.getScreenPosition() + juce::Point<int> (75, 515);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        const auto centre = panel.child (c.child).getScreenBounds().getCentre();
        juce::TooltipWindow* shown = nullptr;

        for (int i = 0; i < 300 && shown == nullptr; ++i)
        {
            hoverAt (centre, i);
            shown = findShownTooltip();
        }

        ASSERT_NE (shown, nullptr);
        EXPECT_TRUE (showsText (*shown, c.text));

        // Away from the controls the tip goes, so the next one starts afresh.
        for (int i = 0; i < 300 && findShownTooltip() != nullptr; ++i)
            hoverAt (offTheControls, i);

        EXPECT_EQ (findShownTooltip(), nullptr);
    }
}
