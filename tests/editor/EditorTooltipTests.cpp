#include "EditorPanel.h"
#include "EditorTestSupport.h"
#include "XSession.h"

using namespace EditorPanel;

namespace
{
    //==============================================================================
    /*  The editor in a real window on the X display, with the real pointer moved
        over it. A tooltip window asks the framework where the pointer is and
        whether this process is in the foreground (on Linux: whether one of its
        windows has had the input focus), so only a real, focused window lets one
        appear.

        The window is opaque and black, as the plug-in formats' wrappers make
        theirs. The framework gives a component that is not opaque a window with
        an alpha channel, which the X server keeps a picture of off screen and
        puts back by itself wherever another window stops covering it; an opaque
        one gets a window of the screen's own depth, whose covered pixels are lost
        until its owner paints them again.
    */
    class RealWindow final  : public juce::Component
    {
    public:
        explicit RealWindow (juce::Component& content, juce::Point<int> screenPosition = { 20, 20 })
        {
            setBounds (content.getBounds().withPosition (screenPosition));
            addAndMakeVisible (content);
            content.setTopLeftPosition (0, 0);
            setWantsKeyboardFocus (true);
            setOpaque (true);
            addToDesktop (0);
            setVisible (true);
        }

        ~RealWindow() override
        {
            removeFromDesktop();
            removeAllChildren();
        }

        // An opaque component must paint all of itself.
        void paint (juce::Graphics& g) override    { g.fillAll (juce::Colours::black); }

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

    juce::Array<juce::TooltipWindow*> findShownTooltips()
    {
        juce::Array<juce::TooltipWindow*> shown;
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* tip = dynamic_cast<juce::TooltipWindow*> (desktop.getComponent (i)))
                if (tip->isVisible())
                    shown.add (tip);

        return shown;
    }

    juce::TooltipWindow* findShownTooltip()
    {
        return findShownTooltips().getFirst();
    }

    /** Hovers at a point until a tip shows, or a generous time has passed. */
    juce::TooltipWindow* hoverUntilATipShows (juce::Point<int> screenPosition)
    {
        for (int i = 0; i < 300; ++i)
        {
            hoverAt (screenPosition, i);

            if (auto* shown = findShownTooltip())
                return shown;
        }

        return nullptr;
    }

    /** Hovers at a point until no tip shows, or a generous time has passed. */
    bool hoverUntilNoTipShows (juce::Point<int> screenPosition)
    {
        for (int i = 0; i < 300 && findShownTooltip() != nullptr; ++i)
            hoverAt (screenPosition, i);

        return findShownTooltip() == nullptr;
    }

    /** Whether the tip is a window of its own on the desktop, placed by its
        look-and-feel beside the pointer as it trembled at this point.
    */
    testing::AssertionResult liesBesideThePointer (juce::TooltipWindow& tip, const juce::String& text,
                                                   juce::Point<int> pointer)
    {
        if (tip.getParentComponent() != nullptr || ! tip.isOnDesktop())
            return testing::AssertionFailure() << "the tip is not a desktop window";

        auto& look = tip.getLookAndFeel();
        const auto screen = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (pointer)->userArea;

        for (auto trembled : { pointer, pointer + juce::Point<int> (1, 0) })
            if (tip.getScreenBounds() == look.getTooltipBounds (text, trembled, screen))
                return testing::AssertionSuccess();

        return testing::AssertionFailure() << "the tip lies at " << tip.getScreenBounds().toString()
                                           << ", not beside the pointer at " << pointer.toString();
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

    /** Whether two pictures of one size show the same colour at every pixel. */
    testing::AssertionResult samePixels (const juce::Image& shown, const juce::Image& expected)
    {
        if (shown.getBounds() != expected.getBounds())
            return testing::AssertionFailure() << "the picture is " << shown.getBounds().toString()
                                               << ", not " << expected.getBounds().toString();

        for (int y = 0; y < shown.getHeight(); ++y)
            for (int x = 0; x < shown.getWidth(); ++x)
                if (shown.getPixelAt (x, y).getARGB() != expected.getPixelAt (x, y).getARGB())
                    return testing::AssertionFailure() << "at (" << x << ", " << y << ") the screen shows "
                                                       << shown.getPixelAt (x, y).toDisplayString (false) << ", not "
                                                       << expected.getPixelAt (x, y).toDisplayString (false);

        return testing::AssertionSuccess();
    }

    /** Runs the message loop, the pointer left alone, until the screen shows this
        picture in the area, or a generous time has passed. What the screen showed
        last is left in the working folder (the build folder) when it never did.
    */
    testing::AssertionResult waitUntilTheScreenShows (juce::Rectangle<int> area, const juce::Image& expected,
                                                     const char* screenshotName)
    {
        juce::Image shown;

        for (int i = 0; i < 300; ++i)
        {
            shown = xSession.grabScreen (area);

            if (samePixels (shown, expected))
                return testing::AssertionSuccess();

            EditorTestSupport::runMessageLoop (10);
        }

        const auto screenshot = juce::File::getCurrentWorkingDirectory().getChildFile (screenshotName);
        screenshot.deleteFile();
        juce::FileOutputStream out (screenshot);

        if (out.openedOk())
            juce::PNGImageFormat().writeImageToStream (shown, out);

        return samePixels (shown, expected) << " (the screen's last picture is " << screenshotName << ")";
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
        auto* shown = hoverUntilATipShows (centre);

        ASSERT_NE (shown, nullptr);
        EXPECT_TRUE (showsText (*shown, c.text));
        EXPECT_TRUE (liesBesideThePointer (*shown, c.text, centre));

        // Away from the controls the tip goes, so the next one starts afresh.
        EXPECT_TRUE (hoverUntilNoTipShows (offTheControls));
    }
}

//==============================================================================
// A tip lies partly over the panel; once it has gone, nothing of it may stay on the
// screen there, even with the pointer at rest.
TEST (EditorTooltips, AHiddenTipLeavesNoTraceOnThePanel)
{
    ParduneAudioProcessor processor;
    Panel panel (processor);
    ASSERT_TRUE (xSession.isOpen());
    RealWindow window (*panel.editor);

    ASSERT_TRUE (window.waitUntilFocused());

    const auto panelArea = window.getScreenBounds();
    const auto offTheControls = panelArea.getPosition() + juce::Point<int> (75, 515);
    xSession.movePointerTo (offTheControls);

    // Once the screen shows the panel as the editor paints it, that is the picture to come back to.
    const auto painted = EditorTestSupport::paintToImage (*panel.editor).convertedToFormat (juce::Image::RGB);
    ASSERT_TRUE (waitUntilTheScreenShows (panelArea, painted, "tooltip-panel-unpainted.png"));
    const auto before = xSession.grabScreen (panelArea);

    auto* tip = hoverUntilATipShows (panel.child (productLink).getScreenBounds().getCentre());
    ASSERT_NE (tip, nullptr);

    // The link's tip is wider than the panel and reaches past its edge, over whatever lies beside it.
    const auto tipArea = tip->getScreenBounds();
    ASSERT_TRUE (tipArea.intersects (panelArea));
    EXPECT_GT (tipArea.getRight(), panelArea.getRight());

    // The screen must be seen to show the tip, or its going would prove nothing.
    for (int i = 0; i < 300 && samePixels (xSession.grabScreen (panelArea), before); ++i)
        EditorTestSupport::runMessageLoop (10);

    ASSERT_FALSE (samePixels (xSession.grabScreen (panelArea), before)) << "the tip never showed on the screen";

    ASSERT_TRUE (hoverUntilNoTipShows (offTheControls));
    EXPECT_TRUE (waitUntilTheScreenShows (panelArea, before, "tooltip-panel-after-the-tip.png"));
}

// Each editor's tooltip window would show the same tip, one over the other; one
// window serves them all, and outlives any one editor.
TEST (EditorTooltips, TwoOpenEditorsShowOneTipAtATime)
{
    ParduneAudioProcessor firstProcessor, secondProcessor;
    auto first = std::make_unique<Panel> (firstProcessor);
    Panel second (secondProcessor);
    ASSERT_TRUE (xSession.isOpen());

    auto firstWindow = std::make_unique<RealWindow> (*first->editor, juce::Point<int> (20, 20));
    RealWindow secondWindow (*second.editor, { 400, 20 });

    ASSERT_TRUE (secondWindow.waitUntilFocused());

    const auto hoverTheLinkOf = [] (Panel& panel, RealWindow& window)
    {
        const auto link = panel.child (productLink).getScreenBounds().getCentre();
        auto* tip = hoverUntilATipShows (link);
        ASSERT_NE (tip, nullptr);
        EXPECT_TRUE (liesBesideThePointer (*tip, PARDUNE_PRODUCT_PAGE_URL, link));

        // A second tooltip window would show the same tip within one period of its
        // timer (123 ms); the pointer rests there for 60 more steps of at least 10 ms.
        auto mostShownAtOnce = findShownTooltips().size();

        for (int i = 0; i < 60; ++i)
        {
            hoverAt (link, i);
            mostShownAtOnce = juce::jmax (mostShownAtOnce, findShownTooltips().size());
        }

        EXPECT_EQ (mostShownAtOnce, 1);
        EXPECT_TRUE (hoverUntilNoTipShows (window.getScreenPosition() + juce::Point<int> (75, 515)));
    };

    {
        SCOPED_TRACE ("the first editor's link");
        hoverTheLinkOf (*first, *firstWindow);
    }

    {
        SCOPED_TRACE ("the second editor's link");
        hoverTheLinkOf (second, secondWindow);
    }

    firstWindow.reset();
    first.reset();

    {
        SCOPED_TRACE ("the second editor's link, the first editor closed");
        hoverTheLinkOf (second, secondWindow);
    }
}
